// The main window driven as a user would: choose a database, build a query on the diagram,
// read and edit its SQL, run it, files, options, Clear; and the same query on PostgreSQL.
#include <QAction>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QFile>
#include <QHeaderView>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QStyleHints>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "DVFloatPanel.h"
#include "DVFloatTable.h"
#include "DVOptionsForm.h"
#include "DVSQLDravel.h"
#include "DemoQuery.h"
#include "DemoTestSupport.h"
#include "MainForm.h"
#include "SqlTextMapping.h"
#include "WindowScene.h"

using namespace dravel;
using namespace dravel::demo;
using testing::Scene;
using testing::Snapshot;

namespace {

// The rows of a statement, counted on the sample database directly.
int CountRows(const QString& sql) {
  QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "count-check");
  int rows = -1;
  {
    db.setDatabaseName(testing::SampleDatabasePath());
    db.open();
    QSqlQuery query(db);
    if (query.exec(sql)) {
      rows = 0;
      while (query.next()) ++rows;
    }
  }
  db = QSqlDatabase();
  QSqlDatabase::removeDatabase("count-check");
  return rows;
}

// The query every walk builds: customers, their orders and the items of each order.
void BuildThreeTableQuery(Scene& scene) {
  scene.DoubleClickTable("customer");
  scene.DoubleClickTable("orders");
  QVERIFY(scene.DropTable("items", QPoint(420, 60)));
  QVERIFY(scene.Table("customer") && scene.Table("orders") && scene.Table("items"));
  QVERIFY(scene.Link("orders", "CustNo", "customer", "CustNo"));
  QVERIFY(scene.Link("items", "OrderNo", "orders", "OrderNo"));
  scene.Tick("customer", "Company");

  scene.Tick("orders", "OrderNo");
  scene.Tick("items", "Qty");
}

const char* const kThreeTableSql =
    "SELECT \n  \"customer\".\"Company\",\n  \"orders\".\"OrderNo\",\n  \"items\".\"Qty\"\n"
    "FROM\n  \"items\" \n  INNER JOIN \"orders\" ON (\"items\".\"OrderNo\" = "
    "\"orders\".\"OrderNo\") \n"
    "  INNER JOIN \"customer\" ON (\"orders\".\"CustNo\" = \"customer\".\"CustNo\")\n";

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void startsWithNothingChosen();
  void userWalkOnTheSampleDatabase();
  void tablesGoWhereTheyAreDropped();
  void probeAlwaysQuotesTheTableName();
  void brokenDatabaseIsReported();
  void parseErrorSelectsTheTokenInMultiLineText();
  void refusedStatementKeepsTheResultPage();
  void badFilesAreReportedAndLoseNothing();
  void sameQueryRunsOnPostgreSQL();
};

void MainWindowTest::startsWithNothingChosen() {
  Scene scene;
  QCOMPARE(scene.window->cbDatabase->currentIndex(), -1);
  QVERIFY(scene.window->cbDatabase->count() >= 1);
  QCOMPARE(scene.window->lvTables->topLevelItemCount(), 0);
  QVERIFY(!scene.window->Pages->isTabVisible(2));
  QCOMPARE(scene.window->Pages->currentWidget(), scene.window->tsBuilder);
  QCOMPARE(scene.window->miQuoteIdents->isChecked(), scene.window->Dravel->QuoteIdentifiers());
}

