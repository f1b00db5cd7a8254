// Saves and exports never lose a file: a write that fails at any byte, or a disk that fills up,
// leaves the old file byte for byte and tells the user the system's reason. Database files are
// opened read-only: a statement that would write one fails and leaves its bytes as they were.
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <QAction>
#include <QCryptographicHash>
#include <QDir>
#include <QImageReader>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <memory>

#include "DVSQLDravel.h"
#include "DemoEngine.h"
#include "DemoQuery.h"
#include "ResultModel.h"
#include "SqlEditor.h"
#include "WindowScene.h"

using namespace dravel;
using namespace dravel::demo;
using testing::Scene;

namespace {

const QByteArray kOldFile = "SELECT Company FROM customer WHERE City = 'Kapaa Kauai';\n";

// What is saved: the SQL page by Save As and by Save over its own file, the rows of a result,
// the diagram as a picture, the settings when the window closes.
enum TKind { kSqlSaveAs, kSqlInPlace, kCsv, kPng, kSettings };

// A write call that takes the bytes up to `failAt` and then answers as a full disk does: the
// write that crosses the limit is short, the next one fails with "No space left on device".
struct TFailingWrite {
  qint64 failAt;
  std::shared_ptr<qint64> written = std::make_shared<qint64>(0);
  qint64 operator()(int fd, const char* data, qint64 size) const {
    const qint64 room = failAt - *written;
    if (room <= 0) {
      errno = ENOSPC;
      return -1;
    }
    const qint64 taken = ::write(fd, data, std::min(room, size));
    if (taken > 0) *written += taken;
    return taken;
  }
};

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// 62 KB of SQL text, as in the report of a full disk.
QString LongStatement() {
  QString text = "SELECT\n";
  for (int i = 0; i < 2000; ++i)
    text += QString("  customer.Company AS c%1,\n").arg(i, 4, 10, QChar('0'));
  return text + "  customer.City\nFROM customer";
}

// Puts into the window what the kind saves, its old file at `path` where the kind needs it.
void Prepare(Scene& scene, TKind kind, const QString& path) {
  TfmMain& w = *scene.window;
  scene.ChooseDatabase("Sample");
  switch (kind) {
    case kSqlSaveAs:
    case kSqlInPlace:
      scene.ClickTab(w.tsSQL);
      if (kind == kSqlInPlace) QVERIFY(w.LoadFile(path));
      w.mmSQL->setPlainText(LongStatement());
      break;
    case kCsv:
      scene.ClickTab(w.tsSQL);
      w.mmSQL->setPlainText("SELECT * FROM orders");
      w.miExecute->trigger();
      QVERIFY(scene.WaitForRun());
      QVERIFY(w.miExportCsv->isEnabled());
      break;
    case kPng:
      scene.DoubleClickTable("customer");
      scene.DoubleClickTable("orders");
      break;
    case kSettings:
      // The options dialog, confirmed, keeps the settings at once.
      scene.dialogs->OnExec = [](QDialog*) { return int(QDialog::Accepted); };
      break;
  }
}

// Saves it to `path` through the menu, as a user would.
void Save(Scene& scene, TKind kind, const QString& path) {
  TfmMain& w = *scene.window;
  scene.dialogs->NextFile = path;
  switch (kind) {
    case kSqlSaveAs:
      w.miSaveAs->trigger();
      break;
    case kSqlInPlace:
      QCOMPARE(w.FileName(), path);
      w.miSave->trigger();
      break;
    case kCsv:
      w.miExportCsv->trigger();
      break;
    case kPng:
      w.miExportImage->trigger();
      break;
    case kSettings:
      w.miDVOptions->trigger();
      break;
  }
}

// What a whole save of the kind wrote, checked for its kind.
void CheckWhole(TKind kind, const QString& path) {
  const QByteArray bytes = ReadFile(path);
  switch (kind) {
    case kSqlSaveAs:
    case kSqlInPlace:
      QCOMPARE(bytes, (LongStatement() + "\n").toUtf8());
      break;
    case kCsv:
      QVERIFY(bytes.startsWith("OrderNo,CustNo,"));
      QCOMPARE(bytes.count("\r\n"), 1001);
      break;
    case kPng:
      QVERIFY(QImage::fromData(bytes, "PNG").width() > 100);
      break;
    case kSettings: {
      // The window's own keys joined what the file held.
      const QSettings settings(path, QSettings::IniFormat);
      QCOMPARE(settings.value("note").toString(), QString("kept"));
      QCOMPARE(settings.value("database").toString(), QString("Sample"));
      QVERIFY(!settings.value("window/geometry").toByteArray().isEmpty());
      break;
    }
  }
}

// The files in the folder of `path`, hidden ones included: a save leaves no temporary file.
QStringList FilesBeside(const QString& path) {
  return QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A tmpfs of a few hundred kilobytes mounted on a folder, for as long as the object lives; needs
// root.
class TSmallDisk {
 public:
  TSmallDisk(const QString& folder, int kilobytes) : folder_(folder) {
    QDir().mkpath(folder);
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
    if (::geteuid() != 0)
      skipReason_ = "not root: a small filesystem for the full-disk case needs mount(2)";
    else if (::mount("dravel-test", QFile::encodeName(folder).constData(), "tmpfs", 0,
                     options.constData()) != 0)
      skipReason_ = QString("cannot mount a tmpfs here: ") + std::strerror(errno);
  }
  ~TSmallDisk() {
    if (skipReason_.isEmpty()) ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
  }
  const QString& SkipReason() const { return skipReason_; }
  qint64 Free() const {
    struct statvfs s {};
    return ::statvfs(QFile::encodeName(folder_).constData(), &s) == 0
               ? qint64(s.f_bavail) * qint64(s.f_frsize)
               : -1;
  }
  // Takes all the room but `room` bytes with a filler file.
  bool Fill(qint64 room) {
    return WriteFile(FillerPath(), QByteArray(Free() - room, 'f')) && Free() == room;
  }
  bool Empty() { return QFile::remove(FillerPath()); }

 private:
  QString FillerPath() const { return folder_ + "/filler"; }
  QString folder_;
  QString skipReason_;
};

// The settings file of the class, pointed elsewhere while an object lives.
class TSettingsFolder {
 public:
  explicit TSettingsFolder(const QString& folder) {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
  }
  ~TSettingsFolder() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
  }
};

// The old file of the kind in `folder`; for the settings, the settings file of the class is
// moved there while `settingsFolder` lives. Empty when it could not be written.
QString MakeOldFile(TKind kind, const QString& folder,
                    std::unique_ptr<TSettingsFolder>& settingsFolder) {
  QDir().mkpath(folder);
  if (kind != kSettings) {
    const QString path = folder + (kind == kCsv   ? "/old.csv"
                                   : kind == kPng ? "/old.png"
                                                  : "/old.sql");
    return WriteFile(path, kOldFile) ? path : QString();
  }
  settingsFolder = std::make_unique<TSettingsFolder>(folder);
  QSettings settings;
  settings.setValue("note", "kept");
  settings.sync();
  return settings.status() == QSettings::NoError && settings.fileName().startsWith(folder)
             ? settings.fileName()
             : QString();
}

QByteArray Hash(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QByteArray();
  QCryptographicHash hash(QCryptographicHash::Sha256);
  hash.addData(&file);
  return hash.result();
}

// After a save that failed: the old file byte for byte, and one box with the system's reason.
void KeptTheOldFile(Scene& scene, const QString& path, const QByteArray& old, int errorsBefore) {
  QCOMPARE(ReadFile(path), old);
  QCOMPARE(scene.dialogs->Errors.size(), errorsBefore + 1);
  QCOMPARE(scene.dialogs->Errors.last(),
           QString("Cannot save %1: No space left on device").arg(path));
}

}  // namespace

