// The diagram under real mouse, key and drag events, on the offscreen platform.
#include <QDrag>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QtTest>
#include <tuple>

#include "DVWorkArea.h"
#include "DVTable.h"
#include "DVLink.h"
#include "DVSelectGrid.h"
#include "DVSelectPanel.h"
#include "DVSQLDravel.h"
#include "DiagramMouse.h"
#include "Screenshot.h"
#include "ScriptedDialogs.h"

using namespace dravel;
using dravel::test::ScriptedDialogs;
using dravel::test::TDiagramMouse;

namespace {

// A base class, so that the designer is built and shown before TDiagramMouse and Scene's members,
// which are initialised after their bases in declaration order, read its work area.
struct DesignerOnScreen {
  DesignerOnScreen() {
    designer.resize(900, 700);
    designer.show();
  }
  TSQLDravel designer;
};

// A designer on screen with a few tables, and the mouse on its work area.
class Scene : public DesignerOnScreen, public TDiagramMouse {
 public:
  // TDiagramMouse drives the work area, and surface is its viewport, the widget to which the raw
  // QTest mouse events below are sent.
  Scene()
      : TDiagramMouse(designer.WorkArea()), area(designer.WorkArea()), surface(area->viewport()) {}
  // The position is given in work area coordinates through SetLeft and SetTop, so tests can place
  // tables apart without dragging them.
  TDVTable* Add(const QString& name, const TDVFieldList& fields, QPoint at) {
    TDVTable* table = area->AddTable(name, fields);
    table->SetLeft(at.x());
    table->SetTop(at.y());
    return table;
  }
  TDVWorkArea* area;
  QWidget* surface;
};

// Builds a field list in which every field has the same type, integer unless one is given.
TDVFieldList Ints(std::initializer_list<const char*> names, TDVFieldType type = ftInteger) {
  TDVFieldList fields;
  for (const char* name : names) fields.push_back({name, type});
  return fields;
}

}  // namespace

// Each slot builds its own Scene, so no table, link or callback carries over from one test to the
// next.
class InteractionTest : public QObject {
  Q_OBJECT

 private slots:
  void captionDragMovesAndClamps();
  void edgeDragsResizeWithMinimums();
  void fieldDropsMakeLinksOnlyWhereTheyFit();
  void captionButtons();
  void captionCheckBoxAndRowClicks();
  void tabCyclesThroughTables();
  void deleteKey();
  void typingSearchesRows();
  void navigationKeys();
  void keysOfTheEditBoxesStayInThem();
  void renamingRefusesAnAliasInUse();
  void rightClickMenus();
  void hintsWaitForTheMouseToRest();
  void foreignDragsGoToTheComponent();
  void dragEventsFollowAFieldDrag_data();
  void dragEventsFollowAFieldDrag();
  void fieldNameCursorShowsTheNameSeeThrough();
};

// Each drag grabs the caption 40 pixels in and 10 down, so the table moves by exactly the mouse
// offset: from (200, 100) a drag of (60, 30) lands it at (260, 130), and a drag of (-500, -400)
// would pass the origin and stops at (0, 0).
void InteractionTest::captionDragMovesAndClamps() {
  Scene scene;
  TDVTable* table = scene.Add("T", Ints({"A", "B"}), QPoint(200, 100));
  const QPoint grip = scene.On(table, QPoint(40, 10));
  scene.Drag(grip, grip + QPoint(60, 30));
  QCOMPARE(QPoint(table->Left(), table->Top()), QPoint(260, 130));
  const QPoint grip2 = scene.On(table, QPoint(40, 10));
  scene.Drag(grip2, grip2 - QPoint(500, 400));
  QCOMPARE(QPoint(table->Left(), table->Top()), QPoint(0, 0));
  // Far beyond the right and bottom edges: the table stops at 5000 and the area scrolls.
  for (int i = 0; i < 80; ++i) {
    // The grip is worked out again on each pass because the table has moved and the area may have
    // scrolled since the last drag.
    const QPoint grip3 = scene.On(table, QPoint(40, 10));
    scene.Drag(grip3, grip3 + QPoint(100, 100));
  }
  QCOMPARE(table->Left() + table->Width(), 5000);
  QCOMPARE(table->Top() + table->Height(), 5000);
  QVERIFY(scene.area->ScrollPos().x() > 0);
}

