// Fields dragged out of a diagram table and dropped on a condition's field or value.
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QScrollBar>

#include "DVFloatPanel.h"
#include "DVFloatTable.h"
#include "DVWherePanel.h"
#include "DVWindow.h"

namespace dravel {

namespace {

bool TakesField(const TDVControl* button) {
  return button && (button->Index() == dvbField || button->Index() >= dvbFirstValue);
}

}  // namespace

TDVListItem* TDVCriterionPanel::DraggedField(const QMimeData* data) const {
  const TCustomDravel* component = Component();
  const TDVWorkArea* area = component ? component->WorkArea() : nullptr;
  if (!area || !area->IsOwnFieldDrag(data)) return nullptr;
  const auto* table = dynamic_cast<const TDVTable*>(area->SelectedObject);
  return table ? table->CurrentItem : nullptr;
}

void TDVCriterionPanel::SetDropButton(TDVControl* button) {
  if (button == dropButton_) return;
  InvalidateButton(dropButton_);
  dropButton_ = button;
  if (button) activeRowTop_ = button->Row()->RowTop();
  InvalidateButton(dropButton_);
}

void TDVCriterionPanel::dragEnterEvent(QDragEnterEvent* event) {
  dragMoveEvent(event);
  // Moves over the rows must keep coming to frame the button under the mouse.
  if (dragField_) event->accept(QRect());
}

void TDVCriterionPanel::dragMoveEvent(QDragMoveEvent* event) {
  dragField_ = DraggedField(event->mimeData());
  TDVControl* button = nullptr;
  if (dragField_) {
    const QPoint p = event->position().toPoint();
    button = ButtonAt(RowAt(p.y() + verticalScrollBar()->value()),
                      p.x() + horizontalScrollBar()->value());
  }
  const bool accepted = TakesField(button);
  SetDropButton(accepted ? button : nullptr);
  if (accepted)
    event->acceptProposedAction();
  else
    event->ignore(QRect());
}

void TDVCriterionPanel::dragLeaveEvent(QDragLeaveEvent*) {
  SetDropButton(nullptr);
}

void TDVCriterionPanel::dropEvent(QDropEvent* event) {
  const TDVListItem* field = DraggedField(event->mimeData());
  const QPoint p = event->position().toPoint();
  TDVControl* button =
      ButtonAt(RowAt(p.y() + verticalScrollBar()->value()), p.x() + horizontalScrollBar()->value());
  SetDropButton(nullptr);
  if (!field || !TakesField(button)) {
    event->ignore();
    return;
  }
  const std::string text =
      (field->Table()->GetAliasOrName() + QLatin1Char('.') + field->Caption).toStdString();
  TDVCriterionRow* row = button->Row();
  if (button->Index() == dvbField)
    row->SetFieldText(text);
  else
    row->SetValueText(button->Index() - dvbFirstValue, text);
  row->Layout(row->Indent());
  UpdateScrollRanges();
  viewport()->update();
  setFocus(Qt::OtherFocusReason);
  event->acceptProposedAction();
}

}  // namespace dravel
