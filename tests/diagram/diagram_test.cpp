// The diagram driven through its operations, on the offscreen platform.
#include <QScrollBar>
#include <QtTest>

#include "DVWorkArea.h"
#include "DVTable.h"
#include "DVLink.h"
#include "DVSQLDravel.h"
#include "ScriptedDialogs.h"

using namespace dravel;
using dravel::test::ScriptedDialogs;

namespace {

// Builds count fields of one type named F0, F1 and so on; a count of zero gives an empty list.
TDVFieldList Fields(int count, TDVFieldType type = ftInteger) {
  TDVFieldList fields;
  for (int i = 0; i < count; ++i) fields.push_back({QStringLiteral("F%1").arg(i), type});
  return fields;
}
}  // namespace

// QtTest runs each private slot as one test; a slot ending in _data fills the rows that QFETCH
// reads in the slot of the same name, which then runs once per row.
class DiagramTest : public QObject {
  Q_OBJECT

 private slots:
  void tableGeometry();
  void hitCodes_data();
  void hitCodes();
  void resizeMinimums();
  void checkMarks();
  void closeTableUnchecksAndAsksTheHost();
  void aliasesAndPlacement();
  void findTableFollowsAliases();
  void secondCopyOfAnAliasedTableHasItsOwnColumns();
  void placementContinuesOnANewBand();
  void linkRoutingSides();
  void linkAttachesToCaptionOrBorder();
  void joinsAreSharedAndFreed();
  void hostRefusesTablesAndLinks();
  void linkPointsAndRegions();
  void deleteLinkAsksFirst();
  void setSqlBuildsTheDiagram();
  void setSqlWithMissingFields();
  void setSqlMarksTheRowsItsColumnsName_data();
  void setSqlMarksTheRowsItsColumnsName();
  void nestedQueriesAreKept_data();
  void nestedQueriesAreKept();
  void addedLinkWritesAJoin();
  void linksOfASecondInstanceJoinFromIt();
  void closingATableKeepsTheJoinsOfOthers();
  void clearLeavesTheModel();
};

void DiagramTest::tableGeometry() {
  TSQLDravel designer;
  // A new table of eight fields shows six of them: the 20-pixel caption plus six 16-pixel rows is
  // 116, and the height of 128 leaves 12 pixels beyond caption and rows.
  TDVTable* table = designer.WorkArea()->AddTable("T", Fields(8));
  QCOMPARE(table->CaptionHeight(), 20);
  QCOMPARE(table->RowHeight(), 16);
  QCOMPARE(table->VisibleRows(), 6);
  QCOMPARE(table->Height(), 128);
  QCOMPARE(table->Width(), 100);
  TDVTable* empty = designer.WorkArea()->AddTable("E", {});
  // A table with no fields is 26 high, 6 more than its caption.
  QCOMPARE(empty->Height(), 26);
  table->SetLeft(100);
  table->SetTop(50);
  const int l = 100, t = 50;
  QCOMPARE(table->GetBounds(), QRect(l, t, 100, 128));
  // The rectangles are given by inclusive corners; the caption text ends at l + 57, one pixel
  // before the buttons rectangle starts at l + 58.
  QCOMPARE(table->GetCaptionTextRect(), QRect(QPoint(l + 22, t + 2), QPoint(l + 100 - 42 - 1, t + 17)));
  QCOMPARE(table->GetButtonsRect(), QRect(QPoint(l + 58, t + 2), QPoint(l + 97, t + 19)));
  // The rows rectangle runs from t + 22 to t + 123, 102 pixels inclusive, enough for the six
  // visible 16-pixel rows.
  QCOMPARE(table->GetRowsRect(), QRect(QPoint(l + 4, t + 22), QPoint(l + 95, t + 123)));
  // Row 2 on the surface, which is not scrolled.
  QCOMPARE(table->GetRowRect(table->Item(2)), QRect(QPoint(l + 4, t + 21 + 34), QSize(92, 16)));
  // The y value t + 60 lies 5 pixels into row 2, and that row is found although x 0 lies left of
  // the table.
  QCOMPARE(table->ItemAt(0, t + 21 + 34 + 5), table->Item(2));
  // Setting the height later needs one pixel more for the same rows.
  table->SetHeight(127);
  QCOMPARE(table->VisibleRows(), 5);
  // 112 gives five rows as well, so both 112 and 127 fall in the five-row range.
  table->SetHeight(112);
  QCOMPARE(table->VisibleRows(), 5);
  table->SetHeight(129);
  QCOMPARE(table->VisibleRows(), 6);
  // Collapsed, the bounds shrink to the 20-pixel caption.
  table->SetExpanded(false);
  QCOMPARE(table->GetBounds().height(), 20);
}