// The width follows the mouse's x inside the table: a press at x 99 moved by 50 gives 149, and a
// press at x 147 moved by 10 gives 157, even though that press was two pixels short of the edge.
void InteractionTest::edgeDragsResizeWithMinimums() {
  Scene scene;
  TDVTable* table = scene.Add("T", Ints({"A", "B", "C", "D", "E", "F", "G"}), QPoint(200, 100));
  const QPoint right = scene.On(table, QPoint(99, 60));
  scene.Drag(right, right + QPoint(50, 0));
  QCOMPARE(table->Width(), 149);  // the edge follows the mouse, which was on its last pixel
  // Two pixels inside the edge: the edge jumps to the mouse.
  const QPoint inside = scene.On(table, QPoint(table->Width() - 2, 60));
  scene.Drag(inside, inside + QPoint(10, 0));
  QCOMPARE(table->Width(), 157);
  // The last pixel of both edges grabs the corner, so one drag resizes width and height together;
  // pulling it back 300 pixels stops at the minimum of 80 by 56.
  const QPoint corner = scene.On(table, QPoint(table->Width() - 1, table->Height() - 1));
  scene.Drag(corner, corner - QPoint(300, 300));
  QCOMPARE(table->Width(), 80);
  QCOMPARE(table->Height(), 56);
  // At the minimum width, dragging the left edge inwards changes neither the width nor the left
  // position.
  const QPoint left = scene.On(table, QPoint(1, 30));
  scene.Drag(left, left + QPoint(100, 0));
  QCOMPARE(table->Width(), 80);
  QCOMPARE(table->Left(), 200);
}

// Each DropField drags the current field of the selected table onto a row and returns whether a
// link came of it.
void InteractionTest::fieldDropsMakeLinksOnlyWhereTheyFit() {
  Scene scene;
  TDVTable* a = scene.Add("customer", {{"CustNo", ftInteger}, {"Rate", ftInteger}, {"Name", ftString}},
                          QPoint(50, 50));
  TDVTable* b = scene.Add("orders", {{"CustNo", ftInteger}, {"Amount", ftFloat}, {"Big", ftLargeint}},
                          QPoint(400, 50));
  a->FindItem("Name")->SetChecked(true);
  scene.Click(scene.Row(a, 0));  // select customer, CustNo current
  QCOMPARE(a->CurrentItem, a->FindItem("CustNo"));
  // An integer does not fit a float, and a failed drop leaves no row highlighted behind it.
  QVERIFY(!scene.DropField(scene.Row(b, 1)));  // integer onto float
  QCOMPARE(scene.area->HighlightItem, nullptr);
  QVERIFY(!scene.DropField(scene.Row(a, 1)));  // onto its own table
  QVERIFY(scene.DropField(scene.Row(b, 0)));   // integer onto integer
  QCOMPARE(scene.area->Links().size(), size_t(1));
  QVERIFY2(scene.designer.GetSQL().contains(
               "INNER JOIN \"orders\" ON (\"customer\".\"CustNo\" = \"orders\".\"CustNo\")"),
           qPrintable(scene.designer.GetSQL()));
  // The same pair of fields can be linked only once, so the count stays at one.
  QVERIFY(!scene.DropField(scene.Row(b, 0)));  // an already linked pair
  QCOMPARE(scene.area->Links().size(), size_t(1));
  // Rate becomes current, and an integer onto a large integer is accepted, unlike onto a float.
  scene.Click(scene.Row(a, 1));
  QVERIFY(scene.DropField(scene.Row(b, 2)));  // integer onto a large integer
  QCOMPARE(scene.area->Links().size(), size_t(2));
}

