// The "Sorting" tab's panel under real clicks and drags, on the offscreen platform: every command
// rewrites the model's ORDER BY list at once.
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "DVOrderPanel.h"
#include "DVSelectGrid.h"
#include "DVSelectPanel.h"
#include "DVSelectParser.h"
#include "SelectionTestSupport.h"

using namespace dravel;

namespace {

// A sorting panel on screen over a parser, offering the fields of table T.
class Host {
 public:
  // Constructs the parser before the panel so that SetParser can hand it over. Identifier quoting
  // is turned off so the ORDER BY text the model writes can be compared with plain strings such as
  // "ORDER BY T.B". The window is shown and activated last, so that clicks and focus in each test
  // reach a visible panel.
  Host() {
    parser.Scanner()->QuoteIdentifiers = false;
    window.resize(500, 220);
    panel = new TDVOrderPanel(&window);
    panel->SetParser(&parser);
    // The panel asks for its candidates through this callback. It hands over whatever `candidates`
    // holds at the moment of the call, so a test can change the candidates and then call LoadOrder
    // to make the panel see them. The QCOMPARE checks that the panel passes itself as the sender.
    panel->OnGetCandidates = [this](TDVOrderPanel* sender, QStringList& list) {
      QCOMPARE(sender, panel);
      list = candidates;
    };
    ShowActive(&window);
  }
  // Gives the parser a one-table statement and then has the panel read it back. For example,
  // Load("T.A DESC") parses "SELECT T.A FROM T ORDER BY T.A DESC", and Load("") parses a statement
  // with no ORDER BY. The parse must succeed before LoadOrder runs.
  void Load(const std::string& orderBy) {
    parser.SetSQL("SELECT T.A FROM T" + (orderBy.empty() ? "" : " ORDER BY " + orderBy));
    QVERIFY(parser.Success());
    panel->LoadOrder();
  }
  // The ORDER BY clause of the statement the model writes, on one line.
  QString OrderBy() const {
    // The search is case-sensitive, so only an upper-case "ORDER BY" in the written text is found.
    // Everything from that point to the end is kept, with each run of whitespace turned into a
    // single space. When the clause is absent, the result is an empty QString.
    const QString sql = QString::fromStdString(parser.GetSQL());
    const int at = sql.indexOf("ORDER BY");
    return at < 0 ? QString() : sql.mid(at).simplified();
  }
  QStringList Available() const { return AvailableTexts(panel); }
  QStringList Sorted() const { return SortedTexts(panel); }
  // A real mouse click on the centre of the item inside the viewport. This changes the current row
  // and the selection the way a user would, so the panel's own selection handlers run.
  void SelectAvailable(int index) {
    QListWidget* list = panel->AvailableList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->item(index)).center());
  }
  void SelectSorted(int index) {
    QTreeWidget* list = panel->SortedList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->topLevelItem(index)).center());
  }
  // The buttons that can be clicked, by their place in the panel's order.
  QString Enabled() const {
    // One character for each button, in the order Buttons returns them: Add, Add all, Remove,
    // Remove all, sort order, Up, Down. For example, "0101000" means only Add all and Remove all
    // can be clicked.
    QString flags;
    for (QAbstractButton* button : Buttons()) flags += button->isEnabled() ? '1' : '0';
    return flags;
  }
  QList<QAbstractButton*> Buttons() const {
    return {panel->AddButton(),       panel->AddAllButton(), panel->RemoveButton(),
            panel->RemoveAllButton(), panel->OrderButton(),  panel->UpButton(),
            panel->DownButton()};
  }
  // Asks the list's own model for the mime data of the current selection, just as a drag would.
  // The object is held in a unique_ptr so it is deleted when the test ends.
  std::unique_ptr<QMimeData> DragOf(QAbstractItemView* list) const {
    return std::unique_ptr<QMimeData>(
        list->model()->mimeData(list->selectionModel()->selectedIndexes()));
  }
  // The parser is declared before the window. Members are destroyed in reverse order, and the
  // window deletes its child panel when it is destroyed, so the panel is always destroyed while
  // its parser still exists.
  TDVSelectParser parser;
  QWidget window;
  // Three fields by default. Tests may change this list before calling Load or LoadOrder.
  QStringList candidates{"T.A", "T.B", "T.C"};
  TDVOrderPanel* panel = nullptr;
};

}  // namespace

