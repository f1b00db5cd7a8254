// The diagram and the sorting page worked from the keyboard alone, on the offscreen platform:
// each command's key, its menu item, and the history steps they make.
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTreeWidget>
#include <QUndoStack>
#include <QtTest>

#include "DVDialogs.h"
#include "DVLink.h"
#include "DVLinkToDialog.h"
#include "DVOrderPanel.h"
#include "DVSQLDravel.h"
#include "DVTable.h"
#include "DVWorkArea.h"
#include "ScriptedDialogs.h"

using namespace dravel;
using dravel::test::ScriptedDialogs;

namespace {

// Builds a field list from name and type pairs and keeps their order. That order is the order of
// the table's rows, which GoTo counts with Down.
TDVFieldList Fields(std::initializer_list<std::pair<const char*, TDVFieldType>> fields) {
  TDVFieldList list;
  for (const auto& [name, type] : fields) list.push_back({name, type});
  return list;
}

// customer, orders and employee on a shown designer, added as a user adds them, with a new
// history, and the keyboard's focus on the diagram.
class KeyScene {
 public:
  KeyScene() {
    designer.resize(900, 700);
    designer.show();
    // The scripted dialogs write each question into log. log is declared before designer, so it is
    // destroyed after the designer that owns the dialogs.
    auto answers = std::make_unique<ScriptedDialogs>(&log);
    // The plain pointer is taken before the unique_ptr moves into the designer. Tests use it to
    // set answers and read offers while the designer owns the object.
    dialogs = answers.get();
    designer.SetDialogs(std::move(answers));
    area = designer.WorkArea();
    // Customer stands at the top left, employee below it and orders to its right. The link offers
    // go table by table from the left and the top, which puts customer before employee.
    customer = Add("customer", Fields({{"CustNo", ftInteger}, {"Name", ftString}}), {50, 50});
    employee = Add("employee", Fields({{"EmpNo", ftInteger}, {"CustNo", ftInteger}}), {50, 300});
    orders = Add("orders",
                 Fields({{"OrderNo", ftInteger},
                         {"CustNo", ftInteger},
                         {"EmpNo", ftInteger},
                         {"Note", ftString},
                         {"Total", ftFloat}}),
                 {350, 50});
    // The adds are dropped from the history, so Steps() starts at 0 and counts only what a test's
    // keys do. linkToMakesOneStepOrNone relies on that zero.
    designer.StartNewHistory();
    // Key sends every press to the area, so the area must hold the focus for its key handling to
    // run.
    area->setFocus();
  }
  TDVTable* Add(const QString& name, const TDVFieldList& fields, QPoint at) {
    // AddTable's result is looked up with FindTable to get the table itself.
    return area->FindTable(designer.AddTable(name, fields, at));
  }
  // Tab until the table is selected, then Down to its row `row` (Down from no row lands on the
  // first one).
  void GoTo(const TDVTable* table, int row = -1) {
    // At most five Tabs, enough to go round three tables, stopping as soon as the table is
    // selected. If it never is, the QCOMPARE below fails.
    for (int i = 0; i < 5 && area->SelectedObject != table; ++i) Key(Qt::Key_Tab);
    QCOMPARE(area->SelectedObject, static_cast<const TDVFloatObject*>(table));
    // Makes row + 1 presses. With row 1 the first Down lands on row 0 and the second on row 1,
    // which is CustNo in orders. The default -1 presses nothing and leaves no row current.
    for (int i = 0; i <= row; ++i) Key(Qt::Key_Down);
  }
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(area, static_cast<Qt::Key>(key), modifiers);
    // Events that the key handler posts are handled before the test looks at the result.
    QCoreApplication::processEvents();
  }
  // The number of commands on the history, set back to 0 by StartNewHistory.
  int Steps() const { return designer.UndoStack()->count(); }
  // A submenu is named by its title and any other action by its whole text, with the shortcut
  // after the tab. An item with no text, such as a separator, gives an empty string.
  QStringList Names(const QMenu* menu) const {
    QStringList names;
    for (const QAction* action : menu->actions())
      names << (action->menu() ? action->menu()->title() : action->text());
    return names;
  }

