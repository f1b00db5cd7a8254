// The numbers on the diagram, counted by the demo while the user builds: the rows of each table
// and after each join equal those of count(*) written by hand; the warnings that need them come
// for a query with the fault and go for its mended form; a table of ten million rows keeps the
// window answering, stops at the budget with "> N", and a newer change stops the older count.
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>

#include "RowCounter.h"
#include "WindowScene.h"

using namespace dravel;
using namespace dravel::demo;
using testing::Scene;

namespace {

const char* const kShopFile = "shop.sqlite";

// customers 3, orders 4 (one of a customer that is not there), order items 6; the regions pair
// two customers with two orders each way.
void MakeShop(const QString& folder) {
  QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "make-shop");
  db.setDatabaseName(folder + '/' + kShopFile);
  QVERIFY(db.open());
  QSqlQuery query(db);
  for (const char* statement :
       {"CREATE TABLE customers (Id INTEGER PRIMARY KEY, Name TEXT, Region TEXT)",
        "CREATE TABLE orders (Id INTEGER PRIMARY KEY, CustomerId INTEGER, Region TEXT, "
        "Total REAL)",
        "CREATE TABLE items (OrderId INTEGER, Qty INTEGER)",
        "INSERT INTO customers VALUES (1, 'a', 'north'), (2, 'b', 'north'), (3, 'c', 'south')",
        "INSERT INTO orders VALUES (1, 1, 'north', 5), (2, 1, 'north', 6), (3, 2, 'south', 7), "
        "(4, 9, 'east', 8)",
        "INSERT INTO items VALUES (1, 1), (1, 2), (1, 3), (2, 1), (3, 1), (3, 2)"})
    QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
  query = QSqlQuery();
  db.close();
  db = QSqlDatabase();
  QSqlDatabase::removeDatabase("make-shop");
}

// count(*) of a statement written by hand, on a connection of the test's own: to the SQLite
// file, or to the test cluster's database when the file is empty.
qint64 DirectCount(const QString& file, const QString& sql) {
  qint64 rows = -1;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(file.isEmpty() ? "QPSQL" : "QSQLITE",
                                                "direct-count");
    db.setDatabaseName(file.isEmpty() ? QString("dravel") : file);
    if (file.isEmpty()) {
      db.setHostName(qEnvironmentVariable("DRAVEL_PG_HOST"));
      db.setPort(qEnvironmentVariableIntValue("DRAVEL_PG_PORT"));
      db.setUserName("dravel");
    }
    if (db.open()) {
      // The server's estimates of the sample's tables are made now, so that they are exact.
      if (file.isEmpty()) QSqlQuery(db).exec("ANALYZE customer, orders, items");
      QSqlQuery query(db);
      if (query.exec("SELECT count(*) FROM (" + sql + ") AS q") && query.next())
        rows = query.value(0).toLongLong();
    }
  }
  QSqlDatabase::removeDatabase("direct-count");
  return rows;
}

// The query is read in, as the SQL page would give it, and counted at once; true when every
// count came in time.
bool ReadAndCount(Scene& scene, const QString& sql, int timeoutMs = 10000) {
  TfmMain& w = *scene.window;
  w.Dravel->SetSQL(sql);
  if (!w.Dravel->Parser().Success()) return false;
  w.Counter().CountNow();
  return QTest::qWaitFor([&] { return !w.Counter().Counting(); }, timeoutMs);
}

QString BadgeText(Scene& scene, const QString& alias) {
  const auto badge = scene.window->Dravel->TableBadge(alias);
  return badge ? badge->Text : QString("<none>");
}

QString LabelText(Scene& scene, const QString& alias1, const QString& alias2) {
  const auto label = scene.window->Dravel->LinkLabel(alias1, alias2);
  return label ? label->Text : QString("<none>");
}

}  // namespace

class DiagramCountsTest : public QObject {
  Q_OBJECT

 private slots:
  void countsEqualDirectCounts();
  void serverCountsEqualDirectCounts();
  void warningsComeAndGo_data();
  void warningsComeAndGo();
  void failingCountShowsWhy();
  void bigTableStopsAtTheBudget();
};

