// Mouse and keyboard of a criteria editor: hover and press feedback on the number buttons, the
// row menu, and the keyboard selection that moves between the buttons that are shown.
#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>

#include "DVCriterionEditors.h"
#include "DVResourceTexts.h"
#include "DVCriterionPanel.h"

namespace dravel {

namespace {

// Positions of the row menu's items.
enum { dvmAdd = 0, dvmCompose = 1, dvmDelete = 2, dvmExpand = 4 };

// True while any mouse button or Shift or Ctrl is held; mouseMoveEvent then stops the active
// button from following the pointer.
bool KeyFlagsHeld(const QMouseEvent* event) {
  return event->buttons() != Qt::NoButton ||
         (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
}

}  // namespace

// Tab and Shift+Tab would otherwise move the focus on in QAbstractScrollArea::event; with a
// current button they go to keyPressEvent, which accepts them without acting, so the focus stays
// in the panel, while Ctrl+Tab still reaches the base class.
bool TDVCriterionPanel::event(QEvent* event) {
  // The panel wants every key, Tab included, while it has a selection.
  if (event->type() == QEvent::KeyPress && currentButton_) {
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
        !(key->modifiers() & Qt::ControlModifier)) {
      keyPressEvent(key);
      return true;
    }
  }
  const bool result = QAbstractScrollArea::event(event);
  // The dotted frame is painted on the panel itself after the base class has painted, and only
  // while the panel has the focus.
  if (event->type() == QEvent::Paint && hasFocus()) PaintFocusFrame();
  return result;
}

void TDVCriterionPanel::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  // Both the panel, for its focus frame, and the viewport are repainted when the focus comes or
  // goes.
  update();
  viewport()->update();
}

void TDVCriterionPanel::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  update();
  viewport()->update();
}

// Global point at the button's left edge, directly below its row, where the menus open; rowTop is
// in viewport coordinates.
QPoint TDVCriterionPanel::MenuPoint(const TDVControl* button, int rowTop) const {
  return viewport()->mapToGlobal(
      QPoint(button->Left - horizontalScrollBar()->value(), rowTop + kRowHeight));
}

// --- Mouse -----------------------------------------------------------------------------------

void TDVCriterionPanel::mouseMoveEvent(QMouseEvent* event) {
  QAbstractScrollArea::mouseMoveEvent(event);
  // No hover feedback while the editor is open.
  if (editor_->isVisible()) return;
  const QPoint p = event->position().toPoint();
  int top = 0;
  // RowAt and ButtonAt take content coordinates, so the scroll values are added to the viewport
  // point; top receives the row's content top.
  TDVCriterionRow* row = RowAt(p.y() + verticalScrollBar()->value(), &top);
  TDVControl* button = ButtonAt(row, p.x() + horizontalScrollBar()->value());
  const bool held = KeyFlagsHeld(event);
  if (button != activeButton_) {
    // Leaving the button that shows a number look returns it to the normal style.
    if (activeButton_ && activeButton_ == lookButton_) SetNumberLook(nullptr, 0);
    // The active button does not follow the mouse while a button is held.
    if (held) return;
    activeButton_ = button;
    activeRowTop_ = top;
    if (!button) {
      viewport()->unsetCursor();
      return;
    }
    viewport()->setCursor(Qt::PointingHandCursor);
    // In the flat style a hovered number button shows the 3D look; in the other styles hover
    // changes nothing.
    if (button->Index() == dvbNumber && ButtonStyle() == dvsFlat) SetNumberLook(button, dvs3DLook);
  } else if (button && held && button->Index() == dvbNumber) {
    // Held over the same number button, it gets the dvsRaise look, drawn dark at the upper left.
    SetNumberLook(button, dvsRaise);
  }
}

void TDVCriterionPanel::mousePressEvent(QMouseEvent* event) {
  QAbstractScrollArea::mousePressEvent(event);
  if (event->button() != Qt::LeftButton) return;
  // Any open field list and editor are closed and committed before the press acts.
  if (fieldList_->isVisible()) FieldListExit();
  if (editor_->isVisible()) EditorExit();
  setFocus(Qt::MouseFocusReason);
  // A press where no move went before acts on the button under it, as after a move there.
  const QPoint p = event->position().toPoint();
  int top = 0;
  TDVControl* button = ButtonAt(RowAt(p.y() + verticalScrollBar()->value(), &top),
                                p.x() + horizontalScrollBar()->value());
  if (button != activeButton_) {
    SetNumberLook(nullptr, 0);
    activeButton_ = button;
    activeRowTop_ = top;
  }
  if (!activeButton_) return;
  // A press makes the button current for the keyboard, except the number button, which only
  // changes its look and opens the row menu on release.
  if (activeButton_ != currentButton_ && activeButton_->Index() != dvbNumber) {
    currentButton_ = activeButton_;
    viewport()->update();
  }
  if (activeButton_->Index() == dvbNumber) SetNumberLook(activeButton_, dvsRaise);
}