  QStringList log;
  ScriptedDialogs* dialogs = nullptr;
  TSQLDravel designer;
  TDVWorkArea* area = nullptr;
  TDVTable* customer = nullptr;
  TDVTable* employee = nullptr;
  TDVTable* orders = nullptr;
};

// Walks a slash path such as "Move table/Right". Each part matches a submenu's title or an item's
// text before the tab, so "Right" matches "Right\tAlt+Right". Returns the last part's action, or
// nullptr as soon as a part matches nothing.
QAction* FindAction(QMenu* menu, const QString& path) {
  const QStringList parts = path.split('/');
  QMenu* at = menu;
  for (int i = 0; i < parts.size(); ++i) {
    QAction* found = nullptr;
    for (QAction* action : at->actions())
      if ((action->menu() ? action->menu()->title() : action->text().section('\t', 0, 0)) ==
          parts[i])
        found = action;
    if (!found) return nullptr;
    if (i + 1 == parts.size()) return found;
    at = found->menu();
  }
  return nullptr;
}

}  // namespace

class KeysTest : public QObject {
  Q_OBJECT

 private slots:
  void altArrowsMoveAndResize_data();
  void altArrowsMoveAndResize();
  void movesStopAtTheAreasEdge();
  void linkToOffersFittingFieldsSameNameFirst();
  void linkToMakesOneStepOrNone_data();
  void linkToMakesOneStepOrNone();
  void linkToWithoutCandidatesSaysSo();
  void linksAreReachedAndWorkedByKeys();
  void ctrlTabLeavesTheDiagram();
  void commandMenuFollowsTheSelection();
  void menuCommandsDoWhatTheirKeysDo_data();
  void menuCommandsDoWhatTheirKeysDo();
  void sortingListsByKeys_data();
  void sortingListsByKeys();
  void linkToDialogAnswersByKeys_data();
  void linkToDialogAnswersByKeys();
};

void KeysTest::altArrowsMoveAndResize_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  // A default QRect has left, top, width and height all 0, so rows with QRect() expect no change
  // at all.
  QTest::addColumn<QRect>("change");  // per press: left, top, width, height
  const int alt = Qt::AltModifier;
  const int altShift = Qt::AltModifier | Qt::ShiftModifier;
  QTest::newRow("Alt+Left") << int(Qt::Key_Left) << alt << QRect(-10, 0, 0, 0);
  QTest::newRow("Alt+Right") << int(Qt::Key_Right) << alt << QRect(10, 0, 0, 0);
  QTest::newRow("Alt+Up") << int(Qt::Key_Up) << alt << QRect(0, -10, 0, 0);
  QTest::newRow("Alt+Down") << int(Qt::Key_Down) << alt << QRect(0, 10, 0, 0);
  QTest::newRow("Alt+Shift+Left") << int(Qt::Key_Left) << altShift << QRect(0, 0, -10, 0);
  QTest::newRow("Alt+Shift+Right") << int(Qt::Key_Right) << altShift << QRect(0, 0, 10, 0);
  QTest::newRow("Alt+Shift+Up") << int(Qt::Key_Up) << altShift << QRect(0, 0, 0, -10);
  QTest::newRow("Alt+Shift+Down") << int(Qt::Key_Down) << altShift << QRect(0, 0, 0, 10);
  // Without Alt the arrows move the current row, and with Ctrl they are no command.
  QTest::newRow("Right alone") << int(Qt::Key_Right) << 0 << QRect();
  QTest::newRow("Ctrl+Alt+Right") << int(Qt::Key_Right) << int(Qt::ControlModifier | alt)
                                  << QRect();
}

