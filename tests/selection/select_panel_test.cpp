// The "Selection" tab's panel and grid under real key, mouse and drag events, on the offscreen
// platform.
#include <QCheckBox>
#include <QComboBox>
#include <QDrag>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "DVWorkArea.h"
#include "DVTable.h"
#include "DVOrderPanel.h"
#include "DVSelectGrid.h"
#include "DVSelectPanel.h"
#include "DVSQLDravel.h"
#include "SelectionTestSupport.h"
#include "ScriptedDialogs.h"

using namespace dravel;
using dravel::test::ScriptedDialogs;

namespace {

// A selection panel on screen over a parser, with every event and dialog written to a log.
class Host {
 public:
  // Builds the panel inside the window and wires the parser and the scripted dialogs to it. Every
  // row event is logged as "kind source|aggregate|name". A name edit is logged as "named
  // source|old|new", and then renameSuffix is appended to the new name. Because the handler gets
  // newName by reference, the cell takes the handler's answer and not only what was typed.
  Host() : dialogs(&log) {
    window.resize(600, 300);
    panel = new TDVSelectPanel(&window);
    grid = panel->Grid();
    panel->SetParser(&parser);
    grid->SetDialogs(&dialogs);
    // The three recorders differ only in their leading word, so "changing" and "changed" lines for
    // one edit read side by side in the log.
    grid->OnRowChanging = Recorder("changing");
    grid->OnRowChanged = Recorder("changed");
    grid->OnRowDeleted = Recorder("deleted");
    grid->OnNameEdited = [this](const QString& source, const QString& oldName, QString& newName) {
      log.append("named " + source + "|" + oldName + "|" + newName);
      // renameSuffix starts empty, so by default the typed name reaches the cell unchanged.
      newName += renameSuffix;
    };
    // The window is shown and made active before any test sends keys, since keyboard focus only
    // reaches widgets in an active window.
    ShowActive(&window);
  }
  TDVRowEvent Recorder(const QString& kind) {
    // For example, choosing MAX in the first row of kOrders logs "changed o.OrderNo|MAX|OrderNo".
    return [this, kind](const QString& source, const QString& aggregate, const QString& name) {
      log.append(kind + " " + source + "|" + aggregate + "|" + name);
    };
  }
  // A parse failure is recorded against the running test and QVERIFY2 returns from Load before
  // LoadRows, so the grid keeps its previous rows.
  void Load(const char* sql) {
    parser.SetSQL(sql);
    QVERIFY2(parser.Success(), sql);
    panel->LoadRows();
  }
  // Data rows come back as "name|aggregate|source" strings, ending with the empty entry row "||";
  // the header row is not included.
  QStringList Rows() const { return GridRows(grid); }
  // Rows are counted from 1 here, as in the grid's Cells and SetCurrentCell, because row 0 is the
  // header; so CellCentre(1, 2) is the centre of model row 1, column 1.
  QPoint CellCentre(int col, int row) const {
    return grid->visualRect(grid->model()->index(row - 1, col)).center();
  }
  void Focus() {
    grid->setFocus();
    // Focus arrives through the event loop, so QTRY_VERIFY waits for it instead of checking once.
    QTRY_VERIFY(grid->hasFocus());
  }
  // Members are destroyed in reverse order, so the parser outlives the window and the panel that
  // points to it. log is declared before dialogs, so it already exists when dialogs is constructed
  // with its address.
  TDVSelectParser parser;
  QWidget window;
  QStringList log;
  ScriptedDialogs dialogs;
  QString renameSuffix;
  // The panel is a child of window and is destroyed with it; these two pointers own nothing.
  TDVSelectPanel* panel = nullptr;
  TDVSelectGrid* grid = nullptr;
};

// Covers a plain field, an aliased aggregate, an aliased expression, a function without an alias
// and an aliased field, over two aliased tables.
const char* const kOrders =
    "SELECT o.OrderNo, SUM(o.Qty) AS Total, o.Price * 2 AS Twice, UPPER(c.Name), c.City AS Town "
    "FROM Orders o INNER JOIN Customer c ON o.CustNo = c.CustNo";

}  // namespace

