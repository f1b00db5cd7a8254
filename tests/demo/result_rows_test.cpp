// The result grid, the status bar and the CSV export speak of the same rows at every moment:
// values as the database gives them, a new run from no rows, a cancelled or failed run with the
// rows it read (and no export of them), a refused statement with the rows it gave.
#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStyledItemDelegate>
#include <QTableView>

#include "TableText.h"
#include "WindowScene.h"

using namespace dravel::demo;
using testing::Scene;

namespace {

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Runs a statement from the SQL page with F9 and waits until it has stopped.
bool Run(Scene& scene, const QString& sql) {
  TfmMain& w = *scene.window;
  if (w.Pages->currentWidget() != w.tsSQL) scene.ClickTab(w.tsSQL);
  w.mmSQL->setPlainText(sql);
  w.miExecute->trigger();
  return scene.WaitForRun();
}

// The texts the grid paints for each row: its delegate's text of each cell.
QList<QStringList> GridTexts(QTableView* grid) {
  auto* delegate = qobject_cast<QStyledItemDelegate*>(grid->itemDelegate());
  QList<QStringList> rows;
  const QAbstractItemModel* model = grid->model();
  for (int r = 0; r < model->rowCount(); ++r) {
    QStringList row;
    for (int c = 0; c < model->columnCount(); ++c) {
      const QVariant value = model->index(r, c).data();
      row << (value.isNull() ? QString() : delegate->displayText(value, grid->locale()));
    }
    rows << row;
  }
  return rows;
}

// The CSV the window exports, records without the header, fields split at commas (the values
// of these tests hold none).
QList<QStringList> CsvRows(Scene& scene) {
  const QString path = scene.folder.filePath("rows.csv");
  QFile::remove(path);
  if (!scene.window->ExportCsv(path)) return {};
  QList<QStringList> rows;
  const QStringList lines = QString::fromUtf8(FileBytes(path)).split("\r\n");
  for (int i = 1; i < lines.size() - 1; ++i) rows << lines[i].split(',');
  return rows;
}

// The number of rows the status bar reports, -1 when it reports none.
int StatusRows(const TfmMain& w) {
  static const QRegularExpression rows("(\\d+) rows?\\b");
  const QRegularExpressionMatch match = rows.match(w.laRunStatus->text());
  return match.hasMatch() ? match.captured(1).toInt() : -1;
}

bool StatusMatches(const TfmMain& w, const char* pattern) {
  return QRegularExpression(pattern).match(w.laRunStatus->text()).hasMatch();
}

// Checks at every change of the result that the grid shows as many rows as the model holds
// and as the status bar reports.
class TRowsWatch {
 public:
  explicit TRowsWatch(TfmMain& w) : w_(w) {
    const auto check = [this] { Check(); };
    QObject::connect(w.Query().Model(), &QAbstractItemModel::rowsInserted, &context_, check);
    QObject::connect(w.Query().Model(), &QAbstractItemModel::modelReset, &context_, check);
    QObject::connect(&w.Query(), &TDemoQuery::RunChanged, &context_, check);
  }
  QStringList Mismatches;

 private:
  void Check() {
    const int model = w_.Query().Model()->rowCount();
    const int grid = w_.DBGrid->verticalHeader()->count();
    const int status = StatusRows(w_);
    if (grid != model || (status >= 0 && status != model))
      Mismatches << QString("grid %1, model %2, status \"%3\"")
                        .arg(grid)
                        .arg(model)
                        .arg(w_.laRunStatus->text());
  }
  TfmMain& w_;
  QObject context_;
};

// Never ends by itself: counts for ever, giving no row until an interrupt stops it.
const char* const kEndless =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT count(*) FROM n";
// abs() of the smallest integer overflows at the fifth customer, after four rows.
const char* const kFailsAfterFour =
    "SELECT CustNo, CASE WHEN CustNo < 1300 THEN CustNo ELSE abs(-9223372036854775807 - 1) END "
    "FROM customer ORDER BY CustNo";
const char* const kFourCustomers = "SELECT Company FROM customer WHERE CustNo < 1300";

}  // namespace

class ResultRowsTest : public QObject {
  Q_OBJECT
 private slots:
  void valuesAsTheDatabaseGivesThem_data();
  void valuesAsTheDatabaseGivesThem();
  void floatText_data();
  void floatText();
  void newRunStartsFromNoRows();
  void refusedStatementShowsTheRowsItGave();
  void failedResultIsNotExported();
};

