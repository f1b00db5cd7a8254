// What a statement written by hand holds, on the designer's views: several comparisons of one
// JOIN as links with their own operators, the JOIN's other ON conditions on the link dialog, a
// cross join, the row limit and the rows skipped, the statement's own GROUP BY, sorting
// expressions, and columns and conditions written as expressions, edited as text. Every change
// is a step that undoes.
#include <QLabel>
#include <QUndoStack>

#include "DVLink.h"
#include "DVLinkProp.h"
#include "TabsScene.h"

using namespace dravel;
using namespace dravel::test;

namespace {

// Two comparisons of customers with orders in one ON, and a condition on orders alone.
const QString kTwoComparisons =
    "SELECT customers.Name, orders.Total FROM customers JOIN orders ON customers.Id = "
    "orders.CustomerId AND customers.Name >= orders.Note AND orders.Total > 10";
const QString kTwoComparisonsFrom =
    "FROM \"customers\" INNER JOIN \"orders\" ON (\"customers\".\"Id\" = \"orders\".\"CustomerId\") "
    "AND (\"customers\".\"Name\" %1 \"orders\".\"Note\") AND (orders.Total > 10)";

// The diagram's links as their hints, "customers.Id=orders.CustomerId", in the order drawn.
QStringList Hints(const TSQLDravel& designer) {
  QStringList hints;
  for (const auto& link : designer.WorkArea()->Links()) hints << link->GetHint();
  return hints;
}

QString ErrorsOf(const QStringList& log) {
  return log.filter("error: ").join("\n");
}

}  // namespace

class HandWrittenTest : public QObject {
  Q_OBJECT

 private slots:
  void eachComparisonIsALinkWithItsOperator();
  void otherOnConditionsGoWithTheirJoin();
  void crossJoinStaysUntilLinked();
  void rowCountBoxes_data();
  void rowCountBoxes();
  void rowCountsOfTheStatementAreShown();
  void rowCountsInTheDialectOfTheHost();
  void ownGroupingShownUntilDerived_data();
  void ownGroupingShownUntilDerived();
  void sortingExpressionsMoveAndGo();
  void expressionColumnEditedAsText_data();
  void expressionColumnEditedAsText();
  void fieldColumnTurnedIntoAnExpression();
  void expressionConditionEditedAsText();
  void keptTextsFollowARenamedAlias_data();
  void keptTextsFollowARenamedAlias();
};

void HandWrittenTest::eachComparisonIsALinkWithItsOperator() {
  TabsScene scene;
  scene.Read(kTwoComparisons);
  QCOMPARE(Hints(scene.designer),
           (QStringList{"customers.Id=orders.CustomerId", "customers.Name>=orders.Note"}));
  QCOMPARE(scene.Clause("FROM"), kTwoComparisonsFrom.arg(">="));

  TfmLinkProp* dialog = LinkPropDialog(scene.designer.WorkArea());
  TDVLink* byName = scene.LinkFrom("Name");
  dialog->Prepare(byName);
  QCOMPARE(dialog->cbConditions->currentText(), QString(">="));
  // Both comparisons stand in the JOIN that also holds the condition on orders alone.
  for (TDVLink* link : {scene.LinkFrom("Id"), byName}) {
    dialog->Prepare(link);
    QVERIFY(!dialog->laConditions->isHidden());
    QCOMPARE(dialog->laConditions->text(),
             QString("Other conditions of this join, as written:\norders.Total > 10"));
    // The dialog grows by the conditions, which stand above the buttons.
    QVERIFY(dialog->buOK->y() > dialog->laConditions->geometry().bottom());
    QCOMPARE(dialog->height() - TfmLinkProp::kDesignHeight, dialog->buOK->y() - 96);
  }
  dialog->show();
  SaveScreenshot(dialog, "link-dialog-other-conditions");
  dialog->reject();

  // Another operator for the second comparison only.
  dialog->Prepare(byName);
  dialog->cbConditions->setCurrentIndex(LinkOperatorIndex("<"));
  dialog->Accept();
  QUndoStack* stack = scene.designer.UndoStack();
  QCOMPARE(stack->undoText(), QString("Change Link customers.Name to orders.Note"));
  QCOMPARE(scene.Clause("FROM"), kTwoComparisonsFrom.arg("<"));
  QCOMPARE(Hints(scene.designer),
           (QStringList{"customers.Id=orders.CustomerId", "customers.Name<orders.Note"}));
  // The links are drawn anew from the statement: each takes its operator back.
  stack->undo();
  QCOMPARE(scene.Clause("FROM"), kTwoComparisonsFrom.arg(">="));
  QCOMPARE(Hints(scene.designer),
           (QStringList{"customers.Id=orders.CustomerId", "customers.Name>=orders.Note"}));
  stack->redo();
  QCOMPARE(Hints(scene.designer),
           (QStringList{"customers.Id=orders.CustomerId", "customers.Name<orders.Note"}));

  // A link of a JOIN without other conditions keeps the dialog's own height.
  scene.Read("SELECT customers.Name FROM customers JOIN orders ON customers.Id = orders.CustomerId");
  dialog->Prepare(scene.LinkFrom("Id"));
  QVERIFY(dialog->laConditions->isHidden());
  QCOMPARE(dialog->height(), TfmLinkProp::kDesignHeight);
}

