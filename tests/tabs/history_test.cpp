// The designer's history: a query built with mouse and keys on every view, step by step, then
// undone to the empty query and redone to the end; at each step the statement and the diagram
// are what they were when the step was made.
#include <QAction>
#include <QUndoStack>

#include "DVLink.h"
#include "DVLinkProp.h"
#include "DiagramMouse.h"
#include "TabsScene.h"

using namespace dravel;
using namespace dravel::test;

namespace {

// What the user sees of the query at one moment.
struct Picture {
  // The statement as GetSQL writes it, compared as whole text, so a change of quoting or spacing
  // alone counts as a difference.
  QString sql;
  QStringList tables;  // front-most first: alias, place and size
  QStringList links;   // sorted, each with its operator
};

// Reads the designer as it stands; the Recorder calls it after each step and after each undo and
// redo, so two pictures match only when statement, table layout and links all match. A table at
// 20,30 of 180x120 that is folded reads "customers at 20,30 size 180x120 collapsed".
Picture Take(const TSQLDravel& designer) {
  Picture picture;
  picture.sql = designer.GetSQL();
  // The order of Tables() is kept, not sorted, so the same tables in another order make another
  // picture.
  for (const auto& table : designer.WorkArea()->Tables())
    picture.tables << QString("%1 at %2,%3 size %4x%5%6")
                          .arg(table->GetAliasOrName())
                          .arg(table->Left())
                          .arg(table->Top())
                          .arg(table->Width())
                          .arg(table->Height())
                          .arg(table->Expanded() ? "" : " collapsed");
  // Each link reads as its two qualified fields with the operator between them, so a link whose
  // operator alone changed still shows as a difference.
  for (const auto& link : designer.WorkArea()->Links())
    picture.links << link->Item1->QualifiedName() + " " + LinkOperatorText(link->OperatorIndex) +
                         " " + link->Item2->QualifiedName();
  // Sorted so the order in which links are drawn anew after an undo does not count, only which
  // links exist and their operators.
  picture.links.sort();
  return picture;
}

// Checks the three parts one by one, so a failure names the moment in `when` and prints both sides
// of the part that differs. QVERIFY2 returns from Compare only, which is why its callers look at
// QTest::currentTestFailed afterwards.
void Compare(const Picture& seen, const Picture& expected, const QString& when) {
  QVERIFY2(seen.sql == expected.sql, qPrintable(when + "\n" + seen.sql + "\n" + expected.sql));
  QVERIFY2(seen.tables == expected.tables, qPrintable(when + "\n" + seen.tables.join("; ") +
                                                      "\n" + expected.tables.join("; ")));
  QVERIFY2(seen.links == expected.links,
           qPrintable(when + "\n" + seen.links.join("; ") + "\n" + expected.links.join("; ")));
}

// The steps of a test: each user action must leave exactly one new step of the given name (or,
// merged, change the last one), and its picture is kept.
class Recorder {
 public:
  // The first picture is the designer before any step, under an empty name, so pictures_[i] and
  // names_[i] belong to step i counting from 1, and index 0 is what undoing everything must reach.
  explicit Recorder(TabsScene& scene) : scene_(scene), stack_(scene.designer.UndoStack()) {
    pictures_ << Take(scene.designer);
    names_ << QString();
  }

  // Runs the action, then demands exactly one new entry on the undo stack under the expected name:
  // with 3 entries before, the count must be 4 and undoText must equal `name`. No step, two steps,
  // or a step merged into the last one all fail here.
  void Step(const QString& name, const std::function<void()>& action) {
    const int before = stack_->count();
    action();
    QVERIFY2(stack_->count() == before + 1,
             qPrintable(QString("%1: %2 steps after %3").arg(name).arg(stack_->count()).arg(before)));
    QCOMPARE(stack_->undoText(), name);
    pictures_ << Take(scene_.designer);
    names_ << name;
  }
  // An action that the last step takes in.
  void Merged(const QString& name, const std::function<void()>& action) {
    // For an action the stack merges into the last command, such as a second drag of the same
    // table: count and name stay, and the last picture is replaced, so one undo must go back past
    // both actions.
    const int before = stack_->count();
    action();
    QCOMPARE(stack_->count(), before);
    QCOMPARE(stack_->undoText(), name);
    pictures_.last() = Take(scene_.designer);
  }

