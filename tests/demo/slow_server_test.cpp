// Servers that keep the window waiting: one that accepts the connection and never answers, and
// one that restarts between two steps. The window goes on answering while it waits, Cancel ends
// the wait, and a lost connection is opened anew without a word.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include "DVSQLDravel.h"
#include "WindowScene.h"

using namespace dravel;
using namespace dravel::demo;
using testing::Scene;

namespace {

// libpq gives up a connection attempt after this long (connect_timeout of the engine).
constexpr qint64 kConnectTimeoutMs = 5000;

// Counts the turns of the event loop, one every 10 ms while it runs.
class TLoopTicks {
 public:
  TLoopTicks() {
    QObject::connect(&timer_, &QTimer::timeout, [this] { ++ticks_; });
    timer_.start(10);
  }
  int Ticks() const { return ticks_; }

 private:
  QTimer timer_;
  int ticks_ = 0;
};

// A server that takes connections and never says a word: a listening socket whose connections
// the system completes and nobody reads or answers.
class TSilentServer {
 public:
  TSilentServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(fd_, 8) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    port_ = ntohs(address.sin_port);
  }
  ~TSilentServer() {
    if (fd_ >= 0) ::close(fd_);
  }
  TSilentServer(const TSilentServer&) = delete;
  TSilentServer& operator=(const TSilentServer&) = delete;
  int Port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

}  // namespace

class SlowServerTest : public QObject {
  Q_OBJECT
 private slots:
  void silentServerCanBeCancelled();
  void lostConnectionIsOpenedAnew();
};

void SlowServerTest::silentServerCanBeCancelled() {
  if (!QSqlDatabase::isDriverAvailable("QPSQL")) QSKIP("Qt's PostgreSQL driver is not installed");
  const TSilentServer silent;
  QVERIFY(silent.Port() > 0);
  QTemporaryDir folder;
  QFile ini(folder.filePath("silent.ini"));
  QVERIFY(ini.open(QIODevice::WriteOnly));
  ini.write(QString("[Silent]\nhost=127.0.0.1\nport=%1\ndatabase=x\nuser=x\n")
                .arg(silent.Port())
                .toUtf8());
  ini.close();
  TDemoSetup setup;
  setup.SamplePath = testing::SampleDatabasePath();
  setup.DataFolder = folder.path();
  setup.ConnectionsFile = ini.fileName();
  auto answers = std::make_unique<testing::TTestDialogs>();
  testing::TTestDialogs* dialogs = answers.get();
  TfmMain window(setup, std::move(answers));
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));

  // Clicks Cancel once the window has shown that it waits and has turned its event loop for a
  // while; everything it sees meanwhile is noted.
  TLoopTicks ticks;
  int ticksAtCancel = -1;
  bool busyShown = false, restEnabled = true;
  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    if (!window.paBusy->isVisible() || ticksAtCancel >= 0) return;
    busyShown = true;
    restEnabled = window.Splitter->isEnabled() || window.menuBar()->isEnabled();
    if (ticks.Ticks() < 30) return;
    ticksAtCancel = ticks.Ticks();
    QTest::mouseClick(window.buBusyCancel, Qt::LeftButton);
  });
  watcher.start(5);
  QElapsedTimer clock;
  clock.start();
  window.ChooseDatabase("Silent");
  const qint64 waited = clock.elapsed();
  watcher.stop();
  qInfo("Waited %lld ms for the silent server until Cancel", waited);

  QVERIFY(busyShown);
  QVERIFY(!restEnabled);
  QVERIFY2(ticksAtCancel >= 30, "the event loop did not turn while the connection was opened");
  QCOMPARE(window.laBusy->text(), QString("Connecting to Silent..."));
  // Cancel ended the wait, not the connection attempt's own time limit.
  QVERIFY2(waited < kConnectTimeoutMs - 1000, qPrintable(QString::number(waited)));
  QCOMPARE(dialogs->Errors, QStringList());
  QCOMPARE(window.statusBar()->currentMessage(), QString("Connecting to Silent cancelled."));
  QCOMPARE(window.lvTables->topLevelItemCount(), 0);
  QVERIFY(!window.paBusy->isVisible());
  QVERIFY(window.Splitter->isEnabled() && window.menuBar()->isEnabled());

  // The window goes on as before: another database opens and lists its tables.
  window.ChooseDatabase("Sample");
  QCOMPARE(window.lvTables->topLevelItemCount(), 8);
  QCOMPARE(dialogs->Errors, QStringList());
}

void SlowServerTest::lostConnectionIsOpenedAnew() {
  if (qEnvironmentVariableIsEmpty("DRAVEL_PG_HOST"))
    QSKIP("DRAVEL_PG_HOST names no PostgreSQL test cluster");
  Scene scene;
  TfmMain& w = *scene.window;
  scene.ChooseDatabase("Test server");
  scene.DoubleClickTable("customer");
  QVERIFY(scene.Table("customer"));

  QProcess restart;
  restart.start(DRAVEL_PG_CLUSTER_SCRIPT, {"restart", qEnvironmentVariable("DRAVEL_PG_HOST")});
  QVERIFY(restart.waitForFinished(60000));
  QCOMPARE(restart.exitCode(), 0);

  // The first table after the restart meets the closed connection; it is added all the same.
  // (A name that is no plain name: the probe is not tried a second time in lower case.)
  scene.DoubleClickTable("order notes");
  QCOMPARE(scene.dialogs->Errors, QStringList());
  QVERIFY(scene.Table("order notes"));
  QVERIFY(w.Dravel->GetSQL().contains("order notes"));

  // The tables are listed anew after another restart.
  restart.start(DRAVEL_PG_CLUSTER_SCRIPT, {"restart", qEnvironmentVariable("DRAVEL_PG_HOST")});
  QVERIFY(restart.waitForFinished(60000));
  w.miShowSystem->trigger();
  QCOMPARE(scene.dialogs->Errors, QStringList());
  QVERIFY(w.lvTables->topLevelItemCount() > 8);

  // A statement run after a restart meets the closed connection of the runs; it runs all the
  // same.
  w.Dravel->SetSQL("SELECT * FROM customer");
  w.tbExecuteClick();
  QVERIFY(scene.WaitForRun());
  QCOMPARE(scene.ResultRows(), 55);
  restart.start(DRAVEL_PG_CLUSTER_SCRIPT, {"restart", qEnvironmentVariable("DRAVEL_PG_HOST")});
  QVERIFY(restart.waitForFinished(60000));
  QCOMPARE(restart.exitCode(), 0);
  scene.ClickTab(w.tsBuilder);
  w.Query().Close();
  w.tbExecuteClick();
  QVERIFY(scene.WaitForRun());
  QCOMPARE(scene.dialogs->Errors, QStringList());
  QCOMPARE(scene.ResultRows(), 55);
}

int RunSlowServerTests(int argc, char** argv) {
  SlowServerTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "slow_server_test.moc"
