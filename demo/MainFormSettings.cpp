// What the main window keeps between runs: the designer's options (through the component's own
// saving, so only values off their defaults are written), the window and its splitters, the
// check items, the database, the data folder and the recent files.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QTemporaryDir>

#include "RowCounter.h"
#include "DVSQLDravel.h"
#include "DemoSetup.h"
#include "MainForm.h"

namespace dravel::demo {

namespace {

const QString kDesignerGroup = QStringLiteral("designer");
const QString kGeometryKey = QStringLiteral("window/geometry");
const QString kStateKey = QStringLiteral("window/state");
const QString kTablesSplitterKey = QStringLiteral("window/tablesSplitter");
const QString kDatabaseKey = QStringLiteral("database");
const QString kShowSystemKey = QStringLiteral("showSystemTables");
const QString kRecentFilesKey = QStringLiteral("recentFiles");
const QString kDataFolderKey = QStringLiteral("dataFolder");
const QString kForeignKeyLinksKey = QStringLiteral("demo/foreignKeyLinks");
// How long one count of rows for the diagram may take, in milliseconds; set by hand only.
const QString kCountBudgetKey = QStringLiteral("demo/countBudgetMs");

// A value at its default leaves no key behind, like the component's own settings.
void Keep(QSettings& settings, const QString& key, const QVariant& value, bool isDefault) {
  if (isDefault)
    settings.remove(key);
  else
    settings.setValue(key, value);
}

}  // namespace

bool TfmMain::SaveSettings() {
  // The settings are made in a staged copy of the file and then written through the same
  // atomic save as the SQL files: a failed write (a full disk) keeps the old file byte for byte
  // and the user reads the system's reason.
  const QString fileName = QSettings().fileName();
  QTemporaryDir staging;
  const QString staged = staging.filePath("settings.conf");
  if (!staging.isValid() || (QFileInfo::exists(fileName) && !QFile::copy(fileName, staged))) {
    ShowError(QString("Cannot save the settings to %1: no temporary copy could be made in %2.")
                  .arg(fileName, QDir::tempPath()));
    return false;
  }
  {
    QSettings settings(staged, QSettings::IniFormat);
    WriteSettings(settings);
    settings.sync();
    if (settings.status() != QSettings::NoError) {
      ShowError(QString("Cannot save the settings to %1: the temporary copy in %2 could not be "
                        "written.")
                    .arg(fileName, QDir::tempPath()));
      return false;
    }
  }
  QFile file(staged);
  const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  QDir().mkpath(QFileInfo(fileName).path());
  return WriteFile(fileName,
                   [&bytes](QIODevice& device) { return device.write(bytes) == bytes.size(); });
}

void TfmMain::KeepSettings() {
  if (!keepSettingsFailed_ && !SaveSettings()) keepSettingsFailed_ = true;
}

void TfmMain::WriteSettings(QSettings& settings) const {
  Dravel->saveSettings(settings, kDesignerGroup);
  settings.setValue(kGeometryKey, saveGeometry());
  settings.setValue(kStateKey, saveState());
  settings.setValue(kTablesSplitterKey, Splitter->saveState());
  const QString database = cbDatabase->currentText();
  Keep(settings, kDatabaseKey, database, database.isEmpty());
  Keep(settings, kShowSystemKey, true, !miShowSystem->isChecked());
  Keep(settings, kRecentFilesKey, recent_.Files(), recent_.Files().isEmpty());
  const QString folder = engine_->DataFolder();
  Keep(settings, kDataFolderKey, folder,
       QDir::cleanPath(folder) == QDir::cleanPath(DefaultDataFolder()));
  Keep(settings, kForeignKeyLinksKey, false, foreignKeyLinks_);
}

namespace {

// How long the status bar shows what the settings file held that could not be used.
constexpr int kSettingsNoticeMs = 30000;

// A switch of the settings file; a value other than true, false, 1 or 0 leaves the default and
// is noted.
bool StoredSwitch(const QSettings& settings, const QString& key, bool defaultValue,
                  QStringList* problems = nullptr) {
  bool on = defaultValue;
  if (settings.contains(key) && !TSQLDravel::BoolSetting(settings.value(key), on) && problems)
    *problems << TSQLDravel::BadSettingText(key, settings.value(key));
  return on;
}

}  // namespace

bool TfmMain::StoredForeignKeyLinks() {
  return StoredSwitch(QSettings(), kForeignKeyLinksKey, true);
}

void TfmMain::RestoreSettings() {
  QSettings settings;
  QStringList problems;
  KeepingChangeState(
      [this, &settings, &problems] { problems = Dravel->loadSettings(settings, kDesignerGroup); });
  miQuoteIdents->setChecked(Dravel->QuoteIdentifiers());
  miShowSystem->setChecked(StoredSwitch(settings, kShowSystemKey, false, &problems));
  StoredSwitch(settings, kForeignKeyLinksKey, true, &problems);
  // The window starts all the same; what was left out is said where it does not stand in the way.
  if (!problems.isEmpty()) statusBar()->showMessage(problems.join(' '), kSettingsNoticeMs);
  restoreGeometry(settings.value(kGeometryKey).toByteArray());
  restoreState(settings.value(kStateKey).toByteArray());
  Splitter->restoreState(settings.value(kTablesSplitterKey).toByteArray());
  recent_ = TRecentFiles(settings.value(kRecentFilesKey).toStringList());
  ShowRecentFiles();
  counter_->SetBudgetMs(settings.value(kCountBudgetKey, TRowCounter::kDefaultBudgetMs).toInt());
}

void TfmMain::ChooseStartDatabase(const QString& given) {
  if (!given.isEmpty()) {
    ChooseDatabase(given);
    return;
  }
  // The first run, like a run whose last database has gone, opens on the first one listed that
  // can be read.
  const QString last = QSettings().value(kDatabaseKey).toString();
  if (!last.isEmpty() && CanChooseDatabase(cbDatabase->findText(last))) {
    ChooseDatabase(last);
    return;
  }
  for (int i = 0; i < cbDatabase->count(); ++i) {
    if (!CanChooseDatabase(i)) continue;
    ChooseDatabase(cbDatabase->itemText(i));
    return;
  }
}

void TfmMain::CreateRecentFileItems(QMenu* file) {
  for (int i = 0; i < TRecentFiles::kMaxCount; ++i) {
    QAction* item = file->addAction(QString());
    item->setVisible(false);
    connect(item, &QAction::triggered, this, [this, i] { OpenRecentFile(i); });
    miRecentFiles[i] = item;
  }
  recentSeparator_ = file->addSeparator();
  recentSeparator_->setVisible(false);
}

void TfmMain::ShowRecentFiles() {
  const QStringList& files = recent_.Files();
  for (int i = 0; i < TRecentFiles::kMaxCount; ++i) {
    QAction* item = miRecentFiles[i];
    item->setVisible(i < files.size());
    if (i >= files.size()) continue;
    const QString path = QDir::toNativeSeparators(files[i]);
    // A long path keeps its start and its file name; an ampersand is no access key.
    QString shown = fontMetrics().elidedText(path, Qt::ElideMiddle, 420);
    shown.replace('&', "&&");
    item->setText(QString("&%1 %2").arg(i + 1).arg(shown));
    item->setStatusTip(path);
  }
  recentSeparator_->setVisible(!files.isEmpty());
}

void TfmMain::OpenRecentFile(int index) {
  if (index < 0 || index >= recent_.Files().size()) return;
  const QString path = recent_.Files().at(index);
  if (!QFileInfo(path).isFile()) {
    recent_.Remove(path);
    ShowRecentFiles();
    KeepSettings();
    ShowError(QString("Cannot find %1; it is taken off the recent files.")
                  .arg(QDir::toNativeSeparators(path)));
    return;
  }
  if (SettleChanges()) LoadFile(path);
}

}  // namespace dravel::demo