// Each row gives a point relative to the table's top-left corner, whether the table is expanded,
// and the HitTest code expected there; the row names tell which part of the table each code
// belongs to.
void DiagramTest::hitCodes_data() {
  QTest::addColumn<QPoint>("offset");
  QTest::addColumn<bool>("expanded");
  QTest::addColumn<int>("code");
  QTest::newRow("outside") << QPoint(-1, 10) << true << 0;
  QTest::newRow("left edge") << QPoint(0, 40) << true << 1;
  QTest::newRow("top edge") << QPoint(50, 1) << true << 2;
  QTest::newRow("right edge") << QPoint(97, 40) << true << 3;
  QTest::newRow("bottom edge") << QPoint(50, 125) << true << 4;
  QTest::newRow("top left") << QPoint(2, 2) << true << 5;
  QTest::newRow("bottom left") << QPoint(2, 127) << true << 6;
  QTest::newRow("top right") << QPoint(99, 3) << true << 7;
  QTest::newRow("bottom right") << QPoint(99, 127) << true << 8;
  QTest::newRow("caption") << QPoint(40, 10) << true << 9;
  QTest::newRow("rows") << QPoint(40, 60) << true << 10;
  QTest::newRow("buttons") << QPoint(70, 10) << true << 13;
  QTest::newRow("check box") << QPoint(5, 8) << true << 14;
  // Collapsed, a point one pixel in from the left edge counts as caption, and a point below the
  // 20-pixel caption misses the table.
  QTest::newRow("collapsed edge is caption") << QPoint(1, 10) << false << 9;
  QTest::newRow("collapsed below caption") << QPoint(40, 25) << false << 0;
}

void DiagramTest::hitCodes() {
  QFETCH(QPoint, offset);
  QFETCH(bool, expanded);
  QFETCH(int, code);
  TSQLDravel designer;
  TDVTable* table = designer.WorkArea()->AddTable("T", Fields(8));
  table->SetLeft(200);
  table->SetTop(100);
  table->SetExpanded(expanded);
  // Hit tests take surface points; scroll the area to see that they are converted.
  designer.WorkArea()->horizontalScrollBar()->setValue(30);
  // Example: the rows case, offset (40, 60), tests the point (210, 160), which is the surface
  // point (240, 160) less the 30 pixels scrolled.
  QCOMPARE(int(table->HitTest(QPoint(200, 100) + offset - QPoint(30, 0))), code);
}

void DiagramTest::resizeMinimums() {
  TSQLDravel designer;
  TDVTable* table = designer.WorkArea()->AddTable("T", Fields(8));
  // Widths below 80 are raised to 80, and heights below 56 to 56.
  table->SetWidth(10);
  QCOMPARE(table->Width(), 80);
  table->SetHeight(10);
  QCOMPARE(table->Height(), 56);
  table->SetWidth(150);
  // The first table sits at left 50, so with width 150 its right edge is 200; dragging the left
  // edge to 200 would leave width 0, and the minimum of 80 applies.
  table->MoveLeftEdge(200);
  QCOMPARE(table->Width(), 80);
}

void DiagramTest::checkMarks() {
  TSQLDravel designer;
  TDVWorkArea* area = designer.WorkArea();
  std::vector<QString> checked;
  auto previous = area->OnItemChecked;
  // The handler calls the previous one, so the designer still updates its model while the test
  // records each row reported.
  area->OnItemChecked = [&](TDVTable* t, TDVListItem* item) {
    checked.push_back(item->Caption);
    previous(t, item);
  };
  TDVTable* table = area->AddTable("T", Fields(5));
  table->Item(1)->SetChecked(true);
  table->Item(3)->SetChecked(true);
  // CheckState is 0 with no row checked, 1 with some and 2 with all, as the checks in this test
  // show.
  QCOMPARE(table->CheckState(), 1);
  checked.clear();
  table->CheckAll(2);
  QCOMPARE(checked.size(), size_t(5));  // also the rows that were checked already
  QCOMPARE(table->CheckState(), 2);
  // The model's definition of the table now holds one field for each of the five checked rows.
  QCOMPARE(designer.Parser().TableDefs().FieldCount(), 5);
  table->Item(0)->SetChecked(false);
  QCOMPARE(table->CheckState(), 1);
  table->Item(0)->SetChecked(true);
  QCOMPARE(table->CheckState(), 2);
  // Updating without notice changes the mark and the box, not the model.
  table->Item(4)->UpdateChecked(false);
  QCOMPARE(table->CheckState(), 1);
  QCOMPARE(designer.Parser().TableDefs().FieldCount(), 5);
  // CheckAll(0) clears every row and empties the model's fields.
  table->CheckAll(0);
  QCOMPARE(table->CheckState(), 0);
  QCOMPARE(designer.Parser().TableDefs().FieldCount(), 0);
}

