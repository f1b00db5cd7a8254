// Work is not lost by accident: Load, Clear, another database and closing the window ask first
// when the SQL page or the designer holds changes that were not saved.
//
// The SQL page counts as changed from the user's first edit until the next load, save or Clear.
// The designer counts as changed while its query differs from the one it held then; reading the
// SQL page into it takes what the page said as its new starting point, since any edit there is
// already counted on the page.
#include <QCloseEvent>

#include "DVSQLDravel.h"
#include "DemoDialogs.h"
#include "MainForm.h"
#include "SqlEditor.h"

namespace dravel::demo {

void TfmMain::WatchChanges() {
  // The window's own writes to the SQL page replace its whole text, which is no edit.
  connect(mmSQL, &TSqlEditor::Edited, this, [this] { sqlEdited_ = true; });
  MarkUnchanged();
}

bool TfmMain::HasUnsavedChanges() const {
  return sqlEdited_ || Dravel->GetSQL() != savedSQL_;
}

void TfmMain::MarkUnchanged() {
  sqlEdited_ = false;
  savedSQL_ = Dravel->GetSQL();
}

void TfmMain::FileUsed(const QString& fileName) {
  fileName_ = fileName;
  MarkUnchanged();
  recent_.Add(fileName);
  ShowRecentFiles();
  KeepSettings();
}

void TfmMain::SqlPageRead(const QString& written) {
  savedSQL_ = written;
}

void TfmMain::KeepingChangeState(const std::function<void()>& change) {
  const bool unchanged = Dravel->GetSQL() == savedSQL_;
  change();
  if (unchanged) savedSQL_ = Dravel->GetSQL();
}

bool TfmMain::SettleChanges() {
  if (!HasUnsavedChanges()) return true;
  switch (dialogs_->AskSaveChanges(this, windowTitle())) {
    case TSaveAnswer::Save:
      return SaveQuery();
    case TSaveAnswer::Discard:
      return true;
    case TSaveAnswer::Cancel:
      break;
  }
  return false;
}

void TfmMain::closeEvent(QCloseEvent* event) {
  // A connection that does not answer holds no one back from closing.
  CancelWaits();
  if (!SettleChanges()) {
    event->ignore();
    return;
  }
  SaveSettings();
  EndRecovery();
  QMainWindow::closeEvent(event);
}

}  // namespace dravel::demo
