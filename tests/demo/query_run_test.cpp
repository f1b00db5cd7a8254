// Statements that take long, on a table of a million rows: the window keeps answering while
// they run, shows rows as they come, reads a big result only as far as it is looked at, and
// stops a statement at once when the user cancels it; the same on PostgreSQL.
#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "DBNavigator.h"
#include "WindowScene.h"

using namespace dravel::demo;
using testing::Scene;

namespace {

constexpr int kMillion = 1000000;

// A SQLite file with the table big(id, grp, name) of a million rows, made once per program.
QString MillionRowsPath() {
  static QTemporaryDir folder;
  static const QString path = [] {
    const QString file = folder.filePath("million.sqlite");
    bool made = false;
    {
      QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "million-maker");
      db.setDatabaseName(file);
      QSqlQuery query(db);
      made = db.open() &&
             query.exec(
                 "CREATE TABLE big (id INTEGER PRIMARY KEY, grp INTEGER NOT NULL, "
                 "name TEXT NOT NULL)") &&
             query.exec(QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                "WHERE i < %1) INSERT INTO big SELECT i, i % 1000, 'row ' || i "
                                "FROM n")
                            .arg(kMillion));
      if (!made) qWarning() << "million.sqlite:" << query.lastError().text();
    }
    QSqlDatabase::removeDatabase("million-maker");
    return made ? file : QString();
  }();
  return path;
}

// Each of its rows counts, over the whole table, the rows of its group: the first rows scan
// the table once each and come every few hundredths of a second; from row kCheapRows + 1 on,
// each scans it a hundred times and takes seconds, during which only an interrupt of the
// statement itself can stop it at once. Done, it would have run for weeks.
constexpr int kCheapRows = 20;
const QString kSlowSql =
    QString(
        "SELECT id, CASE WHEN id <= %1 "
        "THEN (SELECT count(*) FROM big AS b WHERE b.grp + 0 = big.grp) "
        "ELSE (SELECT count(*) FROM big AS a CROSS JOIN big AS b "
        "WHERE a.id <= 100 AND b.grp + 0 = big.grp) END AS same_group FROM big")
        .arg(kCheapRows);

// The window with the million-row file in its data folder, chosen.
struct MillionScene : Scene {
  MillionScene()
      : Scene([](const QString& folder) {
          QFile::link(MillionRowsPath(), folder + "/million.sqlite");
        }) {
    ChooseDatabase("million.sqlite");
  }
  // Runs a statement from the SQL page, as the user would with F9; gives how long F9 took.
  qint64 Execute(const QString& sql) {
    if (window->Pages->currentWidget() != window->tsSQL) ClickTab(window->tsSQL);
    window->mmSQL->setPlainText(sql);
    QElapsedTimer clock;
    clock.start();
    window->miExecute->trigger();
    return clock.elapsed();
  }
  int Rows() const { return window->Query().Model()->rowCount(); }
  // Waits until the slow statement works on its first expensive row.
  bool ReachSlowRows() {
    if (!QTest::qWaitFor([this] { return Rows() == kCheapRows; }, 10000)) return false;
    QTest::qWait(300);
    return window->Query().Running() && Rows() == kCheapRows;
  }
  QString Status() const { return window->laRunStatus->text(); }
};

// Measures, from Restart() on, when the query stops running.
class StopClock {
 public:
  explicit StopClock(TDemoQuery& query) : query_(query) {
    QObject::connect(&query, &TDemoQuery::RunChanged, &context_, [this] {
      if (stoppedAfter_ < 0 && !query_.Running()) stoppedAfter_ = clock_.elapsed();
    });
  }
  void Restart() {
    stoppedAfter_ = -1;
    clock_.start();
  }
  qint64 StoppedAfter() const { return stoppedAfter_; }

 private:
  TDemoQuery& query_;
  QObject context_;
  QElapsedTimer clock_;
  qint64 stoppedAfter_ = -1;
};

}  // namespace

class QueryRunTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void longStatementKeepsTheWindowAnsweringAndCancels();
  void bigResultIsReadAsFarAsItIsLookedAt();
  void newStatementReplacesARunningOne();
  void errorAfterTheFirstRowsKeepsThem();
  void closingTheWindowStopsTheStatement();
  void serverStatementsCancel();
};