void ResultRowsTest::valuesAsTheDatabaseGivesThem_data() {
  QTest::addColumn<QString>("database");
  QTest::addColumn<QString>("sql");
  QTest::addColumn<QList<QStringList>>("rows");
  const QString sums =
      "SELECT CustNo, SUM(ItemsTotal) AS Total FROM orders WHERE CustNo < 1400 GROUP BY CustNo "
      "ORDER BY CustNo";
  // The sums carry rounding noise (308621.83999999997); 158019.7 showed as 158020.
  const QList<QStringList> sumRows = {
      {"1221", "308621.84"}, {"1242", "131550.33"}, {"1263", "174972.28"},
      {"1284", "91611.35"},  {"1305", "158019.7"},  {"1326", "162404.72"},
      {"1347", "98964.65"},  {"1368", "196110.3"},  {"1389", "257145.05"}};
  QTest::newRow("SQLite sums") << "Sample" << sums << sumRows;
  // The server's sums are numeric: exact, with the two decimals of the column.
  QList<QStringList> serverSumRows = sumRows;
  serverSumRows[4][1] = "158019.70";
  serverSumRows[7][1] = "196110.30";
  QTest::newRow("SQLite constants")
      << "Sample"
      << "SELECT 9007199254740993, 12345678.9, 1.0 / 3, 0.1 + 0.2, '007', 2.5e-7, -0.0 + 1.25"
      << QList<QStringList>{{"9007199254740993", "12345678.9", "0.333333333333333", "0.3", "007",
                             "2.5e-07", "1.25"}};
  QTest::newRow("PostgreSQL sums") << "Test server" << sums.toLower() << serverSumRows;
  QTest::newRow("PostgreSQL numeric(12,2)")
      << "Test server"
      << "SELECT CAST(733907.6 AS numeric(12, 2)), CAST(12345678.9 AS double precision), "
         "9007199254740993, CAST(0.5 AS numeric(30, 20)), amountpaid FROM orders "
         "WHERE orderno = 1014"
      << QList<QStringList>{
             {"733907.60", "12345678.9", "9007199254740993", "0.50000000000000000000", "18292.50"}};
}

void ResultRowsTest::valuesAsTheDatabaseGivesThem() {
  QFETCH(QString, database);
  QFETCH(QString, sql);
  QFETCH(QList<QStringList>, rows);
  if (database != "Sample" && qEnvironmentVariableIsEmpty("DRAVEL_PG_HOST"))
    QSKIP("DRAVEL_PG_HOST is not set: no PostgreSQL test cluster");
  Scene scene;
  TfmMain& w = *scene.window;
  scene.ChooseDatabase(database);
  QVERIFY(Run(scene, sql));
  QCOMPARE(scene.dialogs->Errors, QStringList());
  QCOMPARE(scene.ResultRows(), rows.size());
  QCOMPARE(GridTexts(w.DBGrid), rows);
  QCOMPARE(CsvRows(scene), rows);
  // Each value shows whole, not cut to an ellipsis, once the grid has fitted its columns.
  for (int c = 0; c < rows.first().size(); ++c)
    QTRY_VERIFY2_WITH_TIMEOUT(
        w.DBGrid->columnWidth(c) > w.DBGrid->fontMetrics().horizontalAdvance(rows[0][c]),
        qPrintable(rows[0][c]), 5000);
  const QString picture = QString("run-result-%1").arg(QTest::currentDataTag()).replace(' ', '-');
  testing::Snapshot(&w, qPrintable(picture));
}

void ResultRowsTest::floatText_data() {
  QTest::addColumn<double>("value");
  QTest::addColumn<QString>("shortest");
  QTest::addColumn<QString>("sqlite");
  QTest::newRow("short") << 53072.97 << "53072.97"
                         << "53072.97";
  QTest::newRow("noise of a sum") << 72953.28999999998 << "72953.28999999998"
                                  << "72953.29";
  QTest::newRow("whole") << 733908.0 << "733908"
                         << "733908.0";
  QTest::newRow("seventeen digits") << 0.1234567890123456 << "0.1234567890123456"
                                    << "0.123456789012346";
  QTest::newRow("small") << 2.5e-7 << "2.5e-07"
                         << "2.5e-07";
  QTest::newRow("large") << 1e20 << "1e+20"
                         << "1.0e+20";
  QTest::newRow("negative") << -85288.83 << "-85288.83"
                            << "-85288.83";
  QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "Infinity"
                            << "Inf";
}

void ResultRowsTest::floatText() {
  QFETCH(double, value);
  QFETCH(QString, shortest);
  QFETCH(QString, sqlite);
  QCOMPARE(FloatText(value), shortest);
  QCOMPARE(CellText(QVariant(value)), shortest);
  QCOMPARE(SqliteRealText(value), sqlite);
  // SQLite's own text of the value is what the grid shows for a REAL.
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "real-text");
    db.setDatabaseName(":memory:");
    QVERIFY(db.open());
    QSqlQuery query(db);
    QVERIFY(query.prepare("SELECT CAST(? AS TEXT)"));
    query.addBindValue(value);
    QVERIFY(query.exec() && query.next());
    QCOMPARE(SqliteRealText(value), query.value(0).toString());
  }
  QSqlDatabase::removeDatabase("real-text");
}