void TDVCriterionPanel::mouseReleaseEvent(QMouseEvent* event) {
  QAbstractScrollArea::mouseReleaseEvent(event);
  // A release counts as a click only on the same button the press or hover made active.
  if (event->button() != Qt::LeftButton || editor_->isVisible() || !activeButton_) return;
  const QPoint p = event->position().toPoint();
  const int v = verticalScrollBar()->value();
  int top = 0;
  TDVControl* button = ButtonAt(RowAt(p.y() + v, &top), p.x() + horizontalScrollBar()->value());
  if (button != activeButton_) {
    // Released elsewhere: the click is dropped.
    SetNumberLook(nullptr, 0);
    activeButton_ = button;
    activeRowTop_ = top;
    return;
  }
  if (button->Index() == dvbNumber) {
    SetNumberLook(nullptr, 0);
    // activeRowTop_ is in content coordinates; subtracting the scroll value gives the row's top in
    // the viewport for placing the menu.
    ShowRowMenu(button, activeRowTop_ - v);
  } else {
    ButtonClick(button, activeRowTop_ - v);
  }
}

// Enables the row menu's entries by their positions: Compose only on a plain condition, Delete on
// any non-root row, Expand only on a non-root group with its caption following the group's state;
// the entry at position 3 is left as it is.
void TDVCriterionPanel::ShowRowMenu(TDVControl* button, int rowTop) {
  const TDVCriterionRow* row = button->Row();
  const QList<QAction*> items = rowMenu_->actions();
  items[dvmAdd]->setEnabled(true);
  items[dvmCompose]->setEnabled(!row->IsGroup());
  items[dvmDelete]->setEnabled(!row->IsRoot());
  items[dvmExpand]->setEnabled(!row->IsRoot() && row->IsGroup());
  items[dvmExpand]->setText(
      TextOf(row->Expanded() ? TDVText::CollapseCondition : TDVText::ExpandCondition));
  rowMenu_->popup(MenuPoint(button, rowTop));
}

// --- Keys ------------------------------------------------------------------------------------

void TDVCriterionPanel::keyPressEvent(QKeyEvent* event) {
  // With no current button the panel handles no keys itself.
  if (!currentButton_) {
    QAbstractScrollArea::keyPressEvent(event);
    return;
  }
  event->accept();
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  TDVCriterionRow* row = currentButton_->Row();
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
      // Ctrl+Left or Ctrl+Right on a group toggles it; before each command activeButton_ is moved
      // to the current button, as the menu handlers above act on activeButton_.
      if (row->IsGroup() && ctrl) {
        activeButton_ = currentButton_;
        Run([this] { ToggleExpanded(); });
      } else {
        MoveKey(event->key());
      }
      break;
    case Qt::Key_Up:
    case Qt::Key_Down:
      MoveKey(event->key());
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      SetActiveButton(currentButton_);
      // Enter acts like a click on the current button.
      ButtonClick(currentButton_, activeRowTop_ - verticalScrollBar()->value());
      break;
    case Qt::Key_Insert:
      activeButton_ = currentButton_;
      // Insert adds a condition; Ctrl+Insert on a condition composes it instead.
      if (!row->IsGroup() && ctrl)
        Run([this] { MakeCompose(); });
      else
        Run([this] { AddCondition(); });
      break;
    case Qt::Key_Delete:
      // Delete needs Ctrl; a plain Delete is accepted and does nothing.
      if (!ctrl) break;
      activeButton_ = currentButton_;
      Run([this] { DeleteCondition(); });
      break;
    default:
      // Ctrl+Tab and Ctrl+Page Up/Down belong to the page control around the panel.
      if (ctrl) event->ignore();
      break;
  }
}