void KeysTest::altArrowsMoveAndResize() {
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(QRect, change);
  KeyScene scene;
  scene.GoTo(scene.orders);
  // Room to grow and to shrink.
  scene.orders->SetWidth(200);
  scene.orders->SetHeight(150);
  // The size changes above are dropped from the history, so only the presses are counted.
  scene.designer.StartNewHistory();
  const QRect before = scene.orders->GetBounds();
  const int steps = scene.Steps();
  for (int i = 0; i < 3; ++i) scene.Key(key, Qt::KeyboardModifiers(modifiers));
  const QRect after = scene.orders->GetBounds();
  // Compares the difference on each side. Alt+Left three times expects (-30, 0, 0, 0) and
  // Alt+Shift+Down expects (0, 0, 0, 30).
  QCOMPARE(QRect(after.left() - before.left(), after.top() - before.top(),
                 after.width() - before.width(), after.height() - before.height()),
           QRect(change.left() * 3, change.top() * 3, change.width() * 3, change.height() * 3));
  // No change means no step, as for Right alone and Ctrl+Alt+Right.
  const bool changed = after != before;
  // Presses that follow each other on one table are one step, which undo takes back whole.
  QCOMPARE(scene.Steps(), steps + (changed ? 1 : 0));
  if (!changed) return;
  scene.designer.UndoStack()->undo();
  // After the undo the table is looked up again by name rather than through scene.orders.
  TDVTable* orders = scene.area->FindTable("orders");
  QCOMPARE(orders->GetBounds(), before);
}

void KeysTest::movesStopAtTheAreasEdge() {
  KeyScene scene;
  scene.GoTo(scene.customer);
  // Placed near the corner. Alt+Left takes left from 15 to 5, and Alt+Up would take top from 4 to
  // -6, so it stops at 0.
  scene.customer->SetLeft(15);
  scene.customer->SetTop(4);
  scene.Key(Qt::Key_Left, Qt::AltModifier);
  scene.Key(Qt::Key_Up, Qt::AltModifier);
  QCOMPARE(QPoint(scene.customer->Left(), scene.customer->Top()), QPoint(5, 0));
  // From 5, the first press stops at 0 and the second leaves it there.
  scene.Key(Qt::Key_Left, Qt::AltModifier);
  scene.Key(Qt::Key_Left, Qt::AltModifier);
  QCOMPARE(scene.customer->Left(), 0);
  // Three pixels short of the right edge. A press of 10 would overshoot by 7, so the table stops
  // with its right side on kAreaSize.
  scene.customer->SetLeft(TDVWorkArea::kAreaSize - scene.customer->Width() - 3);
  scene.Key(Qt::Key_Right, Qt::AltModifier);
  QCOMPARE(scene.customer->Left() + scene.customer->Width(), TDVWorkArea::kAreaSize);
  // The moved table stays in sight.
  QVERIFY(scene.area->ScrollPos().x() > 0);
}

void KeysTest::linkToOffersFittingFieldsSameNameFirst() {
  KeyScene scene;
  scene.GoTo(scene.orders, 1);  // CustNo
  // The scripted dialog logs the field it was asked about and keeps the offers in LinkOffers.
  scene.Key(Qt::Key_L, Qt::ControlModifier);
  QCOMPARE(scene.log, QStringList{"link: orders.CustNo"});
  // Fields of the same name first; then the others that fit, table by table from the left and
  // the top; no text field, nothing of the table itself.
  QCOMPARE(scene.dialogs->LinkOffers,
           (QStringList{"customer.CustNo", "employee.CustNo", "employee.EmpNo"}));
  // The next Ctrl+L takes this answer and makes the link.
  scene.dialogs->LinkChoice = "employee.CustNo";
  scene.Key(Qt::Key_L, Qt::ControlModifier);
  // A link that stands is offered no more.
  scene.Key(Qt::Key_L, Qt::ControlModifier);
  QCOMPARE(scene.dialogs->LinkOffers, (QStringList{"customer.CustNo", "employee.EmpNo"}));
  // A text field is offered the text fields only.
  scene.dialogs->LinkChoice.clear();
  // From CustNo, row 1, two Downs reach Note, row 3.
  scene.Key(Qt::Key_Down);
  scene.Key(Qt::Key_Down);  // Note
  scene.Key(Qt::Key_L, Qt::ControlModifier);
  QCOMPARE(scene.dialogs->LinkOffers, QStringList{"customer.Name"});
}