void MainWindowTest::userWalkOnTheSampleDatabase() {
  Scene scene;
  TfmMain& w = *scene.window;
  scene.ChooseDatabase("Sample");
  QCOMPARE(w.lvTables->topLevelItemCount(), 8);
  QCOMPARE(w.lvTables->topLevelItem(0)->text(0), QString("big_orders"));
  BuildThreeTableQuery(scene);
  Snapshot(&w, "builder");

  // The SQL page shows the generated statement.
  scene.ClickTab(w.tsSQL);
  QCOMPARE(w.Pages->currentWidget(), w.tsSQL);
  QCOMPARE(w.mmSQL->toPlainText(), QString(kThreeTableSql));
  Snapshot(&w, "sql");

  // Execute shows the rows on the Result page.
  w.miExecute->trigger();
  QVERIFY(scene.WaitForRun());
  QCOMPARE(w.Pages->currentWidget(), w.tsResult);
  QVERIFY(w.Pages->isTabVisible(2));
  const int expected = CountRows(kThreeTableSql);
  QVERIFY(expected > 1000);
  QCOMPARE(scene.ResultRows(), expected);
  QCOMPARE(w.DBGrid->model()->columnCount(), 3);
  Snapshot(&w, "result");

  // An invalid statement keeps the user on the SQL page with the token selected.
  scene.ClickTab(w.tsSQL);
  w.mmSQL->setFocus();
  w.mmSQL->moveCursor(QTextCursor::End);
  QTest::keyClick(w.mmSQL, Qt::Key_Return);
  QTest::keyClicks(w.mmSQL, "WHERE \"orders\".\"OrderNo\" >> 5");
  scene.ClickTab(w.tsBuilder);
  QCOMPARE(w.Pages->currentWidget(), w.tsSQL);
  QCOMPARE(scene.dialogs->Errors.size(), 1);
  QCOMPARE(w.mmSQL->textCursor().selectedText(), QString(">>"));
  // Typed over, the page can be left and the designer holds the condition.
  QTest::keyClicks(w.mmSQL, ">");
  scene.ClickTab(w.tsBuilder);
  QCOMPARE(w.Pages->currentWidget(), w.tsBuilder);
  QCOMPARE(scene.dialogs->Errors.size(), 1);
  QVERIFY(w.Dravel->GetSQL().contains("WHERE\r\n  (\"orders\".\"OrderNo\" > 5)"));
  QCOMPARE(w.Dravel->TableList()->Count(), 3);

  // Save and load a file.
  scene.dialogs->NextFile = scene.folder.filePath("query.sql");
  w.tbSave->trigger();
  QFile saved(scene.dialogs->NextFile);
  QVERIFY(saved.open(QIODevice::ReadOnly));
  const QString savedText = QString::fromUtf8(saved.readAll());
  QVERIFY(savedText.startsWith("SELECT \n  \"customer\".\"Company\""));
  QVERIFY(savedText.contains("> 5"));
  scene.ClickTab(w.tsSQL);
  w.mmSQL->clear();
  w.miLoad->trigger();
  QCOMPARE(w.mmSQL->toPlainText(), savedText);
  QVERIFY(w.mmSQL->document()->isModified());
  scene.ClickTab(w.tsBuilder);
  QCOMPARE(w.Pages->currentWidget(), w.tsBuilder);
  QCOMPARE(w.Dravel->TableList()->Count(), 3);

  // Quote Identifiers off: names without quotes.
  w.miQuoteIdents->trigger();
  QVERIFY(!w.miQuoteIdents->isChecked());
  QVERIFY(!w.Dravel->QuoteIdentifiers());
  QVERIFY(w.Dravel->GetSQL().startsWith("SELECT \r\n  customer.Company"));

  // The options dialog: lower case keywords.
  scene.dialogs->OnExec = [](QDialog* dialog) {
    auto* form = qobject_cast<TfmDVOptions*>(dialog);
    form->show();
    Snapshot(form, "options");
    form->cbKeywordsFormat->setCurrentIndex(form->cbKeywordsFormat->findText("Lowercase"));
    return int(QDialog::Accepted);
  };
  w.miDVOptions->trigger();
  QVERIFY(w.Dravel->GetSQL().startsWith("select \r\n  customer.Company"));
  scene.ClickTab(w.tsSQL);
  QVERIFY(w.mmSQL->toPlainText().contains("\nfrom\n  items \n  inner join orders on"));

  // Clear empties designer, SQL page and result.
  w.miClear->trigger();
  QCOMPARE(w.Dravel->TableList()->Count(), 0);
  QVERIFY(w.mmSQL->toPlainText().isEmpty());
  QVERIFY(!w.Pages->isTabVisible(2));
  QVERIFY(!w.Query().Active());
  QCOMPARE(scene.dialogs->Errors.size(), 1);
}