// Gives the button one key press moves to, shown or not: Left before the first button goes to the
// previous row's last, Right after the last to the next row's left aggregate, and Up or Down keeps
// the index, clamped, so index 5 into a row of four buttons lands on button 3; a group is entered
// at its kind button.
TDVControl* TDVCriterionPanel::KeyTarget(const TDVControl* from, int key) const {
  const TDVCriterionRow* row = from->Row();
  const int index = from->Index();
  switch (key) {
    case Qt::Key_Left:
      if (index <= dvbLeftAggregate) {
        const TDVCriterionRow* prior = row->PriorRow();
        return prior ? prior->LastButton() : nullptr;
      }
      return row->Button(index - 1);
    case Qt::Key_Right: {
      if (index < row->ButtonCount() - 1) return row->Button(index + 1);
      const TDVCriterionRow* next = row->NextRow();
      return next ? next->Button(dvbLeftAggregate) : nullptr;
    }
    case Qt::Key_Up:
    case Qt::Key_Down: {
      const TDVCriterionRow* other = key == Qt::Key_Up ? row->PriorRow() : row->NextRow();
      if (!other) return nullptr;
      if (other->IsGroup()) return other->Button(dvbLeftAggregate);
      return other->Button(std::min(index, other->ButtonCount() - 1));
    }
    default:
      return nullptr;
  }
}

// Moves the current button and returns whether it landed on one that is shown.
bool TDVCriterionPanel::MoveKey(int key) {
  TDVControl* const start = currentButton_;
  const TDVControl* from = start;
  // Buttons that are not shown are passed over by handling the key again from them.
  for (;;) {
    TDVControl* target = KeyTarget(from, key);
    if (!target) {
      // With no further target after passing over hidden buttons, the selection goes back to where
      // it began, repainting both places.
      if (from != start) {
        InvalidateMove(currentButton_, start);
        currentButton_ = activeButton_ = start;
      }
      return false;
    }
    InvalidateMove(currentButton_, target);
    currentButton_ = activeButton_ = target;
    activeRowTop_ = target->Row()->RowTop();
    // Hidden buttons and every group button other than its kind button are passed over.
    const bool skipped =
        target->IsHidden() || (target->Row()->IsGroup() && target->Index() != dvbLeftAggregate);
    if (!skipped) {
      ScrollIntoView(start);
      return true;
    }
    // After Up or Down, passing over a button goes on rightwards along the row reached, to its
    // first shown button.
    if (key == Qt::Key_Up || key == Qt::Key_Down) key = Qt::Key_Right;
    from = target;
  }
}

void TDVCriterionPanel::InvalidateMove(const TDVControl* from, const TDVControl* to) {
  const int v = verticalScrollBar()->value();
  const int h = horizontalScrollBar()->value();
  // With whole-row selection a move between rows repaints both rows entirely.
  const bool wholeRows = RowSelect() && from && to && from->Row() != to->Row();
  for (const TDVControl* button : {from, to}) {
    if (!button) continue;
    const int top = button->Row()->RowTop();
    // Rows with a negative RowTop are not painted and need no repaint.
    if (top < 0) continue;
    if (wholeRows)
      viewport()->update(0, top - v, viewport()->width(), kRowHeight);
    else
      viewport()->update(button->Left - 1 - h, top - v, button->Width + 3, kRowHeight);
  }
}

// Scrolls the current button into view; `start` is where the key press began.
void TDVCriterionPanel::ScrollIntoView(const TDVControl* start) {
  const TDVControl* button = currentButton_;
  QScrollBar* vertical = verticalScrollBar();
  QScrollBar* horizontal = horizontalScrollBar();
  const int top = button->Row()->RowTop() - vertical->value();
  const int clientHeight = viewport()->height();
  // A row whose bottom lies 12 pixels below the client area scrolls down by 12; one above it
  // scrolls up by its overshoot.
  if (top + kRowHeight > clientHeight)
    vertical->setValue(vertical->value() + top + kRowHeight - clientHeight);
  else if (top < 0)
    vertical->setValue(vertical->value() + top);
  // With whole rows selected a change of row spans the client width: nothing to scroll.
  if (RowSelect() && start && start->Row() != button->Row()) return;
  // The margins of one pixel on the left and two on the right keep the button's frame in view.
  const int left = button->Left - 1 - horizontal->value();
  const int right = button->Left + button->Width + 2 - horizontal->value();
  const int clientWidth = viewport()->width();
  if (right > clientWidth)
    horizontal->setValue(horizontal->value() + right - clientWidth);
  else if (left < 0)
    horizontal->setValue(horizontal->value() + left);
}

}  // namespace dravel