void KeysTest::linkToMakesOneStepOrNone_data() {
  QTest::addColumn<QString>("choice");
  QTest::addColumn<QString>("join");
  QTest::newRow("chosen") << "customer.CustNo"
                          << "INNER JOIN customer ON (orders.CustNo = customer.CustNo)";
  QTest::newRow("cancelled") << ""
                             << "";
}

void KeysTest::linkToMakesOneStepOrNone() {
  QFETCH(QString, choice);
  QFETCH(QString, join);
  KeyScene scene;
  // Taken before the press, so the cancelled row can check that the statement did not change.
  const QString before = scene.designer.GetSQL();
  scene.dialogs->LinkChoice = choice;
  scene.GoTo(scene.orders, 1);
  scene.Key(Qt::Key_L, Qt::ControlModifier);
  const QString sql = scene.designer.GetSQL();
  if (join.isEmpty()) {
    QCOMPARE(scene.area->Links().size(), size_t(0));
    QCOMPARE(scene.Steps(), 0);
    QCOMPARE(sql, before);
    return;
  }
  // Quotes are removed and spaces simplified, so the join is found however names are quoted and
  // lines broken. The whole statement is printed on failure.
  QVERIFY2(QString(sql).remove('"').simplified().contains(join), qPrintable(sql));
  QCOMPARE(scene.Steps(), 1);
  // text(0) is the first command on the history, and here the only one.
  QCOMPARE(scene.designer.UndoStack()->text(0), QString("Link orders.CustNo to customer.CustNo"));
  scene.designer.UndoStack()->undo();
  QCOMPARE(scene.area->Links().size(), size_t(0));
  QCOMPARE(scene.designer.GetSQL(), before);
}

void KeysTest::linkToWithoutCandidatesSaysSo() {
  KeyScene scene;
  // Row 4 of orders is Total.
  scene.GoTo(scene.orders, 4);  // Total, a float: no other table has one
  scene.Key(Qt::Key_L, Qt::ControlModifier);
  QCOMPARE(scene.log,
           QStringList{"error: No field of another table can be linked to orders.Total."});
  QCOMPARE(scene.Steps(), 0);
}

void KeysTest::linksAreReachedAndWorkedByKeys() {
  KeyScene scene;
  QVERIFY(scene.designer.LinkFields({"customer", "CustNo"}, {"orders", "CustNo"}));
  QVERIFY(scene.designer.LinkFields({"employee", "EmpNo"}, {"orders", "EmpNo"}));
  const auto& links = scene.area->Links();
  int shown = 0;
  // Enter on a link calls this hook. It counts only the calls for the second link and returns
  // false.
  scene.area->ShowLinkProperties = [&](TDVLink* link) {
    shown += link == links[1].get();
    return false;
  };
  auto selected = [&] { return scene.area->SelectedObject; };
  // Ctrl+Down selects the first link, and selecting the next clears the first one's Selected flag.
  scene.Key(Qt::Key_Down, Qt::ControlModifier);
  QCOMPARE(selected(), static_cast<TDVFloatObject*>(links[0].get()));
  QVERIFY(links[0]->Selected());
  scene.Key(Qt::Key_Down, Qt::ControlModifier);
  QCOMPARE(selected(), static_cast<TDVFloatObject*>(links[1].get()));
  QVERIFY(!links[0]->Selected());
  scene.Key(Qt::Key_Down, Qt::ControlModifier);  // round to the first
  QCOMPARE(selected(), static_cast<TDVFloatObject*>(links[0].get()));
  scene.Key(Qt::Key_Up, Qt::ControlModifier);
  QCOMPARE(selected(), static_cast<TDVFloatObject*>(links[1].get()));
  // Ctrl+Up from links[0] went round to links[1], so the hook counts this call.
  scene.Key(Qt::Key_Return);
  QCOMPARE(shown, 1);
  // Tab goes back to the tables from a link.
  scene.Key(Qt::Key_Tab);
  QVERIFY(dynamic_cast<TDVTable*>(selected()));
  // From a table, Ctrl+Down selects the first link again. The last check shows that Delete removed
  // the customer link.
  scene.Key(Qt::Key_Down, Qt::ControlModifier);
  // Answer true confirms the deletion question, and Asked counts the questions put.
  scene.dialogs->Answer = true;
  scene.Key(Qt::Key_Delete);
  QCOMPARE(scene.dialogs->Asked, 1);
  // Links() is read again because the deletion changes the list.
  QCOMPARE(scene.area->Links().size(), size_t(1));
  QCOMPARE(scene.area->Links()[0]->Item1->QualifiedName(), QString("employee.EmpNo"));
}

