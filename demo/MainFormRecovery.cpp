// Crash-safe work: the window keeps its query and the diagram's layout in a recovery file a few
// seconds after each change, and offers it at the next start when the last run did not end
// normally (a crash, a killed process, a lost session).
#include <QStatusBar>
#include <QTabWidget>
#include <QUndoStack>

#include "DVSQLDravel.h"
#include "DemoDialogs.h"
#include "LayoutBlock.h"
#include "MainForm.h"
#include "RecoveryFile.h"
#include "SqlEditor.h"
#include "SqlTextMapping.h"

namespace dravel::demo {

void TfmMain::KeepRecovery(const QString& path) {
  if (path.isEmpty()) return;
  recovery_ = new TRecoveryFile(
      path, [this] { return RecoveryText(); }, this);
  connect(Dravel->UndoStack(), &QUndoStack::indexChanged, recovery_, &TRecoveryFile::Changed);
  connect(mmSQL, &TSqlEditor::Edited, recovery_, &TRecoveryFile::Changed);
}

QString TfmMain::RecoveryText() const {
  const QString page = mmSQL->toPlainText();
  const QString pageStatement = SplitLayoutBlock(page).Statement;
  // The designer's query when it holds the query and the page has not moved on from it; else
  // the page as the user left it.
  if (!DesignerHasQuery() ||
      (Pages->currentWidget() == tsSQL && pageStatement != designerPageText_))
    return page;
  const QString statement =
      Pages->currentWidget() == tsSQL ? pageStatement : EditorTextOf(Dravel->GetSQL());
  if (Dravel->DiagramIsEmpty()) return statement;
  return JoinLayoutBlock(statement, Dravel->LayoutJson());
}

void TfmMain::NoteChangeForRecovery() {
  if (recovery_) recovery_->Changed();
}

bool TfmMain::OfferRecovery() {
  if (!recovery_) return false;
  const std::optional<QString> left = recovery_->Left();
  bool restored = false;
  if (left) {
    if (dialogs_->Ask(this, windowTitle(),
                      "The last session ended without closing the window. Restore the query it "
                      "was working on?")) {
      const TLayoutSplit split = SplitLayoutBlock(*left);
      if (Pages->currentWidget() != tsSQL) Pages->setCurrentWidget(tsBuilder);
      mmSQL->setPlainText(split.Statement);
      ReadSqlPage(false, split.Layout);
      // Recovered work is not saved anywhere yet.
      sqlEdited_ = true;
      restored = true;
    } else {
      recovery_->Remove();
    }
  }
  recovery_->Start();
  if (restored) recovery_->Changed();
  return restored;
}

void TfmMain::EndRecovery() {
  if (recovery_) recovery_->Remove();
}

}  // namespace dravel::demo