// Each private slot is one QtTest case. A slot with the _data suffix fills the rows that its
// partner reads back through QFETCH.
class OrderPanelTest : public QObject {
  Q_OBJECT

 private slots:
  void ownerIsRequired();
  void withoutCandidatesNothingCanBeClicked();
  void layoutFollowsTheSize();
  void loadShowsTheModelsOrderAmongTheCandidates();
  void commandsKeepItemsThatAreNoCandidate_data();
  void commandsKeepItemsThatAreNoCandidate();
  void unchangedCandidatesKeepTheLists();
  void commandsRewriteTheOrderAtOnce_data();
  void commandsRewriteTheOrderAtOnce();
  void addAllThenRemoveAll();
  void buttonsFollowTheSelection();
  void doubleClicksAndDragsMoveFieldsAcross();
  void fieldsOfClosedTablesLeaveTheSortedList();
  void clearOrderEmptiesBothLists();
  void sortedFieldsShowTheirDirection();
};

void OrderPanelTest::ownerIsRequired() {
  QCOMPARE(OwnerlessError<TDVOrderPanel>(), QString("Invalid parent for OrderPanel"));
}

void OrderPanelTest::withoutCandidatesNothingCanBeClicked() {
  Host host;
  // A panel with no order loaded has every button off and shows its default captions.
  QCOMPARE(host.Enabled(), QString("0000000"));
  QCOMPARE(host.panel->OrderButton()->text(), QString("A..Z"));
  QCOMPARE(host.panel->OutputLabel()->text(), QString("Output fields"));
  QCOMPARE(host.panel->SortedList()->headerItem()->text(0), QString("Sorted fields"));
  QCOMPARE(host.panel->SortedList()->headerItem()->text(1), QString("Sort order"));
  // With no candidates at all, even the model's T.A is not shown in the sorted list.
  host.candidates.clear();
  host.Load("T.A");
  QCOMPARE(host.Enabled(), QString("0000000"));
  QVERIFY(host.Sorted().isEmpty());
}

void OrderPanelTest::layoutFollowsTheSize() {
  Host host;
  // QTRY_COMPARE waits until the panel has been resized to fill the window.
  host.window.resize(400, 200);
  TDVOrderPanel* panel = host.panel;
  QTRY_COMPARE(panel->size(), QSize(400, 200));
  // The label takes half of what the speed buttons leave, rounded down.
  QCOMPARE(panel->OutputLabel()->geometry(), QRect(0, 0, 188, 20));
  // Both lists begin 22 pixels down, under the label row, and take the remaining 178 of the 200
  // pixels in height.
  QCOMPARE(panel->AvailableList()->geometry(), QRect(0, 22, 186, 178));
  // The sorted list begins at 188 + 23 + 2 = 213, just past the column of buttons.
  QCOMPARE(panel->SortedList()->geometry(), QRect(213, 22, 186, 178));
  const int tops[] = {30, 55, 80, 105};
  // The four move buttons sit in the 23-pixel gap between the two lists, with their tops 25 pixels
  // apart.
  for (int i = 0; i < 4; ++i) QCOMPARE(host.Buttons()[i]->geometry(), QRect(188, tops[i], 23, 22));
  QCOMPARE(panel->UpButton()->geometry(), QRect(213, 0, 35, 20));
  QCOMPARE(panel->DownButton()->geometry(), QRect(250, 0, 35, 20));
  // The sort-order button is kept at the right edge of the panel: 368 + 30 = 398.
  QCOMPARE(panel->OrderButton()->geometry(), QRect(368, 0, 30, 20));
  // One more pixel shows the rounding: at 400 wide, (400 − 23) / 2 = 188.5 becomes 188, while at
  // 401 wide, (401 − 23) / 2 = 189.
  host.window.resize(401, 200);
  QTRY_COMPARE(panel->OutputLabel()->width(), 189);
}

