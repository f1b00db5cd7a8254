// One query built through all four tabs, as a user builds it: a join on the diagram, an
// aggregate and an output name on Selection, a WHERE and a HAVING condition, a sort order. The
// statement runs on SQLite and reads back into the same tabs.
#include "../criteria/QueryRows.h"
#include "SampleDatabase.h"
#include "TabsScene.h"

#include <QTemporaryDir>

using namespace dravel;
using namespace dravel::test;

namespace {

// What each tab shows, for comparing the tabs before and after the statement is read back.
struct TabContents {
  QList<QStringList> where;
  QStringList rows;
  QList<QStringList> having;
  QStringList available;
  QStringList sorted;
};

TabContents ReadTabs(TabsScene& scene) {
  TabContents tabs;
  scene.ClickTab(0);
  tabs.where = AllCaptions(scene.panel);
  scene.ClickTab(1);
  tabs.rows = scene.Rows();
  scene.ClickTab(2);
  tabs.having = AllCaptions(scene.panel);
  scene.ClickTab(3);
  tabs.available = scene.Available();
  tabs.sorted = scene.Sorted();
  return tabs;
}

// Builds the query on every tab, as a user does: the two tables joined on the diagram and the
// customer's name ticked, a WHERE that leaves out one city, the order amount summed and the
// orders counted on Selection, a HAVING of at least two orders, and a sort by name Z..A, then
// by city. Field positions are the same for every ShopTables; names come from the scene.
QString BuildOnEveryTab(TabsScene& scene, const QString& excludedCity) {
  const ShopTables& t = scene.tables;
  const QString name = t.customerFields[1].Name, city = t.customerFields[2].Name;
  const QString key = t.orderFields[0].Name, amount = t.orderFields[2].Name;
  Builder build(scene);
  if (!scene.designer.WorkArea()->AddLink(scene.customers, scene.orders, scene.customers->Item(0),
                                          scene.orders->Item(1)))
    return QString();
  scene.customers->Item(1)->SetChecked(true);

  scene.Key(Qt::Key_Insert);
  build.Fill("1.", {"", t.customers, city, "<>", {"'" + excludedCity + "'"}, ""});

  scene.ClickTab(1);
  if (!scene.DropOnGrid(scene.orders, 2, scene.BelowRows())) return QString();
  scene.ChooseInCell(1, 2, "SUM");
  scene.EditName(2, "Amount");
  if (!scene.DropOnGrid(scene.orders, 0, scene.BelowRows())) return QString();
  scene.ChooseInCell(1, 3, "COUNT");
  scene.EditName(3, "Orders");
  [&] {
    QCOMPARE(scene.Rows(), (QStringList{name + "||" + t.customers + "." + name,
                                        "Amount|SUM|" + t.orders + "." + amount,
                                        "Orders|COUNT|" + t.orders + "." + key, "||"}));
    QVERIFY(!scene.orders->Item(2)->Checked);
  }();
  SaveScreenshot(scene.designer.PageCtrl(), "tabs-selection");

  scene.ClickTab(2);
  scene.Key(Qt::Key_Insert);
  build.Fill("1.", {"COUNT", t.orders, key, ">=", {"2"}, ""});

  scene.ClickTab(3);
  scene.SelectAvailable(t.customers + "." + name);
  TabsScene::Press(scene.order->AddButton());
  scene.SelectSorted(t.customers + "." + name);
  TabsScene::Press(scene.order->OrderButton());
  scene.SelectAvailable(t.customers + "." + city);
  TabsScene::Press(scene.order->AddButton());
  SaveScreenshot(scene.designer.PageCtrl(), "tabs-sorting");
  return scene.Sql();
}

// The statement read back gives the same statement and the same four tabs.
void ExpectSameTabsAfterReading(TabsScene& scene, const QString& sql) {
  const TabContents built = ReadTabs(scene);
  scene.designer.SetSQL(sql);
  QVERIFY(scene.designer.Parser().Success());
  QCOMPARE(scene.Sql(), sql);
  const TabContents read = ReadTabs(scene);
  QCOMPARE(read.where, built.where);
  QCOMPARE(read.rows, built.rows);
  QCOMPARE(read.having, built.having);
  QCOMPARE(read.available, built.available);
  QCOMPARE(read.sorted, built.sorted);
  QCOMPARE(read.rows.size(), 4);
  QCOMPARE(read.where.size(), 2);
  QCOMPARE(read.having.size(), 2);
}

}  // namespace

