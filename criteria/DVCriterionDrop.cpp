// Fields dragged out of a diagram table and dropped on a condition's field or value.
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QScrollBar>

#include "DVCriterionPanel.h"

namespace dravel {

namespace {

// Only the field button and the value buttons, from dvbFirstValue on, accept a dropped field.
bool TakesField(const TDVControl* button) {
  return button && (button->Index() == dvbField || button->Index() >= dvbFirstValue);
}

}  // namespace

std::optional<TDVFieldRef> TDVCriterionPanel::DraggedField(const QMimeData* data) const {
  return host_.DraggedField(data);
}

void TDVCriterionPanel::SetDropButton(TDVControl* button) {
  // No repaint when the frame stays on the same button.
  if (button == dropButton_) return;
  // Both the old and the new button are invalidated, so the frame moves.
  InvalidateButton(dropButton_);
  dropButton_ = button;
  if (button) activeRowTop_ = button->Row()->RowTop();
  InvalidateButton(dropButton_);
}

void TDVCriterionPanel::dragEnterEvent(QDragEnterEvent* event) {
  // Entering is treated like a move, so the button under the mouse is framed at once.
  dragMoveEvent(event);
  // Moves over the rows must keep coming to frame the button under the mouse.
  if (dragField_) event->accept(QRect());
}

void TDVCriterionPanel::dragMoveEvent(QDragMoveEvent* event) {
  dragField_ = DraggedField(event->mimeData()).has_value();
  TDVControl* button = nullptr;
  if (dragField_) {
    const QPoint p = event->position().toPoint();
    // Adding the scroll offsets turns widget coordinates into content coordinates, which RowAt and
    // ButtonAt expect.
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
  const std::optional<TDVFieldRef> field = DraggedField(event->mimeData());
  const QPoint p = event->position().toPoint();
  // The target is found again from the drop position; it does not rely on dropButton_.
  TDVControl* button =
      ButtonAt(RowAt(p.y() + verticalScrollBar()->value()), p.x() + horizontalScrollBar()->value());
  SetDropButton(nullptr);
  if (!field || !TakesField(button)) {
    event->ignore();
    return;
  }
  // The dropped text is "Table.Field".
  const std::string text =
      (field->Table + QLatin1Char('.') + field->Field).toStdString();
  TDVCriterionRow* row = button->Row();
  // Running inside ApplyChange lets the host record the edit as a step. The layout and scroll
  // ranges are updated after it.
  ApplyChange([&] {
    if (button->Index() == dvbField)
      row->SetFieldText(text);
    else
      row->SetValueText(button->Index() - dvbFirstValue, text);
  });
  row->Layout(row->Indent());
  UpdateScrollRanges();
  viewport()->update();
  // Focus returns to the panel, so the keyboard works on it after the drop.
  setFocus(Qt::OtherFocusReason);
  event->acceptProposedAction();
}

}  // namespace dravel
