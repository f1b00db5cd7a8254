// The sorting panel without a mouse. Its speed buttons take no focus, so each command has a key
// on the list it acts on: the keyboard user never needs the buttons.
#include <QKeyEvent>
#include <QListWidget>
#include <QTreeWidget>

#include "DVOrderPanel.h"

namespace dravel {

bool TDVOrderPanel::ListKey(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* press = static_cast<QKeyEvent*>(event);
  const bool ctrl = press->modifiers() & Qt::ControlModifier;
  const int key = press->key();
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  if (watched == availableList_) {
    if (ctrl && (enter || key == Qt::Key_Insert)) {
      AddAll();
    } else if (enter || key == Qt::Key_Insert) {
      AddSelected();
      // The list keeps a chosen field under the keyboard, so that Enter can add the next one.
      if (QListWidgetItem* next = availableList_->currentItem()) next->setSelected(true);
    } else {
      return false;
    }
    return true;
  }
  if (watched != sortedList_) return false;
  if (ctrl && key == Qt::Key_Delete) {
    RemoveAll();
  } else if (enter || key == Qt::Key_Delete) {
    RemoveSelected();
    if (QTreeWidgetItem* next = sortedList_->currentItem()) next->setSelected(true);
  } else if (key == Qt::Key_Space) {
    ToggleOrder();
  } else if (ctrl && key == Qt::Key_Up) {
    MoveUp();
  } else if (ctrl && key == Qt::Key_Down) {
    MoveDown();
  } else {
    return false;
  }
  return true;
}

}  // namespace dravel