class WalkTest : public QObject {
  Q_OBJECT

 private slots:
  void queryBuiltOnEveryTabRunsAndReadsBack();
  void sameWalkRunsOnTheSampleDatabase();
};

void WalkTest::queryBuiltOnEveryTabRunsAndReadsBack() {
  TabsScene scene(0);
  const QString sql = BuildOnEveryTab(scene, "Paris");
  QCOMPARE(scene.Sorted(), (QStringList{"customers.Name Descending", "customers.City Ascending"}));
  QCOMPARE(sql.simplified(),
           QString("SELECT \"customers\".\"Name\", SUM(\"orders\".\"Total\") AS Amount, "
                   "COUNT(\"orders\".\"Id\") AS Orders "
                   "FROM \"customers\" INNER JOIN \"orders\" ON (\"customers\".\"Id\" = "
                   "\"orders\".\"CustomerId\") "
                   "WHERE (\"customers\".\"City\" <> 'Paris') "
                   "GROUP BY \"customers\".\"Name\" "
                   "HAVING (COUNT(\"orders\".\"Id\") >= 2) "
                   "ORDER BY \"customers\".\"Name\" DESC, \"customers\".\"City\""));

  // On SQLite: Bob lives in Paris; Alice and Carol have three orders, Anna two.
  QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "walk");
  db.setDatabaseName(":memory:");
  QVERIFY(db.open());
  FillShop(db);
  const QList<QList<QVariant>> rows = Rows(db, sql, true);
  QCOMPARE(rows.size(), 3);
  const QStringList names{rows[0][0].toString(), rows[1][0].toString(), rows[2][0].toString()};
  QCOMPARE(names, (QStringList{"Carol", "Anna", "Alice"}));
  QCOMPARE(rows[2][1].toDouble(), 790.0);
  QCOMPARE(rows[2][2].toInt(), 3);
  ExpectSameTabsAfterReading(scene, sql);
  db.close();
}

void WalkTest::sameWalkRunsOnTheSampleDatabase() {
  // The demo's sample tables, with their fields in the roles the walk uses.
  ShopTables sample;
  sample.customers = "customer";
  sample.customerFields = {{"CustNo", ftInteger}, {"Company", ftString}, {"City", ftString}};
  sample.orders = "orders";
  sample.orderFields = {{"OrderNo", ftInteger},
                        {"CustNo", ftInteger},
                        {"ItemsTotal", ftFloat},
                        {"ShipVia", ftString}};
  TabsScene scene(0, sample);
  const QString sql = BuildOnEveryTab(scene, "Suva");
  QVERIFY(sql.contains("HAVING\r\n  (COUNT(\"orders\".\"OrderNo\") >= 2)"));

  QTemporaryDir folder;
  const QString path = folder.filePath("sample.sqlite");
  QCOMPARE(dravel::demo::EnsureSampleDatabase(path), QString());
  QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "sample-walk");
  db.setDatabaseName(path);
  QVERIFY(db.open());
  // The same question asked by hand.
  const QList<QList<QVariant>> expected =
      Rows(db,
           "SELECT c.Company, SUM(o.ItemsTotal), COUNT(o.OrderNo) FROM customer c "
           "JOIN orders o ON c.CustNo = o.CustNo WHERE c.City <> 'Suva' GROUP BY c.Company "
           "HAVING COUNT(o.OrderNo) >= 2 ORDER BY c.Company DESC, c.City",
           true);
  QVERIFY(expected.size() > 5);
  QCOMPARE(Rows(db, sql, true), expected);
  ExpectSameTabsAfterReading(scene, sql);
  db.close();
}

int RunWalkTests(int argc, char** argv) {
  WalkTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "walk_test.moc"