void InteractionTest::captionButtons() {
  Scene scene;
  bool accept = false;
  // The host decides whether a table may be removed; it refuses until accept is set.
  scene.designer.OnAddRemoveTable = [&](TCustomDravel*, TDVTable*, TDVAction action, bool& ok) {
    if (action == dvaRemove) ok = accept;
  };
  TDVTable* a = scene.Add("A", Ints({"X", "Y"}), QPoint(50, 50));
  TDVTable* b = scene.Add("B", Ints({"X", "Y"}), QPoint(300, 50));
  scene.area->AddLink(a, b, a->Item(0), b->Item(0));
  // The three caption buttons are 13 pixels apart, the first 42 pixels from the right edge, and
  // the +6 aims at the middle of each: for a table 100 wide they sit at x 64, 77 and 90. Button 0
  // folds and unfolds, button 1 drops the table's links, button 2 closes it.
  auto button = [&](TDVTable* t, int i) { return scene.On(t, QPoint(t->Width() - 42 + i * 13 + 6, 10)); };
  scene.Click(scene.On(a, QPoint(40, 10)));  // select A
  scene.Click(button(a, 0));
  QVERIFY(!a->Expanded());
  scene.Click(button(a, 0));
  QVERIFY(a->Expanded());
  // Pressed on a button and released outside it: nothing happens.
  scene.Hover(button(a, 0));
  // A press on the button and a release elsewhere on the caption must not trigger the button.
  QTest::mousePress(scene.surface, Qt::LeftButton, Qt::NoModifier, button(a, 0));
  QTest::mouseRelease(scene.surface, Qt::LeftButton, Qt::NoModifier, scene.On(a, QPoint(20, 10)));
  QVERIFY(a->Expanded());
  scene.Click(button(a, 1));
  QCOMPARE(scene.area->Links().size(), size_t(0));
  scene.Click(button(a, 2));
  // Closing asks the host through OnAddRemoveTable, which still refuses here.
  QCOMPARE(scene.area->Tables().size(), size_t(2));  // the host refuses
  accept = true;
  scene.Click(button(a, 2));
  QCOMPARE(scene.area->Tables().size(), size_t(1));
}

void InteractionTest::captionCheckBoxAndRowClicks() {
  Scene scene;
  TDVTable* t = scene.Add("T", Ints({"A", "B", "C"}), QPoint(50, 50));
  // The box at (8, 8) in the caption ticks every field: CheckState goes to 2, and all three fields
  // reach the parser's table definitions; a second click returns it to 0.
  scene.Click(scene.On(t, QPoint(8, 8)));
  QCOMPARE(t->CheckState(), 2);
  QCOMPARE(scene.designer.Parser().TableDefs().FieldCount(), 3);
  scene.Click(scene.On(t, QPoint(8, 8)));
  QCOMPARE(t->CheckState(), 0);
  // A click on the glyph column makes the row current and toggles it; on the text only current.
  scene.Click(scene.Row(t, 1, 10));
  QVERIFY(t->Item(1)->Checked);
  scene.Click(scene.Row(t, 2, 40));
  QCOMPARE(t->CurrentItem, t->Item(2));
  QVERIFY(!t->Item(2)->Checked);
  // A double click on the name toggles the row that a single click only made current.
  scene.DoubleClick(scene.Row(t, 2, 40));
  QVERIFY(t->Item(2)->Checked);
}

void InteractionTest::tabCyclesThroughTables() {
  Scene scene;
  // The tables are added C, B, A, and the last one added is the front-most.
  scene.Add("C", Ints({"X"}), QPoint(50, 300));
  scene.Add("B", Ints({"X"}), QPoint(300, 300));
  scene.Add("A", Ints({"X"}), QPoint(550, 300));  // A in front
  scene.area->setFocus();
  QStringList order;
  for (int i = 0; i < 3; ++i) {
    QTest::keyClick(scene.area, Qt::Key_Tab);
    // Tab selects a table, so SelectedObject is taken to be a table here.
    order << static_cast<TDVTable*>(scene.area->SelectedObject)->TableName;
  }
  QCOMPARE(order, QStringList({"C", "B", "A"}));
  // Shift+Tab alternates between the two front-most tables.
  QTest::keyClick(scene.area, Qt::Key_Tab, Qt::ShiftModifier);
  QCOMPARE(static_cast<TDVTable*>(scene.area->SelectedObject)->TableName, QString("B"));
  QTest::keyClick(scene.area, Qt::Key_Tab, Qt::ShiftModifier);
  QCOMPARE(static_cast<TDVTable*>(scene.area->SelectedObject)->TableName, QString("A"));
}