void OrderPanelTest::loadShowsTheModelsOrderAmongTheCandidates() {
  Host host;
  // "t.b" is a candidate without regard to letter case; the output name Total is none, and is
  // shown all the same in its place.
  host.Load("t.b DESC, Total, T.C");
  // T.B leaves the left list because it matches "t.b"; Total was never a candidate, so it never
  // appears on the left.
  QCOMPARE(host.Available(), QStringList{"T.A"});
  QCOMPARE(host.Sorted(), (QStringList{"t.b Descending", "Total Ascending", "T.C Ascending"}));
  // With nothing selected, only Add all and Remove all can be clicked.
  QCOMPARE(host.Enabled(), QString("0101000"));
  // The next command writes the list as shown.
  host.SelectAvailable(0);
  QTest::mouseClick(host.panel->AddButton(), Qt::LeftButton);
  // The added field goes at the end, and the items already there keep the spelling they were
  // loaded with.
  QCOMPARE(host.OrderBy(), QString("ORDER BY t.b DESC, Total, T.C, T.A"));
}

// Items that name no candidate (an output name, a field the diagram does not list) are the model's as much as the
// fields: each command on the page keeps them, and moves or flips them when they are chosen.
void OrderPanelTest::commandsKeepItemsThatAreNoCandidate_data() {
  QTest::addColumn<int>("sortedRow");
  QTest::addColumn<int>("button");  // in the order of Host::Buttons
  QTest::addColumn<QString>("written");
  QTest::addColumn<QStringList>("available");
  // Each row gives the sorted row to select, the button index, the ORDER BY the click writes, and
  // the left list afterwards. The starting state is the one loaded in
  // commandsKeepItemsThatAreNoCandidate. A removed item, including the output name Total, is
  // appended to the end of the left list.
  QTest::newRow("flip the field") << 1 << 4 << "ORDER BY Total DESC, T.A DESC, T.D"
                                  << QStringList{"T.B", "T.C"};
  QTest::newRow("flip the output name") << 0 << 4 << "ORDER BY Total, T.A, T.D"
                                        << QStringList{"T.B", "T.C"};
  QTest::newRow("move the unknown field up") << 2 << 5 << "ORDER BY Total DESC, T.D, T.A"
                                          << QStringList{"T.B", "T.C"};
  QTest::newRow("remove the field") << 1 << 2 << "ORDER BY Total DESC, T.D"
                                    << QStringList{"T.B", "T.C", "T.A"};
  QTest::newRow("remove the output name") << 0 << 2 << "ORDER BY T.A, T.D"
                                          << QStringList{"T.B", "T.C", "Total"};
}

void OrderPanelTest::commandsKeepItemsThatAreNoCandidate() {
  QFETCH(int, sortedRow);
  QFETCH(int, button);
  QFETCH(QString, written);
  QFETCH(QStringList, available);
  Host host;
  // Total and T.D are not among the candidates, so only T.B and T.C start in the left list.
  host.Load("Total DESC, T.A, T.D");
  QCOMPARE(host.Sorted(),
           (QStringList{"Total Descending", "T.A Ascending", "T.D Ascending"}));
  host.SelectSorted(sortedRow);
  QAbstractButton* clicked = host.Buttons()[button];
  QVERIFY(clicked->isEnabled());
  QTest::mouseClick(clicked, Qt::LeftButton);
  QCOMPARE(host.OrderBy(), written);
  QCOMPARE(host.Available(), available);
}

void OrderPanelTest::unchangedCandidatesKeepTheLists() {
  Host host;
  host.Load("");
  host.SelectAvailable(1);
  // Selecting a field in the left list turns on Add, and Add all is on because fields are
  // available.
  QCOMPARE(host.Enabled(), QString("1100000"));
  // The model changed behind the panel, the candidates did not: nothing moves.
  host.parser.OrderByItems().AddOrder("T.A", true);
  host.panel->LoadOrder();
  QCOMPARE(host.Available(), (QStringList{"T.A", "T.B", "T.C"}));
  QCOMPARE(host.panel->AvailableList()->currentRow(), 1);
  QVERIFY(host.Sorted().isEmpty());
  // Other candidates: both lists are built again.
  host.candidates.append("T.D");
  // Because the candidates now differ, both lists are rebuilt from the model: T.A leaves the left
  // list and shows its direction.
  host.panel->LoadOrder();
  QCOMPARE(host.Available(), (QStringList{"T.B", "T.C", "T.D"}));
  QCOMPARE(host.Sorted(), QStringList{"T.A Descending"});
}

