// A database file or a data folder that cannot be read is listed with a mark and the reason as
// its hint, and cannot be chosen; the others open as before.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QComboBox>
#include <QStandardItemModel>
#include <QTest>
#include <cerrno>

#include "WindowScene.h"

using namespace dravel;
using namespace dravel::demo;
using testing::Scene;

namespace {

// Refuses what has no permission bits at all, as the system does for every user but root (who
// may read such a file all the same).
int OpenAsUser(const char* path, int flags) {
  struct stat status {};
  if (::stat(path, &status) == 0 && (status.st_mode & 0777) == 0) {
    errno = EACCES;
    return -1;
  }
  return ::open(path, flags);
}

// The data folder's entries: a readable copy of the sample, one without permissions, a link to
// nothing, a pipe, and a folder whose name looks like a database.
void MakeEntries(const QString& folder) {
  QVERIFY(QFile::copy(testing::SampleDatabasePath(), folder + "/fine.db"));
  QVERIFY(QFile::copy(testing::SampleDatabasePath(), folder + "/locked.db"));
  QVERIFY(QFile::setPermissions(folder + "/locked.db", QFileDevice::Permissions()));
  QVERIFY(QFile::link(folder + "/gone.sqlite", folder + "/dangling.sqlite"));
  QCOMPARE(::mkfifo(QFile::encodeName(folder + "/pipe.db").constData(), 0644), 0);
  QVERIFY(QDir(folder).mkdir("folder.db"));
}

struct TShown {
  bool Enabled;
  bool Marked;
  QString Hint;
};

TShown Shown(const TfmMain& w, const QString& text) {
  const int i = w.cbDatabase->findText(text);
  if (i < 0) return {false, false, "(not listed)"};
  const auto* model = qobject_cast<const QStandardItemModel*>(w.cbDatabase->model());
  return {model->item(i)->isEnabled(), !w.cbDatabase->itemIcon(i).isNull(),
          w.cbDatabase->itemData(i, Qt::ToolTipRole).toString()};
}

}  // namespace

class UnreadableDatabaseTest : public QObject {
  Q_OBJECT
 private slots:
  void unreadableFilesAreMarked_data();
  void unreadableFilesAreMarked();
  void unreadableDataFolderIsMarked_data();
  void unreadableDataFolderIsMarked();
};

void UnreadableDatabaseTest::unreadableFilesAreMarked_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("reason");  // empty: readable
  QTest::newRow("readable") << "fine.db"
                            << "";
  QTest::newRow("no permissions") << "locked.db"
                                  << "Permission denied";
  QTest::newRow("link to nothing") << "dangling.sqlite"
                                   << "No such file or directory";
  QTest::newRow("pipe") << "pipe.db"
                        << "not a regular file";
}

void UnreadableDatabaseTest::unreadableFilesAreMarked() {
  QFETCH(QString, name);
  QFETCH(QString, reason);
  Scene scene(MakeEntries);
  TfmMain& w = *scene.window;
  w.Engine().SetOpenCall(OpenAsUser);
  w.RefreshDatabaseList();
  QCOMPARE(w.cbDatabase->findText("folder.db"), -1);
  const TShown shown = Shown(w, name);
  QCOMPARE(shown.Hint,
           reason.isEmpty() ? QString() : QString("Cannot read %1: %2").arg(name, reason));
  QCOMPARE(shown.Marked, !reason.isEmpty());
  QCOMPARE(shown.Enabled, reason.isEmpty());

  // What can be read opens; what cannot is not chosen, and nothing waits on the pipe.
  w.ChooseDatabase(name);
  QCOMPARE(w.cbDatabase->currentText(), reason.isEmpty() ? name : QString());
  QCOMPARE(w.lvTables->topLevelItemCount(), reason.isEmpty() ? 8 : 0);
  QCOMPARE(scene.dialogs->Errors, QStringList());
  // The first run's choice passes over what cannot be read.
  QCOMPARE(w.cbDatabase->itemText(0), QString("dangling.sqlite"));
  w.ChooseStartDatabase(QString());
  QCOMPARE(w.cbDatabase->currentText(), QString("fine.db"));
}

void UnreadableDatabaseTest::unreadableDataFolderIsMarked_data() {
  QTest::addColumn<bool>("locked");  // else a link to nothing
  QTest::addColumn<QString>("reason");
  QTest::newRow("no permissions") << true << "Permission denied";
  QTest::newRow("link to nothing") << false << "No such file or directory";
}

void UnreadableDatabaseTest::unreadableDataFolderIsMarked() {
  QFETCH(bool, locked);
  QFETCH(QString, reason);
  QTemporaryDir home;
  const QString folder = home.filePath("databases");
  if (locked) {
    QVERIFY(QDir().mkdir(folder));
    QVERIFY(QFile::copy(testing::SampleDatabasePath(), folder + "/hidden.db"));
    QVERIFY(QFile::setPermissions(folder, QFileDevice::Permissions()));
  } else {
    QVERIFY(QFile::link(home.filePath("gone"), folder));
  }
  auto answers = std::make_unique<testing::TTestDialogs>();
  testing::TTestDialogs* dialogs = answers.get();
  TDemoSetup setup;
  setup.SamplePath = testing::SampleDatabasePath();
  setup.DataFolder = folder;
  TfmMain w(setup, std::move(answers));
  w.Engine().SetOpenCall(OpenAsUser);
  w.RefreshDatabaseList();
  const TShown shown = Shown(w, QDir::toNativeSeparators(folder));
  QCOMPARE(
      shown.Hint,
      QString("Cannot read the data folder %1: %2").arg(QDir::toNativeSeparators(folder), reason));
  QVERIFY(shown.Marked);
  QVERIFY(!shown.Enabled);
  QCOMPARE(w.cbDatabase->findText("hidden.db"), -1);
  // The sample is still there to be used.
  w.ChooseStartDatabase(QString());
  QCOMPARE(w.cbDatabase->currentText(), QString("Sample"));
  QCOMPARE(dialogs->Errors, QStringList());
  if (locked)
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

int RunUnreadableDatabaseTests(int argc, char** argv) {
  UnreadableDatabaseTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "unreadable_database_test.moc"