void InteractionTest::deleteKey() {
  Scene scene;
  QStringList log;
  bool answer = false, hostAgrees = false;
  // Removing a link asks the user first, through the scripted dialogs, and then the host through
  // OnAddRemoveLink; both must agree.
  scene.designer.OnAddRemoveLink = [&](TCustomDravel*, TDVLink*, TDVAction action, bool& ok) {
    if (action == dvaRemove) ok = hostAgrees;
  };
  TDVTable* a = scene.Add("A", Ints({"X"}), QPoint(50, 50));
  TDVTable* b = scene.Add("B", Ints({"X"}), QPoint(400, 50));
  TDVLink* link = scene.area->AddLink(a, b, a->Item(0), b->Item(0));
  // The midpoint between the link's points 1 and 2 lies on the drawn line, so a click there
  // selects the link.
  const QPoint onLine = (link->GetPoint(1) + link->GetPoint(2)) / 2;
  auto pressDelete = [&] {
    // A new ScriptedDialogs is installed for each press so that it answers with the value answer
    // has at that moment, writing each question it gets into log.
    scene.designer.SetDialogs(std::make_unique<ScriptedDialogs>(&log, answer));
      scene.Click(onLine);
    QCOMPARE(scene.area->SelectedObject, static_cast<TDVFloatObject*>(link));
    QTest::keyClick(scene.area, Qt::Key_Delete);
    // Lets any events queued by the key run before the counts are read.
    QCoreApplication::processEvents();
  };
  pressDelete();
  // The first press asked exactly once and the answer was No, so the link stays.
  QCOMPARE(log.size(), 1);
  QCOMPARE(scene.area->Links().size(), size_t(1));  // No
  answer = true;
  pressDelete();
  QCOMPARE(scene.area->Links().size(), size_t(1));  // Yes, the host refuses
  hostAgrees = true;
  pressDelete();
  QCOMPARE(scene.area->Links().size(), size_t(0));
  // Delete on a table closes it without asking the user.
  log.clear();
  // A caption click selects table B, moving the selection away from the removed link.
  scene.Click(scene.On(b, QPoint(40, 10)));
  QTest::keyClick(scene.area, Qt::Key_Delete);
  QVERIFY(log.isEmpty());
  QCOMPARE(scene.area->Tables().size(), size_t(1));
}

void InteractionTest::typingSearchesRows() {
  Scene scene;
  TDVTable* t = scene.Add("T", Ints({"ID", "CustNo", "City"}), QPoint(50, 50));
  scene.Click(scene.On(t, QPoint(40, 10)));
  // Typing C opens the search box with "c" and makes current the first row whose name starts with
  // it, CustNo at index 1, passing over ID.
  QTest::keyClick(scene.area, Qt::Key_C);
  QCOMPARE(t->CurrentItem, t->Item(1));
  QLineEdit* search = scene.area->SearchEdit();
  QVERIFY(search->isVisible());
  // The key goes to the search box, which now holds "ci"; the match ignores case, so City at index
  // 2 becomes current.
  QTest::keyClick(search, Qt::Key_I);
  QCOMPARE(search->text(), QString("ci"));
  QCOMPARE(t->CurrentItem, t->Item(2));
  QTest::keyClick(search, Qt::Key_Escape);
  QVERIFY(!search->isVisible());
}

