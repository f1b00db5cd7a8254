// Crash-safe work: the real program, killed a few seconds after a change, leaves its query and
// the diagram's layout in the recovery file; the next start offers them and puts them back; a
// normal end, and a declined offer, remove the file.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "LayoutBlock.h"
#include "RecoveryFile.h"
#include "WindowScene.h"

using namespace dravel;
using namespace dravel::demo;
using testing::TTestDialogs;

namespace {

const char kOffer[] =
    "The last session ended without closing the window. Restore the query it was working on?";

// customer moved away from where the work area would put it, orders collapsed.
const char kArrangedFile[] =
    "SELECT customer.Company, orders.OrderNo\n"
    "FROM customer INNER JOIN orders ON (customer.CustNo = orders.CustNo)\n"
    "/* sql-dravel-layout\n"
    "{\"format\":\"sql-dravel-layout\",\"version\":1,\"tables\":["
    "{\"alias\":\"orders\",\"left\":30,\"top\":260,\"width\":140,\"height\":150,\"collapsed\":true}"
    ","
    "{\"alias\":\"customer\",\"left\":420,\"top\":210,\"width\":180,\"height\":140}]}\n"
    "*/\n";

// A window of this process on the sample database that keeps its work in `recoveryFile`, as the
// program does on its next start.
std::unique_ptr<TfmMain> NextStart(const QString& folder, const QString& recoveryFile,
                                   TTestDialogs*& dialogs, bool answer) {
  auto answers = std::make_unique<TTestDialogs>();
  answers->AskAnswer = answer;
  dialogs = answers.get();
  TDemoSetup setup;
  setup.SamplePath = testing::SampleDatabasePath();
  setup.DataFolder = folder;
  setup.RecoveryFile = recoveryFile;
  auto window = std::make_unique<TfmMain>(setup, std::move(answers));
  window->resize(1000, 700);
  window->show();
  window->ChooseStartDatabase("Sample");
  return window;
}

}  // namespace

class RecoveryTest : public QObject {
  Q_OBJECT

 private slots:
  void killedProgramsWorkIsOffered();
  void declinedOfferRemovesTheFile();
  void changeIsKeptAfterAPause();
};

void RecoveryTest::killedProgramsWorkIsOffered() {
  QTemporaryDir home, data;
  const QString query = data.filePath("arranged.sql");
  {
    QFile file(query);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kArrangedFile);
  }
  // The real program, on a home of its own; opening the file is its change.
  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", home.path());
  env.remove("XDG_CONFIG_HOME");
  env.remove("XDG_DATA_HOME");
  env.insert("QT_QPA_PLATFORM", "offscreen");
  program.setProcessEnvironment(env);
  program.start(DRAVEL_DEMO_BINARY, {"--data-dir", data.path(), "--database", "Sample", query});
  QVERIFY(program.waitForStarted());
  const QString recoveryFile = home.filePath(".local/share/SQL Dravel/Dravel Demo/recovery.sql");
  QVERIFY2(QTest::qWaitFor([&] { return QFile::exists(recoveryFile); }, 30000),
           qPrintable(QString::fromUtf8(program.readAllStandardError())));
  program.kill();
  QVERIFY(program.waitForFinished());
  QCOMPARE(program.exitStatus(), QProcess::CrashExit);
  QVERIFY(QFile::exists(recoveryFile));

  TTestDialogs* dialogs = nullptr;
  auto window = NextStart(data.path(), recoveryFile, dialogs, true);
  QVERIFY(window->OfferRecovery());
  QCOMPARE(dialogs->Questions, QStringList{kOffer});
  QCOMPARE(dialogs->Errors, QStringList());
  // The statement and the layout the killed program held.
  const QString sql = window->Dravel->GetSQL();
  QVERIFY2(sql.contains("JOIN") && sql.contains("CustNo"), qPrintable(sql));
  const TDVTable* customer = window->Dravel->TableList()->FindByAlias("customer");
  const TDVTable* orders = window->Dravel->TableList()->FindByAlias("orders");
  QVERIFY(customer && orders);
  QCOMPARE(customer->GetBounds(), QRect(420, 210, 180, 140));
  QCOMPARE(QPoint(orders->Left(), orders->Top()), QPoint(30, 260));
  QVERIFY(!orders->Expanded());
  // Recovered work counts as unsaved; a normal end removes the file.
  QVERIFY(window->HasUnsavedChanges());
  dialogs->SaveAnswer = TSaveAnswer::Discard;
  QVERIFY(window->close());
  QVERIFY(!QFile::exists(recoveryFile));
}

void RecoveryTest::declinedOfferRemovesTheFile() {
  QTemporaryDir folder;
  const QString recoveryFile = folder.filePath("recovery.sql");
  {
    QFile file(recoveryFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kArrangedFile);
  }
  TTestDialogs* dialogs = nullptr;
  auto window = NextStart(folder.path(), recoveryFile, dialogs, false);
  QVERIFY(!window->OfferRecovery());
  QCOMPARE(dialogs->Questions, QStringList{kOffer});
  QVERIFY(window->Dravel->TableList()->Count() == 0);
  QVERIFY(!QFile::exists(recoveryFile));
}

void RecoveryTest::changeIsKeptAfterAPause() {
  QTemporaryDir folder;
  const QString recoveryFile = folder.filePath("recovery.sql");
  TTestDialogs* dialogs = nullptr;
  auto window = NextStart(folder.path(), recoveryFile, dialogs, true);
  // Nothing was left, so nothing is offered, and an untouched window keeps nothing.
  QVERIFY(!window->OfferRecovery());
  QCOMPARE(dialogs->Questions, QStringList());
  QTest::qWait(TRecoveryFile::kDelayMs + 500);
  QVERIFY(!QFile::exists(recoveryFile));
  // A table added and moved: kept a few seconds later, not at once.
  window->Dravel->AddTable("customer", {{"CustNo", ftInteger}, {"Company", ftString}},
                           QPoint(333, 222));
  QVERIFY(!QFile::exists(recoveryFile));
  QVERIFY(
      QTest::qWaitFor([&] { return QFile::exists(recoveryFile); }, TRecoveryFile::kDelayMs + 2000));
  QFile file(recoveryFile);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const TLayoutSplit kept = SplitLayoutBlock(QString::fromUtf8(file.readAll()));
  QVERIFY2(kept.Statement.contains("customer"), qPrintable(kept.Statement));
  QVERIFY(kept.Layout && kept.Layout->contains(R"("left":333)"));
}

int RunRecoveryTests(int argc, char** argv) {
  RecoveryTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "recovery_test.moc"