class SelectPanelTest : public QObject {
  Q_OBJECT

 private slots:
  void ownerIsRequired();
  void freshGridHasHeaderAndEmptyRow();
  // Each _data slot supplies the rows that the slot of the same name without the suffix fetches
  // with QFETCH.
  void columnsFollowTheClientWidth_data();
  void columnsFollowTheClientWidth();
  void rowsFollowTheModel();
  void aLoadIsOneInsertionOfRows();
  void aggregatesAreCopiedOnce();
  void choosingAnAggregateReportsOldThenNewValues();
  void choosingASourceInTheEmptyRowAppendsARow();
  void nameEditorCommitsOnEnterAndOnLeaving();
  void escapeRestoresWithoutEvents();
  void ctrlDeleteAsksFirst_data();
  void ctrlDeleteAsksFirst();
  void menuDeletesWithoutAsking();
  void emptyRowCannotBeDeleted();
  void questionsGoThroughTheDesignersDialogs();
  void rowDragReordersTheGridOnly();
  void diagramFieldDrops();
  void renameTableChangesSources();
  void distinctBoxFollowsAndSetsTheModel();
  void editorsOpenOverTheirCells();
};

void SelectPanelTest::ownerIsRequired() {
  // OwnerlessError reports the message each widget type gives when it is created without an owner;
  // the two messages differ only in the class name.
  QCOMPARE(OwnerlessError<TDVSelectGrid>(), QString("Invalid parent for SelectGrid"));
  QCOMPARE(OwnerlessError<TDVSelectPanel>(), QString("Invalid parent for SelectPanel"));
}

void SelectPanelTest::freshGridHasHeaderAndEmptyRow() {
  Host host;
  TDVSelectGrid* grid = host.grid;
  // Two rows: the header and the one empty row where a new field is entered.
  QCOMPARE(grid->RowCount(), 2);
  QCOMPARE(host.Rows(), QStringList{"||"});
  const QStringList captions{"Name of output field", "Aggregate", "Source field name"};
  for (int col = 0; col < 3; ++col)
    QCOMPARE(grid->model()->headerData(col, Qt::Horizontal).toString(), captions[col]);
  QCOMPARE(grid->rowHeight(0), 20);
  QCOMPARE(grid->horizontalHeader()->height(), 20);
  QCOMPARE(host.panel->DistinctBox()->text(), QString("Select only unique records"));
  // The box sits above the grid, the grid fills the rest of the panel.
  QVERIFY(host.panel->DistinctBox()->geometry().bottom() < grid->geometry().top());
  // QRect::bottom() is top + height - 1, so a grid reaching the panel's last pixel row has bottom
  // height - 1.
  QCOMPARE(grid->geometry().bottom(), host.panel->height() - 1);
  QCOMPARE(host.panel->geometry(), host.window.rect());
}

void SelectPanelTest::columnsFollowTheClientWidth_data() {
  QTest::addColumn<int>("client");
  QTest::addColumn<QList<int>>("widths");
  // The widths are 40% and 10% of the client width, with the rest minus 2 for the third column:
  // 500 gives 200, 50 and 500-200-50-2 = 248.
  QTest::newRow("500") << 500 << QList<int>{200, 50, 248};
  // 10% of 205 is 20.5, which rounds half to even to 20; 205-82-20-2 = 101.
  QTest::newRow("half rounds down to even") << 205 << QList<int>{82, 20, 101};
  // 10% of 215 is 21.5, which rounds to the even 22; 215-86-22-2 = 105.
  QTest::newRow("half rounds up to even") << 215 << QList<int>{86, 22, 105};
}

