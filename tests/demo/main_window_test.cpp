// The main window driven as a user would: choose a database, build a query on the diagram,
// read and edit its SQL, run it, files, options, Clear; and the same query on PostgreSQL.
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QFile>
#include <QHeaderView>
#include <QImageReader>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScrollBar>
#include <QSettings>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStyleHints>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "DVWorkArea.h"
#include "DVTable.h"
#include "DVOptionsForm.h"
#include "DVSQLDravel.h"
#include "DemoQuery.h"
#include "DemoTestSupport.h"
#include "MainForm.h"
#include "Screenshot.h"
#include "SqlEditor.h"
#include "SqlTextMapping.h"
#include "LayoutBlock.h"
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

// How a walk's links are made: dragged by hand, or by the demo from the foreign keys as the
// tables are added.
enum class TLinks { ByHand, ByForeignKeys };

// The query every walk builds: customers, their orders and the items of each order.
void BuildThreeTableQuery(Scene& scene, TLinks links = TLinks::ByHand) {
  scene.window->SetForeignKeyLinks(links == TLinks::ByForeignKeys);
  scene.DoubleClickTable("customer");
  scene.DoubleClickTable("orders");
  QVERIFY(scene.DropTable("items", QPoint(420, 60)));
  QVERIFY(scene.Table("customer") && scene.Table("orders") && scene.Table("items"));
  if (links == TLinks::ByHand) {
    QVERIFY(scene.Link("orders", "CustNo", "customer", "CustNo"));
    QVERIFY(scene.Link("items", "OrderNo", "orders", "OrderNo"));
  }
  QCOMPARE(scene.area->Links().size(), size_t(2));
  scene.Tick("customer", "Company");

  scene.Tick("orders", "OrderNo");
  scene.Tick("items", "Qty");
}

const char* const kThreeTableSql =
    "SELECT \n  \"customer\".\"Company\",\n  \"orders\".\"OrderNo\",\n  \"items\".\"Qty\"\n"
    "FROM\n  \"items\" \n  INNER JOIN \"orders\" ON (\"items\".\"OrderNo\" = "
    "\"orders\".\"OrderNo\") \n"
    "  INNER JOIN \"customer\" ON (\"orders\".\"CustNo\" = \"customer\".\"CustNo\")\n";

// The walk's statement on the server, which folds names to lower case; otherwise the same.
QString ServerText(const QString& sql) {
  return sql.toLower()
      .replace("inner join", "INNER JOIN")
      .replace("select", "SELECT")
      .replace("from", "FROM")
      .replace(" on ", " ON ");
}

// The rows of a statement on the sample database, read directly: each value as text, NULL as
// an empty one.
QList<QStringList> RowsOf(const QString& sql) {
  QList<QStringList> rows;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "rows-check");
    db.setDatabaseName(testing::SampleDatabasePath());
    db.open();
    QSqlQuery query(db);
    query.exec(sql);
    while (query.next()) {
      QStringList row;
      for (int i = 0; i < query.record().count(); ++i)
        row << (query.isNull(i) ? QString() : query.value(i).toString());
      rows << row;
    }
  }
  QSqlDatabase::removeDatabase("rows-check");
  return rows;
}