void DiagramTest::closeTableUnchecksAndAsksTheHost() {
  TSQLDravel designer;
  bool accept = false;
  // The host answers only removals, through ok, and accept decides the answer.
  designer.OnAddRemoveTable = [&](TCustomDravel*, TDVTable*, TDVAction action, bool& ok) {
    if (action == dvaRemove) ok = accept;
  };
  TDVWorkArea* area = designer.WorkArea();
  TDVTable* a = area->AddTable("A", Fields(3));
  TDVTable* b = area->AddTable("B", Fields(3));
  area->AddLink(a, b, a->Item(0), b->Item(0));
  a->Item(1)->SetChecked(true);
  // Refused: the table stays with Closing set and its checked row cleared, while its link is kept.
  a->CloseTable();
  QCOMPARE(area->Tables().size(), size_t(2));
  QVERIFY(a->Closing);
  QVERIFY(!a->Item(1)->Checked);
  QCOMPARE(area->Links().size(), size_t(1));
  accept = true;
  // Accepted: the table goes, and its link and the join under it go with it.
  a->CloseTable();
  QCOMPARE(area->Tables().size(), size_t(1));
  QCOMPARE(area->Links().size(), size_t(0));
  QCOMPARE(area->Joins().size(), size_t(0));
}

void DiagramTest::aliasesAndPlacement() {
  TSQLDravel designer;
  TDVWorkArea* area = designer.WorkArea();
  // Later copies of a name get the name plus a running number as alias, while the first copy keeps
  // no alias.
  TDVTable* first = area->AddTable("ORDERS", Fields(3));
  TDVTable* second = area->AddTable("ORDERS", Fields(3));
  TDVTable* third = area->AddTable("ORDERS", Fields(3));
  QCOMPARE(first->Alias(), QString());
  QCOMPARE(second->Alias(), QString("ORDERS1"));
  QCOMPARE(third->Alias(), QString("ORDERS2"));
  // The first table is placed at (50, 20), each next one 10 pixels right of the previous right
  // edge: with width 100 the second sits at 160 and the third at 270, on the same top.
  QCOMPARE(first->GetBounds().topLeft(), QPoint(50, 20));
  QCOMPARE(second->Left(), first->Left() + first->Width() + 10);
  QCOMPARE(third->Left(), second->Left() + second->Width() + 10);
  QCOMPARE(third->Top(), 20);
  QCOMPARE(area->Tables()[0].get(), third);  // the newest is in front and selected
  QVERIFY(third->Selected() && !first->Selected());
  // A blank name finds nothing, and an alias finds the table that carries it.
  QCOMPARE(area->FindTable(" "), nullptr);
  QCOMPARE(area->FindTable("ORDERS1"), second);
}

// Two tables may answer to one alias when the host gave it: the front-most is meant, whichever
// that is now; renaming and closing a table are seen at once.
void DiagramTest::findTableFollowsAliases() {
  TSQLDravel designer;
  TDVWorkArea* area = designer.WorkArea();
  TDVTable* back = area->AddTable("A", Fields(2));
  TDVTable* front = area->AddTable("B", Fields(2));
  back->SetAlias("X");
  front->SetAlias("X");
  // Both answer to X; front was added last and is front-most.
  QCOMPARE(area->FindTable("X"), front);
  area->BringToFront(back);
  QCOMPARE(area->FindTable("X"), back);
  QCOMPARE(area->FindTable("A"), nullptr);  // a table under an alias is not found by its name
  back->SetAlias(QString());
  QCOMPARE(area->FindTable("A"), back);
  QCOMPARE(area->FindTable("X"), front);
  // After front is closed no table answers to X, and back still answers to A.
  front->CloseTable();
  QCOMPARE(area->FindTable("X"), nullptr);
  QCOMPARE(area->FindTable("A"), back);
}

// The first copy's definition was taken for the second one when the first had an alias: the
// second copy's ticked fields never reached the statement.
void DiagramTest::secondCopyOfAnAliasedTableHasItsOwnColumns() {
  TSQLDravel designer;
  // Quoting is off, so the expected statement below can be written with bare names.
  designer.setQuoteIdentifiers(false);
  TDVWorkArea* area = designer.WorkArea();
  TDVTable* first = area->AddTable("orders", Fields(2));
  // CommitAlias reports success for an alias no other table uses.
  QVERIFY(first->CommitAlias("o"));
  first->Item(0)->SetChecked(true);
  TDVTable* second = area->AddTable("orders", Fields(2));
  // The second copy was added after the first took the alias o, so it gets no numbered alias and
  // goes by the table name.
  QCOMPARE(second->GetAliasOrName(), QString("orders"));
  second->Item(1)->SetChecked(true);
  const QString sql = designer.GetSQL().simplified();
  QVERIFY2(sql.startsWith("SELECT o.F0, orders.F1 FROM orders o, orders"), qPrintable(sql));
  // Each copy has its own table definition in the model.
  QCOMPARE(designer.Parser().TableDefs().Count(), 2);
}