void QueryRunTest::initTestCase() {
  QElapsedTimer clock;
  clock.start();
  QVERIFY(!MillionRowsPath().isEmpty());
  qInfo("made %d rows in %lld ms", kMillion, clock.elapsed());
}

void QueryRunTest::longStatementKeepsTheWindowAnsweringAndCancels() {
  MillionScene scene;
  TfmMain& w = *scene.window;
  QVERIFY(!w.tbCancel->isEnabled());
  int ticks = 0;
  QTimer timer;
  timer.setInterval(10);
  QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
  timer.start();

  QElapsedTimer clock;
  qint64 firstRowsAfter = -1;
  QObject::connect(w.Query().Model(), &QAbstractItemModel::rowsInserted, &timer, [&] {
    if (firstRowsAfter < 0) firstRowsAfter = clock.elapsed();
  });
  const qint64 executeTook = scene.Execute(kSlowSql);
  clock.start();
  // F9 came back while the statement, which takes seconds, still runs.
  QVERIFY(w.Query().Running());
  QVERIFY(w.tbCancel->isEnabled());

  // The first rows show in the grid while the statement goes on.
  QTRY_VERIFY_WITH_TIMEOUT(scene.Rows() > 0, 5000);
  QVERIFY(w.Query().Running());
  QCOMPARE(w.Pages->currentWidget(), w.tsResult);
  QCOMPARE(w.DBGrid->model(), w.Query().Model());
  QCOMPARE(w.DBGrid->currentIndex().row(), 0);
  QVERIFY(w.DBGrid->viewport()->rect().intersects(w.DBGrid->visualRect(w.DBGrid->currentIndex())));
  // The window's timer goes on ticking and more rows arrive while the statement works.
  const int rowsThen = scene.Rows();
  const int ticksThen = ticks;
  QTRY_VERIFY_WITH_TIMEOUT(ticks - ticksThen >= 10 && scene.Rows() > rowsThen, 10000);
  QVERIFY(w.Query().Running());
  QVERIFY(scene.Status().startsWith("Running: "));

  // Esc stops it in the middle of a row that takes seconds; the rows read stay.
  QVERIFY(scene.ReachSlowRows());
  testing::Snapshot(&w, "result-running");
  StopClock stop(w.Query());
  stop.Restart();
  QTest::keyClick(w.DBGrid, Qt::Key_Escape);
  QTRY_VERIFY_WITH_TIMEOUT(!w.Query().Running(), 2000);
  qInfo(
      "F9 returned after %lld ms; first rows %lld ms later; %d timer ticks while running; "
      "Esc stopped the statement after %lld ms, at %d rows",
      executeTook, firstRowsAfter, ticks, stop.StoppedAfter(), scene.Rows());
  // How soon Esc stops it is the figure printed above; the statement's next row alone would
  // take longer than the wait for it to stop.
  QVERIFY(stop.StoppedAfter() >= 0);
  QCOMPARE(w.Query().RunState(), TDemoQuery::rsCancelled);
  QCOMPARE(scene.Rows(), kCheapRows);
  QVERIFY(!w.Query().Model()->canFetchMore(QModelIndex()));
  QVERIFY(!w.tbCancel->isEnabled());
  QVERIFY(scene.Status().startsWith("Cancelled after "));
  testing::Snapshot(&w, "result-cancelled");
  QCOMPARE(scene.dialogs->Errors, QStringList());

  // A file of the rows read so far would pass for the whole result: nothing is written.
  const QString partial = scene.folder.filePath("partial.csv");
  QVERIFY(!w.ExportCsv(partial));
  QVERIFY(!QFile::exists(partial));
  QCOMPARE(scene.dialogs->Errors.size(), 1);
  scene.dialogs->Errors.clear();

  // The worker's connection runs the next statement as usual.
  scene.Execute("SELECT id FROM big WHERE id <= 3");
  QVERIFY(scene.WaitForRun());
  QCOMPARE(w.Query().RunState(), TDemoQuery::rsDone);
  QCOMPARE(scene.Rows(), 3);
  QVERIFY(scene.Status().startsWith("3 rows in "));
}