void ResultRowsTest::newRunStartsFromNoRows() {
  Scene scene;
  TfmMain& w = *scene.window;
  scene.ChooseDatabase("Sample");
  TRowsWatch watch(w);
  QVERIFY(Run(scene, kFourCustomers));
  QCOMPARE(scene.ResultRows(), 4);
  QVERIFY(w.miExportCsv->isEnabled());

  // While the next statement works, nothing of the last one shows or exports.
  scene.ClickTab(w.tsSQL);
  w.mmSQL->setPlainText(kEndless);
  w.miExecute->trigger();
  QVERIFY(w.Query().Running());
  QCOMPARE(w.DBGrid->verticalHeader()->count(), 0);
  QVERIFY2(w.laRunStatus->text().startsWith("Running: 0 rows, "),
           qPrintable(w.laRunStatus->text()));
  QVERIFY(!w.miExportCsv->isEnabled());
  // Esc stops it: no rows, and the status bar says so.
  QTest::keyClick(w.mmSQL, Qt::Key_Escape);
  QVERIFY(scene.WaitForRun());
  QCOMPARE(w.Query().RunState(), TDemoQuery::rsCancelled);
  QVERIFY2(StatusMatches(w, "^Cancelled after [0-9.,]+ s: 0 rows$"),
           qPrintable(w.laRunStatus->text()));
  QCOMPARE(w.DBGrid->verticalHeader()->count(), 0);
  QVERIFY(!w.ExportCsv(scene.folder.filePath("cancelled.csv")));

  // A statement that fails before its first row leaves no rows either.
  QVERIFY(Run(scene, "SELECT Nothing FROM customer"));
  QCOMPARE(w.Query().RunState(), TDemoQuery::rsFailed);
  QVERIFY2(StatusMatches(w, "^Failed after [0-9.,]+ s: 0 rows$"),
           qPrintable(w.laRunStatus->text()));
  QCOMPARE(w.DBGrid->verticalHeader()->count(), 0);
  QCOMPARE(watch.Mismatches, QStringList());
}

void ResultRowsTest::refusedStatementShowsTheRowsItGave() {
  Scene scene;
  TfmMain& w = *scene.window;
  scene.ChooseDatabase("Sample");
  QVERIFY(Run(scene, kFourCustomers));
  TRowsWatch watch(w);
  // The box stays open until the statement has stopped, as a user reads it while rows come:
  // it handles the window's events meanwhile.
  scene.dialogs->WhileErrorShown = [&w] {
    QVERIFY(QTest::qWaitFor([&w] { return !w.Query().Running(); }, 10000));
  };
  scene.ClickTab(w.tsSQL);
  w.mmSQL->setPlainText("SELECT Company, City FROM customer NOT INDEXED WHERE Country = 'US'");
  QTest::keyClick(w.mmSQL, Qt::Key_End);
  QTest::keyClick(w.mmSQL, Qt::Key_Space);
  QTest::keyClick(w.mmSQL, Qt::Key_F9);
  QVERIFY(scene.WaitForRun());
  QCOMPARE(scene.dialogs->Errors.size(), 1);
  QCOMPARE(w.Pages->currentWidget(), w.tsResult);
  QCOMPARE(w.Query().RunState(), TDemoQuery::rsDone);
  QCOMPARE(scene.ResultRows(), 2);
  QCOMPARE(w.DBGrid->verticalHeader()->count(), 2);
  QCOMPARE(StatusRows(w), 2);
  QCOMPARE(CsvRows(scene).size(), 2);
  QCOMPARE(watch.Mismatches, QStringList());
}

void ResultRowsTest::failedResultIsNotExported() {
  Scene scene;
  TfmMain& w = *scene.window;
  scene.ChooseDatabase("Sample");
  QVERIFY(Run(scene, kFailsAfterFour));
  QCOMPARE(w.Query().RunState(), TDemoQuery::rsFailed);
  QCOMPARE(scene.dialogs->Errors.size(), 1);
  QVERIFY2(scene.dialogs->Errors.first().contains("overflow"),
           qPrintable(scene.dialogs->Errors.first()));
  QCOMPARE(w.DBGrid->verticalHeader()->count(), 4);
  QCOMPARE(StatusRows(w), 4);
  QVERIFY(w.laRunStatus->text().startsWith("Failed after "));

  // The four rows would pass for the whole result: the file chosen keeps what it held.
  const QString path = scene.folder.filePath("kept.csv");
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("old\r\n");
  file.close();
  scene.dialogs->NextSaveFile = path;
  w.miExportCsv->trigger();
  QCOMPARE(FileBytes(path), QByteArray("old\r\n"));
  QCOMPARE(scene.dialogs->Errors.size(), 2);
  QCOMPARE(scene.dialogs->Errors.last(),
           QString("Cannot save %1: not every row of the result was read. Run the statement "
                   "again and export it when it has finished.")
               .arg(path));
}

int RunResultRowsTests(int argc, char** argv) {
  ResultRowsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "result_rows_test.moc"