void DiagramTest::placementContinuesOnANewBand() {
  TSQLDravel designer;
  TDVWorkArea* area = designer.WorkArea();
  TDVTable* last = nullptr;
  // Sixty tables of two fields each, more than one band of placement holds within the area.
  for (int i = 0; i < 60; ++i) last = area->AddTable(QStringLiteral("T%1").arg(i), Fields(2));
  for (const auto& table : area->Tables()) {
    const QRect bounds = table->GetBounds();
    // No table reaches past the right edge of the area, kAreaSize.
    QVERIFY2(bounds.right() < TDVWorkArea::kAreaSize, qPrintable(table->TableName));
  }
  // The last table was placed below the first band, which starts at top 20.
  QVERIFY(last->Top() > 20);
  // No two tables overlap, checked pair by pair.
  for (size_t i = 0; i < area->Tables().size(); ++i)
    for (size_t j = i + 1; j < area->Tables().size(); ++j)
      QVERIFY(!area->Tables()[i]->GetBounds().intersects(area->Tables()[j]->GetBounds()));
}

void DiagramTest::linkRoutingSides() {
  TSQLDravel designer;
  TDVWorkArea* area = designer.WorkArea();
  TDVTable* a = area->AddTable("A", Fields(3));
  TDVTable* b = area->AddTable("B", Fields(3));
  a->SetLeft(50);
  b->SetLeft(300);
  a->SetTop(20);
  b->SetTop(20);
  TDVLink* link = area->AddLink(a, b, a->Item(0), b->Item(0));
  const auto& p = link->Points();
  // The link leaves at the middle of row 0: top 20, the 21 pixels before the rows, and half of a
  // 16-pixel row.
  const int y = 20 + 21 + 8;
  // Points run end, stub, stub, end: a's right edge is 50 + 100 = 150 with its stub 10 further out
  // at 160, and b's left edge at 300 has its stub at 290.
  QCOMPARE(p[0], QPoint(150, y));
  QCOMPARE(p[1], QPoint(160, y));
  QCOMPARE(p[2], QPoint(290, y));
  QCOMPARE(p[3], QPoint(300, y));
  // Swap the places: the sides swap after the move.
  a->SetLeft(400);
  b->SetLeft(50);
  // Now a at 400 is on the right, so the link leaves a's left edge at 400 with its stub at 390 and
  // reaches b's right edge at 50 + 100 = 150.
  QCOMPARE(link->Points()[0], QPoint(400, y));
  QCOMPARE(link->Points()[1], QPoint(390, y));
  QCOMPARE(link->Points()[3], QPoint(150, y));
  // One above the other: both ends on the right.
  a->SetLeft(60);
  a->SetTop(300);
  // With a at left 60 its right edge is 160, and b's right edge stays at 150.
  QCOMPARE(link->Points()[0].x(), 160);
  QCOMPARE(link->Points()[3].x(), 150);
  QCOMPARE(link->GetHint(), QString("A.F0=B.F0"));
  // Changing the operator index changes the comparison the hint shows.
  link->OperatorIndex = 5;
  QCOMPARE(link->GetHint(), QString("A.F0<>B.F0"));
}

void DiagramTest::linkAttachesToCaptionOrBorder() {
  TSQLDravel designer;
  TDVWorkArea* area = designer.WorkArea();
  TDVTable* a = area->AddTable("A", Fields(12));
  TDVTable* b = area->AddTable("B", Fields(3));
  a->SetLeft(50);
  a->SetTop(20);
  b->SetLeft(300);
  // a has twelve fields but shows six, so row 11 lies scrolled out below.
  TDVLink* toLast = area->AddLink(a, b, a->Item(11), b->Item(0));
  TDVLink* toFirst = area->AddLink(a, b, a->Item(0), b->Item(1));
  // A row below the visible ones attaches to the bottom border strip: top 20 plus height 128 less
  // 1 gives 147.
  QCOMPARE(toLast->Points()[0].y(), 20 + 128 - 1);  // bottom border strip
  a->ScrollTo(6);
  // After ScrollTo the test sends the table-changed message before reading the points; row 0, now
  // scrolled out above, then attaches to the caption.
  area->SendMessage(DVM_TABLECHANGED, a, nullptr);
  QCOMPARE(toFirst->Points()[0].y(), 20 + 10);  // middle of the caption bar
  // Collapsed, even the row below the view attaches to the middle of the caption bar.
  a->SetExpanded(false);
  QCOMPARE(toLast->Points()[0].y(), 20 + 10);
}