void MainWindowTest::tablesGoWhereTheyAreDropped() {
  Scene scene;
  scene.ChooseDatabase("Sample");
  const QPoint drop(300, 90);
  QVERIFY(scene.DropTable("parts", drop));
  TDVTable* parts = scene.Table("parts");
  QVERIFY(parts);
  const QPoint component = scene.area->viewport()->mapTo(scene.window->Dravel, drop);
  QCOMPARE(QPoint(parts->Left(), parts->Top()), component);
  // Other drags are not taken.
  QMimeData text;
  text.setText("parts");
  QDragEnterEvent enter(drop, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(scene.area->viewport(), &enter);
  QVERIFY(!enter.isAccepted());
  // Double-clicked, a table takes the work area's own place.
  scene.DoubleClickTable("vendors");
  TDVTable* vendors = scene.Table("vendors");
  QVERIFY(vendors);
  QVERIFY(QPoint(vendors->Left(), vendors->Top()) != component);
}

void MainWindowTest::probeAlwaysQuotesTheTableName() {
  Scene scene;
  TfmMain& w = *scene.window;
  const struct {
    const char* name;
    const char* probe;
  } cases[] = {
      {"orders", "SELECT * FROM \"orders\" WHERE 0 = 1"},
      {"order notes", "SELECT * FROM \"order notes\" WHERE 0 = 1"},
      {"t\"; DROP TABLE orders; --", "SELECT * FROM \"t\"\"; DROP TABLE orders; --\" WHERE 0 = 1"},
  };
  for (bool quote : {true, false}) {
    w.Dravel->setQuoteIdentifiers(quote);
    for (const auto& c : cases) QCOMPARE(w.FieldProbeOf(c.name), QString(c.probe));
  }
  // A name from the SQL text that is no table gives an error and changes no data.
  scene.ChooseDatabase("Sample");
  w.Dravel->SetSQL("SELECT * FROM \"x; DELETE FROM orders\"");
  QCOMPARE(scene.dialogs->Errors.size(), 1);
  QCOMPARE(CountRows("SELECT * FROM orders"), 1000);
  // Unquoted names still find their table.
  w.Dravel->SetSQL("SELECT OrderNo FROM orders");
  QCOMPARE(w.Dravel->TableList()->Count(), 1);
  // A table name with a blank is added and written in quotes.
  scene.DoubleClickTable("order notes");
  QVERIFY(scene.Table("order notes"));
  QVERIFY(w.Dravel->GetSQL().contains("\"order notes\""));
  QCOMPARE(scene.dialogs->Errors.size(), 1);
}

void MainWindowTest::brokenDatabaseIsReported() {
  Scene scene([](const QString& folder) {
    QFile broken(folder + "/broken.db");
    broken.open(QIODevice::WriteOnly);
    broken.write(QByteArray(4096, 'x'));
  });
  TfmMain& w = *scene.window;
  scene.ChooseDatabase("Sample");
  QVERIFY(w.lvTables->topLevelItemCount() > 0);
  scene.ChooseDatabase("broken.db");
  QCOMPARE(scene.dialogs->Errors.size(), 1);
  QVERIFY(scene.dialogs->Errors.first().contains("broken.db"));
  QCOMPARE(w.lvTables->topLevelItemCount(), 0);
}

void MainWindowTest::parseErrorSelectsTheTokenInMultiLineText() {
  Scene scene;
  TfmMain& w = *scene.window;
  scene.ChooseDatabase("Sample");
  scene.ClickTab(w.tsSQL);
  w.mmSQL->setPlainText(
      "SELECT \"customer\".\"Company\", 'Grüße 😀'\nFROM \"customer\"\nWHERE \"customer\".\"City\" "
      "= 'Malmö' ~ 1");
  w.mmSQL->document()->setModified(true);
  scene.ClickTab(w.tsBuilder);
  QCOMPARE(w.Pages->currentWidget(), w.tsSQL);
  QCOMPARE(scene.dialogs->Errors.size(), 1);
  const QTextCursor cursor = w.mmSQL->textCursor();
  QCOMPARE(cursor.selectedText(), QString("~"));
  QCOMPARE(cursor.selectionStart(), w.mmSQL->toPlainText().indexOf('~'));
  // Leaving again parses again.
  scene.ClickTab(w.tsBuilder);
  QCOMPARE(scene.dialogs->Errors.size(), 2);
}

void MainWindowTest::refusedStatementKeepsTheResultPage() {
  Scene scene;
  TfmMain& w = *scene.window;
  scene.ChooseDatabase("Sample");
  scene.ClickTab(w.tsSQL);
  w.mmSQL->setPlainText("SELECT VendorNo FROM vendors");
  w.miExecute->trigger();
  QVERIFY(scene.WaitForRun());
  QCOMPARE(w.Pages->currentWidget(), w.tsResult);
  QCOMPARE(scene.ResultRows(), 20);
  scene.ClickTab(w.tsSQL);
  w.mmSQL->setPlainText("SELECT Nothing FROM vendors");
  w.miExecute->trigger();
  QVERIFY(scene.WaitForRun());
  QCOMPARE(scene.dialogs->Errors.size(), 1);
  QCOMPARE(w.Pages->currentWidget(), w.tsSQL);
  QVERIFY(w.Pages->isTabVisible(2));
  QCOMPARE(scene.ResultRows(), 20);
}

void MainWindowTest::badFilesAreReportedAndLoseNothing() {
  Scene scene;
  TfmMain& w = *scene.window;
  scene.ClickTab(w.tsSQL);
  w.mmSQL->setPlainText("SELECT 1");
  const QString binary = scene.folder.filePath("binary.sql");
  QFile file(binary);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(QByteArray("SELECT\0\xff\xfe", 9));
  file.close();
  const struct {
    QString path;
  } unreadable[] = {{binary}, {scene.folder.filePath("missing.sql")}, {scene.folder.path()}};
  for (const auto& c : unreadable) {
    const int before = scene.dialogs->Errors.size();
    QVERIFY(!w.LoadFile(c.path));
    QCOMPARE(scene.dialogs->Errors.size(), before + 1);
    QCOMPARE(w.mmSQL->toPlainText(), QString("SELECT 1"));
  }
  // A save that cannot be written leaves the old file as it was.
  const QString existing = scene.folder.filePath("kept.sql");
  QVERIFY(w.SaveFile(existing));
  w.mmSQL->setPlainText("SELECT 2");
  const int before = scene.dialogs->Errors.size();
  QVERIFY(!w.SaveFile(scene.folder.filePath("no/such/folder/q.sql")));
  QVERIFY(!w.SaveFile(scene.folder.path()));
  QCOMPARE(scene.dialogs->Errors.size(), before + 2);
  QFile kept(existing);
  QVERIFY(kept.open(QIODevice::ReadOnly));
  QCOMPARE(kept.readAll(), QByteArray("SELECT 1\n"));
  // A cancelled dialog changes nothing.
  scene.dialogs->NextFile.clear();
  w.miLoad->trigger();
  QCOMPARE(w.mmSQL->toPlainText(), QString("SELECT 2"));
}

void MainWindowTest::sameQueryRunsOnPostgreSQL() {
  if (qEnvironmentVariableIsEmpty("DRAVEL_PG_HOST"))
    QSKIP("DRAVEL_PG_HOST is not set: no PostgreSQL test cluster");
  Scene scene;
  TfmMain& w = *scene.window;
  scene.ChooseDatabase("Test server");
  QCOMPARE(scene.dialogs->Errors, QStringList());
  QCOMPARE(w.lvTables->topLevelItemCount(), 8);
  BuildThreeTableQuery(scene);
  scene.ClickTab(w.tsSQL);
  // The server folds names to lower case; otherwise the statement is the same.
  QCOMPARE(w.mmSQL->toPlainText(), QString(kThreeTableSql)
                                       .toLower()
                                       .replace("inner join", "INNER JOIN")
                                       .replace("select", "SELECT")
                                       .replace("from", "FROM")
                                       .replace(" on ", " ON "));
  w.miExecute->trigger();
  QVERIFY(scene.WaitForRun());
  QCOMPARE(scene.dialogs->Errors, QStringList());
  QCOMPARE(w.Pages->currentWidget(), w.tsResult);
  QCOMPARE(scene.ResultRows(), CountRows(kThreeTableSql));
}

int RunMainWindowTests(int argc, char** argv) {
  MainWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "main_window_test.moc"
