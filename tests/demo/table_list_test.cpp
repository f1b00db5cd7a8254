// The table list: the filter box above it on a database of many tables, and on a PostgreSQL
// server the tables of every schema the user may read, each added by its schema and name.
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <cstdio>

#include "DVTable.h"
#include "DVWorkArea.h"
#include "DVSQLDravel.h"
#include "SchemaServer.h"
#include "WindowScene.h"

using namespace dravel;
using namespace dravel::demo;
using testing::Scene;

namespace {

constexpr int kManyTables = 10000;
const char* const kWords[] = {"alpha",   "bravo", "charlie", "delta", "echo",
                              "foxtrot", "golf",  "hotel",   "india", "juliet"};

QString ManyTableName(int i) {
  return QString("%1_%2").arg(kWords[i % 10]).arg(i);
}

// A database file of `count` tables, made in one transaction.
bool MakeManyTables(const QString& path, int count) {
  bool ok = false;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "many-tables");
    db.setDatabaseName(path);
    if (db.open()) {
      QSqlQuery query(db);
      ok = query.exec("BEGIN");
      for (int i = 0; ok && i < count; ++i)
        ok = query.exec(
            QString("CREATE TABLE %1 (id INTEGER PRIMARY KEY, name TEXT)").arg(ManyTableName(i)));
      ok = ok && query.exec("COMMIT");
      db.close();
    }
  }
  QSqlDatabase::removeDatabase("many-tables");
  return ok;
}

QStringList Shown(const QTreeWidget* list) {
  QStringList texts;
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    if (!list->topLevelItem(i)->isHidden()) texts << list->topLevelItem(i)->text(0);
  return texts;
}

QStringList Listed(const QTreeWidget* list) {
  QStringList texts;
  for (int i = 0; i < list->topLevelItemCount(); ++i) texts << list->topLevelItem(i)->text(0);
  return texts;
}

// Sorted: the diagram keeps its tables front-most first.
QStringList TablesOnDiagram(TSQLDravel* dravel) {
  QStringList names;
  for (int i = 0; i < dravel->TableList()->Count(); ++i)
    names << dravel->TableList()->Items(i)->TableName;
  names.sort();
  return names;
}

}  // namespace

class TableListTest : public QObject {
  Q_OBJECT
 private slots:
  void filterOnTenThousandTables();
  void enterAddsTheOnlyOrFirstMatch();
  void serverListsEverySchemaTheUserMayRead();
  void cleanupTestCase();
};

void TableListTest::filterOnTenThousandTables() {
  Scene scene(
      [](const QString& folder) { QVERIFY(MakeManyTables(folder + "/many.sqlite", kManyTables)); });
  TfmMain& w = *scene.window;
  QElapsedTimer clock;
  clock.start();
  scene.ChooseDatabase("many.sqlite");
  const qint64 listMs = clock.elapsed();
  QCOMPARE(w.lvTables->topLevelItemCount(), kManyTables);
  QCOMPARE(Shown(w.lvTables).size(), kManyTables);

  // Three letters typed: when the last key has been handled, before the event loop turns
  // again, the list shows exactly the matches, from its top.
  w.edTableFilter->setFocus();
  clock.restart();
  QTest::keyClicks(w.edTableFilter, "XtR");
  const qint64 filterMs = clock.elapsed();
  const QStringList shown = Shown(w.lvTables);
  QCOMPARE(shown.size(), kManyTables / 10);
  for (const QString& text : shown) QVERIFY2(text.startsWith("foxtrot_"), qPrintable(text));
  const QTreeWidgetItem* top = w.lvTables->itemAt(QPoint(4, 4));
  QVERIFY(top);
  QVERIFY2(top->text(0).startsWith("foxtrot_"), qPrintable(top->text(0)));
  std::printf("%d tables listed in %lld ms; three letters typed, %lld matches shown in %lld ms\n",
              kManyTables, static_cast<long long>(listMs), static_cast<long long>(shown.size()),
              static_cast<long long>(filterMs));

  // The filter holds when the list is read again; an empty filter shows every table.
  w.miShowSystem->trigger();
  QCOMPARE(Shown(w.lvTables).size(), kManyTables / 10);
  w.edTableFilter->clear();
  QCOMPARE(Shown(w.lvTables).size(), w.lvTables->topLevelItemCount());
  QCOMPARE(scene.dialogs->Errors, QStringList());
}