void KeysTest::ctrlTabLeavesTheDiagram() {
  KeyScene scene;
  QWidget* window = scene.designer.window();
  QCOMPARE(window->focusWidget(), static_cast<QWidget*>(scene.area));
  // Tab stays: it goes through the tables.
  scene.Key(Qt::Key_Tab);
  QCOMPARE(window->focusWidget(), static_cast<QWidget*>(scene.area));
  // Ctrl+Tab moves the focus to another widget of the designer.
  scene.Key(Qt::Key_Tab, Qt::ControlModifier);
  QWidget* next = window->focusWidget();
  QVERIFY(next != scene.area);
  QVERIFY(scene.designer.isAncestorOf(next));
}

void KeysTest::commandMenuFollowsTheSelection() {
  KeyScene scene;
  QVERIFY(scene.designer.LinkFields({"customer", "CustNo"}, {"orders", "CustNo"}));
  // The selection moves, which end the menu both with and without a selection.
  const QStringList moves{"Next table\tTab", "Next link\tCtrl+Down", "Previous link\tCtrl+Up"};
  // With nothing selected the menu holds the moves alone.
  scene.area->Select(nullptr);
  QMenu menu;
  // FillDiagramMenu is called on the same menu each time, and the exact comparisons show that it
  // replaces the earlier items.
  scene.designer.FillDiagramMenu(&menu);
  QCOMPARE(scene.Names(&menu), moves);
  scene.GoTo(scene.orders, 1);
  scene.designer.FillDiagramMenu(&menu);
  // With a field row current, the table's commands come first, then a separator (the empty name),
  // then the moves.
  QCOMPARE(scene.Names(&menu),
           QStringList({"Tick field\tSpace", "Link to...\tCtrl+L", "Select all fields",
                        "Collapse/Expand table", "Unlink table", "Rename table",
                        "Delete table\tDel", "Move table", "Resize table", ""}) +
               moves);
  QCOMPARE(scene.Names(FindAction(&menu, "Move table")->menu()),
           (QStringList{"Left\tAlt+Left", "Right\tAlt+Right", "Up\tAlt+Up", "Down\tAlt+Down"}));
  QCOMPARE(scene.Names(FindAction(&menu, "Resize table")->menu()),
           (QStringList{"Narrower\tAlt+Shift+Left", "Wider\tAlt+Shift+Right",
                        "Shorter\tAlt+Shift+Up", "Taller\tAlt+Shift+Down"}));
  // Space ticks CustNo, so the first item turns to Untick.
  scene.Key(Qt::Key_Space);
  scene.designer.FillDiagramMenu(&menu);
  QCOMPARE(scene.Names(&menu).first(), QString("Untick field\tSpace"));
  // With a link selected, the menu holds the link's commands instead of the table's.
  scene.Key(Qt::Key_Down, Qt::ControlModifier);
  scene.designer.FillDiagramMenu(&menu);
  QCOMPARE(scene.Names(&menu), QStringList({"Property\tEnter", "Delete link\tDel", ""}) + moves);
  // The Menu key shows the same commands on the diagram.
  scene.Key(Qt::Key_Menu);
  QVERIFY(scene.area->PopupMenu()->isVisible());
  QCOMPARE(scene.Names(scene.area->PopupMenu()), scene.Names(&menu));
  scene.area->PopupMenu()->close();
}