class FileSafetyTest : public QObject {
  Q_OBJECT
 private slots:
  void failedWriteKeepsTheOldFile_data();
  void failedWriteKeepsTheOldFile();
  void fullDiskKeepsTheOldFile_data();
  void fullDiskKeepsTheOldFile();
  void databaseFilesAreNeverWritten();
};

void FileSafetyTest::failedWriteKeepsTheOldFile_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<qint64>("failAt");
  const std::pair<TKind, const char*> kinds[] = {{kSqlSaveAs, "SQL, Save As"},
                                                 {kSqlInPlace, "SQL, Save"},
                                                 {kCsv, "CSV"},
                                                 {kPng, "PNG"},
                                                 {kSettings, "settings"}};
  for (const auto& [kind, name] : kinds)
    for (qint64 failAt : {0, 1, 100})
      QTest::addRow("%s, at byte %lld", name, failAt) << int(kind) << failAt;
  for (const auto& [kind, name] : kinds)
    if (kind != kSettings) QTest::addRow("%s, at byte 4096", name) << int(kind) << qint64(4096);
}

void FileSafetyTest::failedWriteKeepsTheOldFile() {
  QFETCH(int, kind);
  QFETCH(qint64, failAt);
  Scene scene;
  TfmMain& w = *scene.window;
  std::unique_ptr<TSettingsFolder> settingsFolder;
  const QString path = MakeOldFile(TKind(kind), scene.folder.filePath("old"), settingsFolder);
  QVERIFY(!path.isEmpty());
  const QFile::Permissions permissions =
      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup;
  QVERIFY(QFile::setPermissions(path, permissions));
  Prepare(scene, TKind(kind), path);
  // (Choosing the database keeps the settings at once: the old file is the one from then.)
  const QByteArray old = ReadFile(path);
  const TFailingWrite failing{failAt};
  w.SetWriteCall(failing);
  const QStringList files = FilesBeside(path);
  const int errors = scene.dialogs->Errors.size();
  Save(scene, TKind(kind), path);

  KeptTheOldFile(scene, path, old, errors);
  QCOMPARE(*failing.written, failAt);
  QCOMPARE(FilesBeside(path), files);

  // With room again the same save writes the whole file.
  w.SetWriteCall(nullptr);
  Save(scene, TKind(kind), path);
  QCOMPARE(scene.dialogs->Errors.size(), errors + 1);
  QVERIFY2(ReadFile(path).size() > failAt, "the failing write must stop inside the file");
  CheckWhole(TKind(kind), path);
  QCOMPARE(FilesBeside(path), files);
  // The new file took the old one's place with its permissions.
  QCOMPARE(QFile::permissions(path), permissions);
}

