// Renders the WHERE and HAVING editors holding three-level condition trees to one PNG, the WHERE
// editor above the HAVING editor, for looking at the drawing.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTabWidget>
#include <cstdio>

#include "DVSQLDravel.h"
#include "DVCriterionPanel.h"

using namespace dravel;

namespace {

// Switches the designer to the page holding the editor and lets pending events run, so that the
// editor is laid out and painted before it is grabbed; main passes 0 for WHERE and 2 for HAVING.
QImage Grab(TSQLDravel& designer, int page, TDVCriterionPanel* panel) {
  designer.PageCtrl()->setCurrentIndex(page);
  QApplication::processEvents();
  return panel->grab().toImage();
}

}  // namespace

// Only argv[1] is used, as the output path.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: render-criteria OUTPUT.png\n");
    return 2;
  }
  QApplication app(argc, argv);
  TSQLDravel designer;
  designer.resize(760, 640);
  designer.setTabHeight(300);
  // Field lists for the two tables the sample statement names; any other name returns false.
  designer.OnGetTableFields = [](TCustomDravel*, const QString& name, TDVFieldList& fields) {
    if (name == "customers")
      fields = {{"Id", ftInteger}, {"Name", ftString}, {"City", ftString}};
    else if (name == "orders")
      fields = {
          {"Id", ftInteger}, {"CustomerId", ftInteger}, {"Total", ftFloat}, {"Note", ftString}};
    else
      return false;
    return true;
  };
  // Both WHERE and HAVING nest groups three deep, mixing NOT, BETWEEN, IN, IS NULL, LIKE,
  // comparisons and a long string literal.
  designer.SetSQL(QStringLiteral(
      "SELECT c.Name, SUM(o.Total) FROM customers c INNER JOIN orders o ON c.Id = o.CustomerId "
      "WHERE (c.City = 'London') AND ((o.Total BETWEEN 10 AND 100) OR (o.Note IS NULL) OR "
      "NOT ((c.Name LIKE 'A%') OR (o.Id IN (1, 2, 3)))) AND (o.Note <> 'This note is longer than "
      "thirty characters') "
      "GROUP BY c.Name "
      "HAVING (SUM(o.Total) > 100) AND ((COUNT(o.Id) >= 2) OR NOT ((MAX(o.Total) < AVG(o.Total)) "
      "AND (MIN(o.Total) BETWEEN 1 AND 5)))"));
  // Exits with 1 before anything is shown when the sample was not read.
  if (!designer.Parser().Success()) {
    std::fprintf(stderr, "the sample statement was not read\n");
    return 1;
  }
  // Shown before grabbing, so the editors are laid out at the size set above.
  designer.show();
  const QImage where = Grab(designer, 0, designer.WhereEditor());
  const QImage having = Grab(designer, 2, designer.HavingEditor());
  // As wide as the wider image and as tall as both plus a 10-pixel dark grey gap: 700 x 250 and
  // 680 x 260 give 700 x 520.
  QImage image(std::max(where.width(), having.width()), where.height() + having.height() + 10,
               QImage::Format_RGB32);
  image.fill(Qt::darkGray);
  QPainter painter(&image);
  painter.drawImage(0, 0, where);
  painter.drawImage(0, where.height() + 10, having);
  // The painter is ended so no painting is still open on the image when it is saved.
  painter.end();
  if (!image.save(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