void TableListTest::enterAddsTheOnlyOrFirstMatch() {
  Scene scene;
  TfmMain& w = *scene.window;
  scene.ChooseDatabase("Sample");
  w.edTableFilter->setFocus();
  const struct {
    const char* typed;
    QStringList shown;
    QStringList onDiagram;  // after Enter
  } steps[] = {
      // The only match.
      {"vEnd", {"vendors"}, {"vendors"}},
      // The first of several: in the list's order, whatever was current before.
      {"orde", {"big_orders", "order notes", "orders"}, {"big_orders", "vendors"}},
      // None: Enter adds nothing and asks nothing.
      {"zzz", {}, {"big_orders", "vendors"}},
  };
  for (const auto& step : steps) {
    w.edTableFilter->clear();
    if (QTreeWidgetItem* last = scene.TableItem("parts")) w.lvTables->setCurrentItem(last);
    QTest::keyClicks(w.edTableFilter, step.typed);
    QCOMPARE(Shown(w.lvTables), step.shown);
    QTest::keyClick(w.edTableFilter, Qt::Key_Return);
    QCOMPARE(TablesOnDiagram(w.Dravel), step.onDiagram);
  }
  // A hidden item cannot be added by a stray double click on the list's current item.
  w.edTableFilter->clear();
  QTest::keyClicks(w.edTableFilter, "cust");
  w.lvTables->setCurrentItem(scene.TableItem("customer"));
  QTest::keyClicks(w.edTableFilter, "x");
  QVERIFY(scene.TableItem("customer")->isHidden());
  w.AddSelectedTable(QPoint(0, 0));
  QCOMPARE(TablesOnDiagram(w.Dravel), (QStringList{"big_orders", "vendors"}));
  QCOMPARE(scene.dialogs->Errors, QStringList());
}

void TableListTest::serverListsEverySchemaTheUserMayRead() {
  if (qEnvironmentVariableIsEmpty("DRAVEL_PG_HOST"))
    QSKIP("DRAVEL_PG_HOST is not set: no PostgreSQL test cluster");
  QCOMPARE(testing::MakeSchemasDatabase(), QString());
  Scene scene(testing::WriteSchemasConnection);
  TfmMain& w = *scene.window;
  scene.ChooseDatabase("Schemas server");
  QCOMPARE(scene.dialogs->Errors, QStringList());
  // The public schema's first and bare, then each other schema the user may use, by name; a
  // schema without USAGE and a table without SELECT are not offered.
  QCOMPARE(Listed(w.lvTables),
           (QStringList{"big_orders", "customer", "employee", "items", "order notes", "orders",
                        "parts", "vendors", "Odd Schema.a.b\"c", "sales.big", "sales.orders"}));

  // A name of the query is the listed table shown by that text; one not listed stands in the
  // schema before its first point.
  QVERIFY(w.TableNamed("sales.orders") == (TDemoTable{"sales", "orders"}));
  QVERIFY(w.TableNamed("order notes") == (TDemoTable{QString(), "order notes"}));
  QVERIFY(w.TableNamed("secret.hidden") == (TDemoTable{"secret", "hidden"}));
  QVERIFY(w.TableNamed("Odd Schema.a.b\"c") == (TDemoTable{"Odd Schema", "a.b\"c"}));

  // The probe names schema and table apart, each quoted on its own.
  QCOMPARE(w.FieldProbeOf(TfmMain::TableOfItem(scene.TableItem("Odd Schema.a.b\"c"))),
           QString("SELECT * FROM \"Odd Schema\".\"a.b\"\"c\" WHERE 0 = 1"));
  QCOMPARE(w.FieldProbeOf(TfmMain::TableOfItem(scene.TableItem("customer"))),
           QString("SELECT * FROM \"customer\" WHERE 0 = 1"));

  // Tables of other schemas, a view among them, are added with their fields; a public table
  // added next to one is linked to it by its foreign key, found by schema and name.
  scene.DoubleClickTable("sales.orders");
  scene.DoubleClickTable("Odd Schema.a.b\"c");
  scene.DoubleClickTable("sales.big");
  scene.DoubleClickTable("customer");
  QCOMPARE(scene.dialogs->Errors, QStringList());
  QCOMPARE(TablesOnDiagram(w.Dravel),
           (QStringList{"Odd Schema.a.b\"c", "customer", "sales.big", "sales.orders"}));
  // Each is known by its own name, as FROM sales.orders makes it known.
  TDVTable* orders = w.Dravel->TableList()->FindByAlias("orders");
  QVERIFY(orders);
  QStringList fields;
  for (int i = 0; i < int(orders->Items().size()); ++i) fields << orders->Item(i)->Caption;
  QCOMPARE(fields, (QStringList{"id", "custno", "total"}));
  QCOMPARE(testing::LinkTexts(*scene.area), QStringList{"orders.custno->customer.custno"});
  // FROM names each in its schema, schema and name quoted apart.
  const QString sql = w.Dravel->GetSQL();
  for (const char* from :
       {"\"sales\".\"orders\"", "\"sales\".\"big\"", "\"Odd Schema\".\"a.b\"\"c\""})
    QVERIFY2(sql.contains(from), qPrintable(sql));
}

void TableListTest::cleanupTestCase() {
  testing::DropSchemasDatabase();
}

int RunTableListTests(int argc, char** argv) {
  TableListTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "table_list_test.moc"