void KeysTest::menuCommandsDoWhatTheirKeysDo_data() {
  QTest::addColumn<QString>("item");
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  // Each row pairs a menu path, found by FindAction, with the key that should have the same
  // effect.
  QTest::newRow("tick") << "Tick field" << int(Qt::Key_Space) << 0;
  QTest::newRow("link") << "Link to..." << int(Qt::Key_L) << int(Qt::ControlModifier);
  QTest::newRow("move") << "Move table/Right" << int(Qt::Key_Right) << int(Qt::AltModifier);
  QTest::newRow("resize") << "Resize table/Taller" << int(Qt::Key_Down)
                          << int(Qt::AltModifier | Qt::ShiftModifier);
  QTest::newRow("delete") << "Delete table" << int(Qt::Key_Delete) << 0;
}

void KeysTest::menuCommandsDoWhatTheirKeysDo() {
  QFETCH(QString, item);
  QFETCH(int, key);
  QFETCH(int, modifiers);
  // What a table looks like after the command, and the statement.
  auto outcome = [](KeyScene& scene) {
    const TDVTable* orders = scene.area->FindTable("orders");
    // After Delete, orders is gone and its bounds count as an empty QRect.
    const QRect bounds = orders ? orders->GetBounds() : QRect();
    // text(0) also requires both scenes' commands to carry the same name.
    return std::make_tuple(scene.designer.GetSQL(), bounds, scene.Steps(),
                           scene.designer.UndoStack()->text(0));
  };
  KeyScene byKey;
  // Both scenes answer the link dialog the same way, so the link rows compare like for like.
  byKey.dialogs->LinkChoice = "customer.CustNo";
  byKey.GoTo(byKey.orders, 1);
  byKey.Key(key, Qt::KeyboardModifiers(modifiers));
  // A fresh scene for the menu, so neither run sees the other's changes.
  KeyScene byMenu;
  byMenu.dialogs->LinkChoice = "customer.CustNo";
  byMenu.GoTo(byMenu.orders, 1);
  QMenu menu;
  byMenu.designer.FillDiagramMenu(&menu);
  QAction* action = FindAction(&menu, item);
  QVERIFY2(action, qPrintable(item));
  action->trigger();
  QCoreApplication::processEvents();
  // Steps is part of the outcome, so the key also made exactly one step.
  QCOMPARE(outcome(byMenu), outcome(byKey));
  QCOMPARE(byMenu.Steps(), 1);
}

void KeysTest::sortingListsByKeys_data() {
  QTest::addColumn<QStringList>("keys");  // "list:key" in order
  QTest::addColumn<QString>("orderBy");
  // Down makes CustNo current. Return adds it, and the second Return adds Name.
  QTest::newRow("Enter adds, and again the next")
      << QStringList{"available:Down", "available:Return", "available:Return"}
      << "ORDER BY customer.CustNo, customer.Name";
  // Two Downs reach Name and Insert adds it alone. Space on it in the sorted list turns it to
  // descending.
  QTest::newRow("Insert adds, Space turns the order")
      << QStringList{"available:Down", "available:Down", "available:Insert", "sorted:Down",
                     "sorted:Space"}
      << "ORDER BY customer.Name DESC";
  // After both are added, two Downs reach Name in the sorted list, and Ctrl+Up puts it before
  // CustNo.
  QTest::newRow("Ctrl+Up moves up")
      << QStringList{"available:Down", "available:Return", "available:Return",
                     "sorted:Down",    "sorted:Down",      "sorted:Ctrl+Up"}
      << "ORDER BY customer.Name, customer.CustNo";
  // Down in the sorted list makes CustNo current, which Delete removes.
  QTest::newRow("Delete removes") << QStringList{"available:Down", "available:Return",
                                                 "available:Return", "sorted:Down", "sorted:Delete"}
                                  << "ORDER BY customer.Name";
  QTest::newRow("Ctrl+Enter adds all")
      << QStringList{"available:Ctrl+Return"} << "ORDER BY customer.CustNo, customer.Name";
  // With nothing sorted the statement has no ORDER BY line, so the expected text is empty.
  QTest::newRow("Ctrl+Delete removes all")
      << QStringList{"available:Ctrl+Return", "sorted:Ctrl+Delete"} << "";
}