void SelectPanelTest::columnsFollowTheClientWidth() {
  QFETCH(int, client);
  QFETCH(QList<int>, widths);
  Host host;
  TDVSelectGrid* grid = host.grid;
  // The frame, and any scroll bar, take this much of the grid's width. Widening the window by it
  // lets the viewport reach exactly client; QTRY_COMPARE waits for the resize to arrive.
  const int frame = grid->width() - grid->viewport()->width();
  host.window.resize(client + frame, 300);
  QTRY_COMPARE(grid->viewport()->width(), client);
  for (int col = 0; col < 3; ++col) QCOMPARE(grid->columnWidth(col), widths[col]);
}

void SelectPanelTest::rowsFollowTheModel() {
  Host host;
  host.Load(kOrders);
  // Expressions come back quoted and carry their alias in the source. The unaliased UPPER(...)
  // gets the generated name FIELD_1. Town keeps c.City as its source.
  QCOMPARE(host.Rows(), (QStringList{
                            "OrderNo||o.OrderNo",
                            "Total|SUM|o.Qty",
                            "Twice||\"o\".\"Price\" * 2 AS Twice",
                            "FIELD_1||UPPER(\"c\".\"Name\") AS FIELD_1",
                            "Town||c.City",
                            "||",
                        }));
  // Loading again starts from scratch.
  host.Load("SELECT COUNT(*) FROM Orders");
  // Header, the COUNT row and the empty row.
  QCOMPARE(host.grid->RowCount(), 3);
  QCOMPARE(host.grid->Cells(1, 1), QString("COUNT"));
  // A table without an alias is named by its name.
  host.Load("SELECT OrderNo, MAX(Qty) FROM Orders");
  // A table without an alias qualifies its fields by the table name; FIELD_1 is generated again
  // after reloading.
  QCOMPARE(host.Rows(), (QStringList{"OrderNo||Orders.OrderNo", "FIELD_1|MAX|Orders.Qty", "||"}));
}

// A long select list reaches the view as one insertion, not a row at a time; the current cell
// stays on the empty row, which moves down under the new rows.
void SelectPanelTest::aLoadIsOneInsertionOfRows() {
  Host host;
  QString sql = "SELECT ";
  // Builds "SELECT a.F0, a.F1, ..., a.F499 FROM A a"; only the first item has no leading comma.
  for (int i = 0; i < 500; ++i) sql += QString("%1a.F%2").arg(i ? ", " : "").arg(i);
  sql += " FROM A a";
  // The current cell is on the source column of the empty row, which is row 1 before the load.
  host.grid->SetCurrentCell(2, 1);
  QSignalSpy inserted(host.grid->model(), &QAbstractItemModel::rowsInserted);
  host.Load(qPrintable(sql));
  QCOMPARE(inserted.count(), 1);
  // 502 = header + 500 data rows + empty row.
  QCOMPARE(host.grid->RowCount(), 502);
  QCOMPARE(host.grid->Cells(2, 1), QString("a.F0"));
  // Data rows start at 1, so field F499 lands in row 500.
  QCOMPARE(host.grid->Cells(0, 500), QString("F499"));
  QCOMPARE(host.grid->Cells(2, 501), QString());
  // The current cell follows the empty row from row 1 to row 501 and keeps column 2.
  QCOMPARE(host.grid->Row(), 501);
  QCOMPARE(host.grid->Col(), 2);
}

void SelectPanelTest::aggregatesAreCopiedOnce() {
  Host host;
  QCOMPARE(host.grid->AggregateList, (QStringList{"AVG", "COUNT", "MAX", "MIN", "SUM"}));
  // The grid copied the parser's list when SetParser was called, so later changes to the parser's
  // list do not reach it.
  host.parser.Aggregates().SetCommaText("SUM,TOTAL");
  QCOMPARE(host.grid->AggregateList.size(), 5);
  TDVSelectParser other;
  other.Aggregates().SetCommaText("MEDIAN");
  host.panel->SetParser(&other);
  QCOMPARE(host.grid->AggregateList, QStringList{"MEDIAN"});
  // Without a parser the list is cleared and Parser() reports null.
  host.panel->SetParser(nullptr);
  QVERIFY(host.grid->AggregateList.isEmpty());
  QCOMPARE(host.panel->Parser(), nullptr);
}

