// A statement as people write it by hand, pasted on the SQL page of the sample database: the
// designer reads it, shows what it holds on the Builder page, and writes back a statement that
// gives the same rows; changed in the designer, the SQL follows.
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include "DVOrderPanel.h"
#include "DVSelectPanel.h"
#include "WindowScene.h"

using namespace dravel;
using namespace dravel::demo;
using testing::Scene;

namespace {

// A plain JOIN on two comparisons, comments, a CASE column, !=, a GROUP BY of a column that is
// not selected, ORDER BY count(*) DESC, and LIMIT with OFFSET.
const QString kTyped =
    "-- who took the most orders\n"
    "SELECT e.LastName,\n"
    "  CASE WHEN count(*) > 20 THEN 'busy' ELSE 'quiet' END AS Load, /* as written */\n"
    "  count(*) AS Sales\n"
    "FROM orders o\n"
    "JOIN employee e ON o.EmpNo = e.EmpNo AND o.SaleDate >= e.HireDate\n"
    "WHERE o.ShipVia != 'UPS'\n"
    "GROUP BY e.EmpNo, e.LastName\n"
    "ORDER BY count(*) DESC, e.LastName\n"
    "LIMIT 5 OFFSET 2\n";

// The same statement with the changes the test makes in the designer: a limit of 3, and the
// comparison of the employee numbers taken away.
const QString kTypedAfterChanges =
    QString(kTyped).replace("o.EmpNo = e.EmpNo AND ", "").replace("LIMIT 5", "LIMIT 3");

void Paste(Scene& scene, const QString& text) {
  TfmMain& w = *scene.window;
  scene.ClickTab(w.tsSQL);
  QApplication::clipboard()->setText(text);
  w.mmSQL->setFocus();
  QTest::keyClick(w.mmSQL, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(w.mmSQL, Qt::Key_V, Qt::ControlModifier);
  Scene::Settle();
}

// Execute on the SQL page, and every row of the result as "value|value|...".
QStringList RunSqlPage(Scene& scene) {
  TfmMain& w = *scene.window;
  if (w.Pages->currentWidget() != w.tsSQL) scene.ClickTab(w.tsSQL);
  w.miExecute->trigger();
  QStringList rows;
  if (scene.ResultRows() < 0) return {"<no result in time>"};
  const QAbstractItemModel* model = w.Query().Model();
  for (int r = 0; r < model->rowCount(); ++r) {
    QStringList values;
    for (int c = 0; c < model->columnCount(); ++c)
      values << model->data(model->index(r, c)).toString();
    rows << values.join('|');
  }
  return rows;
}

QString OneLine(const QString& text) {
  return text.simplified();
}

void ShowDesignerPage(Scene& scene, int page) {
  QTabBar* bar = scene.window->Dravel->PageCtrl()->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(page).center());
  Scene::Settle();
}

}  // namespace

class HandWrittenStatementTest : public QObject {
  Q_OBJECT
 private slots:
  void pastedStatementKeepsItsRowsThroughTheBuilder();
};

