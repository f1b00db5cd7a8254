// The database list follows the data folder while the window is open: a file copied in appears,
// a file taken away goes, and the database in use stays chosen.
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStyle>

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
  struct TEntry {
    QString Text;
    QString Problem;  // why it cannot be read; such an entry cannot be chosen
    bool operator==(const TEntry& other) const {
      return Text == other.Text && Problem == other.Problem;
    }
  };
  QList<TEntry> entries;
  QStringList names = engine_->DatabaseNames();
  // The database in use stays listed while it is chosen, even when its file went: its
  // connection, its tables and the query on it are still there, and leaving it is the user's
  // choice, with the question about unsaved changes that goes with it.
  const bool keepCurrent = !current.isEmpty() && !names.contains(current);
  if (keepCurrent) {
    names << current;
    names.sort(Qt::CaseInsensitive);
  }
  for (const QString& name : names) {
    const QString problem = keepCurrent && name == current ? QString() : engine_->Unreadable(name);
    entries << TEntry{
        name, problem.isEmpty() ? problem : QString("Cannot read %1: %2").arg(name, problem)};
  }
  const QString folder = QDir::toNativeSeparators(engine_->DataFolder());
  const QString folderProblem = engine_->DataFolderProblem();
  if (!folderProblem.isEmpty())
    entries << TEntry{folder,
                      QString("Cannot read the data folder %1: %2").arg(folder, folderProblem)};

  QList<TEntry> shown;
  for (int i = 0; i < cbDatabase->count(); ++i)
    shown << TEntry{cbDatabase->itemText(i), cbDatabase->itemData(i, Qt::ToolTipRole).toString()};
  if (shown == entries) return;
  // Only the user's own choice of database opens one (textActivated); the list changing under
  // the combo box changes no choice.
  const QSignalBlocker quiet(cbDatabase);
  cbDatabase->clear();
  auto* model = qobject_cast<QStandardItemModel*>(cbDatabase->model());
  const QIcon mark = style()->standardIcon(QStyle::SP_MessageBoxWarning);
  for (const TEntry& entry : entries) {
    cbDatabase->addItem(entry.Text);
    if (entry.Problem.isEmpty()) continue;
    // Listed with a mark and the reason as its hint; it cannot be chosen.
    const int index = cbDatabase->count() - 1;
    cbDatabase->setItemIcon(index, mark);
    cbDatabase->setItemData(index, entry.Problem, Qt::ToolTipRole);
    if (model) model->item(index)->setEnabled(false);
  }
  cbDatabase->setCurrentIndex(cbDatabase->findText(current));
}

bool TfmMain::CanChooseDatabase(int index) const {
  const auto* model = qobject_cast<const QStandardItemModel*>(cbDatabase->model());
  return index >= 0 && index < cbDatabase->count() && (!model || model->item(index)->isEnabled());
}

}  // namespace dravel::demo