void SelectPanelTest::choosingAnAggregateReportsOldThenNewValues() {
  Host host;
  host.Load(kOrders);
  TDVSelectGrid* grid = host.grid;
  host.Focus();
  grid->SetCurrentCell(1, 1);
  // Return on the aggregate column opens the combo editor rather than the name editor.
  QTest::keyClick(grid, Qt::Key_Return);
  QComboBox* combo = grid->ComboEditor();
  QVERIFY(combo->isVisible());
  QCOMPARE(combo->count(), 5);
  QCOMPARE(combo->itemText(0), QString("AVG"));
  // The first row of kOrders has no aggregate, so the combo starts with empty text.
  QCOMPARE(combo->currentText(), QString());
  // The editor covers the cell, placed in the panel's coordinates.
  const QRect cell = grid->visualRect(grid->model()->index(0, 1));
  // The combo lives in the panel's coordinates, so the cell's viewport rectangle is mapped to the
  // panel before comparing.
  QCOMPARE(combo->pos(), grid->viewport()->mapTo(host.panel, cell.topLeft()));
  QCOMPARE(combo->width(), grid->columnWidth(1) + 1);
  combo->setCurrentIndex(combo->findText("MAX"));
  QTest::keyClick(combo, Qt::Key_Return);
  QVERIFY(!combo->isVisible());
  // One edit gives two events: "changing" with the row's old values, then "changed" with the new
  // aggregate.
  QCOMPARE(host.log, (QStringList{"changing o.OrderNo||OrderNo", "changed o.OrderNo|MAX|OrderNo"}));
  QCOMPARE(grid->Cells(1, 1), QString("MAX"));
  QTRY_VERIFY(grid->hasFocus());
  // A double click opens the same editor; a typed text is taken as it stands.
  host.log.clear();
  const QPoint at = host.CellCentre(1, 2);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  // The test library leaves the button marked as held after its double click; the release clears
  // that for the events that follow.
  QTest::mouseRelease(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QVERIFY(combo->isVisible());
  QCOMPARE(combo->currentText(), QString("SUM"));
  combo->clearEditText();
  QTest::keyClicks(combo, "AVG");
  // The keypad Enter commits the typed text just as Return does.
  QTest::keyClick(combo, Qt::Key_Enter);
  QCOMPARE(host.log, (QStringList{"changing o.Qty|SUM|Total", "changed o.Qty|AVG|Total"}));
  // Changing an aggregate adds no row: header + 5 data rows + empty row.
  QCOMPARE(grid->RowCount(), 7);
}

void SelectPanelTest::choosingASourceInTheEmptyRowAppendsARow() {
  Host host;
  TDVSelectGrid* grid = host.grid;
  // The source list is set directly, so no parser or load is needed for the combo's two items.
  grid->SourceFieldList = {"o.OrderNo", "o.Qty"};
  host.Focus();
  grid->SetCurrentCell(2, 1);
  QTest::keyClick(grid, Qt::Key_Return);
  QComboBox* combo = grid->ComboEditor();
  QCOMPARE(combo->count(), 2);
  combo->setCurrentIndex(1);
  QTest::keyClick(combo, Qt::Key_Return);
  // In the empty row the "changing" event carries empty values; "changed" carries only the chosen
  // source.
  QCOMPARE(host.log, (QStringList{"changing ||", "changed o.Qty||"}));
  // The empty row becomes a data row and a new empty row is appended below it.
  QCOMPARE(host.Rows(), (QStringList{"||o.Qty", "||"}));
  // An empty choice in the empty row appends nothing.
  grid->SetCurrentCell(2, 2);
  QTest::keyClick(grid, Qt::Key_Return);
  // With nothing chosen the combo commits an empty source, and the row count stays 3.
  QTest::keyClick(combo, Qt::Key_Return);
  QCOMPARE(grid->RowCount(), 3);
}

void SelectPanelTest::nameEditorCommitsOnEnterAndOnLeaving() {
  Host host;
  host.Load(kOrders);
  TDVSelectGrid* grid = host.grid;
  QLineEdit* editor = grid->NameEditor();
  const QPoint at = host.CellCentre(0, 2);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseRelease(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QVERIFY(editor->isVisible());
  QTRY_VERIFY(editor->hasFocus());
  QCOMPARE(editor->text(), QString("Total"));
  QCOMPARE(editor->height(), 20);
  // Like the combo, the name editor is one pixel wider than its column.
  QCOMPARE(editor->width(), grid->columnWidth(0) + 1);
  editor->selectAll();
  QTest::keyClicks(editor, "Sum of quantities");
  // The handler's answer is what the cell takes.
  host.renameSuffix = "!";
  QTest::keyClick(editor, Qt::Key_Return);
  QVERIFY(!editor->isVisible());
  QCOMPARE(host.log, QStringList{"named o.Qty|Total|Sum of quantities"});
  QCOMPARE(grid->Cells(0, 2), QString("Sum of quantities!"));
  QTRY_VERIFY(grid->hasFocus());
  // Leaving the editor commits as well.
  host.log.clear();
  host.renameSuffix.clear();
  grid->SetCurrentCell(0, 1);
  QTest::keyClick(grid, Qt::Key_Return);
  QTRY_VERIFY(editor->hasFocus());
  editor->setText("Number");
  // Moving focus away from the editor commits it, just as Return does.
  host.panel->DistinctBox()->setFocus(Qt::MouseFocusReason);
  QVERIFY(!editor->isVisible());
  QCOMPARE(host.log, QStringList{"named o.OrderNo|OrderNo|Number"});
  QCOMPARE(grid->Cells(0, 1), QString("Number"));
  QTRY_VERIFY(grid->hasFocus());
  // Opening another cell commits the edit still open to its own cell.
  host.log.clear();
  grid->EditCell(0, 5);
  editor->setText("City");
  // Opening a second editor first commits the open one to cell (0, 5). The current column then
  // moves to the new cell's column.
  grid->EditCell(1, 5);
  QVERIFY(!editor->isVisible());
  QVERIFY(grid->ComboEditor()->isVisible());
  QCOMPARE(host.log, QStringList{"named c.City|Town|City"});
  QCOMPARE(grid->Cells(0, 5), QString("City"));
  QCOMPARE(grid->Col(), 1);
}

void SelectPanelTest::escapeRestoresWithoutEvents() {
  Host host;
  host.Load(kOrders);
  TDVSelectGrid* grid = host.grid;
  host.Focus();
  // The Escape check is repeated for each column, covering the name editor and the combo editor of
  // the two combo columns.
  for (int col : {0, 1, 2}) {
    grid->SetCurrentCell(col, 5);
    QTest::keyClick(grid, Qt::Key_Return);
    QWidget* editor = col == 0 ? static_cast<QWidget*>(grid->NameEditor()) : grid->ComboEditor();
    QTRY_VERIFY(editor->hasFocus());
    QTest::keyClicks(editor, "xyz");
    QTest::keyClick(editor, Qt::Key_Escape);
    QVERIFY(!editor->isVisible());
    QTRY_VERIFY(grid->hasFocus());
  }
  // Row 5 of kOrders is unchanged after all three edits, and no event was logged.
  QCOMPARE(host.Rows()[4], QString("Town||c.City"));
  QVERIFY(host.log.isEmpty());
}

void SelectPanelTest::ctrlDeleteAsksFirst_data() {
  QTest::addColumn<bool>("answer");
  QTest::addColumn<QStringList>("rows");
  QTest::newRow("No keeps the row")
      << false << QStringList{"OrderNo||o.OrderNo", "FIELD_1|MAX|o.Qty", "||"};
  QTest::newRow("Yes deletes it") << true << QStringList{"OrderNo||o.OrderNo", "||"};
}

void SelectPanelTest::ctrlDeleteAsksFirst() {
  QFETCH(bool, answer);
  QFETCH(QStringList, rows);
  Host host;
  host.Load("SELECT o.OrderNo, MAX(Qty) FROM Orders o");
  host.Focus();
  // The scripted dialogs answer the confirmation with this value.
  host.dialogs.Answer = answer;
  QTest::mouseClick(host.grid->viewport(), Qt::LeftButton, Qt::NoModifier, host.CellCentre(1, 2));
  QTest::keyClick(host.grid, Qt::Key_Delete, Qt::ControlModifier);
  // The question is logged whatever the answer; the deletion event follows only on Yes.
  QStringList expected{"ask: Confirmation: Are you sure you want to delete current row?"};
  if (answer) expected.append("deleted o.Qty|MAX|FIELD_1");
  QCOMPARE(host.log, expected);
  QCOMPARE(host.Rows(), rows);
  // A Delete without Ctrl is no deletion.
  host.log.clear();
  // A plain Delete neither asks nor deletes.
  QTest::keyClick(host.grid, Qt::Key_Delete);
  QVERIFY(host.log.isEmpty());
}

void SelectPanelTest::menuDeletesWithoutAsking() {
  Host host;
  host.Load("SELECT o.OrderNo, MAX(Qty) FROM Orders o");
  host.grid->SetCurrentCell(0, 1);
  // A right click on another row leaves the current row where it is.
  QTest::mouseClick(host.grid->viewport(), Qt::RightButton, Qt::NoModifier, host.CellCentre(0, 2));
  // The right click opens the menu but does not move the current row from 1.
  QCOMPARE(host.grid->Row(), 1);
  const QList<QAction*> actions = host.grid->GridMenu()->actions();
  QCOMPARE(actions.size(), 1);
  QCOMPARE(actions[0]->text(), QString("Delete current row"));
  // The menu action deletes the current row at once, with no question in the log.
  actions[0]->trigger();
  QCOMPARE(host.log, QStringList{"deleted o.OrderNo||OrderNo"});
  QCOMPARE(host.Rows(), (QStringList{"FIELD_1|MAX|o.Qty", "||"}));
}

void SelectPanelTest::emptyRowCannotBeDeleted() {
  Host host;
  host.Load("SELECT o.OrderNo FROM Orders o");
  host.Focus();
  host.grid->SetCurrentCell(0, 2);
  // On the empty row, Ctrl+Delete still asks first and then reports the error; the menu action
  // reports the same error without asking.
  QTest::keyClick(host.grid, Qt::Key_Delete, Qt::ControlModifier);
  host.grid->GridMenu()->actions()[0]->trigger();
  QCOMPARE(host.log,
           (QStringList{"ask: Confirmation: Are you sure you want to delete current row?",
                        "error: Can't delete last row!", "error: Can't delete last row!"}));
  QCOMPARE(host.Rows(), (QStringList{"OrderNo||o.OrderNo", "||"}));
}

// Inside the designer the grid asks through the designer's dialogs, whichever it has now.
void SelectPanelTest::questionsGoThroughTheDesignersDialogs() {
  // The panel asks the context the designer gave it, which answers with the designer's dialogs.
  TSQLDravel designer;
  QStringList log;
  TDVSelectPanel* panel = designer.SelectPanel();
  // The dialogs are set after the panel exists, so the grid takes them from the designer when it
  // asks, not when it is made.
  designer.SetDialogs(std::make_unique<ScriptedDialogs>(&log));
  // A fresh designer's grid holds only the empty row, so the deletion reports its error through
  // those dialogs.
  panel->Grid()->DeleteCurrentRow();
  QCOMPARE(log, QStringList{"error: Can't delete last row!"});
}

void SelectPanelTest::rowDragReordersTheGridOnly() {
  Host host;
  host.Load("SELECT a.X, a.Y, a.Z FROM A a");
  // The SQL is kept to show later that reordering leaves the parser untouched.
  const std::string sql = host.parser.GetSQL();
  TDVSelectGrid* grid = host.grid;
  QWidget* viewport = grid->viewport();
  // Pressing on a data row and moving starts a row drag (the offscreen platform ends it at once).
  const QPoint from = host.CellCentre(0, 1);
  QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseMove(viewport, from + QPoint(1, 0));
  QVERIFY(grid->findChild<QDrag*>() != nullptr);
  QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, from + QPoint(1, 0));
  // The drag ends at once on the offscreen platform and leaves the current row at 1.
  QCOMPARE(grid->Row(), 1);

  // The row data describes the current row, row 1 (X).
  std::unique_ptr<QMimeData> data(grid->CreateRowMimeData());
  // Row 4 is the empty row, and a drop there is refused; so is a drop on the header.
  QCOMPARE(Drop(viewport, host.CellCentre(1, 4), data.get()), false);  // the empty row
  QCOMPARE(Drop(grid->horizontalHeader()->viewport(), QPoint(20, 5), data.get()), false);
  // X moves to row 3 and the rows below it shift up; the current row follows X.
  QCOMPARE(Drop(viewport, host.CellCentre(1, 3), data.get()), true);
  QCOMPARE(host.Rows(), (QStringList{"Y||a.Y", "Z||a.Z", "X||a.X", "||"}));
  QCOMPARE(grid->Row(), 3);
  QVERIFY(host.log.isEmpty());
  QCOMPARE(host.parser.GetSQL(), sql);
  // The empty row cannot be dragged.
  grid->SetCurrentCell(0, 4);
  // The drag from the first press is deleted so the later findChild check sees only a new one.
  delete grid->findChild<QDrag*>();
  const QPoint last = host.CellCentre(0, 4);
  QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, last);
  QTest::mouseMove(viewport, last + QPoint(1, 0));
  QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, last + QPoint(1, 0));
  QCOMPARE(grid->findChild<QDrag*>(), nullptr);
}