void InteractionTest::navigationKeys() {
  Scene scene;
  TDVFieldList fields;
  // Twenty rows, F0 to F19, more than the table shows at once, so paging has to scroll it.
  for (int i = 0; i < 20; ++i) fields.push_back({QStringLiteral("F%1").arg(i), ftInteger});
  TDVTable* t = scene.Add("T", fields, QPoint(50, 50));
  scene.Click(scene.On(t, QPoint(40, 10)));
  scene.area->setFocus();
  QTest::keyClick(scene.area, Qt::Key_Down);  // without a current row: the top row
  QCOMPARE(t->CurrentItem, t->Item(0));
  // Page Down moves five rows at a time here: 0 to 5, then 5 to 10, and the top row scrolls so
  // that row 10 stays visible.
  QTest::keyClick(scene.area, Qt::Key_PageDown);
  QCOMPARE(t->CurrentItem, t->Item(5));
  QTest::keyClick(scene.area, Qt::Key_PageDown);
  QCOMPARE(t->CurrentItem, t->Item(10));
  QVERIFY(t->TopRow() > 0 && t->TopRow() + t->VisibleRows() > 10);
  QTest::keyClick(scene.area, Qt::Key_End);
  QCOMPARE(t->CurrentItem, t->Item(19));
  // Home makes the first row current and scrolls back to the top.
  QTest::keyClick(scene.area, Qt::Key_Home);
  QCOMPARE(t->CurrentItem, t->Item(0));
  QCOMPARE(t->TopRow(), 0);
  // Space ticks the current row.
  QTest::keyClick(scene.area, Qt::Key_Space);
  QVERIFY(t->Item(0)->Checked);
}

// Enter closes the search box or commits the alias, and the search box's arrow and page keys
// close it: none of them reaches the table, where Enter would tick the current field and the
// arrows would move its current row.
void InteractionTest::keysOfTheEditBoxesStayInThem() {
  Scene scene;
  QStringList log;
  scene.designer.SetDialogs(std::make_unique<ScriptedDialogs>(&log));
  TDVTable* t = scene.Add("T", Ints({"ID", "CustNo", "City"}), QPoint(50, 50));
  QLineEdit* search = scene.area->SearchEdit();
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Down, Qt::Key_Up,
                            Qt::Key_PageDown, Qt::Key_PageUp}) {
    // The search box is reopened on every pass: a caption click selects the table and C makes
    // CustNo current.
    scene.Click(scene.On(t, QPoint(40, 10)));
    QTest::keyClick(scene.area, Qt::Key_C);
    QCOMPARE(t->CurrentItem, t->Item(1));
    QVERIFY(search->isVisible());
    QTest::keyClick(search, key);
    QVERIFY(!search->isVisible());
    QCOMPARE(t->CurrentItem, t->Item(1));
    // The key's name is printed if the check fails, showing which key got through to the table.
    QVERIFY2(!t->Item(1)->Checked, qPrintable(QKeySequence(key).toString()));
  }
  // No field was ticked in any pass, so the model still has no fields.
  QCOMPARE(scene.designer.Parser().TableDefs().FieldCount(), 0);

  // StartRename opens the alias box directly, without a double click on the caption.
  t->StartRename();
  QLineEdit* edit = scene.area->AliasEdit();
  edit->setText("c");
  QTest::keyClick(edit, Qt::Key_Return);
  QCOMPARE(t->Alias(), QString("c"));
  QVERIFY(!t->Item(1)->Checked);
  QCOMPARE(scene.designer.Parser().TableDefs().FieldCount(), 0);
  // Nothing in this test may show a dialog, so the log stays empty.
  QCOMPARE(log, QStringList());
}

void InteractionTest::renamingRefusesAnAliasInUse() {
  Scene scene;
  QStringList log;
  scene.designer.SetDialogs(std::make_unique<ScriptedDialogs>(&log));
  TDVTable* a = scene.Add("orders", Ints({"X"}), QPoint(50, 50));
  TDVTable* b = scene.Add("items", Ints({"X"}), QPoint(300, 50));
  // A double click on the caption opens the alias box.
  scene.DoubleClick(scene.On(b, QPoint(40, 10)));
  QLineEdit* edit = scene.area->AliasEdit();
  QVERIFY(edit->isVisible());
  edit->setText("orders");
  QTest::keyClick(edit, Qt::Key_Return);
  // An alias equal to another table's name is refused with an error message, and the table keeps
  // no alias.
  QCOMPARE(log, QStringList({"error: Table with alias orders already exist"}));
  QCOMPARE(b->Alias(), QString());
  // The model still finds the table under its own name, since it has no alias.
  QCOMPARE(scene.designer.Parser().TableDefs().FindByAlias("items")->TableName(), "items");
  // A new alias reaches the model; points are dropped; the table's own name clears it.
  b->StartRename();
  // The dot is removed, so "i.x" is stored as "ix".
  edit->setText("i.x");
  QTest::keyClick(edit, Qt::Key_Return);
  QCOMPARE(b->Alias(), QString("ix"));
  QVERIFY(scene.designer.Parser().TableDefs().FindByAlias("ix"));
  b->StartRename();
  edit->setText("items");
  QTest::keyClick(edit, Qt::Key_Return);
  QCOMPARE(b->Alias(), QString());
  (void)a;
}