void OrderPanelTest::commandsRewriteTheOrderAtOnce_data() {
  QTest::addColumn<QString>("orderBy");
  QTest::addColumn<int>("availableRow");  // -1: none selected
  QTest::addColumn<int>("sortedRow");
  QTest::addColumn<int>("button");  // in the order of Host::Buttons
  QTest::addColumn<QString>("written");
  QTest::addColumn<QStringList>("available");
  QTest::addColumn<QStringList>("sorted");
  // An availableRow or sortedRow of -1 leaves that list without a click. An empty "written" value
  // means the statement has no ORDER BY at all.
  QTest::newRow("add") << "" << 1 << -1 << 0 << "ORDER BY T.B" << QStringList{"T.A", "T.C"}
                       << QStringList{"T.B Ascending"};
  QTest::newRow("add all") << "T.B DESC" << -1 << -1 << 1 << "ORDER BY T.B DESC, T.A, T.C"
                           << QStringList{}
                           << QStringList{"T.B Descending", "T.A Ascending", "T.C Ascending"};
  QTest::newRow("remove goes to the end")
      << "T.A, T.B DESC" << -1 << 0 << 2 << "ORDER BY T.B DESC" << QStringList{"T.C", "T.A"}
      << QStringList{"T.B Descending"};
  // The removed fields follow the remaining candidate T.C in the order they had been sorted in.
  QTest::newRow("remove all") << "T.A, T.B" << -1 << -1 << 3 << ""
                              << QStringList{"T.C", "T.A", "T.B"} << QStringList{};
  QTest::newRow("Z..A") << "T.A" << -1 << 0 << 4 << "ORDER BY T.A DESC" << QStringList{"T.B", "T.C"}
                        << QStringList{"T.A Descending"};
  QTest::newRow("A..Z") << "T.A DESC" << -1 << 0 << 4 << "ORDER BY T.A" << QStringList{"T.B", "T.C"}
                        << QStringList{"T.A Ascending"};
  const QStringList none;
  // Up and Down move only the selected item; the other items keep their relative order.
  QTest::newRow("second up") << "T.A, T.B, T.C" << -1 << 1 << 5 << "ORDER BY T.B, T.A, T.C" << none
                             << QStringList{"T.B Ascending", "T.A Ascending", "T.C Ascending"};
  QTest::newRow("second to last down")
      << "T.A, T.B, T.C DESC" << -1 << 1 << 6 << "ORDER BY T.A, T.C DESC, T.B" << none
      << QStringList{"T.A Ascending", "T.C Descending", "T.B Ascending"};
  QTest::newRow("first down") << "T.A DESC, T.B, T.C" << -1 << 0 << 6
                              << "ORDER BY T.B, T.A DESC, T.C" << none
                              << QStringList{"T.B Ascending", "T.A Descending", "T.C Ascending"};
}

void OrderPanelTest::commandsRewriteTheOrderAtOnce() {
  QFETCH(QString, orderBy);
  QFETCH(int, availableRow);
  QFETCH(int, sortedRow);
  QFETCH(int, button);
  QFETCH(QString, written);
  QFETCH(QStringList, available);
  QFETCH(QStringList, sorted);
  Host host;
  host.Load(orderBy.toStdString());
  if (availableRow >= 0) host.SelectAvailable(availableRow);
  if (sortedRow >= 0) host.SelectSorted(sortedRow);
  QAbstractButton* clicked = host.Buttons()[button];
  QVERIFY(clicked->isEnabled());
  QTest::mouseClick(clicked, Qt::LeftButton);
  QCOMPARE(host.OrderBy(), written);
  QCOMPARE(host.Available(), available);
  QCOMPARE(host.Sorted(), sorted);
}