void HandWrittenTest::otherOnConditionsGoWithTheirJoin() {
  TabsScene scene;
  scene.Read(kTwoComparisons);
  QUndoStack* stack = scene.designer.UndoStack();
  scene.DeleteLink(scene.LinkFrom("Name"));
  const QString oneLink = scene.Clause("FROM");
  QCOMPARE(oneLink,
           QString("FROM \"customers\" INNER JOIN \"orders\" ON (\"customers\".\"Id\" = "
                   "\"orders\".\"CustomerId\") AND (orders.Total > 10)"));
  // The last link of the pair takes the JOIN away, and its condition with it: linked again
  // later, the tables do not find it back.
  scene.DeleteLink(scene.LinkFrom("Id"));
  QCOMPARE(scene.Clause("FROM"), QString("FROM \"customers\", \"orders\""));
  QVERIFY(scene.designer.Parser().TableDefs().FindByAlias("orders")->JoinConditions().empty());
  QVERIFY(scene.designer.LinkFields({"customers", "Id"}, {"orders", "CustomerId"}));
  QCOMPARE(scene.Clause("FROM"), QString("FROM \"customers\" INNER JOIN \"orders\" ON "
                                         "(\"customers\".\"Id\" = \"orders\".\"CustomerId\")"));
  stack->undo();
  stack->undo();
  QCOMPARE(scene.Clause("FROM"), oneLink);
  TfmLinkProp* dialog = LinkPropDialog(scene.designer.WorkArea());
  dialog->Prepare(scene.LinkFrom("Id"));
  QVERIFY(dialog->laConditions->text().endsWith("orders.Total > 10"));
}

void HandWrittenTest::crossJoinStaysUntilLinked() {
  TabsScene scene;
  scene.Read("SELECT customers.Name, orders.Total FROM customers CROSS JOIN orders");
  QVERIFY(scene.designer.WorkArea()->Links().empty());
  const QString cross = "FROM \"customers\", \"orders\"";
  QCOMPARE(scene.Clause("FROM"), cross);
  // Other work on the tables keeps them apart.
  scene.customers->Item(2)->SetChecked(true);
  scene.orders->SetLeft(scene.orders->Left() + 40);
  QCOMPARE(scene.Clause("FROM"), cross);
  QVERIFY(scene.designer.LinkFields({"customers", "Id"}, {"orders", "CustomerId"}));
  QCOMPARE(scene.Clause("FROM"), QString("FROM \"customers\" INNER JOIN \"orders\" ON "
                                         "(\"customers\".\"Id\" = \"orders\".\"CustomerId\")"));
  scene.designer.UndoStack()->undo();
  QCOMPARE(scene.Clause("FROM"), cross);
  QVERIFY(scene.designer.WorkArea()->Links().empty());
}

