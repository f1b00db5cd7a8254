// The arrangement of the diagram as a layout text: out and back by table alias, and every kind
// of text that cannot be used refused whole, with a reason, changing nothing.
#include <QScrollBar>
#include <QUndoStack>

#include "../criteria/CriteriaScene.h"
#include "DVLink.h"

using namespace dravel;
using test::Scene;

namespace {

// What a user sees of a table's arrangement.
struct Placed {
  QString alias;
  // Built from Left, Top, Width and Height.
  QRect bounds;
  bool expanded;
  // The first row shown, set by ScrollTo.
  int topRow;
  bool operator==(const Placed& o) const {
    return alias == o.alias && bounds == o.bounds && expanded == o.expanded && topRow == o.topRow;
  }
};

// The printed form of a Placed in a failed comparison. " collapsed" is added only for a table that
// is not expanded.
char* toString(const Placed& p) {
  return QTest::toString(QString("%1 (%2,%3 %4x%5)%6 row %7")
                             .arg(p.alias)
                             .arg(p.bounds.x())
                             .arg(p.bounds.y())
                             .arg(p.bounds.width())
                             .arg(p.bounds.height())
                             .arg(p.expanded ? "" : " collapsed")
                             .arg(p.topRow));
}

// Front-most first.
std::vector<Placed> Arrangement(const TCustomDravel& designer) {
  std::vector<Placed> placed;
  for (const auto& t : designer.WorkArea()->Tables())
    placed.push_back({t->GetAliasOrName(), QRect(t->Left(), t->Top(), t->Width(), t->Height()),
                      t->Expanded(), t->TopRow()});
  return placed;
}

std::vector<QPoint> Bends(const TCustomDravel& designer) {
  const auto& links = designer.WorkArea()->Links();
  // Only the first link's bend points, or none when there is no link.
  return links.empty() ? std::vector<QPoint>() : links.front()->BendPoints();
}

// Two linked tables, arranged as no automatic placement would: the customers moved, widened
// and scrolled, the orders collapsed and in front, the link bent twice.
void Arrange(Scene& scene) {
  TCustomDravel& d = scene.designer;
  QVERIFY(d.LinkFields({"customers", "Id"}, {"orders", "CustomerId"}));
  scene.customers->SetLeft(420);
  scene.customers->SetTop(260);
  scene.customers->SetWidth(190);
  scene.customers->SetHeight(60);
  // The first row shown becomes row 1.
  scene.customers->ScrollTo(1);
  scene.orders->SetLeft(30);
  scene.orders->SetTop(300);
  scene.orders->SetExpanded(false);
  d.WorkArea()->BringToFront(scene.orders);
  d.WorkArea()->Links().front()->SetBendPoints({QPoint(300, 150), QPoint(300, 400)});
  // A vertical scroll of 40, which arrangementComesBack expects back.
  d.WorkArea()->verticalScrollBar()->setValue(40);
  // The page shown is stored in the layout too.
  d.PageCtrl()->setCurrentIndex(3);
}

}  // namespace

class LayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void arrangementComesBack();
  void tablesTheStatementLacksArePassedOver();
  void unusableLayoutChangesNothing_data();
  void unusableLayoutChangesNothing();
  void layoutIsNoPartOfTheStatement();
};

void LayoutTest::arrangementComesBack() {
  Scene scene;
  Arrange(scene);
  TCustomDravel& d = scene.designer;
  const auto arranged = Arrangement(d);
  const auto bends = Bends(d);
  // Captured before the diagram is rebuilt.
  const QString layout = d.LayoutJson();

  // Read anew, the tables stand where the work area places new ones.
  d.PageCtrl()->setCurrentIndex(0);
  // Setting the statement again rebuilds the diagram, and the check below proves the arrangement
  // was lost.
  d.SetSQL(d.GetSQL());
  QVERIFY(Arrangement(d) != arranged);
  // An empty string means the layout was applied.
  QCOMPARE(d.ApplyLayoutJson(layout), QString());
  QCOMPARE(Arrangement(d), arranged);
  QCOMPARE(Bends(d), bends);
  QCOMPARE(d.WorkArea()->ScrollPos().y(), 40);
  QCOMPARE(d.PageCtrl()->currentIndex(), 3);
  // The links follow their tables' new places: the ends touch the rows where they now stand.
  const TDVLink& link = *d.WorkArea()->Links().front();
  const QRect customers = d.TableList()->FindByAlias("customers")->GetBounds();
  // The link's first point lies within one pixel of the customers' left or right side.
  QVERIFY(std::abs(link.Points().front().x() - customers.left()) <= 1 ||
          std::abs(link.Points().front().x() - customers.right()) <= 1);
  // Arranging is one step, which Undo takes back.
  QCOMPARE(d.UndoStack()->undoText(), QString("Arrange Tables"));
}