void OrderPanelTest::addAllThenRemoveAll() {
  Host host;
  host.Load("");
  QTest::mouseClick(host.panel->AddAllButton(), Qt::LeftButton);
  QCOMPARE(host.OrderBy(), QString("ORDER BY T.A, T.B, T.C"));
  // Nothing is left to add and nothing is selected, so only Remove all stays on.
  QCOMPARE(host.Enabled(), QString("0001000"));
  QTest::mouseClick(host.panel->RemoveAllButton(), Qt::LeftButton);
  QCOMPARE(host.OrderBy(), QString());
  QCOMPARE(host.Available(), host.candidates);
  // The candidates come back in their original order, and only Add all can be clicked.
  QCOMPARE(host.Enabled(), QString("0100000"));
}

void OrderPanelTest::buttonsFollowTheSelection() {
  Host host;
  QPushButton* order = host.panel->OrderButton();
  host.Load("T.A");
  host.SelectSorted(0);
  // One sorted field: neither up nor down.
  QCOMPARE(host.Enabled(), QString("0111100"));
  // While the selected field is ascending, the button's caption names the descending direction,
  // and the other way round.
  QCOMPARE(order->text(), QString("Z..A"));
  QTest::mouseClick(order, Qt::LeftButton);
  QCOMPARE(order->text(), QString("A..Z"));
  QCOMPARE(host.Sorted(), QStringList{"T.A Descending"});
  host.SelectAvailable(0);
  // Add turns on once a field is selected on the left; only the first two flags are checked here.
  QCOMPARE(host.Enabled().left(2), QString("11"));
  QTest::mouseClick(host.panel->AddButton(), Qt::LeftButton);
  host.SelectSorted(0);
  // The first of two sorted fields can move down but not up.
  QCOMPARE(host.Enabled(), QString("0111101"));
  host.SelectSorted(1);
  // The last field can move up but not down. Its caption follows T.B, which is ascending, and not
  // T.A.
  QCOMPARE(host.Enabled(), QString("0111110"));
  QCOMPARE(order->text(), QString("Z..A"));
  // Up keeps the moved field selected; it is now the first.
  QTest::mouseClick(host.panel->UpButton(), Qt::LeftButton);
  QCOMPARE(host.panel->SortedList()->currentItem()->text(0), QString("T.B"));
  QCOMPARE(host.Enabled(), QString("0111101"));
  QCOMPARE(host.OrderBy(), QString("ORDER BY T.B, T.A DESC"));
  // The removed field's buttons go off; the left list can be added again.
  QTest::mouseClick(host.panel->RemoveButton(), Qt::LeftButton);
  // The first flag is skipped. Remove, sort order, Up and Down turn off because nothing is
  // selected on the right.
  QCOMPARE(host.Enabled().mid(1), QString("101000"));
}

void OrderPanelTest::doubleClicksAndDragsMoveFieldsAcross() {
  Host host;
  host.Load("");
  QListWidget* available = host.panel->AvailableList();
  QTreeWidget* sorted = host.panel->SortedList();
  const QPoint second = available->visualItemRect(available->item(1)).center();
  // The single click makes T.B the current item before the double click moves it across.
  QTest::mouseClick(available->viewport(), Qt::LeftButton, Qt::NoModifier, second);
  QTest::mouseDClick(available->viewport(), Qt::LeftButton, Qt::NoModifier, second);
  QCOMPARE(host.OrderBy(), QString("ORDER BY T.B"));
  const QPoint first = sorted->visualItemRect(sorted->topLevelItem(0)).center();
  QTest::mouseClick(sorted->viewport(), Qt::LeftButton, Qt::NoModifier, first);
  QTest::mouseDClick(sorted->viewport(), Qt::LeftButton, Qt::NoModifier, first);
  QCOMPARE(host.OrderBy(), QString());
  // A double click on the right moves the field back to the end of the left list, the same as
  // Remove.
  QCOMPARE(host.Available(), (QStringList{"T.A", "T.C", "T.B"}));

  host.SelectAvailable(1);
  const auto fromLeft = host.DragOf(available);
  QCOMPARE(fromLeft->text(), QString("T.C"));
  // The left list refuses a drop of its own items and accepts nothing, so Drop returns false.
  QVERIFY(!Drop(available->viewport(), QPoint(10, 10), fromLeft.get()));
  QVERIFY(Drop(sorted->viewport(), QPoint(10, 10), fromLeft.get()));
  QCOMPARE(host.Sorted(), QStringList{"T.C Ascending"});
  QCOMPARE(host.OrderBy(), QString("ORDER BY T.C"));

  host.SelectSorted(0);
  const auto fromRight = host.DragOf(sorted);
  QVERIFY(!Drop(sorted->viewport(), QPoint(10, 10), fromRight.get()));
  // Dragged back, T.C is appended after T.A and T.B.
  QVERIFY(Drop(available->viewport(), QPoint(10, 10), fromRight.get()));
  QCOMPARE(host.OrderBy(), QString());
  QCOMPARE(host.Available(), (QStringList{"T.A", "T.B", "T.C"}));
  QMimeData text;
  text.setText("T.A");
  // Mime data with only text, not produced by either list, is refused even though the text names a
  // candidate.
  QVERIFY(!Drop(sorted->viewport(), QPoint(10, 10), &text));
}