void DiagramTest::joinsAreSharedAndFreed() {
  TSQLDravel designer;
  TDVWorkArea* area = designer.WorkArea();
  TDVTable* a = area->AddTable("A", Fields(3));
  TDVTable* b = area->AddTable("B", Fields(3));
  TDVLink* first = area->AddLink(a, b, a->Item(0), b->Item(0));
  // Made from the other table: the join is reused and the rows stored in join order.
  TDVLink* second = area->AddLink(b, a, b->Item(2), a->Item(1));
  QCOMPARE(area->Joins().size(), size_t(1));
  QCOMPARE(second->Join, first->Join);
  // Item1 and Item2 follow the join's order, a first, although the link was made from b.
  QCOMPARE(second->Item1, a->Item(1));
  QCOMPARE(second->Item2, b->Item(2));
  // LinkExists finds the link given in the order it was made; the pair of a's row 2 and b's row 1
  // is not a link.
  QVERIFY(area->LinkExists(b, a, b->Item(2), a->Item(1)));
  QVERIFY(!area->LinkExists(a, b, a->Item(2), b->Item(1)));
  // The join stays while second still uses it and goes with the last link on it.
  area->RemoveLink(first, area->IndexOfLink(first), true);
  QCOMPARE(area->Joins().size(), size_t(1));
  area->RemoveLink(second, area->IndexOfLink(second), true);
  QCOMPARE(area->Joins().size(), size_t(0));
}

void DiagramTest::hostRefusesTablesAndLinks() {
  TSQLDravel designer;
  // The host refuses any table named NO and every link.
  designer.OnAddRemoveTable = [](TCustomDravel*, TDVTable* t, TDVAction, bool& ok) {
    ok = t->TableName != "NO";
  };
  designer.OnAddRemoveLink = [](TCustomDravel*, TDVLink*, TDVAction, bool& ok) { ok = false; };
  TDVWorkArea* area = designer.WorkArea();
  TDVTable* a = area->AddTable("A", Fields(2));
  // A refused table yields nullptr and leaves no table definition in the model.
  QCOMPARE(area->AddTable("NO", Fields(2)), nullptr);
  QCOMPARE(area->Tables().size(), size_t(1));
  QVERIFY(!a->Selected());  // the previously selected object stays deselected
  QCOMPARE(designer.Parser().TableDefs().Count(), 1);
  TDVTable* b = area->AddTable("B", Fields(2));
  // A refused link yields nullptr and leaves no join in the area or in the model's definition of
  // A.
  QCOMPARE(area->AddLink(a, b, a->Item(0), b->Item(0)), nullptr);
  QCOMPARE(area->Joins().size(), size_t(0));
  QCOMPARE(designer.Parser().TableDefs().FindByAlias("A")->Joins().Count(), 0);
}

void DiagramTest::linkPointsAndRegions() {
  TSQLDravel designer;
  TDVWorkArea* area = designer.WorkArea();
  TDVTable* a = area->AddTable("A", Fields(3));
  TDVTable* b = area->AddTable("B", Fields(3));
  a->SetLeft(50);
  b->SetLeft(300);
  b->SetTop(200);
  TDVLink* link = area->AddLink(a, b, a->Item(0), b->Item(0));
  // A click on a stub inserts nothing; on the middle segment it inserts a bend point.
  link->MenuPoint = link->GetPoint(0) + QPoint(5, 0);
  link->InsertPoint();
  QCOMPARE(link->PointCount(), 4);
  const QPoint mid = (link->GetPoint(1) + link->GetPoint(2)) / 2;
  link->MenuPoint = mid;
  link->InsertPoint();
  QCOMPARE(link->PointCount(), 5);
  // The inserted bend is point 2, and its hit code differs from the one at an end.
  QCOMPARE(int(link->HitTest(link->GetPoint(2))), int(dvhtLinkPoint));
  QCOMPARE(int(link->HitTest(link->GetPoint(0))), int(dvhtLinkEnd));
  // GetRegion(0) covers the bend at point 2; GetRegion(1) covers point 1 but not the end at point
  // 4.
  QVERIFY(link->GetRegion(0).contains(link->GetPoint(2)));
  QVERIFY(link->GetRegion(1).contains(link->GetPoint(1)));
  QVERIFY(!link->GetRegion(1).contains(link->GetPoint(4)));
  // A menu point 2 pixels off the bend is near enough for DeletePoint to remove it.
  link->MenuPoint = link->GetPoint(2) + QPoint(2, -2);
  link->DeletePoint();
  QCOMPARE(link->PointCount(), 4);
  // GetPoint checks its index and throws std::out_of_range past the last point.
  QVERIFY_EXCEPTION_THROWN(link->GetPoint(7), std::out_of_range);
}