// Keeps the demo's switch for links from foreign keys out of the settings before and after a
// test that changes it.
struct TForeignKeySettingGuard {
  TForeignKeySettingGuard() { QSettings().remove("demo/foreignKeyLinks"); }
  ~TForeignKeySettingGuard() { QSettings().remove("demo/foreignKeyLinks"); }
};

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void startsWithNothingChosen();
  void userWalkOnTheSampleDatabase();
  void tablesGoWhereTheyAreDropped();
  void editMenuNamesTheStep();
  void probeAlwaysQuotesTheTableName();
  void brokenDatabaseIsReported();
  void parseErrorSelectsTheTokenInMultiLineText();
  void refusedStatementKeepsTheResultPage();
  void badFilesAreReportedAndLoseNothing();
  void sameQueryRunsOnPostgreSQL();
  void foreignKeysLinkAsAUserWould_data();
  void foreignKeysLinkAsAUserWould();
  void foreignKeyLinksAskTheHostAndCanBeTurnedOff();
  void resultRowsExportAndCopy();
  void diagramExportsAsShown();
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
  QTest::keyClick(w.mmSQL, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClick(w.mmSQL, Qt::Key_Return);
  QTest::keyClicks(w.mmSQL, "WHERE \"orders\".\"OrderNo\" >> 5");
  scene.ClickTab(w.tsBuilder);
  QCOMPARE(w.Pages->currentWidget(), w.tsSQL);
  QCOMPARE(scene.dialogs->Errors.size(), 1);
  QCOMPARE(w.mmSQL->selectedText(), QString(">>"));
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
  // The file holds the statement, then the diagram's layout, which the page does not show.
  QVERIFY(SplitLayoutBlock(savedText).Layout);
  QCOMPARE(w.mmSQL->toPlainText(), SplitLayoutBlock(savedText).Statement);
  // The designer read the file as it was loaded; leaving the page reads nothing again.
  QCOMPARE(w.Dravel->TableList()->Count(), 3);
  QVERIFY(!w.mmSQL->isModified());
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

// The Edit menu undoes the designer's last step by its name, wherever the focus is, and stands
// aside on the SQL page, whose editor keeps its own history.
void MainWindowTest::editMenuNamesTheStep() {
  Scene scene;
  TfmMain& w = *scene.window;
  scene.ChooseDatabase("Sample");
  QVERIFY(!w.miUndo->isEnabled());
  scene.DoubleClickTable("parts");
  QCOMPARE(w.miUndo->text(), QString("&Undo Add Table parts"));
  QVERIFY(w.miUndo->isEnabled());
  QMenu* edit = w.miUndo->associatedObjects().isEmpty()
                    ? nullptr
                    : qobject_cast<QMenu*>(w.miUndo->associatedObjects().first());
  QVERIFY(edit);
  edit->popup(w.mapToGlobal(QPoint(40, 20)));
  QTRY_VERIFY(edit->isVisible());
  dravel::test::SaveScreenshot(edit, "edit-menu");
  edit->hide();
  // The table list keeps the focus; the window's key reaches the designer all the same.
  w.lvTables->setFocus();
  QTest::keyClick(w.lvTables, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(w.Dravel->TableList()->Count(), 0);
  QCOMPARE(w.miRedo->text(), QString("&Redo Add Table parts"));
  QTest::keyClick(w.lvTables, Qt::Key_Y, Qt::ControlModifier);
  QCOMPARE(w.Dravel->TableList()->Count(), 1);
  w.Pages->setCurrentWidget(w.tsSQL);
  QVERIFY(!w.miUndo->isEnabled());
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
  w.mmSQL->setModified(true);
  scene.ClickTab(w.tsBuilder);
  QCOMPARE(w.Pages->currentWidget(), w.tsSQL);
  QCOMPARE(scene.dialogs->Errors.size(), 1);
  QCOMPARE(w.mmSQL->selectedText(), QString("~"));
  QCOMPARE(w.mmSQL->SelectedRange().Start, w.mmSQL->toPlainText().indexOf('~'));
  // The token is also marked, until the text changes.
  QCOMPARE(w.mmSQL->MarkedRange().Start, w.mmSQL->SelectedRange().Start);
  QCOMPARE(w.mmSQL->MarkedRange().Length, 1);
  Snapshot(&w, "sql-error");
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
  // The old rows went when the new statement started: the grid does not pass them off as its.
  QCOMPARE(scene.ResultRows(), 0);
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
  QCOMPARE(w.mmSQL->toPlainText(), ServerText(kThreeTableSql));
  w.miExecute->trigger();
  QVERIFY(scene.WaitForRun());
  QCOMPARE(scene.dialogs->Errors, QStringList());
  QCOMPARE(w.Pages->currentWidget(), w.tsResult);
  QCOMPARE(scene.ResultRows(), CountRows(kThreeTableSql));
}

void MainWindowTest::foreignKeysLinkAsAUserWould_data() {
  QTest::addColumn<QString>("database");
  QTest::addColumn<QString>("sql");
  QTest::newRow("SQLite") << "Sample" << QString(kThreeTableSql);
  QTest::newRow("PostgreSQL") << "Test server" << ServerText(kThreeTableSql);
}

void MainWindowTest::foreignKeysLinkAsAUserWould() {
  QFETCH(QString, database);
  QFETCH(QString, sql);
  if (database == "Test server" && qEnvironmentVariableIsEmpty("DRAVEL_PG_HOST"))
    QSKIP("DRAVEL_PG_HOST is not set: no PostgreSQL test cluster");
  Scene scene;
  TfmMain& w = *scene.window;
  scene.ChooseDatabase(database);
  BuildThreeTableQuery(scene, TLinks::ByForeignKeys);
  // Orders added next to customer link CustNo to CustNo; items then link to orders.
  QCOMPARE(testing::LinkTexts(*scene.area).join(' ').toLower(),
           QString("orders.custno->customer.custno items.orderno->orders.orderno"));
  // The statement is the one of the hand-made links; it runs and reads back unchanged.
  scene.ClickTab(w.tsSQL);
  QCOMPARE(w.mmSQL->toPlainText(), sql);
  w.miExecute->trigger();
  QVERIFY(scene.WaitForRun());
  QCOMPARE(w.Pages->currentWidget(), w.tsResult);
  QCOMPARE(scene.ResultRows(), CountRows(kThreeTableSql));
  const QString built = w.Dravel->GetSQL();
  w.Dravel->SetSQL(built);
  QCOMPARE(w.Dravel->GetSQL(), built);
  QCOMPARE(scene.area->Links().size(), size_t(2));
  QCOMPARE(scene.dialogs->Errors, QStringList());
}

void MainWindowTest::foreignKeyLinksAskTheHostAndCanBeTurnedOff() {
  TForeignKeySettingGuard guard;
  Scene scene;
  TfmMain& w = *scene.window;
  QVERIFY(w.ForeignKeyLinks());
  scene.ChooseDatabase("Sample");
  // Either way round, the link goes from the declaring field to the one it refers to.
  scene.DoubleClickTable("orders");
  scene.DoubleClickTable("customer");
  QCOMPARE(testing::LinkTexts(*scene.area), QStringList{"orders.CustNo->customer.CustNo"});

  // The host is asked as for a link the user drags, and may refuse.
  w.miClear->trigger();
  int asked = 0;
  w.Dravel->OnAddRemoveLink = [&](TCustomDravel*, TDVLink*, TDVAction action, bool& accept) {
    asked += action == dvaAdd;
    accept = false;
  };
  scene.DoubleClickTable("customer");
  scene.DoubleClickTable("orders");
  QCOMPARE(asked, 1);
  QCOMPARE(scene.area->Links().size(), size_t(0));
  w.Dravel->OnAddRemoveLink = nullptr;

  // Turned off in the options dialog: no link, and the next start remembers it.
  // The box as the dialog showed it: enabled, and checked.
  std::pair<bool, bool> shown;
  const auto switchTo = [&shown](testing::TTestDialogs& dialogs, TfmMain& window, bool on) {
    dialogs.OnExec = [on, &shown](QDialog* dialog) {
      QCheckBox* box = qobject_cast<TfmDVOptions*>(dialog)->chForeignKeyLinks;
      shown = {box->isEnabled(), box->isChecked()};
      box->setChecked(on);
      return int(QDialog::Accepted);
    };
    window.miDVOptions->trigger();
  };
  switchTo(*scene.dialogs, w, false);
  QCOMPARE(shown, std::make_pair(true, true));
  QVERIFY(!w.ForeignKeyLinks());
  QCOMPARE(QSettings().value("demo/foreignKeyLinks"), QVariant(false));
  w.miClear->trigger();
  scene.DoubleClickTable("customer");
  scene.DoubleClickTable("orders");
  QCOMPARE(scene.area->Links().size(), size_t(0));
  Scene restarted;
  QVERIFY(!restarted.window->ForeignKeyLinks());
  // Back on, the default is stored by storing nothing.
  switchTo(*restarted.dialogs, *restarted.window, true);
  QCOMPARE(shown, std::make_pair(true, false));
  QVERIFY(restarted.window->ForeignKeyLinks());
  QVERIFY(!QSettings().contains("demo/foreignKeyLinks"));
  QCOMPARE(scene.dialogs->Errors + restarted.dialogs->Errors, QStringList());
}

void MainWindowTest::resultRowsExportAndCopy() {
  Scene scene;
  TfmMain& w = *scene.window;
  QVERIFY(!w.miExportCsv->isEnabled());
  scene.ChooseDatabase("Sample");
  const QString sql =
      "SELECT \"orders\".\"OrderNo\", \"orders\".\"EmpNo\", \"orders\".\"ShipVia\" "
      "FROM \"orders\"";
  scene.ClickTab(w.tsSQL);
  w.mmSQL->setPlainText(sql);
  w.miExecute->trigger();
  QVERIFY(scene.WaitForRun());
  QCOMPARE(w.Pages->currentWidget(), w.tsResult);
  QVERIFY(w.miExportCsv->isEnabled());
  QAbstractItemModel* model = w.DBGrid->model();
  // The grid has fetched only the first rows; the file gets them all.
  QVERIFY(model->rowCount() < 1000);
  QByteArray expected = "OrderNo,EmpNo,ShipVia\r\n";
  const QList<QStringList> rows = RowsOf(sql);
  QCOMPARE(rows.size(), 1000);
  for (const QStringList& row : rows) expected += row.join(',').toUtf8() + "\r\n";
  QVERIFY(expected.contains(",,") && expected.contains(",\r\n"));  // NULLs in both columns
  scene.dialogs->NextFile = scene.folder.filePath("orders.csv");
  w.miExportCsv->trigger();
  QCOMPARE(scene.dialogs->Captions.last(), QString("Export to CSV"));
  QFile file(scene.dialogs->NextFile);
  QVERIFY(file.open(QIODevice::ReadOnly));
  QCOMPARE(file.readAll(), expected);
  const int errors = scene.dialogs->Errors.size();
  QVERIFY(!w.ExportCsv(scene.folder.filePath("no/such/folder/orders.csv")));
  QCOMPARE(scene.dialogs->Errors.size(), errors + 1);

  // Ctrl+C on the grid copies the selected block: EmpNo and ShipVia of the first two rows, the
  // second of which has no ShipVia.
  QVERIFY(model->index(1, 2).data().isNull());
  w.DBGrid->selectionModel()->select(QItemSelection(model->index(0, 1), model->index(1, 2)),
                                     QItemSelectionModel::ClearAndSelect);
  w.DBGrid->setFocus();
  QGuiApplication::clipboard()->clear();
  QTest::keyClick(w.DBGrid, Qt::Key_C, Qt::ControlModifier);
  const auto cell = [model](int row, int column) {
    return model->index(row, column).data().toString();
  };
  QCOMPARE(QGuiApplication::clipboard()->text(),
           cell(0, 1) + "\t" + cell(0, 2) + "\n" + cell(1, 1) + "\t");
  Snapshot(&w, "result-export");
  if (!qEnvironmentVariableIsEmpty("DRAVEL_SCREENSHOTS")) {
    QMenu* file = w.menuBar()->actions().first()->menu();
    file->popup(w.mapToGlobal(QPoint(0, 0)));
    Snapshot(file, "file-menu");
    file->hide();
  }

  w.miClear->trigger();
  QVERIFY(!w.miExportCsv->isEnabled());
}

void MainWindowTest::diagramExportsAsShown() {
  Scene scene;
  TfmMain& w = *scene.window;
  w.resize(1400, 1000);
  scene.ChooseDatabase("Sample");
  // With nothing on the diagram there is nothing to export, and no file is asked for.
  const int captions = scene.dialogs->Captions.size();
  w.miExportImage->trigger();
  QCOMPARE(scene.dialogs->Errors.size(), 1);
  QCOMPARE(scene.dialogs->Captions.size(), captions);

  w.SetForeignKeyLinks(true);
  scene.DoubleClickTable("customer");
  QVERIFY(scene.DropTable("orders", QPoint(420, 140)));
  QCOMPARE(scene.area->Links().size(), size_t(1));
  QRect used = scene.area->Links().front()->BoundsRect;
  for (const auto& table : scene.area->Tables())
    used |= QRect(table->Left(), table->Top(), table->Width(), table->Height());

  // Scrolled away from the tables, the picture still holds all of them.
  scene.area->horizontalScrollBar()->setValue(2000);
  scene.area->verticalScrollBar()->setValue(2000);
  scene.dialogs->NextFile = scene.folder.filePath("diagram.png");
  w.miExportImage->trigger();
  QCOMPARE(scene.dialogs->Captions.last(), QString("Export Diagram as Image"));
  QImageReader reader(scene.dialogs->NextFile);
  QCOMPARE(reader.format(), QByteArray("png"));
  const QImage image = reader.read().convertToFormat(QImage::Format_RGB32);
  const QSize margins = image.size() - used.size();
  QCOMPARE(margins.width(), margins.height());
  QVERIFY(margins.width() > 0 && margins.width() <= 32);
  // What the user sees of the diagram, pixel for pixel; the row scroll bar is a widget of its
  // own over the selected table, not part of the diagram.
  scene.area->RowScrollBar()->hide();
  scene.area->horizontalScrollBar()->setValue(0);
  scene.area->verticalScrollBar()->setValue(0);
  QVERIFY(scene.area->viewport()->rect().contains(used));
  const QImage shown =
      scene.area->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  QCOMPARE(image.copy(QRect(QPoint(margins.width() / 2, margins.height() / 2), used.size())),
           shown.copy(used));
  Snapshot(&w, "diagram-export");
}

int RunMainWindowTests(int argc, char** argv) {
  MainWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "main_window_test.moc"
