// The demo on a PostgreSQL server as a new user tries it: statements typed with capital letters
// in their names survive the Builder and give the rows the server gives for the typed text; a
// table of a second schema added from the list and linked to a public table runs.
#include <QSqlRecord>
#include <QTest>

#include "DVTable.h"
#include "DVWorkArea.h"
#include "DVSQLDravel.h"
#include "SchemaServer.h"
#include "SqlTextMapping.h"
#include "WindowScene.h"

using namespace dravel;
using namespace dravel::demo;
using testing::Scene;

namespace {

// The rows of a statement as the server gives them, read directly as the user "dravel" would
// in psql: each value as text, NULL as an empty one.
QList<QStringList> ServerRows(const QString& database, const QString& sql, QString* error) {
  QList<QStringList> rows;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "dialect-rows");
    db.setHostName(qEnvironmentVariable("DRAVEL_PG_HOST"));
    db.setPort(qEnvironmentVariableIntValue("DRAVEL_PG_PORT"));
    db.setDatabaseName(database);
    db.setUserName("dravel");
    const bool open = db.open();
    QSqlQuery query(db);
    // Numbers as the server writes them, as psql shows them.
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!open || !query.exec(sql)) {
      *error = open ? query.lastError().text() : db.lastError().text();
    } else {
      while (query.next()) {
        QStringList row;
        for (int i = 0; i < query.record().count(); ++i)
          row << (query.isNull(i) ? QString() : query.value(i).toString());
        rows << row;
      }
    }
  }
  QSqlDatabase::removeDatabase("dialect-rows");
  return rows;
}

// The rows of the Result page, read to the end.
QList<QStringList> ResultRows(Scene& scene) {
  QList<QStringList> rows;
  const int count = scene.ResultRows();
  QAbstractItemModel* model = scene.window->Query().Model();
  for (int r = 0; r < count; ++r) {
    QStringList row;
    for (int c = 0; c < model->columnCount(); ++c) row << model->index(r, c).data().toString();
    rows << row;
  }
  return rows;
}

// Types a statement on the SQL page, as a user would.
void TypeStatement(Scene& scene, const QString& sql) {
  TfmMain& w = *scene.window;
  scene.ClickTab(w.tsSQL);
  w.mmSQL->setFocus();
  w.mmSQL->selectAll();
  QTest::keyClick(w.mmSQL, Qt::Key_Delete);
  QTest::keyClicks(w.mmSQL, sql);
}

}  // namespace

class DialectWalkTest : public QObject {
  Q_OBJECT
 private slots:
  void sqliteNamesInAnyLetterCase();
  void typedStatementKeepsItsRows_data();
  void typedStatementKeepsItsRows();
  void tableOfASecondSchemaLinkedAndRun();
  void cleanupTestCase();
};

// Skips a case that needs the test cluster when there is none.
#define REQUIRE_CLUSTER()                            \
  if (qEnvironmentVariableIsEmpty("DRAVEL_PG_HOST")) \
  QSKIP("DRAVEL_PG_HOST is not set: no PostgreSQL test cluster")

void DialectWalkTest::sqliteNamesInAnyLetterCase() {
  // SQLite finds a column whatever the letter case it is typed in; the designer keeps it and
  // writes it as the table's field list spells it.
  const QString typed = "SELECT company, CITY FROM Customer WHERE country = 'US' ORDER BY company";
  Scene scene;
  TfmMain& w = *scene.window;
  scene.ChooseDatabase("Sample");
  TypeStatement(scene, typed);
  scene.ClickTab(w.tsBuilder);
  QCOMPARE(w.Pages->currentWidget(), w.tsBuilder);
  scene.ClickTab(w.tsSQL);
  const QString written = w.mmSQL->toPlainText();
  QVERIFY2(written.contains("\"Customer\".\"Company\",\n  \"Customer\".\"City\"\n"),
           qPrintable(written));
  w.miExecute->trigger();
  QVERIFY(scene.WaitForRun());
  QCOMPARE(scene.dialogs->Errors, QStringList());
  QCOMPARE(ResultRows(scene).size(), 2);
  QCOMPARE(scene.window->Query().Model()->columnCount(), 2);
}