void InteractionTest::rightClickMenus() {
  Scene scene;
  TDVTable* a = scene.Add("A", Ints({"X"}), QPoint(50, 50));
  TDVTable* b = scene.Add("B", Ints({"X"}), QPoint(400, 50));
  TDVLink* link = scene.area->AddLink(a, b, a->Item(0), b->Item(0));
  // Right-clicks at p and returns the texts of the popup, with "-" for each separator, or nothing
  // if no menu opened; the menu is closed each time so that the next click starts with none shown.
  auto menuTexts = [&](QPoint p) {
    QTest::mouseClick(scene.surface, Qt::RightButton, Qt::NoModifier, p);
    QStringList texts;
    if (scene.area->PopupMenu()->isVisible())
      for (QAction* action : scene.area->PopupMenu()->actions())
        texts << (action->isSeparator() ? "-" : action->text());
    scene.area->PopupMenu()->close();
    return texts;
  };
  QCOMPARE(menuTexts(scene.On(a, QPoint(40, 10))),
           QStringList({"Delete table", "-", "Rename table"}));
  // A right-click on a field row or on empty space opens no menu.
  QCOMPARE(menuTexts(scene.Row(a, 0)), QStringList());
  QCOMPARE(menuTexts(QPoint(700, 600)), QStringList());
  QCOMPARE(menuTexts((link->GetPoint(1) + link->GetPoint(2)) / 2),
           QStringList({"Insert point", "-", "Delete link", "Property"}));
}

void InteractionTest::hintsWaitForTheMouseToRest() {
  Scene scene;
  // A currency field, whose hint names its type Float.
  TDVTable* t = scene.Add("T", {{"Price", ftCurrency}}, QPoint(50, 50));
  // The hint does not appear as soon as the mouse reaches the row; it shows within 1.5 seconds and
  // hides again within 3 more.
  scene.Hover(scene.Row(t, 0));
  QVERIFY(!scene.area->HintWindow()->isVisible());
  QTRY_VERIFY_WITH_TIMEOUT(scene.area->HintWindow()->isVisible(), 1500);
  QCOMPARE(static_cast<QLabel*>(scene.area->HintWindow())->text(), QString("Price (Float)"));
  QTRY_VERIFY_WITH_TIMEOUT(!scene.area->HintWindow()->isVisible(), 3000);
}

void InteractionTest::foreignDragsGoToTheComponent() {
  Scene scene;
  QPoint seen;
  QString dropped;
  // The host gets drags that did not start from a field, with the point mapped to designer
  // coordinates, and accepts only those carrying text.
  scene.designer.OnDragOver = [&](QDragMoveEvent* event, QPoint point) {
    seen = point;
    return event->mimeData()->hasText();
  };
  scene.designer.OnDragDrop = [&](QDropEvent* event, QPoint) { dropped = event->mimeData()->text(); };
  QMimeData data;
  data.setText("customers");
  const QPoint at(120, 80);
  // The events are built by hand and sent straight to the viewport, without a real drag running.
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(scene.surface, &enter);
  QVERIFY(enter.isAccepted());
  QCOMPARE(seen, scene.surface->mapTo(&scene.designer, at));
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(scene.surface, &drop);
  QCOMPARE(dropped, QString("customers"));
}

// Where a field drag of the tests below lands.
enum class Landing { FittingField, FieldOfAnotherType, SelectionGrid, Nowhere };

