// The work area's input: the mouse state machine, moving and resizing, menus, double clicks,
// field drags that make links, hints and the keyboard.
#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QCursor>
#include <QDrag>
#include <QDragMoveEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <cstdio>
#include <functional>

#include "DVWorkArea.h"
#include "DVAccessibleWorkArea.h"
#include "DVTable.h"
#include "DVLink.h"
#include "DVResourceTexts.h"

namespace dravel {

namespace {

bool IsDragCode(std::uint8_t code) {
  return code >= dvhtLeft && code <= dvhtCaption;
}

// Gives the area's address as decimal text. The drag data this area creates and registers is
// tagged with it, so IsOwnFieldDrag can tell this area's own field drags apart from drags that
// come from any other source.
QByteArray Identity(const TDVWorkArea* area) {
  return QByteArray::number(reinterpret_cast<quintptr>(area));
}

// Watches the whole application for the drops of one drag while it runs: a drag may end on any
// control, and each one takes its drops in its own way.
class TDVDropWatch : public QObject {
 public:
  using Noted = std::function<void(QObject* receiver, const QDropEvent& drop)>;
  // Installing the filter on the application object routes every object's events through
  // eventFilter for as long as the watch lives. The destructor removes it again, so the watch's
  // scope bounds the watching.
  explicit TDVDropWatch(Noted noted) : noted_(std::move(noted)) {
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~TDVDropWatch() override { QCoreApplication::instance()->removeEventFilter(this); }

 protected:
  // Only notes the drop. Returning false lets the receiving control still handle the drop in its
  // own way.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Drop) noted_(watched, *static_cast<QDropEvent*>(event));
    return false;
  }