void OrderPanelTest::fieldsOfClosedTablesLeaveTheSortedList() {
  Host host;
  host.Load("T.A, T.B, T.C");
  QVERIFY(host.Available().isEmpty());
  host.SelectSorted(0);
  // The table is gone, and its sort items with it: nothing is left to show.
  host.parser.TableDefs().Delete(0);
  host.candidates.clear();
  host.panel->LoadOrder();
  QVERIFY(host.Sorted().isEmpty());
  // The selection taken before the reload does not keep any button on.
  QCOMPARE(host.Enabled(), QString("0000000"));
}

void OrderPanelTest::clearOrderEmptiesBothLists() {
  Host host;
  host.Load("T.A");
  host.SelectSorted(0);
  QCOMPARE(host.panel->OrderButton()->text(), QString("Z..A"));
  // ClearOrder resets only the panel: both lists are emptied, the caption goes back to A..Z, and
  // every button turns off.
  host.panel->ClearOrder();
  QVERIFY(host.Available().isEmpty());
  QVERIFY(host.Sorted().isEmpty());
  QCOMPARE(host.panel->OrderButton()->text(), QString("A..Z"));
  QCOMPARE(host.Enabled(), QString("0000000"));
  // The model keeps its order until a command runs.
  QCOMPARE(host.OrderBy(), QString("ORDER BY T.A"));
}

// Fields sorted each way read with their direction, and the button names the other one; the
// picture is saved on the way when DRAVEL_SCREENSHOTS names a folder.
void OrderPanelTest::sortedFieldsShowTheirDirection() {
  Host host;
  host.window.resize(520, 200);
  host.candidates = {"orders.OrderNo", "orders.CustNo", "orders.SaleDate", "customer.Company",
                     "customer.City"};
  host.Load("");
  // Here candidate 1 is orders.CustNo. After it is added, candidate 2 on the left is
  // customer.Company.
  host.SelectAvailable(1);
  QTest::mouseClick(host.panel->AddButton(), Qt::LeftButton);
  host.SelectAvailable(2);
  QTest::mouseClick(host.panel->AddButton(), Qt::LeftButton);
  // Sorted row 1 is customer.Company, which the sort-order button then makes descending.
  host.SelectSorted(1);
  QTest::mouseClick(host.panel->OrderButton(), Qt::LeftButton);
  host.SelectAvailable(0);
  QCOMPARE(host.Sorted(),
           (QStringList{"orders.CustNo Ascending", "customer.Company Descending"}));
  QCOMPARE(host.Available(), (QStringList{"orders.OrderNo", "orders.SaleDate", "customer.City"}));
  QCOMPARE(host.OrderBy(), QString("ORDER BY orders.CustNo, customer.Company DESC"));
  QCOMPARE(host.panel->OrderButton()->text(), QString("A..Z"));
  // Selecting in the left list keeps customer.Company selected on the right. That is why Remove,
  // sort order and Up stay on, Down is off as it is the last row, and the caption reads A..Z for a
  // descending field.
  QCOMPARE(host.Enabled(), QString("1111110"));
  SaveScreenshot(&host.window, "sorting-panel");
}

// Returns the QtTest result, which is zero when every case passes. The caller adds up the results
// from each test class.
int RunOrderPanelTests(int argc, char** argv) {
  OrderPanelTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "order_panel_test.moc"