void InteractionTest::dragEventsFollowAFieldDrag_data() {
  // Each row gives where the drag lands, which widget the end event must name, and a text the
  // statement must hold afterwards; an empty text means the statement must not change.
  QTest::addColumn<Landing>("landing");
  // "area", "grid" or "" for no target; and a text the statement holds once the drag ended.
  QTest::addColumn<QString>("target");
  QTest::addColumn<QString>("madeByTheDrop");
  QTest::newRow("a fitting field links")
      << Landing::FittingField << "area"
      << "INNER JOIN \"orders\" ON (\"customer\".\"CustNo\" = \"orders\".\"CustNo\")";
  QTest::newRow("a field of another type refuses it") << Landing::FieldOfAnotherType << "" << "";
  QTest::newRow("the selection grid takes a column")
      << Landing::SelectionGrid << "grid" << "SELECT \r\n  \"customer\".\"CustNo\"";
  QTest::newRow("outside any target") << Landing::Nowhere << "" << "";
}

// The host follows a field drag from start to end: the start before the drop changes anything,
// the end after it, with the dragged field and the control that took the drop.
void InteractionTest::dragEventsFollowAFieldDrag() {
  QFETCH(Landing, landing);
  QFETCH(QString, target);
  QFETCH(QString, madeByTheDrop);
  Scene scene;
  TDVTable* customer = scene.Add("customer", {{"CustNo", ftInteger}}, QPoint(50, 50));
  TDVTable* orders =
      scene.Add("orders", {{"CustNo", ftInteger}, {"Note", ftString}}, QPoint(400, 50));
  // Shows page 1 of the page control before the selection grid is fetched for the drop.
  scene.designer.PageCtrl()->setCurrentIndex(1);
  TDVSelectGrid* grid = scene.designer.SelectPanel()->Grid();
  // The statement before any drag, against which the start event and the drops that change nothing
  // are checked.
  const QString before = scene.designer.GetSQL();

  QStringList events;
  // Starts at a pointer that no call passes, so a nullptr expectation fails unless OnEndDrag
  // actually ran and set it.
  QWidget* endTarget = reinterpret_cast<QWidget*>(1);
  QPoint endPoint;
  // The start event must come from this designer while the statement is still as it was.
  scene.designer.OnStartDrag = [&](TCustomDravel* sender, const TDVFieldRef& field) {
    QCOMPARE(sender, &scene.designer);
    events << "start " + field.Table + "." + field.Field;
    QCOMPARE(scene.designer.GetSQL(), before);
  };
  // By the time of the end event the drop has already been applied, so the statement shows it, or
  // is unchanged when nothing took the drop.
  scene.designer.OnEndDrag = [&](TCustomDravel*, const TDVFieldRef& field, QWidget* to,
                                 QPoint point) {
    events << "end " + field.Table + "." + field.Field;
    endTarget = to;
    endPoint = point;
    const QString sql = scene.designer.GetSQL();
    if (madeByTheDrop.isEmpty())
      QCOMPARE(sql, before);
    else
      QVERIFY2(sql.contains(madeByTheDrop), qPrintable(sql));
  };
  QWidget* dropOn = nullptr;
  QPoint dropAt;
  switch (landing) {
    case Landing::FittingField:
      std::tie(dropOn, dropAt) = std::make_pair(scene.surface, scene.Row(orders, 0));
      break;
    case Landing::FieldOfAnotherType:
      std::tie(dropOn, dropAt) = std::make_pair(scene.surface, scene.Row(orders, 1));
      break;
    case Landing::SelectionGrid:
      std::tie(dropOn, dropAt) =
          std::make_pair(grid->viewport(), QPoint(30, grid->viewport()->height() - 5));
      break;
    case Landing::Nowhere:
      break;  // the offscreen platform ends the drag at once, without a drop
  }
  // RunDrag is replaced so that no platform drag loop runs; Deliver hands the drag's data to
  // dropOn at dropAt and returns the action taken. With no target it is left as it is.
  if (dropOn)
    scene.area->RunDrag = [&](QDrag* drag) {
      return TDiagramMouse::Deliver(dropOn, dropAt, drag->mimeData());
    };
  const QPoint from = scene.Row(customer, 0);
  // Pulling row 0 of customer 40 pixels sideways starts a field drag rather than a move.
  scene.Drag(from, from + QPoint(40, 0));

  QCOMPARE(events, (QStringList{"start customer.CustNo", "end customer.CustNo"}));
  // The end event names the work area, not its viewport, for a diagram drop, and the grid, not its
  // viewport, for a grid drop.
  QWidget* expected = target == "area" ? static_cast<QWidget*>(scene.area)
                      : target == "grid" ? static_cast<QWidget*>(grid)
                                         : nullptr;
  QCOMPARE(endTarget, expected);
  // The point is reported in designer coordinates.
  if (expected) QCOMPARE(endPoint, dropOn->mapTo(&scene.designer, dropAt));
}

