// The Edit menu: Undo and Redo over the designer's history, named after the step they take back
// or again. The SQL page's editor keeps its own history, so there the items stand aside and its
// keys reach the editor.
#include <QAction>
#include <QTabWidget>
#include <QUndoStack>

#include "DVSQLDravel.h"
#include "MainForm.h"

namespace dravel::demo {

namespace {

// A step names tables and fields, whose ampersands are no mnemonics.
QString MenuText(const QString& verb, const QString& step) {
  if (step.isEmpty()) return verb;
  return verb + QLatin1Char(' ') + QString(step).replace(QLatin1Char('&'), QLatin1String("&&"));
}

}  // namespace

void TfmMain::CreateUndoActions() {
  miUndo = new QAction("&Undo", this);
  miUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  miRedo = new QAction("&Redo", this);
  miRedo->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  connect(miUndo, &QAction::triggered, this, [this] {
    if (Pages->currentWidget() != tsSQL) Dravel->UndoStack()->undo();
  });
  connect(miRedo, &QAction::triggered, this, [this] {
    if (Pages->currentWidget() != tsSQL) Dravel->UndoStack()->redo();
  });
}

void TfmMain::WatchHistory() {
  // The window's items carry the keys wherever the focus is; the designer's own keys would
  // make them ambiguous.
  Dravel->SetUndoShortcuts(false);
  QUndoStack* stack = Dravel->UndoStack();
  connect(stack, &QUndoStack::indexChanged, this, [this] {
    UpdateUndoActions();
    NoteDesignerChange();
  });
  connect(stack, &QUndoStack::undoTextChanged, this, &TfmMain::UpdateUndoActions);
  connect(stack, &QUndoStack::redoTextChanged, this, &TfmMain::UpdateUndoActions);
  connect(Pages, &QTabWidget::currentChanged, this, &TfmMain::UpdateUndoActions);
  UpdateUndoActions();
}

void TfmMain::UpdateUndoActions() {
  const QUndoStack* stack = Dravel->UndoStack();
  const bool designer = Pages->currentWidget() != tsSQL;
  const bool canUndo = designer && stack->canUndo();
  const bool canRedo = designer && stack->canRedo();
  miUndo->setEnabled(canUndo);
  miRedo->setEnabled(canRedo);
  miUndo->setText(MenuText("&Undo", canUndo ? stack->undoText() : QString()));
  miRedo->setText(MenuText("&Redo", canRedo ? stack->redoText() : QString()));
}

}  // namespace dravel::demo