void HandWrittenTest::rowCountBoxes_data() {
  QTest::addColumn<bool>("skip");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("held");  // what the model holds afterwards
  QTest::addColumn<QString>("clause");
  QTest::addColumn<bool>("refused");
  // The statement starts with LIMIT 20.
  QTest::newRow("a number") << false << "5" << "5" << "LIMIT 5" << false;
  QTest::newRow("blanks around") << false << " 7 " << "7" << "LIMIT 7" << false;
  QTest::newRow("no rows") << false << "0" << "0" << "LIMIT 0" << false;
  QTest::newRow("a parameter") << false << ":rows" << ":rows" << "LIMIT :rows" << false;
  QTest::newRow("arithmetic") << false << "2*3" << "2 * 3" << "LIMIT 2 * 3" << false;
  QTest::newRow("empty: no limit") << false << "" << "" << "" << false;
  QTest::newRow("the same again") << false << "20" << "20" << "LIMIT 20" << false;
  QTest::newRow("negative") << false << "-1" << "20" << "LIMIT 20" << true;
  QTest::newRow("a name") << false << "five" << "20" << "LIMIT 20" << true;
  QTest::newRow("a text") << false << "'5'" << "20" << "LIMIT 20" << true;
  QTest::newRow("limit and offset") << false << "5 OFFSET 2" << "20" << "LIMIT 20" << true;
  QTest::newRow("SQLite's pair") << false << "2, 5" << "20" << "LIMIT 20" << true;
  QTest::newRow("a second statement")
      << false << "5; DELETE FROM orders" << "20" << "LIMIT 20" << true;
  QTest::newRow("a subquery") << false << "(SELECT 1)" << "20" << "LIMIT 20" << true;
  QTest::newRow("rows skipped") << true << "3" << "3" << "LIMIT 20 OFFSET 3" << false;
  QTest::newRow("negative skip") << true << "-2" << "" << "LIMIT 20" << true;
  QTest::newRow("skip and limit") << true << "3 LIMIT 2" << "" << "LIMIT 20" << true;
}

void HandWrittenTest::rowCountBoxes() {
  QFETCH(bool, skip);
  QFETCH(QString, typed);
  QFETCH(QString, held);
  QFETCH(QString, clause);
  QFETCH(bool, refused);
  TabsScene scene;
  scene.Read("SELECT customers.Name FROM customers LIMIT 20");
  scene.ClickTab(1);
  TDVSelectPanel* panel = scene.designer.SelectPanel();
  QCOMPARE(panel->LimitBox()->text(), QString("20"));
  QCOMPARE(panel->SkipBox()->text(), QString());
  QUndoStack* stack = scene.designer.UndoStack();
  const int steps = stack->count();
  const QString before = scene.Sql();
  TabsScene::TypeInto(skip ? panel->SkipBox() : panel->LimitBox(), typed);

  const TDVSelectParser& parser = scene.designer.Parser();
  QCOMPARE(QString::fromStdString(skip ? parser.Offset() : parser.Limit()), held);
  QCOMPARE(scene.Clause("LIMIT"), clause);
  // The box shows what the model holds, as the reader spells it.
  QCOMPARE((skip ? panel->SkipBox() : panel->LimitBox())->text(), held);
  const bool changed = scene.Sql() != before;
  QCOMPARE(stack->count(), steps + (changed ? 1 : 0));
  if (changed) {
    QCOMPARE(stack->undoText(), QString(skip ? "Edit Skip" : "Edit Limit"));
    stack->undo();
    QCOMPARE(scene.Sql(), before);
    QCOMPARE(panel->LimitBox()->text(), QString("20"));
    QCOMPARE(panel->SkipBox()->text(), QString());
  }
  const QString message = skip ? "Skip takes a whole number of 0 or more, or nothing to skip no "
                                 "rows: "
                               : "The limit takes a whole number of 0 or more, or nothing for no "
                                 "limit: ";
  QCOMPARE(ErrorsOf(scene.log), refused ? "error: " + message + typed.trimmed() : QString());
}

