// Conditions built only with the editors, through menus, the editor and the field list, come out
// as SQL that reads back into the same rows and runs on SQLite with the intended result.
#include "CriteriaScene.h"
#include "QueryRows.h"

using namespace dravel;
using namespace dravel::test;

class RoundTripTest : public QObject {
  Q_OBJECT

 private slots:
  void builtConditionsReadBackAndRun();
};

void RoundTripTest::builtConditionsReadBackAndRun() {
  Scene scene;
  // Select list: customers.Name and SUM(orders.Total), joined on the customer.
  scene.customers->Item(1)->SetChecked(true);
  TDVWorkArea* area = scene.designer.WorkArea();
  QVERIFY(area->AddLink(scene.customers, scene.orders, scene.customers->Item(0),
                        scene.orders->Item(1)));
  TDVFieldDef* sum = scene.designer.Parser().TableDefs().FindByAlias("orders")->Fields().Add();
  sum->SetText("SUM");
  sum->SetKind(dvekFunction);
  TDVFunctionDef* total = sum->Args().Add();
  total->SetText("Total");
  total->SetKind(dvekField);
  sum->SetOutputName("Amount");

  // WHERE, three levels, every group kind.
  Builder build(scene);
  QMenu* kinds = scene.panel->GroupKindMenu();
  scene.Key(Qt::Key_Insert);
  build.Fill("1.", {"", "customers", "City", "<>", {"'Paris'"}, ""});
  build.RowMenu("", "Add condition");
  build.Fill("2.", {"", "orders", "Total", "BETWEEN", {"10", "100"}, ""});
  build.RowMenu("2.", "Make compose condition");
  build.Menu("2.", 1, kinds, "Any");
  build.RowMenu("2.1.", "Add condition");
  build.Fill("2.2.", {"", "customers", "Name", "LIKE", {"'A%'"}, ""});
  build.RowMenu("2.2.", "Make compose condition");
  build.Menu("2.2.", 1, kinds, "None");
  build.RowMenu("2.2.1.", "Add condition");
  build.Fill("2.2.2.", {"", "orders", "Id", "IN", {"1, 2, 3"}, ""});
  build.RowMenu("2.1.", "Add condition");
  build.Fill("2.3.", {"", "orders", "Note", "IS NULL", {}, ""});
  build.RowMenu("", "Add condition");
  build.Fill("3.", {"", "orders", "Id", ">", {"0"}, ""});
  build.RowMenu("3.", "Make compose condition");
  build.Menu("3.", 1, kinds, "Not all");
  build.RowMenu("3.1.", "Add condition");
  build.Fill("3.2.", {"", "orders", "Total", ">", {"500"}, ""});
  const QList<QStringList> where = AllCaptions(scene.panel);
  QCOMPARE(where.size(), 11);

  // HAVING with aggregates on both sides.
  scene.ShowPage(2);
  scene.Key(Qt::Key_Insert);
  build.Fill("1.", {"SUM", "orders", "Total", ">", {"20"}, ""});
  build.RowMenu("", "Add condition");
  build.Fill("2.", {"COUNT", "orders", "Id", ">=", {"2"}, ""});
  build.RowMenu("2.", "Make compose condition");
  kinds = scene.panel->GroupKindMenu();
  build.Menu("2.", 1, kinds, "Any");
  build.RowMenu("2.1.", "Add condition");
  build.Fill("2.2.", {"MAX", "orders", "Total", ">", {"@orders.Total"}, "AVG"});
  const QList<QStringList> having = AllCaptions(scene.panel);
  QCOMPARE(having.size(), 5);
  QCOMPARE(having.last(), (QStringList{"2.2.", "MAX", "\"orders\".\"Total\"", ">", "AVG",
                                       "\"orders\".\"Total\""}));

  const QString sql = scene.Sql();
  QVERIFY2(sql.contains("NOT ((\"customers\".\"Name\" LIKE 'A%') OR \r\n"), qPrintable(sql));
  QVERIFY2(sql.contains("(\"orders\".\"Id\" IN (1, 2, 3))"), qPrintable(sql));
  QVERIFY2(sql.contains("(MAX(\"orders\".\"Total\") > AVG(\"orders\".\"Total\"))"),
           qPrintable(sql));

  // Read back: the same rows in both editors.
  scene.designer.SetSQL(sql);
  QVERIFY(scene.designer.Parser().Success());
  QCOMPARE(scene.Sql(), sql);
  QCOMPARE(AllCaptions(scene.panel), having);
  scene.ShowPage(0);
  QCOMPARE(AllCaptions(scene.panel), where);

  // Run it on a small database and compare with the same query written by hand.
  QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "criteria");
  db.setDatabaseName(":memory:");
  QVERIFY(db.open());
  FillShop(db);
  const QString byHand =
      "SELECT c.Name, SUM(o.Total) FROM customers c JOIN orders o ON c.Id = o.CustomerId "
      "WHERE c.City <> 'Paris' AND (o.Total BETWEEN 10 AND 100 OR NOT (c.Name LIKE 'A%' OR "
      "o.Id IN (1, 2, 3)) OR o.Note IS NULL) AND NOT (o.Id > 0 AND o.Total > 500) "
      "GROUP BY c.Name HAVING SUM(o.Total) > 20 AND (COUNT(o.Id) >= 2 OR MAX(o.Total) > "
      "AVG(o.Total))";
  const auto expected = Rows(db, byHand);
  QCOMPARE(expected.size(), 2);  // Alice and Carol
  QCOMPARE(Rows(db, sql), expected);
  db.close();
}

QTEST_MAIN(RoundTripTest)
#include "roundtrip_test.moc"