void SelectPanelTest::diagramFieldDrops() {
  TSQLDravel designer;
  designer.resize(600, 400);
  TDVWorkArea* area = designer.WorkArea();
  TDVTable* table = area->AddTable("Orders", {{"OrderNo", ftInteger}, {"Qty", ftInteger}});
  table->SetAlias("o");
  area->SelectedObject = table;
  // The drop data comes from the selected table's current item, here Item(1), Qty.
  table->CurrentItem = table->Item(1);
  std::unique_ptr<QMimeData> data(area->CreateFieldMimeData());
  Host host;
  host.Load("SELECT o.OrderNo, SUM(o.Price) AS Total FROM Orders o");
  TDVSelectGrid* grid = host.grid;
  QWidget* viewport = grid->viewport();
  QCOMPARE(Drop(grid->horizontalHeader()->viewport(), QPoint(20, 5), data.get()), false);
  QVERIFY(host.log.isEmpty());
  // Below the rows: the empty row is filled and a new one appended.
  QCOMPARE(Drop(viewport, QPoint(30, viewport->height() - 5), data.get()), true);
  QVERIFY(grid->DragItem);
  QCOMPARE(grid->DragItem->Table + "." + grid->DragItem->Field, table->Item(1)->QualifiedName());
  QCOMPARE(host.log, QStringList{"changed o.Qty||Qty"});
  QCOMPARE(host.Rows(),
           (QStringList{"OrderNo||o.OrderNo", "Total|SUM|o.Price", "Qty||o.Qty", "||"}));
  QCOMPARE(grid->Row(), 3);
  QCOMPARE(grid->Col(), 0);
  // On a data row: the old values are reported first.
  host.log.clear();
  table->CurrentItem = table->Item(0);
  // Dropping OrderNo on Total's row replaces its source and name and clears the aggregate. The old
  // values are logged first, and the current column becomes the one dropped on.
  QCOMPARE(Drop(viewport, host.CellCentre(1, 2), data.get()), true);
  QCOMPARE(host.log, (QStringList{"changing o.Price|SUM|Total", "changed o.OrderNo||OrderNo"}));
  QCOMPARE(host.Rows()[1], QString("OrderNo||o.OrderNo"));
  QCOMPARE(grid->Col(), 1);
  // Without a selected table there is nothing to drop.
  host.log.clear();
  // With no selected table the drop is refused, and nothing is logged.
  area->SelectedObject = nullptr;
  QCOMPARE(Drop(viewport, host.CellCentre(1, 2), data.get()), false);
  // Text that is no field drag is refused too.
  QMimeData text;
  text.setText("o.Qty");
  QCOMPARE(Drop(viewport, host.CellCentre(1, 2), &text), false);
  QVERIFY(host.log.isEmpty());
}