void HandWrittenTest::rowCountsOfTheStatementAreShown() {
  TabsScene scene(3);
  // Read while another page shows: the boxes follow when the page is shown.
  scene.Read("SELECT customers.Name FROM customers ORDER BY customers.Name LIMIT 5 OFFSET 2");
  scene.ClickTab(1);
  TDVSelectPanel* panel = scene.designer.SelectPanel();
  QCOMPARE(panel->LimitBox()->text(), QString("5"));
  QCOMPARE(panel->SkipBox()->text(), QString("2"));
  TabsScene::TypeInto(panel->LimitBox(), "10");
  QCOMPARE(scene.Clause("LIMIT"), QString("LIMIT 10 OFFSET 2"));
  // Leaving the box after Enter makes no second step.
  scene.grid->setFocus();
  QCOMPARE(scene.designer.UndoStack()->count(), 4);
  scene.designer.UndoStack()->undo();
  QCOMPARE(panel->LimitBox()->text(), QString("5"));
  SaveScreenshot(&scene.designer, "designer-selection-limit");
  // A count the box would not take from a user stays as the statement has it.
  scene.Read("SELECT customers.Name FROM customers LIMIT abs(-5)");
  QCOMPARE(panel->LimitBox()->text(), QString("abs(-5)"));
  const int steps = scene.designer.UndoStack()->count();
  TabsScene::TypeInto(panel->LimitBox(), "abs(-5)");
  QCOMPARE(scene.designer.UndoStack()->count(), steps);
  QCOMPARE(ErrorsOf(scene.log), QString());
  QCOMPARE(scene.Clause("LIMIT"), QString("LIMIT abs(-5)"));
  // Clear empties them.
  scene.designer.Clear();
  QCOMPARE(panel->LimitBox()->text(), QString());
  QCOMPARE(panel->SkipBox()->text(), QString());
}

// The boxes read their text as the host's SQL reads it, and the statement writes the counts as
// that SQL has them.
void HandWrittenTest::rowCountsInTheDialectOfTheHost() {
  TabsScene scene;
  scene.designer.setDialect(dvdPostgreSQL);
  scene.Read("SELECT customers.Name FROM customers");
  TDVSelectPanel* panel = scene.designer.SelectPanel();
  TabsScene::TypeInto(panel->SkipBox(), "3");
  QCOMPARE(scene.Sql().simplified().section(" ", -2), QString("OFFSET 3"));
  TabsScene::TypeInto(panel->LimitBox(), "$1");
  QCOMPARE(scene.Clause("LIMIT"), QString("LIMIT $1 OFFSET 3"));
  scene.designer.setDialect(dvdSQLite);
  TabsScene::TypeInto(panel->LimitBox(), "");
  QCOMPARE(scene.Clause("LIMIT"), QString("LIMIT -1 OFFSET 3"));
  QCOMPARE(ErrorsOf(scene.log), QString());
}

void HandWrittenTest::ownGroupingShownUntilDerived_data() {
  QTest::addColumn<QString>("sql");
  QTest::addColumn<QString>("shown");
  QTest::addColumn<QString>("own");      // GROUP BY as read
  QTest::addColumn<QString>("derived");  // after the command
  QTest::newRow("a column not selected")
      << "SELECT customers.Name, count(*) AS Orders FROM customers JOIN orders ON customers.Id = "
         "orders.CustomerId GROUP BY customers.Id, customers.Name"
      << "customers.Id, customers.Name"
      << "GROUP BY \"customers\".\"Id\", \"customers\".\"Name\""
      << "GROUP BY \"customers\".\"Name\"";
  QTest::newRow("none beside an aggregate")
      << "SELECT min(orders.Total), orders.Note FROM orders" << "no GROUP BY" << ""
      << "GROUP BY \"orders\".\"Note\"";
}