 private:
  // Called with the object that received the drop and the drop itself.
  Noted noted_;
};

// The control a drop went to: a scroll area rather than the viewport that receives its events.
QWidget* ControlOf(QObject* receiver) {
  // A receiver that is not a widget gives null. A scroll area's viewport is replaced by the scroll
  // area itself: a drop on a tree view's viewport gives the tree view.
  auto* widget = qobject_cast<QWidget*>(receiver);
  if (!widget) return nullptr;
  auto* area = qobject_cast<QAbstractScrollArea*>(widget->parentWidget());
  return area && area->viewport() == widget ? area : widget;
}

}  // namespace

// Packs the position, the button that changed, the buttons held and the modifiers into the one
// message form that the float objects take.
TDVMouseMessage TDVWorkArea::Message(QMouseEvent* event) const {
  TDVMouseMessage message;
  message.Pos = event->position().toPoint();
  message.Button = event->button();
  message.Buttons = event->buttons();
  message.Modifiers = event->modifiers();
  return message;
}

// Tables are tested before links, so a table wins over a link at the same point. The first nonzero
// hit code decides. On a miss the code is set to 0 and null is returned.
TDVFloatObject* TDVWorkArea::ObjectAt(QPoint surfacePoint, std::uint8_t& code) const {
  for (const auto& table : tables_) {
    code = table->HitTest(surfacePoint);
    if (code) return table.get();
  }
  for (const auto& link : links_) {
    code = link->HitTest(surfacePoint);
    if (code) return link.get();
  }
  code = 0;
  return nullptr;
}

// Codes not listed here, such as the caption, the client area or 0, get the arrow cursor.
void TDVWorkArea::SetCursorFor(std::uint8_t code) {
  Qt::CursorShape shape = Qt::ArrowCursor;
  switch (code) {
    case dvhtLeft:
    case dvhtRight:
      shape = Qt::SizeHorCursor;
      break;
    case dvhtTop:
    case dvhtBottom:
      shape = Qt::SizeVerCursor;
      break;
    case dvhtTopLeft:
    case dvhtBottomRight:
      shape = Qt::SizeFDiagCursor;
      break;
    case dvhtBottomLeft:
    case dvhtTopRight:
      shape = Qt::SizeBDiagCursor;
      break;
    case dvhtLinkEnd:
      shape = Qt::UpArrowCursor;
      break;
    case dvhtLinkPoint:
      shape = Qt::SizeAllCursor;
      break;
    default:
      break;
  }
  viewport()->setCursor(shape);
}

// --- Mouse ---------------------------------------------------------------------------------

void TDVWorkArea::mouseMoveEvent(QMouseEvent* event) {
  const TDVMouseMessage message = Message(event);
  // Reports without a real change of position are dropped, so the hint timer is not re-armed and
  // the objects get no repeated MouseMove.
  if (message.Pos == LastMousePos) return;
  LastMousePos = message.Pos;
  HideHint();
  // Hover path, with no left button held: track which object and which part of it lie under the
  // mouse.
  if (!(message.Buttons & Qt::LeftButton)) {
    viewport()->setCursor(Qt::ArrowCursor);
    std::uint8_t code = 0;
    TDVFloatObject* object = ObjectAt(message.Pos, code);
    if (!object) {
      // HotObject is cleared before the old object hears MouseLeave. HitCode keeps the old part's
      // code.
      TDVFloatObject* old = HotObject;
      HotObject = nullptr;
      if (old) old->MouseLeave(message, HitCode);
      return;
    }
    SetCursorFor(code);
    // A change of object or of part sends exactly one MouseLeave, to the object that was left.
    if (object != HotObject || code != HitCode) {
      if (HotObject) HotObject->MouseLeave(message, HitCode);
      HotObject = object;
      HitCode = code;
    }
    // HintPos marks where the hint delay was armed. ShowHint only shows a hint if the mouse is
    // still there when the timer fires.
    HintPos = message.Pos;
    object->MouseMove(message, code);
    hintDelayTimer_->start();
    return;
  }
  // Dragging with the left button closes the alias box.
  if (aliasEdit_->isVisible()) aliasEdit_->hide();
  // A press on empty space leaves no hot object, so the drag does nothing.
  if (!HotObject) return;
  // Drag codes move or resize tables only. Every other code passes the move on to the hot object.
  if (IsDragCode(HitCode)) {
    if (auto* table = dynamic_cast<TDVTable*>(HotObject)) MoveOrResize(table, message.Pos);
    return;
  }
  HotObject->MouseMove(message, HitCode);
}

void TDVWorkArea::mousePressEvent(QMouseEvent* event) {
  // Notes get the left press first; a press they take goes no further.
  if (event->button() != Qt::LeftButton) return;
  if (notes_.RunMendAt(event->position().toPoint())) return;
  const TDVMouseMessage message = Message(event);
  HideHint();
  hintDelayTimer_->stop();
  setFocus();
  // BeginFieldDrag needs this start point and flag before it will start a field drag past the
  // platform's drag distance.
  dragStart_ = message.Pos;
  dragArmed_ = true;
  // The selection follows the object that hovering last made hot. A press on empty space clears
  // the selection.
  if (SelectedObject != HotObject) {
    if (SelectedObject) SelectedObject->SetSelected(false);
    SelectedObject = HotObject;
    if (SelectedObject) SelectedObject->SetSelected(true);
  }
  if (!HotObject) return;
  HotObject->MouseDown(message, HitCode);
  // For a table, DragOffset is the grab point inside the table in area coordinates. Example: press
  // at (30,12) with scroll (100,0) on a table at (120,5) gives (10,7).
  if (IsDragCode(HitCode)) {
    if (auto* table = dynamic_cast<TDVTable*>(HotObject))
      DragOffset = message.Pos + ScrollPos() - QPoint(table->Left(), table->Top());
    else
      DragOffset = message.Pos;
  }
  // Only a caption drag of a table counts as moving a table.
  movingTable_ = HitCode == dvhtCaption && dynamic_cast<TDVTable*>(HotObject);
  if (movingTable_) viewport()->update();
  // The bounds at the press are kept so that RecordMoveOrResize can tell at release whether a move
  // or resize happened.
  if (auto* table = dynamic_cast<TDVTable*>(HotObject); table && IsDragCode(HitCode))
    pressBounds_ = table->GetBounds();
}

void TDVWorkArea::mouseReleaseEvent(QMouseEvent* event) {
  const TDVMouseMessage message = Message(event);
  // The right button opens the popup menu on release, not on press.
  if (event->button() == Qt::RightButton) {
    ShowPopup(message.Pos);
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  // Once the button is up, no field drag can start until the next press.
  dragArmed_ = false;
  // After a caption drag, each link that joins the moved table is repainted.
  if (auto* table = dynamic_cast<TDVTable*>(SelectedObject); table && HitCode == dvhtCaption) {
    for (const auto& link : links_)
      if (link->Join->Table1 == table || link->Join->Table2 == table)
        viewport()->update(link->GetRegion(0));
  }
  movingTable_ = false;
  viewport()->update();
  // Records the move or resize step before the hot object hears MouseUp.
  RecordMoveOrResize();
  if (HotObject) HotObject->MouseUp(message, HitCode);
}

void TDVWorkArea::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  HandleDoubleClick(Message(event));
}

// Acts on the object the press selected. The link callback may be unset. The area repaints only
// when the callback returns true.
void TDVWorkArea::HandleDoubleClick(const TDVMouseMessage& message) {
  if (auto* link = dynamic_cast<TDVLink*>(SelectedObject)) {
    if (ShowLinkProperties && ShowLinkProperties(link)) viewport()->update();
  } else if (auto* table = dynamic_cast<TDVTable*>(SelectedObject)) {
    table->DblClick(message, HitCode);
  }
}

// The object under the point is found afresh rather than taken from HotObject. On empty space no
// menu appears. The menu pops up only if the object added entries.
void TDVWorkArea::ShowPopup(QPoint surfacePoint) {
  std::uint8_t code = 0;
  TDVFloatObject* object = ObjectAt(surfacePoint, code);
  if (!object) return;
  popupMenu_->close();
  popupMenu_->clear();
  UnselectAll();
  object->SetSelected(true);
  SelectedObject = object;
  object->FillPopupMenu(popupMenu_, surfacePoint.x(), surfacePoint.y(), code);
  if (!popupMenu_->isEmpty()) popupMenu_->popup(viewport()->mapToGlobal(surfacePoint));
}

// mx and my are the pointer's position inside the table, that is, area coordinates minus the
// table's left and top. ox and oy are the grab point set at the press.
void TDVWorkArea::MoveOrResize(TDVTable* table, QPoint p) {
  const QPoint scroll = ScrollPos();
  const int sx = scroll.x(), sy = scroll.y(), x = p.x(), y = p.y();
  const int ox = DragOffset.x(), oy = DragOffset.y();
  const int left = table->Left(), top = table->Top();
  int mx = x + sx - left;
  int my = y + sy - top;
  // When the pointer would push the left or top edge below 0, mx or my is set so that the shift is
  // exactly -left or -top. Example: left 5, ox 10, pointer at area x 8 gives mx 5, a shift of -5,
  // and left becomes 0.
  auto clampLeftTop = [&] {
    if (x + sx - ox < 0) mx = ox - left;
    if (y + sy - oy < 0) my = oy - top;
  };
  switch (HitCode) {
    case dvhtCaption: {
      clampLeftTop();
      // The shift is capped so the right and bottom edges stop at kAreaSize.
      if (left + table->Width() + mx - ox > kAreaSize) mx = kAreaSize - left - table->Width() + ox;
      if (top + table->Height() + my - oy > kAreaSize) my = kAreaSize - top - table->Height() + oy;
      // Shifting by the pointer minus the grab point keeps the grab point under the pointer.
      table->MoveBy(mx - ox, my - oy);
      const QSize client = viewport()->size();
      QScrollBar* h = horizontalScrollBar();
      QScrollBar* v = verticalScrollBar();
      // When the pointer goes past the viewport's edge, the view scrolls by the overshoot while
      // area remains in that direction.
      if (x > client.width() && sx + x < kAreaSize) h->setValue(h->value() + x - client.width());
      if (y > client.height() && sy + y < kAreaSize) v->setValue(v->value() + y - client.height());
      if (x < 0 && sx > 0) h->setValue(h->value() + x);
      if (y < 0 && sy > 0) v->setValue(v->value() + y);
      viewport()->repaint();
      return;
    }
    default:
      break;
  }
  // A corner code sets two of these flags, so both of its edges follow the pointer.
  const bool leftEdge = HitCode == dvhtLeft || HitCode == dvhtTopLeft || HitCode == dvhtBottomLeft;
  const bool topEdge = HitCode == dvhtTop || HitCode == dvhtTopLeft || HitCode == dvhtTopRight;
  const bool rightEdge =
      HitCode == dvhtRight || HitCode == dvhtTopRight || HitCode == dvhtBottomRight;
  const bool bottomEdge =
      HitCode == dvhtBottom || HitCode == dvhtBottomLeft || HitCode == dvhtBottomRight;
  if (leftEdge) {
    clampLeftTop();
    // The edge moves by the distance of the pointer from its grab point. clampLeftTop stops the
    // edge at 0.
    table->MoveLeftEdge(mx - ox);
  }
  if (topEdge) {
    clampLeftTop();
    table->MoveTopEdge(my - oy);
  }
  // The new width is the pointer's x inside the table, capped at the area's edge. Example: left
  // 100 with the pointer at area x 260 gives a width of 160.
  if (rightEdge) {
    if (left + mx > kAreaSize) mx = kAreaSize - left;
    table->SetWidth(mx);
  }
  if (bottomEdge) {
    if (top + my > kAreaSize) my = kAreaSize - top;
    table->SetHeight(my);
  }
}

// --- Field drags ---------------------------------------------------------------------------

QPixmap TDVWorkArea::DragImage() const {
  // With dvoDragFieldName set and a current row, the image shows the table's alias or name and the
  // field. Otherwise it is a fixed small label.
  auto* table = dynamic_cast<TDVTable*>(SelectedObject);
  if (host_.Options().Contains(dvoDragFieldName) && table && table->CurrentItem) {
    const QString text = table->GetAliasOrName() + "." + table->CurrentItem->Caption;
    QFont font = tableFont_;
    font.setBold(true);
    const QFontMetrics metrics(font);
    // The width is the text plus 4, rounded up to a multiple of 16. Example: text of 37 px gives
    // 41, then 48.
    const int width = ((metrics.horizontalAdvance(text) + 4 + 15) / 16) * 16;
    // A black box whose frame and text are cut out of it: what lies under the cursor shows
    // through the field's name.
    QImage image(width, metrics.height() + 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    // In Clear mode everything painted becomes fully transparent. The adjusted rect keeps the
    // frame inside the image.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter | Qt::TextSingleLine, text);
    painter.end();
    return QPixmap::fromImage(image);
  }
  // A small white label with a shadow.
  QPixmap image(32, 32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  // The dark rectangle, offset by 2 px, shows as the shadow of the white label drawn over it.
  painter.fillRect(QRect(10, 8, 16, 10), QColor(64, 64, 64));
  painter.fillRect(QRect(8, 6, 16, 10), Qt::white);
  painter.setPen(Qt::black);
  painter.drawRect(QRect(8, 6, 15, 9));
  return image;
}

void TDVWorkArea::BeginFieldDrag(QPoint surfacePoint) {
  // dragging_ stops a second drag during the nested one. dragArmed_ allows a drag only after a
  // left press. Smaller moves than the start distance, measured as a Manhattan length, are
  // ignored.
  if (dragging_ || !dragArmed_) return;
  if ((surfacePoint - dragStart_).manhattanLength() < QApplication::startDragDistance()) return;
  const std::optional<TDVFieldRef> field = DraggedField();
  if (!field) return;
  dragging_ = true;
  // The host hears of the drag before anything of it shows.
  host_.DoStartDrag(*field);
  // The drag runs its own event loop, and the area may be destroyed while it runs. The guard is
  // checked after the loop.
  const QPointer<TDVWorkArea> alive(this);
  auto* drag = new QDrag(this);
  drag->setMimeData(CreateFieldMimeData());
  const QPixmap image = DragImage();
  drag->setPixmap(image);
  // The hot spot is the image's centre, or the top centre of the small label (x 8 to 24, top 6).
  drag->setHotSpot(host_.Options().Contains(dvoDragFieldName)
                       ? QPoint(image.width() / 2, image.height() / 2)
                       : QPoint(16, 6));
  // Only the watch sets dropTarget_, and only for a drop of this area's own field data.
  dropTarget_ = nullptr;
  Qt::DropAction action = Qt::IgnoreAction;
  {
    // The braces bound the watch, so the application-wide filter goes away as soon as the drag
    // ends.
    const TDVDropWatch watch([this](QObject* receiver, const QDropEvent& drop) {
      if (!IsOwnFieldDrag(drop.mimeData())) return;
      dropTarget_ = ControlOf(receiver);
      if (auto* widget = qobject_cast<QWidget*>(receiver))
        dropPoint_ = widget->mapToGlobal(drop.position().toPoint());
    });
    // A RunDrag hook, when set, replaces exec, and the drag object is then deleted later.
    // Otherwise Link and Copy are offered, with Link as the default.
    if (RunDrag) {
      action = RunDrag(drag);
      drag->deleteLater();
    } else {
      action = drag->exec(Qt::LinkAction | Qt::CopyAction, Qt::LinkAction);
    }
  }
  if (!alive) return;
  EndFieldDrag();
  // A target that refused the drop is none, as is a drop outside the program.
  QWidget* target = action == Qt::IgnoreAction ? nullptr : dropTarget_;
  dropTarget_ = nullptr;
  // The point is where the drop landed, or the cursor's position when there was no target. The
  // host gets it in owner_'s coordinates.
  const QPoint global = target ? dropPoint_ : QCursor::pos();
  host_.DoEndDrag(*field, target, owner_->mapFromGlobal(global));
}

// The selected table's current row of any kind, named by the table's alias or name and the row's
// caption. Without either, there is none.
std::optional<TDVFieldRef> TDVWorkArea::DraggedField() const {
  const auto* table = dynamic_cast<const TDVTable*>(SelectedObject);
  if (!table || !table->CurrentItem) return std::nullopt;
  return TDVFieldRef{table->GetAliasOrName(), table->CurrentItem->Caption};
}

QMimeData* TDVWorkArea::CreateFieldMimeData() const {
  return CreateFieldDragData(Identity(this), DraggedField());
}

void TDVWorkArea::RegisterAsDragSource() {
  // Registers a provider under this area's identity that yields the dragged field on demand.
  RegisterFieldDragSource(Identity(this), [this] { return DraggedField(); });
}

void TDVWorkArea::UnregisterAsDragSource() {
  UnregisterFieldDragSource(Identity(this));
}

bool TDVWorkArea::IsOwnFieldDrag(const QMimeData* data) const {
  return FieldDragSource(data) == Identity(this);
}

// Decides whether the own field drag may drop at p and, if so, sets DropItem. Drops go only onto
// another table's client area, onto a field whose type fits the dragged field's, and only where no
// such link exists yet.
bool TDVWorkArea::FieldDragOver(QPoint p, bool moving) {
  LastMousePos = p;
  auto* selected = dynamic_cast<TDVTable*>(SelectedObject);
  TDVListItem* target = nullptr;
  bool accepted = false;
  if (selected && selected->CurrentItem) {
    TDVTable* candidate = nullptr;
    // The first table whose client area lies under the point is taken.
    for (const auto& table : tables_) {
      if (table->HitTest(p) == dvhtClient) {
        candidate = table.get();
        break;
      }
    }
    if (candidate && candidate != selected) {
      DropTable = candidate;
      const int y = p.y() + ScrollPos().y();
      // Rows scroll while the pointer moves within 25 px below the table's top or within 5 px
      // above its bottom. Example: top 100, height 200 gives y 110 near the top and y 296 near the
      // bottom.
      const bool nearTop = y < candidate->Top() + 25;
      const bool nearBottom = y > candidate->Top() + candidate->Height() - 5;
      if ((nearTop || nearBottom) && moving) {
        // AutoScrollRows keeps scrolling only while the pointer stays exactly at this area point.
        // Any other point lets the next tick stop the timer.
        HintPos = p + ScrollPos();
        (nearTop ? scrollUpTimer_ : scrollDownTimer_)->start();
      } else {
        HintPos = QPoint(0, 0);
      }
      target = candidate->ItemAt(p.x(), p.y());
      TDVListItem* dragged = selected->CurrentItem;
      if (target && target->Kind == dvikField && TypesFit(dragged->DataType, target->DataType) &&
          !LinkExists(selected, candidate, dragged, target)) {
        DropItem = target;
        accepted = true;
      }
    }
  }
  // The row under the pointer is highlighted even when the drop is refused.
  SetHighlight(target);
  return accepted;
}

void TDVWorkArea::SetHighlight(TDVListItem* item) {
  // Repaints only the rows of the old and new highlight, not the whole view.
  if (HighlightItem && HighlightItem != item)
    viewport()->update(HighlightItem->Table()->GetRowRect(HighlightItem));
  HighlightItem = item;
  if (item) viewport()->update(item->Table()->GetRowRect(item));
}

void TDVWorkArea::FieldDrop() {
  auto* selected = dynamic_cast<TDVTable*>(SelectedObject);
  // Links only when FieldDragOver accepted a row. DropItem is then cleared for the next drag.
  if (selected && selected->CurrentItem && DropItem) LinkRows(selected->CurrentItem, DropItem);
  DropItem = nullptr;
  viewport()->update();
}

void TDVWorkArea::LinkRows(TDVListItem* from, TDVListItem* to) {
  // The host applies the link as a change under a step named from both fields' qualified names.
  host_.ApplyChange(StepText(TDVText::StepLink, from->QualifiedName(), to->QualifiedName()),
                    [&] { AddLink(from->Table(), to->Table(), from, to); });
}

void TDVWorkArea::RecordMoveOrResize() {
  // exchange clears the saved bounds, so each press records at most one step.
  const std::optional<QRect> before = std::exchange(pressBounds_, std::nullopt);
  auto* table = dynamic_cast<TDVTable*>(SelectedObject);
  if (!before || !table) return;
  const QRect now = table->GetBounds();
  if (now == *before) return;
  const QString name = table->GetAliasOrName();
  // An unchanged size means a move; anything else is a resize. The action lambda is empty because
  // the drag has already changed the table, and the step only records it.
  const bool moved = now.size() == before->size();
  host_.ApplyLayoutChange(
      StepText(moved ? TDVText::StepMoveTable : TDVText::StepResizeTable, name), [] {},
      moved ? QStringLiteral("move ") + name : QString());
}

void TDVWorkArea::EndFieldDrag() {
  dragging_ = false;
  dragArmed_ = false;
  scrollUpTimer_->stop();
  scrollDownTimer_->stop();
  SetHighlight(nullptr);
}

// direction is -1 for up and 1 for down. The timer stops once there is no drop table or the
// pointer has left the point where scrolling began. Each tick scrolls one row and reports the
// change.
void TDVWorkArea::AutoScrollRows(int direction) {
  QTimer* timer = direction < 0 ? scrollUpTimer_ : scrollDownTimer_;
  if (!DropTable || LastMousePos + ScrollPos() != HintPos) {
    timer->stop();
    return;
  }
  DropTable->ScrollTo(DropTable->TopRow() + direction);
  SendMessage(DVM_TABLECHANGED, DropTable, nullptr);
}

void TDVWorkArea::DragOver(QDragMoveEvent* event, bool moving) {
  // For this area's own field drags, a refused drop during a move is ignored with an empty rect,
  // so every further move is still reported and can be judged afresh.
  if (IsOwnFieldDrag(event->mimeData())) {
    if (FieldDragOver(event->position().toPoint(), moving))
      event->acceptProposedAction();
    else if (moving)
      event->ignore(QRect());
    else
      event->accept(QRect());  // keep receiving moves to show the highlight
    return;
  }
  // Other drags go to the callback with the point mapped from the viewport through this area to
  // owner_. Without a callback they are ignored.
  if (OnForeignDragOver &&
      OnForeignDragOver(event, mapTo(owner_, viewport()->mapTo(this, event->position().toPoint()))))
    event->acceptProposedAction();
  else
    event->ignore();
}

void TDVWorkArea::dragEnterEvent(QDragEnterEvent* event) {
  DragOver(event, false);
}

void TDVWorkArea::dragMoveEvent(QDragMoveEvent* event) {
  DragOver(event, true);
}

void TDVWorkArea::dragLeaveEvent(QDragLeaveEvent*) {
  SetHighlight(nullptr);
}

void TDVWorkArea::dropEvent(QDropEvent* event) {
  // Drops of foreign data are only accepted when a callback takes them.
  if (IsOwnFieldDrag(event->mimeData())) {
    FieldDrop();
    event->acceptProposedAction();
    return;
  }
  if (OnForeignDragDrop) {
    OnForeignDragDrop(event, mapTo(owner_, viewport()->mapTo(this, event->position().toPoint())));
    event->acceptProposedAction();
  }
}

// --- Hints ---------------------------------------------------------------------------------

void TDVWorkArea::ShowHint() {
  // Runs from the delay timer. It shows nothing unless the mouse still rests where the timer was
  // armed, over a part with a nonzero code, and the object gives some text.
  hintDelayTimer_->stop();
  if (!HitCode || !HotObject || LastMousePos != HintPos) return;
  const QString text = HotObject->GetHint();
  if (text.isEmpty()) return;
  auto* label = static_cast<QLabel*>(hintWindow_);
  label->setText(text);
  label->adjustSize();
  // The hint sits 10 px right of and 20 px below the cursor. The hide timer removes it after its
  // interval.
  label->move(viewport()->mapToGlobal(LastMousePos) + QPoint(10, 20));
  label->show();
  hintHideTimer_->start();
}

void TDVWorkArea::HideHint() {
  hintHideTimer_->stop();
  hintWindow_->hide();
}

// --- Keyboard ------------------------------------------------------------------------------

void TDVWorkArea::keyPressEvent(QKeyEvent* event) {
  HideHint();
  const int key = event->key();
  // The commands' keys first: Alt+arrows, Ctrl+arrows and Ctrl+Tab must not reach the table's
  // rows or Tab.
  if (CommandKey(event)) {
  } else if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && !tables_.empty()) {
    // Shift+Tab arrives as Backtab; Tab with Shift is taken as going back too.
    SelectNextTable(key == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier));
  } else if (key == Qt::Key_Delete) {
    DeleteSelected();
  } else if (SelectedObject) {
    int k = key;
    SelectedObject->KeyDown(k, event->modifiers());
  }
  // Each key press ends by announcing the focus to accessibility clients.
  TDVAccessibleWorkArea::AnnounceFocus(this);
}

void TDVWorkArea::keyReleaseEvent(QKeyEvent* event) {
  // Releases go to the selected object whatever key CommandKey took on the press.
  if (SelectedObject) {
    int k = event->key();
    SelectedObject->KeyUp(k, event->modifiers());
  }
}

// --- The alias and search boxes ------------------------------------------------------------

namespace {

// Keys whose press the edit box does not take, so that it would reach the work area behind it
// and act on the table there (Enter ticks the current field, the arrows move its current row).
// Their release does the box's own work.
bool KeptInTheBox(int key, bool searchBox) {
  // Enter counts for both boxes. The row keys count only for the search box.
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return true;
    case Qt::Key_Down:
    case Qt::Key_Up:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      return searchBox;
    default:
      return false;
  }
}

}  // namespace