void FileSafetyTest::fullDiskKeepsTheOldFile_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<qint64>("room");
  QTest::newRow("SQL, Save As, 4 KB free") << int(kSqlSaveAs) << qint64(4096);
  QTest::newRow("SQL, Save, 4 KB free") << int(kSqlInPlace) << qint64(4096);
  QTest::newRow("CSV, 4 KB free") << int(kCsv) << qint64(4096);
  QTest::newRow("PNG, full") << int(kPng) << qint64(0);
  QTest::newRow("settings, full") << int(kSettings) << qint64(0);
}

void FileSafetyTest::fullDiskKeepsTheOldFile() {
  QFETCH(int, kind);
  QFETCH(qint64, room);
  Scene scene;
  const QString mountPoint = scene.folder.filePath("disk");
  TSmallDisk disk(mountPoint, 256);
  if (!disk.SkipReason().isEmpty()) QSKIP(qPrintable(disk.SkipReason()));
  std::unique_ptr<TSettingsFolder> settingsFolder;
  const QString path = MakeOldFile(TKind(kind), mountPoint, settingsFolder);
  QVERIFY(!path.isEmpty());
  Prepare(scene, TKind(kind), path);
  const QByteArray old = ReadFile(path);
  QVERIFY(disk.Fill(room));
  const QStringList files = FilesBeside(path);
  const int errors = scene.dialogs->Errors.size();
  Save(scene, TKind(kind), path);

  KeptTheOldFile(scene, path, old, errors);
  QCOMPARE(FilesBeside(path), files);

  // With the room back the same save writes the whole file, which did not fit before.
  QVERIFY(disk.Empty());
  Save(scene, TKind(kind), path);
  QCOMPARE(scene.dialogs->Errors.size(), errors + 1);
  QVERIFY(ReadFile(path).size() > room);
  CheckWhole(TKind(kind), path);
}

void FileSafetyTest::databaseFilesAreNeverWritten() {
  // On a private copy: the statements would empty the sample the other tests read.
  const auto copy = [](const QString& folder) {
    QVERIFY(QFile::copy(testing::SampleDatabasePath(), folder + "/private.sqlite"));
  };
  Scene scene(copy);
  const QString path = scene.folder.filePath("private.sqlite");
  const QByteArray before = Hash(path);
  QVERIFY(!before.isEmpty());
  const QStringList filesBefore = QDir(scene.folder.path()).entryList(QDir::Files | QDir::Hidden);

  // Through the engine, on its own connection.
  {
    TDemoEngine engine(QString(), scene.folder.path(), QString());
    TDemoQuery query(&engine);
    query.DatabaseName = "private.sqlite";
    for (const char* write :
         {"DELETE FROM customer", "UPDATE customer SET City = 'Nowhere'",
          "INSERT INTO orders (OrderNo, CustNo) VALUES (99999, 1221)", "CREATE TABLE scratch (x)",
          "DROP TABLE items", "PRAGMA user_version = 7"}) {
      query.SQL = write;
      try {
        query.Open();
        QFAIL(qPrintable(QString("a write ran: %1").arg(write)));
      } catch (const TDemoEngineError& error) {
        QVERIFY2(error.Message().contains("readonly"), qPrintable(error.Message()));
      }
    }
  }

  // Through the window, as a user runs a statement.
  TfmMain& w = *scene.window;
  scene.ChooseDatabase("private.sqlite");
  scene.ClickTab(w.tsSQL);
  w.mmSQL->setPlainText("DELETE FROM customer");
  w.miExecute->trigger();
  QVERIFY(scene.WaitForRun());
  QVERIFY2(scene.dialogs->Errors.join('\n').contains("readonly"),
           qPrintable(scene.dialogs->Errors.join('\n')));
  w.mmSQL->setPlainText("SELECT count(*) FROM customer");
  w.miExecute->trigger();
  QVERIFY(scene.WaitForRun());
  QCOMPARE(w.Query().Model()->data(w.Query().Model()->index(0, 0)).toInt(), 55);

  QCOMPARE(Hash(path), before);
  // No journal or write-ahead log was made beside it either.
  QCOMPARE(QDir(scene.folder.path()).entryList(QDir::Files | QDir::Hidden), filesBefore);
}

int RunFileSafetyTests(int argc, char** argv) {
  FileSafetyTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "file_safety_test.moc"