void HandWrittenTest::ownGroupingShownUntilDerived() {
  QFETCH(QString, sql);
  QFETCH(QString, shown);
  QFETCH(QString, own);
  QFETCH(QString, derived);
  TabsScene scene;
  scene.Read(sql);
  TDVSelectPanel* panel = scene.designer.SelectPanel();
  QVERIFY(panel->GroupingRow()->isVisible());
  QCOMPARE(panel->GroupingText()->text(), shown);
  QVERIFY(panel->GroupingText()->isReadOnly());
  QCOMPARE(scene.Clause("GROUP BY"), own);
  SaveScreenshot(&scene.designer, "designer-selection-grouping");
  // A column ticked on the diagram does not change a grouping the statement wrote.
  scene.orders->Item(0)->SetChecked(true);
  QCOMPARE(scene.Clause("GROUP BY"), own);
  scene.designer.UndoStack()->undo();
  scene.FindTables();

  QTest::mouseClick(panel->GroupByOutputButton(), Qt::LeftButton);
  QCOMPARE(scene.designer.UndoStack()->undoText(), QString("Group by the Output Columns"));
  QCOMPARE(scene.Clause("GROUP BY"), derived);
  QVERIFY(!panel->GroupingRow()->isVisible());
  // From here the grouping follows the columns.
  scene.orders->Item(0)->SetChecked(true);
  QVERIFY(scene.Clause("GROUP BY").endsWith(", \"orders\".\"Id\""));
  scene.designer.UndoStack()->undo();
  scene.designer.UndoStack()->undo();
  QCOMPARE(scene.Clause("GROUP BY"), own);
  QVERIFY(panel->GroupingRow()->isVisible());
  QCOMPARE(panel->GroupingText()->text(), shown);
}

void HandWrittenTest::sortingExpressionsMoveAndGo() {
  TabsScene scene(3);
  scene.Read(
      "SELECT customers.Name, count(*) AS Orders FROM customers JOIN orders ON customers.Id = "
      "orders.CustomerId GROUP BY customers.Name ORDER BY count(*) DESC, customers.Name NULLS "
      "LAST");
  QCOMPARE(scene.Sorted(), (QStringList{"count(*) Descending", "customers.Name Ascending"}));
  // What the columns do not say, their hints do.
  QTreeWidget* sorted = scene.order->SortedList();
  QCOMPARE(sorted->topLevelItem(0)->toolTip(0),
           QString("An expression, written as the statement has it"));
  QCOMPARE(sorted->topLevelItem(1)->toolTip(0), QString());
  QCOMPARE(sorted->topLevelItem(1)->toolTip(1), QString("Rows without a value last"));
  const QString read = "ORDER BY count(*) DESC, \"customers\".\"Name\" NULLS LAST";
  QCOMPARE(scene.Clause("ORDER BY"), read);
  // Moved, each item keeps what it was: the expression unquoted, the NULLs last.
  scene.SelectSorted("count(*)");
  TabsScene::Press(scene.order->DownButton());
  QCOMPARE(scene.Clause("ORDER BY"),
           QString("ORDER BY \"customers\".\"Name\" NULLS LAST, count(*) DESC"));
  TabsScene::Press(scene.order->OrderButton());
  QCOMPARE(scene.Clause("ORDER BY"),
           QString("ORDER BY \"customers\".\"Name\" NULLS LAST, count(*)"));
  SaveScreenshot(&scene.designer, "designer-sorting-expression");
  TabsScene::Press(scene.order->RemoveButton());
  QCOMPARE(scene.Clause("ORDER BY"), QString("ORDER BY \"customers\".\"Name\" NULLS LAST"));
  QCOMPARE(scene.Sorted(), QStringList{"customers.Name Ascending"});
  QUndoStack* stack = scene.designer.UndoStack();
  QCOMPARE(stack->undoText(), QString("Edit Sorting"));
  for (int i = 0; i < 3; ++i) stack->undo();
  QCOMPARE(scene.Clause("ORDER BY"), read);
  QCOMPARE(scene.Sorted(), (QStringList{"count(*) Descending", "customers.Name Ascending"}));
}

