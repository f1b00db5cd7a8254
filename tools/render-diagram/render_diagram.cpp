// Renders the designer with a small linked diagram to a PNG, for looking at the drawing.
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScrollBar>
#include <cstdio>

#include "DVWorkArea.h"
#include "DVTable.h"
#include "DVLink.h"
#include "DVSQLDravel.h"

using namespace dravel;

// Builds a designer over four tables, with customer used twice as c and c2, arranges them, then
// saves a grab to argv[1] and prints the statement the designer writes back.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: render-diagram OUTPUT.png\n");
    return 2;
  }
  QApplication app(argc, argv);
  TSQLDravel designer;
  designer.resize(820, 560);
  // Field lists for the four table names the statement uses; any other name returns false.
  designer.OnGetTableFields = [](TCustomDravel*, const QString& name, TDVFieldList& fields) {
    if (name == "customer")
      fields = {{"CustNo", ftInteger}, {"Company", ftString}, {"City", ftString},
                {"Country", ftString}, {"Phone", ftString}, {"Credit", ftCurrency},
                {"Since", ftDate}, {"Notes", ftMemo}};
    else if (name == "orders")
      fields = {{"OrderNo", ftInteger}, {"CustNo", ftInteger}, {"EmpNo", ftInteger},
                {"SaleDate", ftDateTime}, {"Amount", ftFloat}};
    else if (name == "employee")
      fields = {{"EmpNo", ftInteger}, {"LastName", ftString}, {"FirstName", ftString}};
    else if (name == "items")
      fields = {{"OrderNo", ftInteger}, {"PartNo", ftInteger}, {"Qty", ftInteger}};
    else
      return false;
    return true;
  };
  // The joins cover inner, left outer, right outer and full outer kinds, and the first one is a
  // self-join of customer on Credit.
  designer.SetSQL(QStringLiteral(
      "SELECT c.Company, c.City, o.Amount, e.LastName FROM customer c "
      "INNER JOIN customer c2 ON (c.Credit = c2.Credit) "
      "LEFT OUTER JOIN orders o ON (c.CustNo = o.CustNo) "
      "RIGHT OUTER JOIN employee e ON (o.EmpNo = e.EmpNo) "
      "FULL OUTER JOIN items i ON (o.OrderNo = i.OrderNo)"));
  TDVWorkArea* area = designer.WorkArea();
  designer.show();
  // Spread the tables out, collapse one, bend one link.
  const auto place = [&](const char* alias, int x, int y) {
    if (TDVTable* t = designer.TableList()->FindByAlias(alias)) {
      t->SetLeft(x);
      t->SetTop(y);
    }
  };
  place("c", 30, 40);
  place("o", 300, 20);
  place("e", 560, 150);
  place("i", 330, 230);
  place("c2", 40, 260);
  if (TDVTable* items = designer.TableList()->FindByAlias("i")) items->SetExpanded(false);
  // Only the link whose second end lies on table e is bent.
  for (const auto& link : area->Links()) {
    if (link->Item2->Table()->GetAliasOrName() == "e") {
      link->MenuPoint = QPoint(480, 90) - area->ScrollPos();
      // InsertPoint works at MenuPoint, set here to the midpoint of points 1 and 2: (100, 40) and
      // (300, 80) give (200, 60). Point 2 then keeps its x, moves to y 300, and the link is routed
      // again.
      const QPoint a = link->GetPoint(1), b = link->GetPoint(2);
      link->MenuPoint = QPoint((a.x() + b.x()) / 2, (a.y() + b.y()) / 2);
      link->InsertPoint();
      link->SetPoint(2, QPoint(link->Points()[2].x(), 300));
      link->Route();
    }
  }
  // Selects the orders table in both the table and the work area, and makes its item at index 1
  // current.
  if (TDVTable* orders = designer.TableList()->FindByAlias("o")) {
    orders->SetSelected(true);
    area->SelectedObject = orders;
    orders->CurrentItem = orders->Item(1);
  }
  // Lets pending layout and paint events run so the grab shows the changes above.
  app.processEvents();
  const QPixmap shot = designer.grab();
  // A failed save exits with 1 without a message; on success the statement goes to standard
  // output.
  if (!shot.save(QString::fromLocal8Bit(argv[1]))) return 1;
  std::printf("%s\n", designer.GetSQL().toStdString().c_str());
  return 0;
}