void DiagramTest::deleteLinkAsksFirst() {
  TSQLDravel designer;
  QStringList log;
  // The designer takes ownership of the dialogs, so seen is kept as a plain pointer to read what
  // they were asked.
  auto dialogs = std::make_unique<ScriptedDialogs>(&log, false);
  ScriptedDialogs* seen = dialogs.get();
  designer.SetDialogs(std::move(dialogs));
  bool hostAgrees = false;
  // The host decides removals through hostAgrees.
  designer.OnAddRemoveLink = [&](TCustomDravel*, TDVLink*, TDVAction action, bool& ok) {
    if (action == dvaRemove) ok = hostAgrees;
  };
  TDVWorkArea* area = designer.WorkArea();
  TDVTable* a = area->AddTable("orders", Fields(2));
  TDVTable* b = area->AddTable("items", Fields(2));
  TDVLink* link = area->AddLink(a, b, a->Item(0), b->Item(0));
  // The question goes through the event loop, so processEvents lets it be asked before the checks.
  link->ConfirmDelete();
  QCoreApplication::processEvents();
  // Asked once, with the names of both tables in the question, and the link stays.
  QCOMPARE(seen->Asked, 1);
  QCOMPARE(seen->LastQuestion,
           QString("Do you really want to delete the link between \r\norders and items"));
  QCOMPARE(area->Links().size(), size_t(1));
  // A second set of dialogs, made without the false argument, replaces the first.
  designer.SetDialogs(std::make_unique<ScriptedDialogs>(&log));
  link->ConfirmDelete();
  QCoreApplication::processEvents();
  QCOMPARE(area->Links().size(), size_t(1));  // Yes, but the host refuses
  hostAgrees = true;
  link->ConfirmDelete();
  QCOMPARE(area->Links().size(), size_t(1));  // posted: not removed before the loop runs
  QCoreApplication::processEvents();
  QCOMPARE(area->Links().size(), size_t(0));
}

void DiagramTest::setSqlBuildsTheDiagram() {
  TSQLDravel designer;
  // The host supplies fields for table T only and returns false for any other name.
  designer.OnGetTableFields = [](TCustomDravel*, const QString& name, TDVFieldList& fields) {
    if (name != "T") return false;
    fields = {{"X", ftInteger}, {"Y", ftString}};
    return true;
  };
  // Two instances of T under aliases A and B; only A.X is selected.
  designer.SetSQL("SELECT A.X FROM T A, T B");
  TDVTableList* list = designer.TableList();
  QCOMPARE(list->Count(), 2);
  TDVTable* a = list->FindByAlias("A");
  TDVTable* b = list->FindByAlias("B");
  QVERIFY(a && b);
  QVERIFY(a->FindItem("X")->Checked);
  QVERIFY(!b->FindItem("X")->Checked);
  // GetSQL quotes every name and breaks lines with CR LF, one item per line after SELECT and after
  // FROM.
  QCOMPARE(designer.GetSQL(), QString("SELECT \r\n  \"A\".\"X\"\r\nFROM\r\n  \"T\" \"A\",\r\n  \"T\" \"B\"\r\n"));
  // A null statement empties the diagram, still counts as a successful parse and gives back an
  // empty statement.
  designer.SetSQL(QString());
  QCOMPARE(list->Count(), 0);
  QVERIFY(designer.Parser().Success());
  QCOMPARE(designer.GetSQL(), QString());
}

void DiagramTest::setSqlWithMissingFields() {
  TSQLDravel designer;
  // orders is unknown to the host, so it gets no table in the diagram.
  designer.OnGetTableFields = [](TCustomDravel*, const QString& name, TDVFieldList& fields) {
    if (name != "customer") return false;
    fields = {{"CustNo", ftInteger}, {"Name", ftString}};
    return true;
  };
  designer.SetSQL(
      "SELECT c.Name, c.Gone FROM customer c INNER JOIN orders o ON (c.CustNo = o.CustNo)");
  // Only customer is shown and no link is drawn, yet the join to orders stays in the written
  // statement.
  QCOMPARE(designer.TableList()->Count(), 1);
  QCOMPARE(designer.WorkArea()->Links().size(), size_t(0));
  const QString sql = designer.GetSQL();
  QVERIFY2(sql.contains("INNER JOIN \"orders\" \"o\""), qPrintable(sql));
  QVERIFY2(!sql.contains("Gone"), qPrintable(sql));  // a column the table lacks is dropped
}

// Each row gives a statement over table t, the host's rows for t, and what the diagram and the
// model show afterwards.
void DiagramTest::setSqlMarksTheRowsItsColumnsName_data() {
  QTest::addColumn<QString>("sql");
  QTest::addColumn<QStringList>("fields");
  QTest::addColumn<QStringList>("columns");  // the model's columns of t afterwards
  QTest::addColumn<QString>("marks");        // one character per row: x checked, . not
  QTest::addColumn<int>("box");
  const QStringList ab{"A", "B"};
  QTest::newRow("every row") << "SELECT t.A, t.B FROM t" << ab << QStringList{"A", "B"} << "xx"
                             << 2;
  QTest::newRow("another letter case takes the row's spelling")
      << "SELECT t.b FROM t" << ab << QStringList{"B"} << ".x" << 1;
  QTest::newRow("columns the table lacks go, the others keep their order")
      << "SELECT t.Gone, t.B, t.Lost, t.A, t.Away FROM t" << ab << QStringList{"B", "A"} << "xx"
      << 2;
  QTest::newRow("none left") << "SELECT t.Gone, t.Lost FROM t" << ab << QStringList{} << ".." << 0;
  // The three columns name row A with an alias or another spelling; the model keeps all three
  // while only row A is checked, so the box is 1.
  QTest::newRow("a row named twice")
      << "SELECT t.A, t.A AS A2, t.a FROM t" << ab << QStringList{"A", "A", "A"} << "x." << 1;
  // With two rows captioned A, only the first is checked.
  QTest::newRow("two rows of one caption: the first is meant")
      << "SELECT t.A FROM t" << QStringList{"A", "B", "A"} << QStringList{"A"} << "x.." << 1;
  QTest::newRow("the whole table marks no row")
      << "SELECT * FROM t" << ab << QStringList{} << ".." << 0;
}