void HandWrittenStatementTest::pastedStatementKeepsItsRowsThroughTheBuilder() {
  Scene scene;
  TfmMain& w = *scene.window;
  TSQLDravel& designer = *w.Dravel;
  scene.ChooseDatabase("Sample");
  Paste(scene, kTyped);
  const QStringList typedRows = RunSqlPage(scene);
  QCOMPARE(typedRows.size(), 5);

  // --- The Builder shows what the statement holds ------------------------------------------
  scene.ClickTab(w.tsBuilder);
  QCOMPARE(w.Pages->currentWidget(), w.tsBuilder);
  QVERIFY2(scene.dialogs->Errors.isEmpty(), qPrintable(scene.dialogs->Errors.join('\n')));
  QVERIFY(!w.laNotRead->isVisibleTo(&w));
  QCOMPARE(designer.TableList()->Count(), 2);
  // One link per comparison, each with its own operator.
  QCOMPARE(testing::LinkTexts(*scene.area), (QStringList{"o.EmpNo->e.EmpNo", "o.SaleDate->e.HireDate"}));
  QStringList hints;
  for (const auto& link : scene.area->Links()) hints << link->GetHint();
  QCOMPARE(hints, (QStringList{"o.EmpNo=e.EmpNo", "o.SaleDate>=e.HireDate"}));
  // Placed side by side, the tables leave the links little room; the user drags one aside.
  TDVTable* employee = scene.Table("e");
  const QPoint grip = QPoint(employee->Left() + 40, employee->Top() + 10) - scene.area->ScrollPos();
  QWidget* surface = scene.area->viewport();
  QTest::mouseMove(surface, grip);
  QTest::mousePress(surface, Qt::LeftButton, Qt::NoModifier, grip);
  QTest::mouseMove(surface, grip + QPoint(80, 30));
  QTest::mouseMove(surface, grip + QPoint(160, 60));
  QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, grip + QPoint(160, 60));
  Scene::Settle();
  QCOMPARE(w.miUndo->text(), QString("&Undo Move Table e"));
  testing::Snapshot(&w, "handwritten-builder-two-links");

  ShowDesignerPage(scene, 1);
  TDVSelectPanel* selection = designer.SelectPanel();
  QCOMPARE(selection->LimitBox()->text(), QString("5"));
  QCOMPARE(selection->SkipBox()->text(), QString("2"));
  QVERIFY(selection->GroupingRow()->isVisible());
  QCOMPARE(selection->GroupingText()->text(), QString("e.EmpNo, e.LastName"));
  QCOMPARE(selection->Grid()->Cells(2, 2),
           QString("CASE WHEN count(*) > 20 THEN 'busy' ELSE 'quiet' END AS Load"));
  testing::Snapshot(&w, "handwritten-selection-limit-grouping");

  ShowDesignerPage(scene, 3);
  const QTreeWidget* sorted = designer.OrderPanel()->SortedList();
  QCOMPARE(sorted->topLevelItemCount(), 2);
  QCOMPARE(sorted->topLevelItem(0)->text(0), QString("count(*)"));
  QCOMPARE(sorted->topLevelItem(0)->text(1), QString("Descending"));
  // Chosen, the expression moves like any sorted field.
  QTest::mouseClick(sorted->viewport(), Qt::LeftButton, Qt::NoModifier,
                    sorted->visualItemRect(sorted->topLevelItem(0)).center());
  QVERIFY(designer.OrderPanel()->DownButton()->isEnabled());
  QVERIFY(designer.OrderPanel()->RemoveButton()->isEnabled());
  testing::Snapshot(&w, "handwritten-sorting-expression");

  // --- Back on the SQL page: the designer's text means the same ------------------------------
  scene.ClickTab(w.tsSQL);
  const QString written = w.mmSQL->toPlainText();
  for (const char* part :
       {"CASE WHEN count(*) > 20 THEN 'busy' ELSE 'quiet' END AS Load", "count(*) AS Sales",
        "INNER JOIN \"employee\" \"e\" ON (\"o\".\"EmpNo\" = \"e\".\"EmpNo\") AND "
        "(\"o\".\"SaleDate\" >= \"e\".\"HireDate\")",
        "WHERE (\"o\".\"ShipVia\" <> 'UPS')", "GROUP BY \"e\".\"EmpNo\", \"e\".\"LastName\"",
        "ORDER BY count(*) DESC, \"e\".\"LastName\"", "LIMIT 5 OFFSET 2"})
    QVERIFY2(OneLine(written).contains(part), qPrintable(part + QString("\n") + written));
  QVERIFY2(written.contains("-- who took the most orders") && written.contains("/* as written */"),
           qPrintable(written));
  QCOMPARE(RunSqlPage(scene), typedRows);

  // --- Changed in the designer, the SQL follows ---------------------------------------------
  scene.ClickTab(w.tsBuilder);
  ShowDesignerPage(scene, 1);
  selection->LimitBox()->setFocus();
  selection->LimitBox()->selectAll();
  QTest::keyClicks(selection->LimitBox(), "3");
  QTest::keyClick(selection->LimitBox(), Qt::Key_Return);
  scene.area->SelectedObject = scene.area->Links()[0].get();
  scene.dialogs->AskAnswer = true;
  scene.area->setFocus();
  QTest::keyClick(scene.area, Qt::Key_Delete);
  Scene::Settle();
  QCOMPARE(testing::LinkTexts(*scene.area), QStringList{"o.SaleDate->e.HireDate"});
  QCOMPARE(w.miUndo->text(), QString("&Undo Unlink o.EmpNo from e.EmpNo"));

  scene.ClickTab(w.tsSQL);
  const QString changed = OneLine(w.mmSQL->toPlainText());
  QVERIFY2(changed.contains("LIMIT 3 OFFSET 2"), qPrintable(changed));
  QVERIFY2(changed.contains("INNER JOIN \"employee\" \"e\" ON (\"o\".\"SaleDate\" >= "
                            "\"e\".\"HireDate\") WHERE"),
           qPrintable(changed));
  const QStringList designerRows = RunSqlPage(scene);
  Paste(scene, kTypedAfterChanges);
  const QStringList changedRows = RunSqlPage(scene);
  QCOMPARE(changedRows.size(), 3);
  QCOMPARE(designerRows, changedRows);
  // Without the employee numbers every sale after a hiring counts: other rows.
  QVERIFY(changedRows != typedRows.mid(0, 3));
}

int RunHandWrittenStatementTests(int argc, char** argv) {
  HandWrittenStatementTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "handwritten_statement_test.moc"
