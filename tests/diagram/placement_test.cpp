// Where new tables go and which alias they get, checked against a walk over every shown table
// while tables come, move, change their size, come to the front and leave.
#include <QtTest>
#include <algorithm>
#include <random>

#include "DVWorkArea.h"
#include "DVTable.h"
#include "DVSQLDravel.h"

using namespace dravel;

namespace {

TDVFieldList Fields(int count) {
  TDVFieldList fields;
  for (int i = 0; i < count; ++i) fields.push_back({QStringLiteral("F%1").arg(i), ftInteger});
  return fields;
}

std::vector<QRect> FrontFirst(const TDVWorkArea* area) {
  std::vector<QRect> bounds;
  for (const auto& table : area->Tables()) bounds.push_back(table->GetBounds());
  return bounds;
}

// From (50, 20) to the right past the tables in the way, 10 pixels after each; a candidate that
// would cross the right edge goes on in a band below the tables of its band. Every band looks at
// every table.
QPoint WalkedPlace(const std::vector<QRect>& frontFirst, QSize size) {
  QRect candidate(QPoint(50, 20), size);
  for (;;) {
    std::vector<QRect> beside;
    for (const QRect& r : frontFirst)
      if (r.top() <= candidate.bottom() && r.bottom() >= candidate.top()) beside.push_back(r);
    std::sort(beside.begin(), beside.end(),
              [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
    int x = candidate.left();
    for (const QRect& r : beside) {
      if (r.left() > x + candidate.width() - 1) break;
      if (r.right() >= x) x = std::max(x, r.x() + r.width() + 10);
    }
    candidate.moveLeft(x);
    if (x + candidate.width() <= TDVWorkArea::kAreaSize || beside.empty())
      return candidate.topLeft();
    int bottom = candidate.bottom();
    for (const QRect& r : beside) bottom = std::max(bottom, r.y() + r.height());
    candidate.moveTopLeft(QPoint(50, bottom + 10));
  }
}

// Name, then Name1, Name2, ... until no shown table answers to it; empty for Name itself.
QString ScannedAlias(const TDVWorkArea* area, const QString& name) {
  QString candidate = name;
  for (int n = 1;; ++n) {
    const auto& tables = area->Tables();
    const bool taken = std::any_of(tables.begin(), tables.end(), [&](const auto& table) {
      return table->GetAliasOrName() == candidate;
    });
    if (!taken) return candidate == name ? QString() : candidate;
    candidate = name + QString::number(n);
  }
}

}  // namespace

class PlacementTest : public QObject {
  Q_OBJECT

 private slots:
  void bandsOfEqualTables();
  void placesFollowTheWalk_data();
  void placesFollowTheWalk();
  void sameLeftEdgesArePassedInZOrder_data();
  void sameLeftEdgesArePassedInZOrder();
  void aTallerTableLowersTheNextBand();
  void captionOfACollapsedTableCounts();
  void aliasesFollowTheShownTables();
};

void PlacementTest::bandsOfEqualTables() {
  TSQLDravel designer;
  TDVWorkArea* area = designer.WorkArea();
  std::vector<TDVTable*> tables;
  for (int i = 0; i < 47; ++i)
    tables.push_back(area->AddTable(QStringLiteral("T%1").arg(i), Fields(6)));
  QCOMPARE(tables[0]->GetBounds(), QRect(50, 20, 100, 128));
  // 45 tables of 100 pixels with 10 between them fill the first band up to 4990.
  QCOMPARE(tables[44]->GetBounds().topLeft(), QPoint(4890, 20));
  QCOMPARE(tables[45]->GetBounds().topLeft(), QPoint(50, 20 + 128 + 10));
  QCOMPARE(tables[46]->GetBounds().topLeft(), QPoint(160, 158));
  // A lower table finds the first band just as full.
  TDVTable* low = area->AddTable("LOW", Fields(0));
  QCOMPARE(low->GetBounds().topLeft(), QPoint(270, 158));
  area->Clear();
  QCOMPARE(area->AddTable("AGAIN", Fields(6))->GetBounds().topLeft(), QPoint(50, 20));
}

void PlacementTest::placesFollowTheWalk_data() {
  // Each letter is a change made after every seventh table, in turn: m moves a table onto the
  // left edge of another, f brings one to the front, r resizes one, c collapses or expands one,
  // h raises the caption of the last collapsed table, x closes one, e empties the diagram.
  QTest::addColumn<QString>("changes");
  QTest::newRow("tables only") << "";
  QTest::newRow("moves") << "m";
  QTest::newRow("moves and z-order") << "mf";
  QTest::newRow("sizes") << "r";
  QTest::newRow("collapsed captions") << "ch";
  QTest::newRow("closing") << "x";
  QTest::newRow("emptying") << "mre";
  QTest::newRow("everything") << "mfrchxm";
}

void PlacementTest::placesFollowTheWalk() {
  QFETCH(QString, changes);
  TSQLDravel designer;
  TDVWorkArea* area = designer.WorkArea();
  std::mt19937 random(7);
  auto any = [&]() { return area->Tables()[random() % area->Tables().size()].get(); };
  TDVTable* collapsed = nullptr;
  for (int i = 0; i < 240; ++i) {
    if (!changes.isEmpty() && i % 7 == 6 && !area->Tables().empty()) {
      TDVTable* table = any();
      switch (changes[(i / 7) % changes.size()].toLatin1()) {
        case 'm': {
          const TDVTable* other = any();
          table->SetLeft(other->Left());
          table->SetTop(other->Top() + static_cast<int>(random() % 60));
          break;
        }
        case 'f':
          area->BringToFront(table);
          break;
        case 'r':
          table->SetWidth(table->Width() + 7 + static_cast<int>(random() % 40));
          table->SetHeight(table->Height() + static_cast<int>(random() % 50));
          break;
        case 'c':
          table->SetExpanded(!table->Expanded());
          if (!table->Expanded()) collapsed = table;
          break;
        case 'h':
          if (collapsed) collapsed->SetCaptionHeight(collapsed->CaptionHeight() + 9);
          break;
        case 'x':
          if (table == collapsed) collapsed = nullptr;
          table->CloseTable();
          break;
        case 'e':
          area->Clear();
          collapsed = nullptr;
          break;
      }
    }
    const std::vector<QRect> before = FrontFirst(area);
    // Sizes and widths vary: 0 to 8 fields, and now and then a name wider than the table.
    QString name = QStringLiteral("T%1").arg(i);
    if (i % 5 == 0) name += QStringLiteral("_WITH_A_NAME_WIDER_THAN_ITS_TABLE");
    TDVTable* table = area->AddTable(name, Fields(i % 9));
    QVERIFY(table);
    QVERIFY2(table->GetBounds().topLeft() == WalkedPlace(before, table->GetBounds().size()),
             qPrintable(QStringLiteral("table %1").arg(i)));
  }
}

void PlacementTest::sameLeftEdgesArePassedInZOrder_data() {
  QTest::addColumn<bool>("narrowInFront");
  QTest::newRow("narrow in front") << true;
  QTest::newRow("wide in front") << false;
}

void PlacementTest::sameLeftEdgesArePassedInZOrder() {
  QFETCH(bool, narrowInFront);
  TSQLDravel designer;
  TDVWorkArea* area = designer.WorkArea();
  // Two tables on the same left edge, one 5 pixels wider, both beside the first band: a new
  // table goes after the one in front. That one is the lower of the two.
  TDVTable* narrow = area->AddTable("NARROW", Fields(6));
  TDVTable* wide = area->AddTable("WIDE", Fields(6));
  wide->SetLeft(50);
  wide->SetWidth(narrow->Width() + 5);
  TDVTable* front = narrowInFront ? narrow : wide;
  TDVTable* back = narrowInFront ? wide : narrow;
  front->SetTop(100);
  back->SetTop(20);
  // The rest of the first band is taken, so that a wide new table goes to the second band and
  // leaves the place after the two free.
  TDVTable* rest = area->AddTable("REST", Fields(6));
  rest->SetLeft(400);
  rest->SetTop(20);
  rest->SetWidth(TDVWorkArea::kAreaSize - 400);
  TDVTable* below = area->AddTable("BELOW_WITH_A_NAME_WIDER_THAN_THE_GAP", Fields(6));
  QVERIFY(below->Width() > rest->Left() - (wide->Left() + wide->Width() + 10));
  QVERIFY(below->Top() > front->Top() + front->Height());

  area->BringToFront(front);
  const std::vector<QRect> before = FrontFirst(area);
  TDVTable* added = area->AddTable("NEW", Fields(6));
  QCOMPARE(added->GetBounds().topLeft(), WalkedPlace(before, added->GetBounds().size()));
  QCOMPARE(added->GetBounds().topLeft(), QPoint(front->Left() + front->Width() + 10, 20));
}

void PlacementTest::aTallerTableLowersTheNextBand() {
  TSQLDravel designer;
  TDVWorkArea* area = designer.WorkArea();
  // Low tables fill the first band but for the place of one.
  for (int i = 0; i < 44; ++i) area->AddTable(QStringLiteral("L%1").arg(i), Fields(0));
  TDVTable* wideLow = area->AddTable("WIDE_LOW_TABLE_NUMBER_ONE", Fields(0));
  QCOMPARE(wideLow->GetBounds().topLeft(), QPoint(50, 20 + 26 + 10));
  TDVTable* tall = area->AddTable("TALL", Fields(6));
  QCOMPARE(tall->GetBounds().topLeft(), QPoint(4890, 20));
  // The first band now ends below the tall table, for low tables too.
  const std::vector<QRect> before = FrontFirst(area);
  TDVTable* next = area->AddTable("WIDE_LOW_TABLE_NUMBER_TWO", Fields(0));
  QCOMPARE(next->GetBounds().topLeft(), WalkedPlace(before, next->GetBounds().size()));
  QCOMPARE(next->GetBounds().topLeft(), QPoint(50, 20 + 128 + 10));
}

void PlacementTest::captionOfACollapsedTableCounts() {
  TSQLDravel designer;
  TDVWorkArea* area = designer.WorkArea();
  // A collapsed table across the whole first band: low tables go below its caption.
  TDVTable* band = area->AddTable("BAND", Fields(6));
  band->SetWidth(TDVWorkArea::kAreaSize - 50);
  band->SetExpanded(false);
  TDVTable* first = area->AddTable("FIRST", Fields(0));
  // 10 below its own candidate's bottom, 45, which is lower than the caption's.
  QCOMPARE(first->GetBounds().topLeft(), QPoint(50, 55));
  band->SetCaptionHeight(40);
  const std::vector<QRect> before = FrontFirst(area);
  TDVTable* second = area->AddTable("SECOND", Fields(0));
  QCOMPARE(second->GetBounds().topLeft(), WalkedPlace(before, second->GetBounds().size()));
  QCOMPARE(second->Top(), 20 + 40 + 10);
}

void PlacementTest::aliasesFollowTheShownTables() {
  TSQLDravel designer;
  bool refuse = false;
  designer.OnAddRemoveTable = [&](TCustomDravel*, TDVTable*, TDVAction action, bool& accept) {
    if (action == dvaAdd) accept = !refuse;
  };
  TDVWorkArea* area = designer.WorkArea();
  // A table that is never shown may be renamed at will.
  TDVTable outside(area, "ORDERS", Fields(1));
  const QStringList names{"ORDERS", "ORDERS1", "ITEMS", "I"};
  const QStringList aliases{"", " ", "ORDERS", "ORDERS1", "ORDERS2", "ITEMS1", "I", "X"};
  std::mt19937 random(11);
  for (int step = 0; step < 400; ++step) {
    const unsigned pick = random() % 20;
    if (step % 60 == 59) {
      area->Clear();
    } else if (pick < 3 && !area->Tables().empty()) {
      area->Tables()[random() % area->Tables().size()]->CloseTable();
    } else if (pick < 7 && !area->Tables().empty()) {
      area->Tables()[random() % area->Tables().size()]->SetAlias(
          aliases[random() % aliases.size()]);
    } else if (pick == 7) {
      outside.SetAlias(aliases[random() % aliases.size()]);
    } else {
      const QString name = names[random() % names.size()];
      const QString expected = ScannedAlias(area, name);
      refuse = pick == 9;
      TDVTable* table = area->AddTable(name, Fields(1));
      if (refuse) {
        QCOMPARE(table, nullptr);
        continue;
      }
      QVERIFY(table);
      QVERIFY2(
          table->Alias() == expected,
          qPrintable(QStringLiteral("step %1: %2 for %3").arg(step).arg(table->Alias(), expected)));
    }
  }
}

QTEST_MAIN(PlacementTest)
#include "placement_test.moc"