void DiagramTest::setSqlMarksTheRowsItsColumnsName() {
  QFETCH(QString, sql);
  QFETCH(QStringList, fields);
  QFETCH(QStringList, columns);
  QFETCH(QString, marks);
  QFETCH(int, box);
  TSQLDravel designer;
  // The host gives every table the fields of the current data row, in order.
  designer.OnGetTableFields = [&](TCustomDravel*, const QString&, TDVFieldList& list) {
    for (const QString& field : fields) list.push_back({field, ftInteger});
    return true;
  };
  designer.SetSQL(sql);
  TDVTable* table = designer.TableList()->FindByAlias("t");
  QVERIFY(table);
  QString seen;
  // One character per row builds the mark string the data row is compared with.
  for (const auto& item : table->Items()) seen += item->Checked ? 'x' : '.';
  QCOMPARE(seen, marks);
  QCOMPARE(table->CheckState(), box);
  QStringList texts;
  const TDVFieldDefs& model = designer.Parser().TableDefs().FindByAlias("t")->Fields();
  // The model's columns are read by their text, in the model's order.
  for (int i = 0; i < model.Count(); ++i) texts << QString::fromStdString(model.Items(i)->Text());
  QCOMPARE(texts, columns);
}

// Each row gives a statement with nested queries, the alias of a diagram table to check, and that
// table's row captions joined by commas; an empty alias skips the caption check.
void DiagramTest::nestedQueriesAreKept_data() {
  QTest::addColumn<QString>("sql");
  QTest::addColumn<QString>("table");  // a diagram table whose rows are a query's output names
  QTest::addColumn<QString>("rows");
  QTest::newRow("a subquery in WHERE")
      << "SELECT T.X FROM T WHERE T.X IN (SELECT T.Y FROM T)" << "T" << "X,Y";
  QTest::newRow("a scalar subquery") << "SELECT T.X, (SELECT max(T.Y) FROM T) AS m FROM T" << "T"
                                     << "X,Y";
  // The derived table's rows are its output names n and k, not the fields of T.
  QTest::newRow("a derived table joined to a table")
      << "SELECT T.X, d.n FROM T JOIN (SELECT T.Y AS n, T.X AS k FROM T) d ON d.n = T.X" << "d"
      << "n,k";
  // Named as a table of the database: the query's fields, not the table's, so that none of its
  // columns is taken for a field the table lacks.
  QTest::newRow("a derived table under a table's name")
      << "SELECT T.n FROM (SELECT count(*) AS n FROM U) T" << "T" << "n";
  QTest::newRow("a WITH query under a table's name")
      << "WITH T AS (SELECT 1 AS n) SELECT T.n FROM T" << "T" << "n";
  QTest::newRow("a derived table of every column") << "SELECT d.X FROM (SELECT * FROM T) d" << ""
                                                   << "";
  QTest::newRow("parts of a set operation")
      << "SELECT T.X FROM T UNION ALL SELECT T.Y FROM T WHERE T.Y > 1 ORDER BY 1" << "T" << "X,Y";
}

void DiagramTest::nestedQueriesAreKept() {
  QFETCH(QString, sql);
  QFETCH(QString, table);
  QFETCH(QString, rows);
  TSQLDravel designer;
  // T and U are known to the host, both with fields X and Y.
  designer.OnGetTableFields = [](TCustomDravel*, const QString& name, TDVFieldList& fields) {
    if (name != "T" && name != "U") return false;
    fields = {{"X", ftInteger}, {"Y", ftString}};
    return true;
  };
  designer.SetSQL(sql);
  QVERIFY(designer.Parser().Success());
  // The designer's statement is the one the core writes: nothing of the nested queries is lost.
  TDVSelectParser core;
  core.SetSQL(sql.toStdString());
  // The designer's output must match a bare TDVSelectParser given the same text.
  QCOMPARE(designer.GetSQL(), QString::fromStdString(core.GetSQL()));
  // A row with no table alias ends here.
  if (table.isEmpty()) return;
  TDVTable* shown = designer.TableList()->FindByAlias(table);
  QVERIFY(shown);
  QStringList captions;
  for (const auto& item : shown->Items()) captions << item->Caption;
  QCOMPARE(captions.join(','), rows);
}