void QueryRunTest::bigResultIsReadAsFarAsItIsLookedAt() {
  MillionScene scene;
  TfmMain& w = *scene.window;
  TResultModel* model = w.Query().Model();
  scene.Execute("SELECT id, grp, name FROM big");
  QTRY_COMPARE_WITH_TIMEOUT(w.Query().RunState(), TDemoQuery::rsMoreOnDemand, 5000);
  QCOMPARE(w.Pages->currentWidget(), w.tsResult);
  const int opened = scene.Rows();
  QVERIFY(opened > 0 && opened < 10000);
  QVERIFY(model->canFetchMore(QModelIndex()));
  QVERIFY(!w.tbCancel->isEnabled());
  QVERIFY(scene.Status().contains("so far"));
  testing::Snapshot(&w, "result-more-on-demand");
  QVERIFY(w.DBNavigator->ButtonOf(TDBNavigator::nbLast)->isEnabled());

  // Scrolled to the end, the grid asks for more.
  w.DBGrid->scrollToBottom();
  QTRY_VERIFY_WITH_TIMEOUT(scene.Rows() > opened, 5000);
  QTRY_COMPARE_WITH_TIMEOUT(w.Query().RunState(), TDemoQuery::rsMoreOnDemand, 5000);
  QVERIFY(scene.Rows() < 10000);

  // "Last" reads every row and goes to the last one.
  QElapsedTimer clock;
  clock.start();
  w.DBNavigator->ButtonOf(TDBNavigator::nbLast)->click();
  QTRY_COMPARE_WITH_TIMEOUT(w.Query().RunState(), TDemoQuery::rsDone, 60000);
  qInfo("read all %d rows in %lld ms", scene.Rows(), clock.elapsed());
  QCOMPARE(scene.Rows(), kMillion);
  QCOMPARE(w.DBGrid->currentIndex().row(), kMillion - 1);
  QCOMPARE(model->index(kMillion - 1, 2).data().toString(), QString("row %1").arg(kMillion));
  QVERIFY(!w.DBNavigator->ButtonOf(TDBNavigator::nbNext)->isEnabled());
  QVERIFY(!w.DBNavigator->ButtonOf(TDBNavigator::nbLast)->isEnabled());
  QVERIFY(w.DBNavigator->ButtonOf(TDBNavigator::nbFirst)->isEnabled());
}

void QueryRunTest::newStatementReplacesARunningOne() {
  MillionScene scene;
  TfmMain& w = *scene.window;
  scene.Execute(kSlowSql);
  QTRY_VERIFY_WITH_TIMEOUT(scene.Rows() > 0, 5000);
  QCOMPARE(w.DBGrid->model()->columnCount(), 2);
  scene.ClickTab(w.tsSQL);
  QVERIFY(scene.ReachSlowRows());
  // F9 again with another statement: the slow one stops at once, and none of its rows come in
  // later.
  StopClock stop(w.Query());
  stop.Restart();
  scene.Execute("SELECT name FROM big WHERE id BETWEEN 10 AND 14");
  QVERIFY(scene.WaitForRun());
  // Done before the slow statement's next row could have been: it was stopped, not waited for.
  qInfo("the next statement was done after %lld ms", stop.StoppedAfter());
  QTest::qWait(300);
  QCOMPARE(w.Query().RunState(), TDemoQuery::rsDone);
  QCOMPARE(w.DBGrid->model()->columnCount(), 1);
  QCOMPARE(scene.Rows(), 5);
  QCOMPARE(w.Query().Model()->index(0, 0).data().toString(), QString("row 10"));
  // Refresh runs it again.
  w.DBNavigator->ButtonOf(TDBNavigator::nbRefresh)->click();
  QVERIFY(scene.WaitForRun());
  QCOMPARE(scene.Rows(), 5);
  QCOMPARE(scene.dialogs->Errors, QStringList());
}