void HandWrittenTest::expressionColumnEditedAsText_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("select");  // the SELECT clause afterwards; empty: unchanged
  QTest::addColumn<bool>("refused");
  const QString kept = "CASE WHEN orders.Total > 50 THEN 'big' ELSE 'small' END";
  QTest::newRow("another expression")
      << kept << "SELECT \"customers\".\"Name\", " + kept + " AS Size" << false;
  QTest::newRow("with its own AS")
      << kept + " AS Size" << "SELECT \"customers\".\"Name\", " + kept + " AS Size" << false;
  // The reader structures a plain call; the model holds it so, under the same name.
  QTest::newRow("a call") << "upper(customers.City)"
                          << "SELECT \"customers\".\"Name\", upper(\"customers\".\"City\") AS Size"
                          << false;
  QTest::newRow("two columns") << "1, 2" << "" << true;
  QTest::newRow("a clause of its own") << "1 FROM orders --" << "" << true;
  QTest::newRow("a table the query lacks") << "nowhere.X" << "" << true;
  QTest::newRow("unbalanced") << "CASE WHEN (orders.Total > 50 THEN 1 END" << "" << true;
  QTest::newRow("empty") << "" << "" << false;
}

void HandWrittenTest::expressionColumnEditedAsText() {
  QFETCH(QString, typed);
  QFETCH(QString, select);
  QFETCH(bool, refused);
  TabsScene scene;
  scene.Read(
      "SELECT customers.Name, CASE WHEN orders.Total > 100 THEN 'big' ELSE 'small' END AS Size "
      "FROM customers JOIN orders ON customers.Id = orders.CustomerId");
  const QStringList rows = {
      "Name||customers.Name",
      "Size||CASE WHEN orders.Total > 100 THEN 'big' ELSE 'small' END AS Size", "||"};
  QCOMPARE(scene.Rows(), rows);
  const QString before = scene.Sql();
  QUndoStack* stack = scene.designer.UndoStack();
  const int steps = stack->count();
  scene.ChooseInCell(2, 2, typed);
  if (select.isEmpty()) {
    QCOMPARE(scene.Sql(), before);
    QCOMPARE(scene.Rows(), rows);
    QCOMPARE(stack->count(), steps);
  } else {
    QCOMPARE(scene.Clause("SELECT"), select);
    QCOMPARE(stack->count(), steps + 1);
    QCOMPARE(scene.Rows()[1], "Size||" + select.section(", ", 1));
    // The join and its tables stay as they were drawn.
    QCOMPARE(Hints(scene.designer), QStringList{"customers.Id=orders.CustomerId"});
    stack->undo();
    QCOMPARE(scene.Sql(), before);
    QCOMPARE(scene.Rows(), rows);
  }
  const QString error =
      "error: The statement cannot take this as one output column: " + typed.trimmed();
  QCOMPARE(ErrorsOf(scene.log), refused ? error : QString());
}

void HandWrittenTest::fieldColumnTurnedIntoAnExpression() {
  TabsScene scene;
  scene.Read("SELECT customers.Name, customers.City FROM customers");
  TDVListItem* name = scene.customers->Item(1);
  QVERIFY(name->Checked);
  const QString before = scene.Sql();
  // Refused, the column is the field again, ticked on the diagram as before.
  scene.ChooseInCell(2, 1, "1, 2");
  QCOMPARE(scene.Sql(), before);
  QVERIFY(name->Checked);
  QCOMPARE(scene.Rows()[0], QString("Name||customers.Name"));
  QCOMPARE(ErrorsOf(scene.log),
           QString("error: The statement cannot take this as one output column: 1, 2"));
  // Taken, it is no plain field any more: the diagram row loses its tick, the column a name
  // made up for it.
  scene.ChooseInCell(2, 1, "upper(customers.Name)");
  QCOMPARE(scene.Clause("SELECT"),
           QString("SELECT upper(\"customers\".\"Name\") AS FIELD_1, \"customers\".\"City\""));
  scene.FindTables();
  QVERIFY(!scene.customers->Item(1)->Checked);
  scene.designer.UndoStack()->undo();
  QCOMPARE(scene.Sql(), before);
  scene.FindTables();
  QVERIFY(scene.customers->Item(1)->Checked);
}