void DialectWalkTest::typedStatementKeepsItsRows_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("designed");  // a part of what the Builder writes back
  QTest::newRow("capital letters in names")
      << "SELECT Company, City FROM customer WHERE Country = 'USA' ORDER BY Company"
      << "\"customer\".\"company\"";
  QTest::newRow("rows to compare")
      << "SELECT Company, City FROM customer WHERE Country = 'US' ORDER BY Company"
      << "ORDER BY\n  \"company\"";
  QTest::newRow("output name in ORDER BY")
      << "SELECT c.Company, SUM(o.ItemsTotal) AS Total FROM customer c INNER JOIN orders o "
         "ON c.CustNo = o.CustNo GROUP BY c.Company ORDER BY Total DESC"
      << "ORDER BY\n  \"total\" DESC";
}

void DialectWalkTest::typedStatementKeepsItsRows() {
  REQUIRE_CLUSTER();
  QFETCH(QString, typed);
  QFETCH(QString, designed);
  QString error;
  const QList<QStringList> expected = ServerRows("dravel", typed, &error);
  QCOMPARE(error, QString());

  Scene scene;
  TfmMain& w = *scene.window;
  scene.ChooseDatabase("Test server");
  QVERIFY(w.Dravel->QuoteIdentifiers());
  TypeStatement(scene, typed);
  scene.ClickTab(w.tsBuilder);
  QCOMPARE(w.Pages->currentWidget(), w.tsBuilder);
  QVERIFY(w.Dravel->TableList()->Count() > 0);
  scene.ClickTab(w.tsSQL);
  const QString written = w.mmSQL->toPlainText();
  QVERIFY2(written.contains(designed), qPrintable(written));
  QCOMPARE(written, EditorTextOf(w.Dravel->GetSQL()));
  w.miExecute->trigger();
  QVERIFY(scene.WaitForRun());
  QCOMPARE(scene.dialogs->Errors, QStringList());
  QCOMPARE(w.Pages->currentWidget(), w.tsResult);
  QCOMPARE(ResultRows(scene), expected);
}

void DialectWalkTest::tableOfASecondSchemaLinkedAndRun() {
  REQUIRE_CLUSTER();
  QCOMPARE(testing::MakeSchemasDatabase(), QString());
  Scene scene(testing::WriteSchemasConnection);
  TfmMain& w = *scene.window;
  w.SetForeignKeyLinks(false);
  scene.ChooseDatabase("Schemas server");
  scene.DoubleClickTable("customer");
  scene.DoubleClickTable("sales.orders");
  QCOMPARE(scene.dialogs->Errors, QStringList());
  // The table of the other schema is known by its own name, as FROM sales.orders makes it.
  QVERIFY(scene.Table("orders"));
  QVERIFY(scene.Link("orders", "custno", "customer", "custno"));
  scene.Tick("orders", "total");
  scene.Tick("customer", "company");
  const QString sql = w.Dravel->GetSQL();
  QVERIFY2(sql.contains("\"sales\".\"orders\""), qPrintable(sql));
  QVERIFY2(sql.contains("\"orders\".\"custno\" = \"customer\".\"custno\"") ||
               sql.contains("\"customer\".\"custno\" = \"orders\".\"custno\""),
           qPrintable(sql));
  w.miExecute->trigger();
  QVERIFY(scene.WaitForRun());
  QCOMPARE(scene.dialogs->Errors, QStringList());
  QCOMPARE(w.Pages->currentWidget(), w.tsResult);
  QString error;
  QCOMPARE(ResultRows(scene).size(), ServerRows(testing::kSchemasDatabase, sql, &error).size());
  QCOMPARE(error, QString());
  QCOMPARE(ResultRows(scene).size(), 3);

  // Read back, the statement finds the same tables and writes the same text.
  w.Dravel->SetSQL(sql);
  QCOMPARE(scene.dialogs->Errors, QStringList());
  QCOMPARE(w.Dravel->GetSQL(), sql);
  QCOMPARE(scene.area->Links().size(), size_t(1));
}

void DialectWalkTest::cleanupTestCase() {
  testing::DropSchemasDatabase();
}

int RunDialectWalkTests(int argc, char** argv) {
  DialectWalkTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "dialect_walk_test.moc"