// With the option set, the field's cursor is a black box in which the frame and the text
// "alias.field" are see-through; nothing of it is drawn in another colour.
void InteractionTest::fieldNameCursorShowsTheNameSeeThrough() {
  Scene scene;
  // The options are copied, changed and set back, turning on the drag of the field name.
  TDVOptions options = scene.designer.Options();
  options.Include(dvoDragFieldName);
  scene.designer.SetOptions(options);
  TDVTable* customer = scene.Add("customer", {{"CustNo", ftInteger}}, QPoint(50, 50));
  QImage cursor;
  QPoint hotSpot;
  // The cursor image and its hot spot are captured from the drag, and IgnoreAction ends it with no
  // drop.
  scene.area->RunDrag = [&](QDrag* drag) {
    cursor = drag->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    hotSpot = drag->hotSpot();
    return Qt::IgnoreAction;
  };
  const QPoint from = scene.Row(customer, 0);
  scene.Drag(from, from + QPoint(40, 0));
  QVERIFY(!cursor.isNull());
  dravel::test::SaveScreenshot(cursor, "field-name-cursor");

  // The name is drawn in the bold table font, so the sizes below are measured with it.
  QFont bold = scene.area->TableFont();
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  const int textWidth = metrics.horizontalAdvance("customer.CustNo");
  // Two pixels are added at each side: the box is the font height plus 4 high, and at least the
  // text width plus 4 wide, rounded up to a multiple of 16; a text 90 wide gives 94, then 96.
  QCOMPARE(cursor.height(), metrics.height() + 4);
  QCOMPARE(cursor.width() % 16, 0);
  QVERIFY(cursor.width() >= textWidth + 4 && cursor.width() < textWidth + 4 + 16);
  // The hot spot sits at the centre of the image.
  QCOMPARE(hotSpot, QPoint(cursor.width() / 2, cursor.height() / 2));
  const auto alpha = [&](int x, int y) { return qAlpha(cursor.pixel(x, y)); };
  // The frame is see-through all round, the box just inside it black.
  for (const QPoint& corner : {QPoint(0, 0), QPoint(cursor.width() - 1, cursor.height() - 1)})
    QCOMPARE(alpha(corner.x(), corner.y()), 0);
  QCOMPARE(cursor.pixel(1, 1), qRgba(0, 0, 0, 255));
  // Inside the one-pixel frame, any pixel with a red, green or blue part counts as coloured, and
  // the leftmost and rightmost fully see-through columns mark where the cut-out text lies.
  int left = cursor.width(), right = -1, coloured = 0;
  for (int y = 1; y < cursor.height() - 1; ++y) {
    for (int x = 1; x < cursor.width() - 1; ++x) {
      const QRgb pixel = cursor.pixel(x, y);
      if (qRed(pixel) || qGreen(pixel) || qBlue(pixel)) ++coloured;
      if (qAlpha(pixel) == 0) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  }
  QCOMPARE(coloured, 0);
  // The cut-out text spans the name, centred in the box.
  QVERIFY2(right - left + 1 > textWidth / 2 && right - left + 1 <= textWidth,
           qPrintable(QString("text from %1 to %2 of %3").arg(left).arg(right).arg(textWidth)));
  // The centre of the cut-out text lies within 3 pixels of the centre of the image.
  QVERIFY(std::abs((left + right) / 2 - cursor.width() / 2) <= 3);
}

// Creates the application the widgets need and runs every private slot in turn.
QTEST_MAIN(InteractionTest)
#include "interaction_test.moc"