void KeysTest::sortingListsByKeys() {
  QFETCH(QStringList, keys);
  QFETCH(QString, orderBy);
  TSQLDravel designer;
  designer.resize(900, 700);
  designer.show();
  designer.AddTable("customer", Fields({{"CustNo", ftInteger}, {"Name", ftString}}));
  // The fourth page is shown before its panel's lists are used.
  designer.PageCtrl()->setCurrentIndex(3);
  TDVOrderPanel* panel = designer.OrderPanel();
  QCOMPARE(panel->AvailableList()->count(), 2);
  for (const QString& step : keys) {
    const QString list = step.section(':', 0, 0);
    // Text such as "Ctrl+Return" is read as a key sequence, and each step focuses its list first.
    const QKeySequence press(step.section(':', 1));
    QWidget* target =
        list == "available" ? static_cast<QWidget*>(panel->AvailableList()) : panel->SortedList();
    target->setFocus();
    QTest::keySequence(target, press);
  }
  // ORDER BY stands on a line of its own. It and every line after it are joined into one line with
  // single spaces.
  const QStringList lines = designer.GetSQL().split("\r\n");
  QString written;
  for (int i = 0; i < lines.size(); ++i)
    if (lines[i] == "ORDER BY")
      written = (lines[i] + " " + lines.mid(i + 1).join(" ")).simplified();
  // Names are quoted by default; the order reads the same without.
  QCOMPARE(written.remove('"').remove(QRegularExpression(" ASC\\b")), orderBy);
}

void KeysTest::linkToDialogAnswersByKeys_data() {
  QTest::addColumn<QStringList>("keys");
  QTest::addColumn<int>("chosen");
  QTest::newRow("Enter takes the first line") << QStringList{"Return"} << 0;
  QTest::newRow("Down, Enter") << QStringList{"Down", "Return"} << 1;
  QTest::newRow("End, Enter") << QStringList{"End", "Return"} << 2;
  QTest::newRow("Escape cancels") << QStringList{"Down", "Escape"} << -1;
}

// The plain seam's own dialog, as a person answers it.
void KeysTest::linkToDialogAnswersByKeys() {
  QFETCH(QStringList, keys);
  QFETCH(int, chosen);
  QWidget owner;
  owner.show();
  const QStringList offers{"customer.CustNo", "employee.CustNo", "employee.EmpNo"};
  QString prompt;
  QStringList shown;
  // ChooseLinkTarget below blocks in the dialog's own event loop. The checks are queued to run
  // once that loop is going, when the dialog is the active modal widget.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<TDVLinkToDialog*>(QApplication::activeModalWidget());
    QVERIFY(dialog);
    prompt = dialog->Prompt()->text();
    for (int i = 0; i < dialog->Candidates()->count(); ++i)
      shown << dialog->Candidates()->item(i)->text();
    // The list has the dialog's focus from the start.
    QCOMPARE(dialog->focusWidget(), static_cast<QWidget*>(dialog->Candidates()));
    // Each key goes to whichever widget has the focus at that moment.
    for (const QString& key : keys) QTest::keySequence(dialog->focusWidget(), QKeySequence(key));
    // A dialog the keys left open would wait for a person: it closes the other way than the
    // row expects, so that keys that did nothing fail the row.
    if (dialog->isVisible()) chosen < 0 ? dialog->accept() : dialog->reject();
  });
  TDVDialogs plain;
  // Gives the chosen offer's index, or -1 when cancelled. End reaches the last of three offers,
  // index 2.
  QCOMPARE(plain.ChooseLinkTarget(&owner, "orders.CustNo", offers), chosen);
  QCOMPARE(prompt, QString("Link orders.CustNo to:"));
  QCOMPARE(shown, offers);
}

QTEST_MAIN(KeysTest)
#include "keys_test.moc"