void QueryRunTest::errorAfterTheFirstRowsKeepsThem() {
  MillionScene scene;
  TfmMain& w = *scene.window;
  // abs() of the smallest integer overflows, at row 100.
  scene.Execute(
      "SELECT id, CASE WHEN id < 100 THEN id ELSE abs(-9223372036854775807 - 1) END FROM big");
  QVERIFY(scene.WaitForRun());
  QCOMPARE(scene.dialogs->Errors.size(), 1);
  QVERIFY2(scene.dialogs->Errors.first().contains("overflow"),
           qPrintable(scene.dialogs->Errors.first()));
  QCOMPARE(w.Query().RunState(), TDemoQuery::rsFailed);
  QCOMPARE(w.Pages->currentWidget(), w.tsResult);
  QCOMPARE(scene.Rows(), 99);
  QVERIFY(!w.Query().Model()->canFetchMore(QModelIndex()));
}

void QueryRunTest::closingTheWindowStopsTheStatement() {
  MillionScene scene;
  scene.Execute(kSlowSql);
  QVERIFY(scene.ReachSlowRows());
  QElapsedTimer clock;
  clock.start();
  scene.window.reset();
  const qint64 closedAfter = clock.elapsed();
  qInfo("closed the window with a running statement in %lld ms", closedAfter);
  // Far less than the slow row it was working on, which would take seconds more.
  QVERIFY(closedAfter < 2000);
}

void QueryRunTest::serverStatementsCancel() {
  if (qEnvironmentVariableIsEmpty("DRAVEL_PG_HOST"))
    QSKIP("DRAVEL_PG_HOST is not set: no PostgreSQL test cluster");
  Scene scene;
  TfmMain& w = *scene.window;
  scene.ChooseDatabase("Test server");
  const struct {
    const char* sql;
    bool rowsBeforeCancel;
  } cases[] = {
      // Rows stream from the server while it sleeps between them. The server sends what fills
      // its output buffer, so the rows are long enough to fill it with a few.
      {"SELECT g, repeat('x', 2000), pg_sleep(0.01) FROM generate_series(1, 100000) AS g", true},
      // Nothing comes until the server is done, which it never is before the cancel.
      {"SELECT pg_sleep(30)", false},
  };
  StopClock stop(w.Query());
  for (const auto& c : cases) {
    scene.ClickTab(w.tsSQL);
    w.mmSQL->setPlainText(c.sql);
    w.miExecute->trigger();
    QVERIFY(w.Query().Running());
    if (c.rowsBeforeCancel) {
      QTRY_VERIFY_WITH_TIMEOUT(w.Query().Model()->rowCount() > 0, 5000);
      QCOMPARE(w.Pages->currentWidget(), w.tsResult);
    } else {
      QTest::qWait(300);
      QCOMPARE(w.Pages->currentWidget(), w.tsSQL);
    }
    QVERIFY(w.Query().Running());
    stop.Restart();
    w.tbCancel->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!w.Query().Running(), 2000);
    qInfo("%s: cancelled after %lld ms", c.sql, stop.StoppedAfter());
    // How soon the server stops is the figure printed above; the sleeps left would take far
  // longer than the wait for it.
  QVERIFY(stop.StoppedAfter() >= 0);
    QCOMPARE(w.Query().RunState(), TDemoQuery::rsCancelled);
  }
  // A result that waits for the grid to want more rows is dropped at once by the next
  // statement: the server stops instead of sending the rest first.
  w.mmSQL->setPlainText(
      "SELECT g, repeat('x', 2000), pg_sleep(0.001) FROM generate_series(1, 100000) AS g");
  w.miExecute->trigger();
  QTRY_COMPARE_WITH_TIMEOUT(w.Query().RunState(), TDemoQuery::rsMoreOnDemand, 10000);
  scene.ClickTab(w.tsSQL);
  w.mmSQL->setPlainText("SELECT 1");
  stop.Restart();
  w.miExecute->trigger();
  // The rest of the paused result would take the server minutes to send.
  QVERIFY(scene.WaitForRun(5000));
  qInfo("a paused result dropped and the next statement done after %lld ms", stop.StoppedAfter());
  QCOMPARE(w.Query().RunState(), TDemoQuery::rsDone);
  QCOMPARE(w.Query().Model()->rowCount(), 1);
  QCOMPARE(scene.dialogs->Errors, QStringList());
}

int RunQueryRunTests(int argc, char** argv) {
  QueryRunTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "query_run_test.moc"