void DiagramCountsTest::countsEqualDirectCounts() {
  Scene scene(MakeShop);
  scene.ChooseDatabase(kShopFile);
  const QString file = scene.folder.filePath(kShopFile);
  QVERIFY(ReadAndCount(scene,
                       "SELECT c.Name, i.Qty FROM customers c JOIN orders o ON c.Id = "
                       "o.CustomerId LEFT JOIN items i ON i.OrderId = o.Id"));
  const struct {
    const char* alias;
    const char* table;
  } tables[] = {{"c", "customers"}, {"o", "orders"}, {"i", "items"}};
  for (const auto& t : tables)
    QCOMPARE(BadgeText(scene, t.alias),
             QString::number(DirectCount(file, QString("SELECT * FROM %1").arg(t.table))));

  const qint64 customers = DirectCount(file, "SELECT * FROM customers");
  const qint64 orders = DirectCount(file, "SELECT * FROM orders");
  const qint64 items = DirectCount(file, "SELECT * FROM items");
  const qint64 first =
      DirectCount(file, "SELECT 1 FROM customers c JOIN orders o ON c.Id = o.CustomerId");
  const qint64 second = DirectCount(file,
                                    "SELECT 1 FROM customers c JOIN orders o ON c.Id = "
                                    "o.CustomerId LEFT JOIN items i ON i.OrderId = o.Id");
  const auto expected = [](qint64 after, qint64 larger) {
    return QString::number(after) + ' ' + QChar(0x00D7) +
           QString::number(double(after) / double(larger), 'f', 1);
  };
  QCOMPARE(LabelText(scene, "c", "o"), expected(first, std::max(customers, orders)));
  QCOMPARE(LabelText(scene, "o", "i"), expected(second, std::max(first, items)));
  // A sum over no repeated rows: no warning.
  QVERIFY(scene.window->Dravel->Warnings().empty());
}

// On PostgreSQL the tables show the server's estimate, which ANALYZE makes exact, and the joins
// their counts.
void DiagramCountsTest::serverCountsEqualDirectCounts() {
  if (qEnvironmentVariableIsEmpty("DRAVEL_PG_HOST"))
    QSKIP("DRAVEL_PG_HOST is not set: no PostgreSQL test cluster");
  const qint64 customers = DirectCount(QString(), "SELECT * FROM customer");
  const qint64 orders = DirectCount(QString(), "SELECT * FROM orders");
  const qint64 items = DirectCount(QString(), "SELECT * FROM items");
  QVERIFY(customers > 0 && orders > 0 && items > 0);
  Scene scene;
  scene.ChooseDatabase("Test server");
  QVERIFY(ReadAndCount(scene,
                       "SELECT c.Company, i.Qty FROM customer c JOIN orders o ON c.CustNo = "
                       "o.CustNo JOIN items i ON o.OrderNo = i.OrderNo"));
  const QString about = QChar(0x2248);
  QCOMPARE(BadgeText(scene, "c"), about + QString::number(customers));
  QCOMPARE(BadgeText(scene, "o"), about + QString::number(orders));
  QCOMPARE(BadgeText(scene, "i"), about + QString::number(items));
  const qint64 first =
      DirectCount(QString(), "SELECT 1 FROM customer c JOIN orders o ON c.CustNo = o.CustNo");
  const qint64 second = DirectCount(QString(),
                                    "SELECT 1 FROM customer c JOIN orders o ON c.CustNo = "
                                    "o.CustNo JOIN items i ON o.OrderNo = i.OrderNo");
  const auto expected = [](qint64 after, qint64 larger) {
    return QString::number(after) + ' ' + QChar(0x00D7) +
           QString::number(double(after) / double(larger), 'f', 1);
  };
  QCOMPARE(LabelText(scene, "c", "o"), expected(first, std::max(customers, orders)));
  QCOMPARE(LabelText(scene, "o", "i"), expected(second, std::max(first, items)));
}

void DiagramCountsTest::warningsComeAndGo_data() {
  QTest::addColumn<QString>("sql");
  QTest::addColumn<QString>("warning");  // the start of the warning; empty for none
  QTest::newRow("no link") << "SELECT c.Name, o.Total FROM customers c, orders o"
                           << "No link joins c and o: every row of one is paired with every row "
                              "of the other, 12 rows.";
  QTest::newRow("no link, mended")
      << "SELECT c.Name, o.Total FROM customers c JOIN orders o ON c.Id = o.CustomerId" << "";
  QTest::newRow("totals over repeated rows")
      << "SELECT c.Region, sum(o.Total) FROM customers c JOIN orders o ON c.Region = o.Region"
      << "Joining o repeats rows";
  QTest::newRow("totals over repeated rows, mended")
      << "SELECT c.Region, sum(o.Total) FROM customers c JOIN orders o ON c.Id = o.CustomerId"
      << "";
  QTest::newRow("repeated rows, no total")
      << "SELECT c.Region, o.Total FROM customers c JOIN orders o ON c.Region = o.Region" << "";
}

