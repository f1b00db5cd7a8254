// The selection grid under the keyboard and the mouse: its two editors, the row menu, row drags
// inside the grid and diagram fields dropped on it.
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>

#include "DVSelectGrid.h"
#include "DVSelectGridModel.h"

namespace dravel {

namespace {

// The grid's address as decimal text; a row drag carries it so a drop can tell this grid's own row
// drags from any other data.
QByteArray Identity(const TDVSelectGrid* grid) {
  return QByteArray::number(reinterpret_cast<quintptr>(grid));
}

}  // namespace

bool TDVSelectGrid::eventFilter(QObject* watched, QEvent* event) {
  if (watched == comboEditor_ || watched == nameEditor_) {
    auto* editor = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::KeyPress) {
      // Keys the grid does not use go on to the editor itself.
      if (EditorKeyDown(editor, static_cast<QKeyEvent*>(event)->key())) return true;
    } else if (event->type() == QEvent::FocusOut) {
      // Opening the combo's list or leaving the window does not end the edit.
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) EndEdit(editor);
    }
  } else if (watched == horizontalHeader()->viewport()) {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        // Row 0 makes GridDragOver refuse every drag here, though it still records DragItem for a
        // diagram field.
        if (GridDragOver(drag->mimeData(), 0))
          drag->acceptProposedAction();
        else
          drag->ignore();
        return true;
      }
      case QEvent::Drop:
        event->ignore();
        return true;
      default:
        break;
    }
  }
  return QTableView::eventFilter(watched, event);
}

bool TDVSelectGrid::viewportEvent(QEvent* event) {
  // Each viewport resize splits the column widths anew.
  if (event->type() == QEvent::Resize) AdjustColumns();
  return QTableView::viewportEvent(event);
}

void TDVSelectGrid::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // Enter opens the editor on the current cell instead of moving.
    EditCell(Col(), Row());
    return;
  }
  if (key == Qt::Key_Delete && (event->modifiers() & Qt::ControlModifier)) {
    // Ctrl+Delete asks for confirmation before deleting the current row.
    AskDeleteCurrentRow();
    return;
  }
  QTableView::keyPressEvent(event);
}

void TDVSelectGrid::mousePressEvent(QMouseEvent* event) {
  // The menu acts on the current row; a right click leaves it where it is.
  if (event->button() == Qt::RightButton) {
    event->accept();
    return;
  }
  // The press position feeds the drag threshold and the pixmap's hot spot; only a left press arms
  // a drag.
  pressPos_ = event->position().toPoint();
  rowDragArmed_ = event->button() == Qt::LeftButton;
  QTableView::mousePressEvent(event);
}

void TDVSelectGrid::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) {
    // No range selection: a held button over a data row drags the current row.
    const QPoint p = event->position().toPoint();
    const int row = RowAt(p);
    // The base class never sees a move with the left button held, so there is no range selection;
    // the row dragged is the current row, which the press set.
    if (rowDragArmed_ && row > 0 && row < RowCount() - 1 && p != pressPos_) StartRowDrag();
    return;
  }
  QTableView::mouseMoveEvent(event);
}

void TDVSelectGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  QTableView::mouseDoubleClickEvent(event);
  // The base class moves the current cell first, so the editor opens on the clicked cell.
  if (event->button() == Qt::LeftButton) EditCell(Col(), Row());
}

void TDVSelectGrid::contextMenuEvent(QContextMenuEvent* event) {
  gridMenu_->popup(event->globalPos());
}

QMimeData* TDVSelectGrid::CreateRowMimeData() const {
  auto* data = new QMimeData;
  data->setData(RowMimeType(), Identity(this));
  // The text carries the current row's source.
  data->setText(Cells(dvscSource, Row()));
  return data;
}

bool TDVSelectGrid::FromThisGrid(const QMimeData* data) const {
  return data && data->data(RowMimeType()) == Identity(this);
}

void TDVSelectGrid::StartRowDrag() {
  // Disarmed so one press starts at most one drag.
  rowDragArmed_ = false;
  const int top = rowViewportPosition(Row() - 1);
  const QRect band(0, top, viewport()->width(), rowHeight(Row() - 1));
  auto* drag = new QDrag(this);
  drag->setMimeData(CreateRowMimeData());
  drag->setPixmap(viewport()->grab(band));
  // The hot spot keeps the pointer at the same place on the row's image as on the row.
  drag->setHotSpot(pressPos_ - band.topLeft());
  drag->exec(Qt::MoveAction);
}

bool TDVSelectGrid::GridDragOver(const QMimeData* data, int row) {
  // A row of this grid may only be dropped on a data row, never on the header or the empty row.
  if (FromThisGrid(data)) return row > 0 && row < RowCount() - 1;
  DragItem = context_.DraggedField(data);
  // Any other data counts only when the context reads a diagram field from it; row -1 below the
  // rows is allowed, and the drop then lands on the empty row.
  return DragItem && row != 0;
}

void TDVSelectGrid::dragEnterEvent(QDragEnterEvent* event) {
  dragMoveEvent(event);
}

void TDVSelectGrid::dragMoveEvent(QDragMoveEvent* event) {
  if (GridDragOver(event->mimeData(), RowAt(event->position().toPoint())))
    event->acceptProposedAction();
  else
    event->ignore();
}

void TDVSelectGrid::dropEvent(QDropEvent* event) {
  GridDragDrop(event->mimeData(), event->position().toPoint());
  // The drop is accepted whether GridDragDrop used it or not.
  event->acceptProposedAction();
}

void TDVSelectGrid::GridDragDrop(const QMimeData* data, QPoint viewportPoint) {
  int col = ColAt(viewportPoint);
  int row = RowAt(viewportPoint);
  // A point beyond the columns falls to the source column, one below the rows to the empty row.
  if (col < 0) col = dvscSource;
  if (row < 0) row = RowCount() - 1;
  if (FromThisGrid(data)) {
    // The model keeps its column order; the next load shows it again.
    const int from = Row();
    if (row <= 0 || row >= RowCount() - 1 || from <= 0 || from == row) return;
    const int current = Col();
    rows_->MoveRow(from - 1, row - 1);
    SetCurrentCell(current, row);
    return;
  }
  DragItem = context_.DraggedField(data);
  if (!DragItem) return;
  SetCurrentCell(col, row);
  // A field dropped on the empty row appends a new empty row and raises no OnRowChanging, as the
  // row had no texts; a data row reports its old texts first.
  if (row == RowCount() - 1)
    AppendEmptyRow();
  else
    RaiseRowEvent(OnRowChanging, row);
  SetCells(dvscAggregate, row, QString());
  SetCells(dvscName, row, DragItem->Field);
  // The source is table and field joined by a dot, e.g. "orders.id".
  SetCells(dvscSource, row, DragItem->Table + "." + DragItem->Field);
  RaiseRowEvent(OnRowChanged, row);
}

}  // namespace dravel