  void UndoAllAndRedoAll() {
    const int steps = stack_->count();
    // One picture per step plus the starting one; this fails when an action made a step outside
    // Step or Merged.
    QCOMPARE(steps, pictures_.size() - 1);
    for (int i = steps; i > 0; --i) {
      // Steps are undone newest first, each under the name it was recorded with.
      QCOMPARE(stack_->undoText(), names_[i]);
      stack_->undo();
      Compare(Take(scene_.designer), pictures_[i - 1], "undoing " + names_[i]);
      // Compare cannot stop this loop itself, so the loop stops at the first step whose picture
      // differs and reports only that one.
      if (QTest::currentTestFailed()) return;
    }
    QVERIFY(!stack_->canUndo());
    // Both tests clear the designer before the Recorder takes its first picture, so the very start
    // must be an empty diagram.
    QVERIFY(scene_.designer.DiagramIsEmpty());
    // Redo runs forward under the same names; pictures_[i] must come back even where undoing made
    // the diagram's tables anew.
    for (int i = 1; i <= steps; ++i) {
      QCOMPARE(stack_->redoText(), names_[i]);
      stack_->redo();
      Compare(Take(scene_.designer), pictures_[i], "redoing " + names_[i]);
      if (QTest::currentTestFailed()) return;
    }
    QVERIFY(!stack_->canRedo());
  }

  int Steps() const { return static_cast<int>(pictures_.size()) - 1; }

 private:
  TabsScene& scene_;
  QUndoStack* stack_;
  // pictures_ and names_ grow together, one entry per Step, so both share an index.
  QList<Picture> pictures_;
  QStringList names_;
};

// Used again after steps that make the diagram's tables anew, such as undoing a change of the
// query, instead of keeping an older pointer.
TDVTable* Table(TabsScene& scene, const QString& alias) {
  return scene.designer.TableList()->FindByAlias(alias);
}

}  // namespace

class HistoryTest : public QObject {
  Q_OBJECT

 private slots:
  void everyViewUndoesAndRedoes();
  void handWrittenStatementUndoesAndRedoes();
  void keysInsideTheDesigner();
  void limitKeepsTheNewestSteps();
  void clearStartsANewHistory();
  void movesAreUndoneOnTheSameTables();
};