void SelectPanelTest::renameTableChangesSources() {
  Host host;
  host.Load("SELECT T.F, MAX(MYT.G), U.H FROM T, MYT, U");
  // SetCells writes the empty row's source without appending a row, so the rename also covers the
  // last row.
  host.grid->SetCells(2, host.grid->RowCount() - 1, "T.K");
  // RenameTable takes the new name first and the old name second.
  host.grid->RenameTable("XT", "T");
  QCOMPARE(host.Rows(), (QStringList{"F||XT.F", "FIELD_1|MAX|MYXT.G", "H||U.H", "||XT.K"}));
  // Renaming a table to its own name leaves the sources as they are.
  host.grid->RenameTable("XT", "XT");
  QCOMPARE(host.grid->Cells(2, 1), QString("XT.F"));
}

void SelectPanelTest::distinctBoxFollowsAndSetsTheModel() {
  Host host;
  QCheckBox* box = host.panel->DistinctBox();
  host.Load("SELECT DISTINCT o.OrderNo FROM Orders o");
  // The box follows DISTINCT in each loaded statement.
  QVERIFY(box->isChecked());
  host.Load("SELECT o.OrderNo FROM Orders o");
  QVERIFY(!box->isChecked());
  // The click lands on the box's indicator near its left edge. Checking it sets DISTINCT in the
  // parser and in the SQL it writes.
  QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
  QVERIFY(box->isChecked());
  QVERIFY(host.parser.GetDistinct());
  QVERIFY(QString::fromStdString(host.parser.GetSQL()).startsWith("SELECT DISTINCT"));
  QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
  QVERIFY(!host.parser.GetDistinct());
}