void DiagramCountsTest::warningsComeAndGo() {
  QFETCH(QString, sql);
  QFETCH(QString, warning);
  Scene scene(MakeShop);
  scene.ChooseDatabase(kShopFile);
  QVERIFY(ReadAndCount(scene, sql));
  const std::vector<TDVWarning>& warnings = scene.window->Dravel->Warnings();
  if (warning.isEmpty()) {
    QVERIFY2(warnings.empty(), warnings.empty() ? "" : qPrintable(warnings.front().Sentence));
    return;
  }
  QCOMPARE(warnings.size(), size_t(1));
  QVERIFY2(warnings[0].Sentence.startsWith(warning), qPrintable(warnings[0].Sentence));
}

// A count the engine cannot finish shows "?" with the engine's reason as its hint; no message
// box comes up while the user builds.
void DiagramCountsTest::failingCountShowsWhy() {
  Scene scene([](const QString& folder) {
    MakeShop(folder);
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "make-broken");
    db.setDatabaseName(folder + '/' + kShopFile);
    QVERIFY(db.open());
    QSqlQuery query(db);
    // Its fields read well; reading its rows overflows.
    QVERIFY2(query.exec("CREATE VIEW broken AS SELECT Id FROM customers "
                        "WHERE abs(-9223372036854775807 - 1 + Id * 0) > 0"),
             qPrintable(query.lastError().text()));
    query = QSqlQuery();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("make-broken");
  });
  scene.ChooseDatabase(kShopFile);
  QVERIFY(ReadAndCount(scene, "SELECT b.Id FROM broken b"));
  QVERIFY2(scene.dialogs->Errors.isEmpty(), qPrintable(scene.dialogs->Errors.join("; ")));
  QCOMPARE(BadgeText(scene, "b"), QString("?"));
  QVERIFY2(scene.window->Dravel->TableBadge("b")->Hint.contains("integer overflow"),
           qPrintable(scene.window->Dravel->TableBadge("b")->Hint));
}

void DiagramCountsTest::bigTableStopsAtTheBudget() {
  Scene scene([](const QString& folder) {
    MakeShop(folder);
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "make-big");
    db.setDatabaseName(folder + '/' + kShopFile);
    QVERIFY(db.open());
    QSqlQuery query(db);
    QVERIFY2(query.exec("CREATE TABLE big AS WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL "
                        "SELECT x + 1 FROM n WHERE x < 10000000) SELECT x AS Id, x % 1000 AS K "
                        "FROM n"),
             qPrintable(query.lastError().text()));
    query = QSqlQuery();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("make-big");
  });
  scene.ChooseDatabase(kShopFile);
  TfmMain& w = *scene.window;
  constexpr int kBudgetMs = 300;
  w.Counter().SetBudgetMs(kBudgetMs);

  // The window answers while the counts run: its timer goes on ticking.
  int ticks = 0;
  QTimer ticker;
  ticker.setInterval(10);
  QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
  ticker.start();
  QElapsedTimer clock;
  clock.start();
  QVERIFY(ReadAndCount(scene, "SELECT a.Id FROM big a JOIN big b ON a.K = b.K", 20000));
  const qint64 took = clock.elapsed();
  ticker.stop();
  // Two tables and a join, each within its budget.
  QVERIFY2(took < 3 * kBudgetMs + 2000, qPrintable(QString::number(took)));
  QVERIFY2(ticks >= took / 10 / 4, qPrintable(QString("%1 ticks in %2 ms").arg(ticks).arg(took)));
  QVERIFY2(BadgeText(scene, "a").startsWith("> "), qPrintable(BadgeText(scene, "a")));
  QVERIFY2(LabelText(scene, "a", "b").startsWith("> "), qPrintable(LabelText(scene, "a", "b")));
  QVERIFY(w.Dravel->TableBadge("a")->Hint.contains("counting stopped"));

  // A change while a count runs stops it: the counts of the query before never show.
  w.Counter().SetBudgetMs(5000);
  w.Dravel->SetSQL("SELECT a.Id FROM big a JOIN big b ON a.K = b.K");
  w.Counter().CountNow();
  QTest::qWait(100);
  QVERIFY(w.Counter().Counting());
  clock.restart();
  QVERIFY(ReadAndCount(scene, "SELECT c.Name FROM customers c"));
  QVERIFY2(clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));
  QCOMPARE(BadgeText(scene, "c"), QString("3"));
  QTest::qWait(200);
  QCOMPARE(BadgeText(scene, "a"), QString("<none>"));
}

int RunDiagramCountsTests(int argc, char** argv) {
  DiagramCountsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "diagram_counts_test.moc"
