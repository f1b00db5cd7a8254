// The database list follows the data folder while the window is open: a file copied in appears,
// a file taken away goes, and the database in use stays chosen.
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSignalBlocker>

#include "MainForm.h"

namespace dravel::demo {

void TfmMain::WatchDataFolder() {
  const QString folder = engine_->DataFolder();
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
  dataFolderWatcher_ = new QFileSystemWatcher({folder}, this);
  connect(dataFolderWatcher_, &QFileSystemWatcher::directoryChanged, this,
          &TfmMain::RefreshDatabaseList);
}

void TfmMain::ShowConnectionProblems() {
  ShowError(QString("The connections file %1 holds values that cannot be used; they are left "
                    "out:\n%2")
                .arg(QDir::toNativeSeparators(engine_->ConnectionsFile()),
                     engine_->ConnectionProblems().join('\n')));
}

void TfmMain::RefreshDatabaseList() {
  const QString current = cbDatabase->currentText();
  QStringList names = engine_->DatabaseNames();
  // The database in use stays listed while it is chosen, even when its file went: its
  // connection, its tables and the query on it are still there, and leaving it is the user's
  // choice, with the question about unsaved changes that goes with it.
  if (!current.isEmpty() && !names.contains(current)) {
    names << current;
    names.sort(Qt::CaseInsensitive);
  }
  QStringList shown;
  for (int i = 0; i < cbDatabase->count(); ++i) shown << cbDatabase->itemText(i);
  if (shown == names) return;
  // Only the user's own choice of database opens one (textActivated); the list changing under
  // the combo box changes no choice.
  const QSignalBlocker quiet(cbDatabase);
  cbDatabase->clear();
  cbDatabase->addItems(names);
  cbDatabase->setCurrentIndex(cbDatabase->findText(current));
}

}  // namespace dravel::demo