void DiagramTest::addedLinkWritesAJoin() {
  TSQLDravel designer;
  TDVWorkArea* area = designer.WorkArea();
  // Fields are passed straight to AddTable, with no host callback.
  TDVTable* a = area->AddTable("customer", {{"CustNo", ftInteger}, {"Name", ftString}});
  TDVTable* b = area->AddTable("orders", {{"OrderNo", ftInteger}, {"CustNo", ftInteger}});
  a->FindItem("Name")->SetChecked(true);
  TDVLink* link = area->AddLink(a, b, a->FindItem("CustNo"), b->FindItem("CustNo"));
  QVERIFY(link);
  // The link from customer to orders is written as an inner join, with quoted names.
  QVERIFY2(designer.GetSQL().contains(
               "INNER JOIN \"orders\" ON (\"customer\".\"CustNo\" = \"orders\".\"CustNo\")"),
           qPrintable(designer.GetSQL()));
  // Removing the link removes its join, also when its field is not an output column.
  area->RemoveLink(link, 0, false);
  QCOMPARE(designer.Parser().TableDefs().FindByAlias("customer")->Joins().Count(), 0);
  QVERIFY(!designer.GetSQL().contains("JOIN"));
}

void DiagramTest::linksOfASecondInstanceJoinFromIt() {
  TSQLDravel designer;
  // Every table gets the fields Id and Boss.
  designer.OnGetTableFields = [](TCustomDravel*, const QString&, TDVFieldList& fields) {
    fields = {{"Id", ftInteger}, {"Boss", ftInteger}};
    return true;
  };
  designer.SetSQL("SELECT A.Id FROM T A, T B");
  TDVTable* a = designer.TableList()->FindByAlias("A");
  TDVTable* b = designer.TableList()->FindByAlias("B");
  // The link is made from B's Boss to A's Id, and the statement writes B joined to A.
  TDVLink* link = designer.WorkArea()->AddLink(b, a, b->FindItem("Boss"), a->FindItem("Id"));
  QVERIFY2(designer.GetSQL().contains("\"T\" \"B\" \r\n  INNER JOIN \"T\" \"A\" ON (\"B\".\"Boss\" = \"A\".\"Id\")"),
           qPrintable(designer.GetSQL()));
  // Removing the link takes the join of the second instance, not a join of the first.
  designer.WorkArea()->RemoveLink(link, designer.WorkArea()->IndexOfLink(link), false);
  // Afterwards the statement is back to the plain comma list of A and B.
  QCOMPARE(designer.GetSQL(),
           QString("SELECT \r\n  \"A\".\"Id\"\r\nFROM\r\n  \"T\" \"A\",\r\n  \"T\" \"B\"\r\n"));
}

// A table that goes takes its own links' joins only: a join to a field outside the select list
// stays, and the statement goes on joining by it.
void DiagramTest::closingATableKeepsTheJoinsOfOthers() {
  TSQLDravel designer;
  designer.setQuoteIdentifiers(false);
  TDVWorkArea* area = designer.WorkArea();
  TDVTable* customer = area->AddTable("customer", {{"CustNo", ftInteger}, {"Name", ftString}});
  TDVTable* orders = area->AddTable("orders", {{"OrderNo", ftInteger}, {"CustNo", ftInteger}});
  TDVTable* items = area->AddTable("items", {{"OrderNo", ftInteger}});
  customer->FindItem("Name")->SetChecked(true);
  // customer joins orders on CustNo and orders joins items on OrderNo; only customer.Name is
  // selected.
  area->AddLink(customer, orders, customer->FindItem("CustNo"), orders->FindItem("CustNo"));
  area->AddLink(orders, items, orders->FindItem("OrderNo"), items->FindItem("OrderNo"));
  items->CloseTable();
  QCOMPARE(area->Tables().size(), size_t(2));
  // Only the join on OrderNo went with items.
  QCOMPARE(designer.GetSQL().simplified(),
           QString("SELECT customer.Name FROM customer INNER JOIN orders ON (customer.CustNo = "
                   "orders.CustNo)"));
}

void DiagramTest::clearLeavesTheModel() {
  TSQLDravel designer;
  TDVWorkArea* area = designer.WorkArea();
  int events = 0;
  // Counts the link-removed notices, none of which Clear may send.
  area->OnLinkRemoved = [&](TDVWorkArea*, TDVLink*) { ++events; };
  TDVTable* a = area->AddTable("A", Fields(2));
  TDVTable* b = area->AddTable("B", Fields(2));
  area->AddLink(a, b, a->Item(0), b->Item(0));
  // Clear drops tables and links without OnLinkRemoved and leaves the model's two table
  // definitions in place.
  area->Clear();
  QCOMPARE(events, 0);
  QCOMPARE(area->Tables().size(), size_t(0));
  QCOMPARE(designer.Parser().TableDefs().Count(), 2);
}

// QTEST_MAIN makes the application object and runs every slot; the moc file included below
// supplies the Q_OBJECT code of the class defined in this file.
QTEST_MAIN(DiagramTest)
#include "diagram_test.moc"