void HistoryTest::everyViewUndoesAndRedoes() {
  TabsScene scene(0);
  // Cleared first so the history starts empty and the Recorder's first picture is the empty
  // diagram that undoing all must reach.
  scene.designer.Clear();
  QCOMPARE(scene.designer.UndoStack()->count(), 0);
  Recorder steps(scene);
  TDiagramMouse diagram(scene.designer.WorkArea());
  const ShopTables& shop = scene.tables;

  // --- The diagram -----------------------------------------------------------------------
  steps.Step("Add Table customers", [&] {
    // TableList()->Add gives no place and AddTable below gives one; each still makes exactly one
    // step.
    QVERIFY(scene.designer.TableList()->Add(shop.customers, shop.customerFields));
  });
  steps.Step("Add Table orders", [&] {
    QCOMPARE(scene.designer.AddTable(shop.orders, shop.orderFields, QPoint(420, 30)),
             QString("orders"));
  });
  TDVTable* customers = Table(scene, "customers");
  TDVTable* orders = Table(scene, "orders");
  steps.Step("Move Table customers", [&] {
    const QPoint grip = diagram.On(customers, QPoint(40, 10));
    diagram.Drag(grip, grip + QPoint(60, 30));
  });
  // A second drag of the same table is merged into the first move, so one undo puts customers back
  // where it stood before both drags.
  steps.Merged("Move Table customers", [&] {
    const QPoint grip = diagram.On(customers, QPoint(40, 10));
    diagram.Drag(grip, grip + QPoint(10, 40));
  });
  steps.Step("Link customers.Id to orders.CustomerId", [&] {
    // A click on customers' Id starts the field drag; the drop on row 1 of orders, CustomerId,
    // makes the link.
    diagram.Click(diagram.Row(customers, 0));
    QVERIFY(diagram.DropField(diagram.Row(orders, 1)));
  });
  steps.Step("Check customers.Name", [&] { diagram.Click(diagram.Row(customers, 1, 10)); });
  steps.Step("Check orders.Total", [&] { diagram.Click(diagram.Row(orders, 2, 10)); });
  steps.Step("Check customers.City", [&] { diagram.Click(diagram.Row(customers, 2, 10)); });
  steps.Step("Rename Table orders to o", [&] {
    // A click first selects the table, then a double click on its caption opens the alias editor.
    diagram.Click(diagram.On(orders, QPoint(40, 10)));
    diagram.DoubleClick(diagram.On(orders, QPoint(40, 10)));
    QLineEdit* edit = scene.designer.WorkArea()->AliasEdit();
    QVERIFY(edit->isVisible());
    edit->setText("o");
    QTest::keyClick(edit, Qt::Key_Return);
  });
  steps.Step("Resize Table customers", [&] {
    // Grabbed at Width() - 1, one pixel inside the right edge, 40 pixels down, and dragged 40
    // pixels to the right.
    const QPoint edge = diagram.On(customers, QPoint(customers->Width() - 1, 40));
    diagram.Drag(edge, edge + QPoint(40, 0));
  });

  // --- Selection -------------------------------------------------------------------------
  scene.ClickTab(1);
  // The three ticked fields, orders now under its alias o, and the empty row where a new column is
  // typed.
  QCOMPARE(scene.Rows(), (QStringList{"Name||customers.Name", "Total||o.Total",
                                      "City||customers.City", "||"}));
  steps.Step("Edit Column o.Total", [&] { scene.ChooseInCell(1, 2, "SUM"); });
  // A second edit of the same column is a step of its own under the same name; it is not merged
  // with the first.
  steps.Step("Edit Column o.Total", [&] { scene.EditName(2, "Amount"); });
  steps.Step("Select Only Unique Records", [&] {
    QCheckBox* box = scene.designer.SelectPanel()->DistinctBox();
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
  });
  steps.Step("Delete Column customers.City", [&] {
    scene.grid->setFocus();
    scene.grid->SetCurrentCell(0, 3);
    // Ctrl+Delete asks before it deletes the column; the scripted dialogs answer Yes.
    scene.answers->Answer = true;
    QTest::keyClick(scene.grid, Qt::Key_Delete, Qt::ControlModifier);
  });

  // --- Criterions ------------------------------------------------------------------------
  scene.ClickTab(0);
  Builder where(scene);
  // Adding a row and each edit of it are separate steps under one name, so undoing goes back one
  // edit at a time.
  steps.Step("Edit Criterions", [&] { where.RowMenu("", "Add condition"); });
  steps.Step("Edit Criterions", [&] { scene.Edit(scene.Button("1.", 2), "customers.City"); });
  steps.Step("Edit Criterions", [&] { scene.Edit(scene.Button("1.", 5), "'Oslo'"); });

  // --- Grouping criterions -----------------------------------------------------------------
  scene.ClickTab(2);
  Builder having(scene);
  steps.Step("Edit Grouping Criterions", [&] { having.RowMenu("", "Add condition"); });
  steps.Step("Edit Grouping Criterions",
             [&] { scene.Edit(scene.Button("1.", 2), "customers.Name"); });
  steps.Step("Edit Grouping Criterions", [&] { scene.Edit(scene.Button("1.", 5), "'A'"); });

  // --- Sorting ---------------------------------------------------------------------------
  scene.ClickTab(3);
  steps.Step("Edit Sorting", [&] {
    scene.SelectAvailable("customers.Name");
    TabsScene::Press(scene.order->AddButton());
  });
  steps.Step("Edit Sorting", [&] {
    scene.SelectSorted("customers.Name");
    TabsScene::Press(scene.order->OrderButton());
  });

  // --- The diagram again -----------------------------------------------------------------
  customers = Table(scene, "customers");
  orders = Table(scene, "o");
  // Folding changes only the layout, yet is a step of its own; the picture notes it with "
  // collapsed".
  steps.Step("Collapse Table customers", [&] { diagram.Click(diagram.Button(customers, 0)); });
  // The new orders table keeps the name orders because the first one is now aliased o.
  steps.Step("Add Table orders", [&] {
    QCOMPARE(scene.designer.AddTable(shop.orders, shop.orderFields, QPoint(60, 300)),
             QString("orders"));
  });
  TDVTable* second = Table(scene, "orders");
  steps.Step("Check All Fields of orders", [&] { diagram.Click(diagram.On(second, QPoint(8, 8))); });
  steps.Step("Unlink customers.Id from o.CustomerId", [&] {
    TDVWorkArea* area = scene.designer.WorkArea();
    // Only the link of customers with o exists at this point; deleting it asks first, and the
    // answer is Yes.
    QCOMPARE(area->Links().size(), size_t(1));
    area->SelectedObject = area->Links().front().get();
    scene.answers->Answer = true;
    area->setFocus();
    QTest::keyClick(area, Qt::Key_Delete);
    QTRY_COMPARE(area->Links().size(), size_t(0));
  });
  steps.Step("Remove Table orders", [&] { diagram.Click(diagram.Button(second, 2)); });

  // --- The SQL page, read back -----------------------------------------------------------
  steps.Step("Edit SQL", [&] {
    // A statement read in replaces the whole diagram as one step, so undoing it must give back the
    // tables, places, folding and links of the step before.
    scene.designer.SetSQL(
        "SELECT customers.Name, orders.Total FROM customers INNER JOIN orders ON "
        "customers.Id = orders.CustomerId WHERE orders.Total > 10");
  });

  steps.UndoAllAndRedoAll();
}

