// One query built through all four tabs, as a user builds it: a join on the diagram, an
// aggregate and an output name on Selection, a WHERE and a HAVING condition, a sort order. The
// statement runs on SQLite and reads back into the same tabs.
#include "../criteria/QueryRows.h"
#include "TabsScene.h"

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

}  // namespace

class WalkTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { WaitPastDoubleClick(); }
  void queryBuiltOnEveryTabRunsAndReadsBack();
};

void WalkTest::queryBuiltOnEveryTabRunsAndReadsBack() {
  TabsScene scene(0);
  Builder build(scene);

  // Diagram: customers joined to their orders, the customer's name ticked.
  QVERIFY(scene.designer.WorkArea()->AddLink(scene.customers, scene.orders,
                                             scene.customers->Item(0), scene.orders->Item(1)));
  scene.customers->Item(1)->SetChecked(true);

  // Criterions: no orders from Paris.
  scene.Key(Qt::Key_Insert);
  build.Fill("1.", {"", "customers", "City", "<>", {"'Paris'"}, ""});

  // Selection: the order total dropped below the last row, summed and named; the number of
  // orders as a second aggregate.
  scene.ClickTab(1);
  QVERIFY(scene.DropOnGrid(scene.orders, 2, scene.BelowRows()));
  scene.ChooseInCell(1, 2, "SUM");
  scene.EditName(2, "Amount");
  QVERIFY(scene.DropOnGrid(scene.orders, 0, scene.BelowRows()));
  scene.ChooseInCell(1, 3, "COUNT");
  scene.EditName(3, "Orders");
  QCOMPARE(scene.Rows(), (QStringList{"Name||customers.Name", "Amount|SUM|orders.Total",
                                      "Orders|COUNT|orders.Id", "||"}));
  QVERIFY(!scene.orders->Item(2)->Checked);
  SaveScreenshot(scene.designer.PageCtrl(), "tabs-selection");

  // Grouping criterions: customers with at least two orders.
  scene.ClickTab(2);
  scene.Key(Qt::Key_Insert);
  build.Fill("1.", {"COUNT", "orders", "Id", ">=", {"2"}, ""});

  // Sorting: by the name, Z to A, then by the city.
  scene.ClickTab(3);
  scene.SelectAvailable("customers.Name");
  TabsScene::Press(scene.order->AddButton());
  scene.SelectSorted("customers.Name");
  TabsScene::Press(scene.order->OrderButton());
  scene.SelectAvailable("customers.City");
  TabsScene::Press(scene.order->AddButton());
  QCOMPARE(scene.Sorted(), (QStringList{"customers.Name Descending", "customers.City Ascending"}));
  SaveScreenshot(scene.designer.PageCtrl(), "tabs-sorting");

  const QString sql = scene.Sql();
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

  // Read back: the same tabs and the same statement.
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
  db.close();
}

int RunWalkTests(int argc, char** argv) {
  WalkTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "walk_test.moc"