void LayoutTest::tablesTheStatementLacksArePassedOver() {
  Scene scene;
  TCustomDravel& d = scene.designer;
  const auto before = Arrangement(d);
  // vendors is not in the statement, but customers is.
  const QString layout = R"({"format":"sql-dravel-layout","version":1,"tables":[
      {"alias":"vendors","left":10,"top":10,"width":120,"height":100},
      {"alias":"customers","left":600,"top":400,"width":150,"height":120}]})";
  QCOMPARE(d.ApplyLayoutJson(layout),
           QString("The diagram's layout names tables the statement does not have: vendors."));
  // The known table is still placed. An unknown alias is reported but does not refuse the rest.
  QCOMPARE(d.TableList()->FindByAlias("customers")->GetBounds(), QRect(600, 400, 150, 120));
  // A table the layout does not name stays where it stood.
  QCOMPARE(d.TableList()->FindByAlias("orders")->Left(), before[0].bounds.left());
  // No table is made for vendors.
  QCOMPARE(d.TableList()->Count(), 2);
}

void LayoutTest::unusableLayoutChangesNothing_data() {
  QTest::addColumn<QString>("layout");
  QTest::addColumn<QString>("reason");
  const QString table = R"({"alias":"customers","left":600,"top":400,"width":150,"height":120})";
  // Builds a layout text from a head, holding format and version, and one table entry.
  const auto withTable = [&](const QString& head, const QString& entry) {
    return QString(R"({%1,"tables":[%2]})").arg(head, entry);
  };
  const QString ours = R"("format":"sql-dravel-layout","version":1)";
  // chopped(3) cuts off the closing "}]}", leaving the JSON unfinished.
  QTest::newRow("damaged JSON") << withTable(ours, table).chopped(3) << "damaged";
  QTest::newRow("not JSON") << "SELECT 1"
                            << "damaged";
  QTest::newRow("another program's JSON")
      << withTable(R"("format":"chart","version":1)", table) << "not a layout of this designer";
  QTest::newRow("a JSON array") << "[1,2,3]"
                                << "not a layout of this designer";
  QTest::newRow("newer version") << withTable(R"("format":"sql-dravel-layout","version":2)", table)
                                 << "newer version";
  // "1" in quotes is text, not the number 1.
  QTest::newRow("version as text")
      << withTable(R"("format":"sql-dravel-layout","version":"1")", table)
      << "version is not known";
  // A negative left would place the table off the area.
  QTest::newRow("place off the area")
      << withTable(ours, R"({"alias":"customers","left":-5,"top":0,"width":150,"height":120})")
      << R"(wrong value of "left")";
  QTest::newRow("size as text")
      << withTable(ours, R"({"alias":"customers","left":5,"top":0,"width":"wide","height":1})")
      << R"(wrong value of "width")";
  QTest::newRow("fraction")
      << withTable(ours, R"({"alias":"customers","left":5.5,"top":0,"width":150,"height":1})")
      << R"(wrong value of "left")";
  QTest::newRow("huge number")
      << withTable(ours, R"({"alias":"customers","left":1e300,"top":0,"width":150,"height":1})")
      << R"(wrong value of "left")";
  QTest::newRow("tables not a list")
      << QString("{%1,\"tables\":5}").arg(ours) << R"(wrong value of "tables")";
  // One link with 100 bend points.
  QTest::newRow("too many bend points")
      << QString(
             R"({%1,"tables":[%2],"links":[{"from":["customers","Id"],"to":["orders","Id"],"points":[%3]}]})")
             .arg(ours, table, QStringList(100, "[1,1]").join(','))
      << R"(wrong value of "points")";
  // Ten megabytes of a layout that would be valid JSON: refused by its size, before parsing.
  const QString padding(10 * 1024 * 1024, ' ');
  QTest::newRow("10 MB") << withTable(ours, table + padding) << "larger than 1024 KB";
}

void LayoutTest::unusableLayoutChangesNothing() {
  QFETCH(QString, layout);
  QFETCH(QString, reason);
  Scene scene;
  TCustomDravel& d = scene.designer;
  const auto before = Arrangement(d);
  const int steps = d.UndoStack()->count();
  const QString problem = d.ApplyLayoutJson(layout);
  // Every refusal starts with the same words and then names its reason.
  QVERIFY2(problem.startsWith("The diagram's layout was not used: ") && problem.contains(reason),
           qPrintable(problem));
  // Neither the tables nor the history change.
  QCOMPARE(Arrangement(d), before);
  QCOMPARE(d.UndoStack()->count(), steps);
}

void LayoutTest::layoutIsNoPartOfTheStatement() {
  Scene scene;
  Arrange(scene);
  const QString sql = scene.designer.GetSQL();
  QVERIFY(!sql.contains("sql-dravel-layout"));
  // 420 is the customers' left set by Arrange. It appears in the layout text but not in the
  // statement.
  QVERIFY(!sql.contains("420"));
  QVERIFY(scene.designer.LayoutJson().contains("\"left\":420"));
}

QTEST_MAIN(LayoutTest)
#include "layout_test.moc"