// A statement as people write it, then a change on each control that shows what it holds: every
// step undoes to the statement before it and redoes.
void HistoryTest::handWrittenStatementUndoesAndRedoes() {
  TabsScene scene(0);
  scene.designer.Clear();
  Recorder steps(scene);
  steps.Step("Edit SQL", [&] {
    scene.designer.SetSQL(
        "SELECT customers.Name, CASE WHEN orders.Total > 100 THEN 'big' ELSE 'small' END AS "
        "Size, count(*) AS Orders FROM customers JOIN orders ON customers.Id = orders.CustomerId "
        "AND customers.Name >= orders.Note AND orders.Total > 10 WHERE customers.City || "
        "customers.Name != 'x' GROUP BY customers.Id, customers.Name ORDER BY count(*) DESC, "
        "customers.Name NULLS LAST LIMIT 5 OFFSET 2");
    // Checked inside the step so a statement the reader refuses fails here and not in a later
    // comparison.
    QVERIFY(scene.designer.Parser().Success());
  });
  steps.Step("Change Link customers.Name to orders.Note", [&] {
    TfmLinkProp* dialog = LinkPropDialog(scene.designer.WorkArea());
    dialog->Prepare(scene.LinkFrom("Name"));
    dialog->cbConditions->setCurrentIndex(LinkOperatorIndex("<"));
    dialog->Accept();
  });
  scene.ClickTab(1);
  TDVSelectPanel* selection = scene.designer.SelectPanel();
  // Limit 5 becomes 3, then the skip box is emptied to drop OFFSET 2: each box makes its own step.
  steps.Step("Edit Limit", [&] { TabsScene::TypeInto(selection->LimitBox(), "3"); });
  steps.Step("Edit Skip", [&] { TabsScene::TypeInto(selection->SkipBox(), ""); });
  const QString size = "CASE WHEN orders.Total > 50 THEN 'big' END";
  // The step is named after the expression typed, not after the one it replaces.
  steps.Step("Edit Column " + size, [&] { scene.ChooseInCell(2, 2, size); });
  steps.Step("Group by the Output Columns",
             [&] { QTest::mouseClick(selection->GroupByOutputButton(), Qt::LeftButton); });
  scene.ClickTab(3);
  steps.Step("Edit Sorting", [&] {
    scene.SelectSorted("count(*)");
    TabsScene::Press(scene.order->DownButton());
  });
  scene.ClickTab(0);
  steps.Step("Edit Criterions",
             [&] { scene.Edit(scene.Button("1.", 2), "customers.Name || customers.City"); });
  steps.Step("Unlink customers.Name from orders.Note",
             [&] { scene.DeleteLink(scene.LinkFrom("Name")); });
  // The last link takes the JOIN's other condition with it.
  steps.Step("Unlink customers.Id from orders.CustomerId",
             [&] { scene.DeleteLink(scene.LinkFrom("Id")); });
  // With both links gone the JOIN and its other ON condition have left the statement; undoing all
  // must bring that text back.
  QVERIFY(!scene.Sql().contains("orders.Total > 10"));

  steps.UndoAllAndRedoAll();
}

