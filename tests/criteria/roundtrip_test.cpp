// Conditions built only with the editors, through menus, the editor and the field list, come out
// as SQL that reads back into the same rows and runs on SQLite with the intended result.
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "CriteriaScene.h"

using namespace dravel;
using namespace dravel::test;

namespace {

struct Condition {
  QString aggregate;  // left aggregate, HAVING only
  QString table;
  QString field;
  QString op;
  QStringList values;      // typed; a value "@table.field" is taken from the field list
  QString rightAggregate;  // HAVING only
};

class Builder {
 public:
  explicit Builder(Scene& scene) : scene_(scene) {}

  void RowMenu(const QString& number, const QString& item) {
    scene_.Click(scene_.Button(number, 0));
    QTRY_VERIFY(scene_.panel->RowMenu()->isVisible());
    Scene::Choose(scene_.panel->RowMenu(), item);
  }
  void Menu(const QString& number, int index, QMenu* menu, const QString& item) {
    scene_.Click(scene_.Button(number, index));
    QTRY_VERIFY(menu->isVisible());
    Scene::Choose(menu, item);
  }
  void FieldFromList(const TDVControl* button, const QString& table, const QString& field) {
    scene_.Click(button);
    QVERIFY(scene_.panel->Editor()->isVisible());
    scene_.InsertField(table, field);
    QTest::keyClick(scene_.panel->Editor(), Qt::Key_Return);
  }
  void Fill(const QString& number, const Condition& c) {
    TDVCriterionPanel* panel = scene_.panel;
    FieldFromList(scene_.Button(number, 2), c.table, c.field);
    if (!c.aggregate.isEmpty()) Menu(number, 1, panel->AggregateMenu(), c.aggregate);
    if (c.op != "=") Menu(number, 3, panel->OperatorMenu(), c.op);
    if (!c.rightAggregate.isEmpty()) Menu(number, 4, panel->AggregateMenu(), c.rightAggregate);
    for (int i = 0; i < c.values.size(); ++i) {
      const QString& value = c.values[i];
      if (value.startsWith('@')) {
        const QStringList parts = value.mid(1).split('.');
        FieldFromList(scene_.Button(number, 5 + i), parts[0], parts[1]);
      } else {
        scene_.Edit(scene_.Button(number, 5 + i), value);
      }
    }
  }

 private:
  Scene& scene_;
};

QList<QList<QVariant>> Rows(QSqlDatabase& db, const QString& sql) {
  QSqlQuery query(db);
  if (!query.exec(sql)) {
    qWarning() << query.lastError().text() << sql;
    return {{QVariant("failed")}};
  }
  QList<QList<QVariant>> rows;
  while (query.next()) {
    QList<QVariant> row;
    for (int i = 0; i < query.record().count(); ++i) row << query.value(i);
    rows << row;
  }
  // Groups may come in any order.
  std::sort(rows.begin(), rows.end(), [](const QList<QVariant>& a, const QList<QVariant>& b) {
    return a.first().toString() < b.first().toString();
  });
  return rows;
}

}  // namespace

class RoundTripTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50); }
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
  QSqlQuery setup(db);
  for (const char* statement :
       {"CREATE TABLE customers (Id INTEGER, Name TEXT, City TEXT)",
        "CREATE TABLE orders (Id INTEGER, CustomerId INTEGER, Total REAL, Note TEXT)",
        "INSERT INTO customers VALUES (1, 'Alice', 'London'), (2, 'Bob', 'Paris'),"
        " (3, 'Carol', 'Berlin'), (4, 'Anna', 'Rome')",
        "INSERT INTO orders VALUES (1, 1, 50, NULL), (2, 1, 700, 'big'), (3, 3, 20, 'x'),"
        " (4, 3, 30, NULL), (5, 3, 90, 'y'), (6, 4, 15, 'z'), (7, 2, 60, NULL),"
        " (8, 4, 120, 'w'), (9, 1, 40, NULL)"})
    QVERIFY2(setup.exec(statement), statement);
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
