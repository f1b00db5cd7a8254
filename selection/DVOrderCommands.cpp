// The sorting panel's commands, from its buttons, double clicks and drags between its lists.
// Each one writes the ORDER BY list of the model at once.
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QTreeWidget>

#include "DVOrderPanel.h"
#include "DVResourceTexts.h"

namespace dravel {

void TDVOrderPanel::TakeIntoSorted(QListWidgetItem* item) {
  AppendSorted(item->text(), TextOf(TDVText::Ascending));
  delete item;
}

void TDVOrderPanel::TakeIntoAvailable(QTreeWidgetItem* item) {
  availableList_->addItem(item->text(0));
  delete item;
}

void TDVOrderPanel::AddSelected() {
  QListWidgetItem* selected = SelectedAvailable();
  if (!selected) return;
  TakeIntoSorted(selected);
  // The list would select a neighbour; like after any removal, nothing is selected.
  availableList_->clearSelection();
  SaveOrder();
  UpdateButtons();
}

void TDVOrderPanel::AddAll() {
  // One step for all of them.
  context_.ApplyChange(TextOf(TDVText::StepEditSorting), [this] {
    for (int i = availableList_->count(); i > 0; --i) {
      TakeIntoSorted(availableList_->item(0));
      SaveOrder();
    }
  });
  UpdateButtons();
}

// Removing fields also updates the buttons: the left list gains a field and the right one may
// lose its selection or become empty.
void TDVOrderPanel::RemoveSelected() {
  QTreeWidgetItem* selected = SelectedSorted();
  if (!selected) return;
  TakeIntoAvailable(selected);
  sortedList_->clearSelection();
  SaveOrder();
  UpdateButtons();
}

void TDVOrderPanel::RemoveAll() {
  context_.ApplyChange(TextOf(TDVText::StepEditSorting), [this] {
    for (int i = sortedList_->topLevelItemCount(); i > 0; --i) {
      TakeIntoAvailable(sortedList_->topLevelItem(0));
      SaveOrder();
    }
  });
  UpdateButtons();
}

void TDVOrderPanel::ToggleOrder() {
  QTreeWidgetItem* selected = SelectedSorted();
  if (!selected) return;
  const QString ascending = TextOf(TDVText::Ascending);
  selected->setText(1, selected->text(1) == ascending ? TextOf(TDVText::Descending) : ascending);
  SaveOrder();
  UpdateButtons();
}

void TDVOrderPanel::MoveUp() {
  QTreeWidgetItem* selected = SelectedSorted();
  const int index = selected ? sortedList_->indexOfTopLevelItem(selected) : -1;
  if (index > 0) MoveSorted(index, index - 1);
}

void TDVOrderPanel::MoveDown() {
  QTreeWidgetItem* selected = SelectedSorted();
  const int index = selected ? sortedList_->indexOfTopLevelItem(selected) : -1;
  if (index >= 0 && index < sortedList_->topLevelItemCount() - 1) MoveSorted(index, index + 1);
}

void TDVOrderPanel::MoveSorted(int from, int to) {
  QTreeWidgetItem* item = sortedList_->takeTopLevelItem(from);
  sortedList_->insertTopLevelItem(to, item);
  sortedList_->setCurrentItem(item);
  UpdateButtons();
  SaveOrder();
}

bool TDVOrderPanel::DragFromList(const QMimeData* data, const QWidget* list) const {
  return data && data->data(ItemMimeType()) == QByteArray::number(reinterpret_cast<quintptr>(list));
}

bool TDVOrderPanel::eventFilter(QObject* watched, QEvent* event) {
  if (ListKey(watched, event)) return true;
  const bool toAvailable = watched == availableList_->viewport();
  if (!toAvailable && watched != sortedList_->viewport())
    return QWidget::eventFilter(watched, event);
  // Each list takes drops from the other one only.
  const QWidget* from = toAvailable ? static_cast<QWidget*>(sortedList_) : availableList_;
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      if (!DragFromList(drop->mimeData(), from)) {
        drop->ignore();
        return true;
      }
      // A copy, so that the list the drag came from leaves its items to the command.
      drop->setDropAction(Qt::CopyAction);
      drop->accept();
      if (event->type() == QEvent::Drop) toAvailable ? RemoveSelected() : AddSelected();
      return true;
    }
    case QEvent::MouseButtonDblClick:
      if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) break;
      toAvailable ? AddSelected() : RemoveSelected();
      return true;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace dravel