void HandWrittenTest::expressionConditionEditedAsText() {
  TabsScene scene(0);
  scene.Read(
      "SELECT customers.Name FROM customers WHERE CAST(customers.Id AS TEXT) || "
      "customers.City = '1Oslo' AND customers.Name = ?");
  const QString where = "WHERE (CAST(customers.Id AS TEXT) || \"customers\".\"City\" = '1Oslo') "
                        "AND (\"customers\".\"Name\" = ?)";
  QCOMPARE(scene.Clause("WHERE"), where);
  // The rows show the expressions as the statement has them.
  QCOMPARE(Captions(scene.Row("1.")).mid(2, 4),
           (QStringList{"CAST(customers.Id AS TEXT) || ...", "=", "-", "'1Oslo'"}));
  QCOMPARE(Captions(scene.Row("2.")).mid(2, 4), (QStringList{"\"customers\".\"Name\"", "=", "-", "?"}));
  scene.Edit(scene.Button("1.", 2), "customers.City || CAST(customers.Id AS TEXT)");
  QCOMPARE(scene.Clause("WHERE"),
           QString("WHERE (customers.City || CAST(customers.Id AS TEXT) = '1Oslo') AND "
                   "(\"customers\".\"Name\" = ?)"));
  QCOMPARE(scene.designer.UndoStack()->undoText(), QString("Edit Criterions"));
  scene.designer.UndoStack()->undo();
  QCOMPARE(scene.Clause("WHERE"), where);
}

void HandWrittenTest::keptTextsFollowARenamedAlias_data() {
  QTest::addColumn<int>("page");
  QTest::newRow("on Criterions") << 0;
  QTest::newRow("on Selection") << 1;
}

// Renamed on the diagram, a table's alias follows into every text the statement wrote: names that
// qualify a column change, text in quotes and longer names that end in the alias do not.
void HandWrittenTest::keptTextsFollowARenamedAlias() {
  QFETCH(int, page);
  TabsScene scene(page);
  scene.Read(
      "SELECT o.Note, CASE WHEN o.Total > 100 THEN 'o.big' ELSE 'small' END AS Size, count(*) "
      "AS n FROM customers JOIN orders o ON customers.Id = o.CustomerId AND (o.Total > 10 OR "
      "\"o\".Note IS NULL) WHERE CAST(o.Id AS TEXT) || customers.City = 'x' GROUP BY o.Note, "
      "o.Id ORDER BY max(o.Total) DESC");
  scene.Rename(scene.designer.TableList()->FindByAlias("o"), "ord");
  QCOMPARE(scene.designer.UndoStack()->undoText(), QString("Rename Table o to ord"));
  const QString sql = scene.Sql().simplified();
  for (const char* expected :
       {"CASE WHEN ord.Total > 100 THEN 'o.big' ELSE 'small' END AS Size",
        "AND (ord.Total > 10 OR \"ord\".Note IS NULL)",
        "WHERE (CAST(ord.Id AS TEXT) || \"customers\".\"City\" = 'x')",
        "GROUP BY \"ord\".\"Note\", \"ord\".\"Id\"", "ORDER BY max(\"ord\".\"Total\") DESC"})
    QVERIFY2(sql.contains(expected), qPrintable(sql + "\nlacks " + expected));
  QVERIFY2(!sql.contains(" o.") && !sql.contains("\"o\""), qPrintable(sql));
  scene.ClickTab(1);
  QCOMPARE(scene.designer.SelectPanel()->GroupingText()->text(), QString("ord.Note, ord.Id"));
  scene.designer.UndoStack()->undo();
  QVERIFY(scene.Sql().contains("CASE WHEN o.Total > 100 THEN 'o.big'"));
}

int RunHandWrittenTests(int argc, char** argv) {
  HandWrittenTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "handwritten_test.moc"