// Each editor opens over its own cell holding the cell's text; the pictures are saved on the
// way when DRAVEL_SCREENSHOTS names a folder.
void SelectPanelTest::editorsOpenOverTheirCells() {
  Host host;
  // The size gives room for all five rows in the saved pictures.
  host.window.resize(760, 220);
  host.Load(kOrders);
  TDVSelectGrid* grid = host.grid;
  host.panel->DistinctBox()->setChecked(true);
  grid->SetCurrentCell(1, 2);
  // Pending layout and paint events run before the window is grabbed.
  QCoreApplication::processEvents();
  SaveScreenshot(&host.window, "selection-panel");
  // The editor is mapped through global coordinates because it is placed in the panel, not in the
  // grid's viewport; rows are counted from 1, as in CellCentre.
  const auto overCell = [grid](const QWidget* editor, int col, int row) {
    const QRect cell = grid->visualRect(grid->model()->index(row - 1, col));
    const QPoint centre =
        grid->viewport()->mapFromGlobal(editor->mapToGlobal(editor->rect().center()));
    return editor->isVisible() && cell.contains(centre);
  };
  grid->EditCell(0, 3);
  QVERIFY(overCell(grid->NameEditor(), 0, 3));
  QCOMPARE(grid->NameEditor()->text(), QString("Twice"));
  SaveScreenshot(&host.window, "selection-panel-name-editor");
  // Opening the combo hides the name editor.
  grid->EditCell(1, 2);
  QVERIFY(!grid->NameEditor()->isVisible());
  QVERIFY(overCell(grid->ComboEditor(), 1, 2));
  QCOMPARE(grid->ComboEditor()->currentText(), QString("SUM"));
  SaveScreenshot(&host.window, "selection-panel-combo-editor");
}

int RunSelectPanelTests(int argc, char** argv) {
  SelectPanelTest test;
  // qExec runs every private slot in declaration order and returns 0 only when all of them passed.
  return QTest::qExec(&test, argc, argv);
}

#include "select_panel_test.moc"
