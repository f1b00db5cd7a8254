// The database list follows the data folder while the window is open, and never changes the
// database in use behind the user's back.
#include <QComboBox>
#include <QTest>

#include "DVWorkArea.h"
#include "DVSQLDravel.h"
#include "WindowScene.h"

using namespace dravel;
using namespace dravel::demo;
using testing::Scene;

namespace {

QStringList Listed(const TfmMain& w) {
  QStringList names;
  for (int i = 0; i < w.cbDatabase->count(); ++i) names << w.cbDatabase->itemText(i);
  return names;
}

// The folder watcher reports a change a moment after it happened.
constexpr int kWatchTimeoutMs = 10000;

}  // namespace

class DatabaseListTest : public QObject {
  Q_OBJECT
 private slots:
  void listFollowsTheDataFolder();
  void databaseInUseStaysChosen();
};

void DatabaseListTest::listFollowsTheDataFolder() {
  Scene scene;
  TfmMain& w = *scene.window;
  const QStringList atStart = Listed(w);
  QVERIFY(atStart.contains("Sample"));
  scene.ChooseDatabase("Sample");
  scene.DoubleClickTable("customer");
  const QString query = w.Dravel->GetSQL();

  // A file copied in appears, in its sorted place; other files do not.
  QVERIFY(QFile::copy(testing::SampleDatabasePath(), scene.folder.filePath("added.sqlite")));
  QVERIFY(QFile::copy(testing::SampleDatabasePath(), scene.folder.filePath("notes.txt")));
  QTRY_VERIFY_WITH_TIMEOUT(Listed(w).contains("added.sqlite"), kWatchTimeoutMs);
  QCOMPARE(Listed(w),
           QStringList({"added.sqlite", "Sample"}) + QStringList(atStart.filter("Test server")));
  // The choice, its tables and the query on it stay as they were, and nobody was asked.
  QCOMPARE(w.cbDatabase->currentText(), QString("Sample"));
  QCOMPARE(w.lvTables->topLevelItemCount(), 8);
  QCOMPARE(w.Dravel->GetSQL(), query);
  QCOMPARE(scene.dialogs->SaveQuestions, 0);
  QCOMPARE(scene.dialogs->Errors, QStringList());

  // The new one opens like any other.
  scene.ChooseDatabase("added.sqlite");
  QCOMPARE(w.lvTables->topLevelItemCount(), 8);
  scene.ChooseDatabase("Sample");

  // A file taken away goes.
  QVERIFY(QFile::remove(scene.folder.filePath("added.sqlite")));
  QTRY_VERIFY_WITH_TIMEOUT(!Listed(w).contains("added.sqlite"), kWatchTimeoutMs);
  QCOMPARE(Listed(w), atStart);
  QCOMPARE(w.cbDatabase->currentText(), QString("Sample"));
  QCOMPARE(scene.dialogs->Errors, QStringList());
}

void DatabaseListTest::databaseInUseStaysChosen() {
  const auto copies = [](const QString& folder) {
    QVERIFY(QFile::copy(testing::SampleDatabasePath(), folder + "/inuse.db"));
  };
  Scene scene(copies);
  TfmMain& w = *scene.window;
  scene.ChooseDatabase("inuse.db");
  scene.DoubleClickTable("orders");
  const QString query = w.Dravel->GetSQL();

  // Its file goes while it is in use: it stays chosen and listed (its connection still reads
  // it) while the rest of the list follows the folder.
  QVERIFY(QFile::remove(scene.folder.filePath("inuse.db")));
  QVERIFY(QFile::copy(testing::SampleDatabasePath(), scene.folder.filePath("other.sqlite3")));
  QTRY_VERIFY_WITH_TIMEOUT(Listed(w).contains("other.sqlite3"), kWatchTimeoutMs);
  QVERIFY(Listed(w).contains("inuse.db"));
  QCOMPARE(w.cbDatabase->currentText(), QString("inuse.db"));
  QCOMPARE(w.Dravel->GetSQL(), query);
  QCOMPARE(scene.dialogs->SaveQuestions, 0);

  // Once the user has chosen another, the gone one leaves the list.
  scene.dialogs->SaveAnswer = TSaveAnswer::Discard;
  // (The window's own command: the scene's arrow key would count on the list's old places.)
  w.ChooseDatabase("other.sqlite3");
  QCOMPARE(w.cbDatabase->currentText(), QString("other.sqlite3"));
  QVERIFY(!Listed(w).contains("inuse.db"));
  QCOMPARE(w.lvTables->topLevelItemCount(), 8);
}

int RunDatabaseListTests(int argc, char** argv) {
  DatabaseListTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "database_list_test.moc"