bool TDVWorkArea::viewportEvent(QEvent* event) {
  // Tooltips in the viewport come only from the notes. Returning true keeps the base class from
  // handling them, and an empty or missing hint hides any tooltip.
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    if (const std::optional<QString> hint = notes_.HintAt(help->pos()); hint && !hint->isEmpty())
      QToolTip::showText(help->globalPos(), *hint, viewport());
    else
      QToolTip::hideText();
    return true;
  }
  return QAbstractScrollArea::viewportEvent(event);
}

bool TDVWorkArea::eventFilter(QObject* watched, QEvent* event) {
  // Presses of these keys are accepted here and go no further. Their releases do the boxes' work
  // below.
  if ((watched == aliasEdit_ || watched == searchEdit_) && event->type() == QEvent::KeyPress &&
      KeptInTheBox(static_cast<QKeyEvent*>(event)->key(), watched == searchEdit_)) {
    event->accept();
    return true;
  }
  if (watched == aliasEdit_) {
    if (event->type() == QEvent::KeyRelease) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Escape) {
        // The flag tells the FocusOut branch not to commit the text.
        aliasEdit_->setProperty("cancelled", true);
        aliasEdit_->hide();
        setFocus();
      } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        setFocus();  // losing the focus commits
      }
    } else if (event->type() == QEvent::FocusOut && aliasEdit_->isVisible()) {
      // Losing the focus while the box shows commits the alias unless Escape cancelled it. The
      // flag is reset for the next edit.
      const bool cancelled = aliasEdit_->property("cancelled").toBool();
      aliasEdit_->setProperty("cancelled", false);
      aliasEdit_->hide();
      if (!cancelled)
        if (auto* table = dynamic_cast<TDVTable*>(SelectedObject))
          table->CommitAlias(aliasEdit_->text());
    }
  } else if (watched == searchEdit_) {
    if (event->type() == QEvent::KeyRelease && searchTable_) {
      // Key releases drive the search in searchTable_. If the table hid the box, the focus returns
      // to the area.
      searchTable_->SearchKeyUp(static_cast<QKeyEvent*>(event)->key());
      if (!searchEdit_->isVisible()) setFocus();
    } else if (event->type() == QEvent::FocusOut) {
      searchEdit_->hide();
    }
  }
  return QAbstractScrollArea::eventFilter(watched, event);
}