void HistoryTest::keysInsideTheDesigner() {
  TabsScene scene(0);
  QUndoStack* stack = scene.designer.UndoStack();
  QCOMPARE(stack->count(), 2);  // the scene's two tables
  TDVWorkArea* area = scene.designer.WorkArea();
  area->setFocus();
  // Ctrl+Z on the diagram undoes the last add and leaves one table; Ctrl+Y then redoes it.
  QTest::keyClick(area, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(area->Tables().size(), size_t(1));
  QCOMPARE(scene.designer.UndoAction()->text(), QString("&Undo Add Table customers"));
  QTest::keyClick(area, Qt::Key_Y, Qt::ControlModifier);
  QCOMPARE(area->Tables().size(), size_t(2));
  QTest::keyClick(area, Qt::Key_Z, Qt::ControlModifier);
  // Ctrl+Shift+Z redoes as well, and after it nothing is left to redo.
  QTest::keyClick(area, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(area->Tables().size(), size_t(2));
  QCOMPARE(scene.designer.RedoAction()->isEnabled(), false);
  // A host that carries the keys itself turns the designer's off.
  scene.designer.SetUndoShortcuts(false);
  // With the designer's shortcuts off the key undoes nothing: both tables stay and the index stays
  // at 2.
  QTest::keyClick(area, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(area->Tables().size(), size_t(2));
  QCOMPARE(stack->index(), 2);
}

void HistoryTest::limitKeepsTheNewestSteps() {
  TabsScene scene(0);
  QUndoStack* stack = scene.designer.UndoStack();
  scene.customers->Item(1)->SetChecked(true);
  scene.orders->Item(2)->SetChecked(true);
  const QString fourSteps = scene.designer.GetSQL();
  stack->undo();
  const QString threeSteps = scene.designer.GetSQL();
  // Two added tables and two ticks make four steps; one undone leaves three to undo and one to
  // redo.
  QCOMPARE(stack->count(), 4);
  // The newest two of the three steps to undo stay; the undone one goes, as after a change.
  scene.designer.SetUndoLimit(2);
  QCOMPARE(scene.designer.UndoLimit(), 2);
  // With limit 2 the undone fourth step and the oldest done step go: count 4 becomes 2, and the
  // statement stays the one of three steps.
  QCOMPARE(stack->count(), 2);
  QVERIFY(!stack->canRedo());
  QCOMPARE(scene.designer.GetSQL(), threeSteps);
  stack->undo();
  stack->undo();
  QVERIFY(!stack->canUndo());
  // Two undos reach the state after the first table was added, which can no longer be undone.
  QCOMPARE(scene.designer.DiagramTables().size(), size_t(1));
  QVERIFY(scene.designer.GetSQL() != fourSteps);
  // No limit: every step is kept again from here on.
  scene.designer.SetUndoLimit(0);
  for (int i = 0; i < 5; ++i) scene.designer.AddTable("t", {{"A", ftInteger}});
  // After the two undos the index was 0; each of the five adds is kept, so the index reaches 5.
  QCOMPARE(stack->index(), 5);
  QVERIFY(stack->canUndo());
}

void HistoryTest::clearStartsANewHistory() {
  TabsScene scene(0);
  QUndoStack* stack = scene.designer.UndoStack();
  scene.designer.SetSQL("SELECT customers.Name FROM customers");
  QCOMPARE(stack->undoText(), QString("Edit SQL"));
  stack->undo();
  // Undoing Edit SQL brings back the scene's two tables.
  QCOMPARE(scene.designer.DiagramTables().size(), size_t(2));
  scene.designer.Clear();
  // Clear empties the stack as well, so nothing from before it can be undone.
  QCOMPARE(stack->count(), 0);
  QVERIFY(scene.designer.DiagramIsEmpty());
  // A change that changes nothing is no step.
  scene.designer.SetSQL(QString());
  QCOMPARE(stack->count(), 0);
}

// Moving and folding tables leave the query as it is: undoing and redoing them move the very
// same diagram tables back, also once the tables were made anew by undoing a change of the
// query; a layout change that changes the query as well is undone whole.
void HistoryTest::movesAreUndoneOnTheSameTables() {
  TabsScene scene(0);
  TDiagramMouse diagram(scene.designer.WorkArea());
  QUndoStack* stack = scene.designer.UndoStack();
  // Drags a table by its caption 60 right and 30 down and checks that the step is the move of that
  // very table.
  const auto move = [&](TDVTable* table) {
    const QPoint grip = diagram.On(table, QPoint(40, 10));
    diagram.Drag(grip, grip + QPoint(60, 30));
    QCOMPARE(stack->undoText(), "Move Table " + table->GetAliasOrName());
  };
  const auto place = [](const TDVTable* table) { return QPoint(table->Left(), table->Top()); };

  TDVTable* customers = Table(scene, "customers");
  const QPoint start = place(customers);
  const QString sql = scene.designer.GetSQL();
  move(customers);
  const QPoint moved = place(customers);
  stack->undo();
  // Undoing a move keeps the same table object: the pointer looked up after undo equals the one
  // kept.
  QCOMPARE(Table(scene, "customers"), customers);
  QCOMPARE(place(customers), start);
  stack->redo();
  QCOMPARE(Table(scene, "customers"), customers);
  QCOMPARE(place(customers), moved);
  // A move leaves the statement as it was.
  QCOMPARE(scene.designer.GetSQL(), sql);

  // Undoing a check mark makes the tables anew; a move after it is undone on the new ones.
  customers->Item(1)->SetChecked(true);
  stack->undo();
  QCOMPARE(scene.designer.GetSQL(), sql);
  // Undoing the tick made the tables anew, so both are looked up again before the move.
  customers = Table(scene, "customers");
  TDVTable* orders = Table(scene, "orders");
  const QPoint ordersAt = place(orders);
  move(orders);
  stack->undo();
  QCOMPARE(Table(scene, "orders"), orders);
  QCOMPARE(Table(scene, "customers"), customers);
  QCOMPARE(place(orders), ordersAt);

  // The layout change holds a query change inside it; one undo must take back the fold and the
  // tick together.
  scene.designer.ApplyLayoutChange("Fold and check", [&] {
    customers->SetExpanded(false);
    scene.designer.ApplyChange("Check", [&] { customers->Item(1)->SetChecked(true); });
  });
  QVERIFY(scene.designer.GetSQL() != sql);
  stack->undo();
  QCOMPARE(scene.designer.GetSQL(), sql);
  QVERIFY(Table(scene, "customers")->Expanded());
  stack->redo();
  QVERIFY(scene.designer.GetSQL() != sql);
  QVERIFY(!Table(scene, "customers")->Expanded());
}

// Runs every slot of HistoryTest; the result is QTest's, non-zero when a test failed.
int RunHistoryTests(int argc, char** argv) {
  HistoryTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "history_test.moc"