// --- Set-up of the input parts, called by the constructor ----------------------------------

void TDVWorkArea::SetUpInput() {
  // Drag events reach the viewport, not the scroll area, so the viewport takes drops.
  viewport()->setAcceptDrops(true);
  popupMenu_ = new QMenu(this);
  // A frameless label with the tooltip flag and tooltip colours serves as the hint window, wrapped
  // at 200 px.
  auto* hint = new QLabel(this, Qt::ToolTip);
  hint->setWordWrap(true);
  hint->setMaximumWidth(200);
  hint->setAutoFillBackground(true);
  QPalette palette = hint->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::ToolTipBase));
  palette.setColor(QPalette::WindowText, palette.color(QPalette::ToolTipText));
  hint->setPalette(palette);
  hint->setFrameShape(QFrame::Box);
  hintWindow_ = hint;
  // The timers repeat. ShowHint, HideHint and AutoScrollRows stop them when their work is done.
  auto makeTimer = [this](int ms, auto slot) {
    auto* timer = new QTimer(this);
    timer->setInterval(ms);
    connect(timer, &QTimer::timeout, this, slot);
    return timer;
  };
  hintDelayTimer_ = makeTimer(500, [this] { ShowHint(); });
  hintHideTimer_ = makeTimer(2000, [this] { HideHint(); });
  scrollUpTimer_ = makeTimer(200, [this] { AutoScrollRows(-1); });
  scrollDownTimer_ = makeTimer(200, [this] { AutoScrollRows(1); });
  aliasEdit_->installEventFilter(this);
  searchEdit_->installEventFilter(this);
  // The search box grows with its text, plus 20 px, and hides once the text is empty.
  connect(searchEdit_, &QLineEdit::textChanged, this, [this](const QString& text) {
    searchEdit_->resize(searchEdit_->fontMetrics().horizontalAdvance(text) + 20,
                        searchEdit_->height());
    if (text.isEmpty()) searchEdit_->hide();
  });
}

}  // namespace dravel
