/*
 * Draws and edits the table boxes of a diagram: a caption with a three-state check box, three
 * buttons and the elided title, over a scrollable list of field rows. Each TDVListItem row knows
 * its table and its index there, so row geometry, repaints and check changes go through the table.
 * Geometry is kept in work-area coordinates (left_, top_, width_, height_, topRow_) and shifted
 * into surface coordinates by the scroll position before painting or invalidating. Size, position
 * and expansion changes repaint the old and new areas and notify the work area via SendMessage.
 * User check changes and table removal run inside the host's ApplyChange as named steps.
 */
#include "DVTable.h"

#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <stdexcept>

#include "DVColor.h"
#include "DVWorkArea.h"
#include "DVResourceTexts.h"
#include "DVUtils.h"

namespace dravel {

namespace {

// Row highlight colours: silver for the current row and teal for a drop target. Grey is used for
// flat edges and button shading.
const QColor kSilver(192, 192, 192);
const QColor kTeal(0, 128, 128);
const QColor kGrey(128, 128, 128);

// One 3-D edge of two pixels: an outer and an inner line, each light at the top left and dark
// at the bottom right when raised, the other way round when sunken.
void DrawEdgeLine(QPainter& painter, const QRect& r, const QColor& topLeft,
                  const QColor& bottomRight) {
  // Left and top take the first colour, right and bottom the second; the corners are drawn twice,
  // so the second colour wins at the top right and bottom left.
  painter.setPen(topLeft);
  painter.drawLine(r.left(), r.bottom(), r.left(), r.top());
  painter.drawLine(r.left(), r.top(), r.right(), r.top());
  painter.setPen(bottomRight);
  painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
  painter.drawLine(r.right(), r.bottom(), r.left(), r.bottom());
}

// Paint passes the border kind as the two flags: raised gives both raised, sunken both sunken,
// etched a sunken outer line and a raised inner one, and bump the reverse. Flat ignores both
// flags.
void DrawEdge(QPainter& painter, const QRect& bounds, bool outerRaised, bool innerRaised, bool flat,
              const QPalette& palette) {
  // The edge is the rectangle's outermost pixels: drawn a pixel inside, it would leave the
  // caption's colour showing beyond it on the right and below.
  const QRect& outer = bounds;
  if (flat) {
    DrawEdgeLine(painter, outer, kGrey, kGrey);
    DrawEdgeLine(painter, outer.adjusted(1, 1, -1, -1), palette.color(QPalette::Button),
                 palette.color(QPalette::Button));
    return;
  }
  const QColor light = palette.color(QPalette::Midlight);
  const QColor white = palette.color(QPalette::Light);
  const QColor shadow = palette.color(QPalette::Mid);
  const QColor dark = palette.color(QPalette::Shadow);
  if (outerRaised)
    DrawEdgeLine(painter, outer, light, dark);
  else
    DrawEdgeLine(painter, outer, shadow, white);
  if (innerRaised)
    DrawEdgeLine(painter, outer.adjusted(1, 1, -1, -1), white, shadow);
  else
    DrawEdgeLine(painter, outer.adjusted(1, 1, -1, -1), dark, light);
}

// Takes an exclusive right and bottom, as QRect's own right() and bottom() are inclusive: Rect(10,
// 20, 110, 40) is 100 by 20 at (10, 20).
QRect Rect(int left, int top, int right, int bottom) {
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TDVListItem

TDVListItem::TDVListItem(TDVTable* table, const QString& caption, TDVFieldType dataType,
                         TDVItemKind kind)
    : Caption(caption), DataType(dataType), Kind(kind), FieldName(caption), table_(table) {}

// Repaints only the glyph square at the row's left, as wide as a row is high. A row not found in
// its table gives an empty rect and nothing is repainted.
void TDVListItem::RepaintGlyph() const {
  QRect rect = table_->GetRowRect(this);
  if (rect.isEmpty()) return;
  rect.setWidth(table_->RowHeight());
  table_->WorkArea()->Surface()->update(rect);
}

// Runs as one named host change. Parameter rows go to the host's EnterProcParameter instead of
// setting Checked. While Entering is set, a nested SetChecked on the same row takes the plain
// branch, so the host can check the row without looping. Only field rows report through
// OnItemChecked.
void TDVListItem::SetChecked(bool value) {
  TDVWorkArea* workArea = table_->WorkArea();
  const TDVText step = value ? TDVText::StepCheckField : TDVText::StepUncheckField;
  workArea->Host().ApplyChange(StepText(step, QualifiedName()), [&] {
    if (Kind == dvikParameter && !Entering) {
      Entering = true;
      workArea->Host().EnterProcParameter(table_, this);
      Entering = false;
    } else {
      Checked = value;
    }
    RepaintGlyph();
    if (Kind == dvikField && workArea->OnItemChecked) workArea->OnItemChecked(table_, this);
    UpdateChecked(value);
  });
}

// Alias or table name, a dot, then the row caption, e.g. "o.Id" for field Id of a table aliased o.
QString TDVListItem::QualifiedName() const {
  return table_->GetAliasOrName() + QLatin1Char('.') + Caption;
}

// Sets and repaints without a change step; only field rows recompute the table's three-state box.
void TDVListItem::UpdateChecked(bool value) {
  Checked = value;
  RepaintGlyph();
  if (Kind == dvikField) table_->UpdateCheckState();
}

// Unchanged boldness returns early; otherwise the whole row is repainted, as the caption width
// changes with the font.
void TDVListItem::SetBold(bool value) {
  if (Bold == value) return;
  Bold = value;
  const QRect rect = table_->GetRowRect(this);
  if (!rect.isEmpty()) table_->WorkArea()->Surface()->update(rect);
}

// The row's top pixel is skipped. The glyph fills a square at the left, and text and any
// background start one row height to the right.
void TDVListItem::Paint(QPainter& painter, QRect rect, bool fillBackground, int state) const {
  const TDVWorkArea* workArea = table_->WorkArea();
  const TDVDiagramHost& component = workArea->Host();
  const QPalette& palette = workArea->Surface()->palette();
  rect.setTop(rect.top() + 1);
  QFont font = workArea->TableFont();
  font.setBold(Bold);
  painter.setFont(font);

  QColor background;
  bool hasBackground = fillBackground;
  if (fillBackground) background = table_->GetClientColor();
  const QColor itemText = component.Palette().ItemText().resolve(palette);
  QColor text = itemText;
  // Current is a bit, but a drop target is tested as the whole state, as TDVTable::Paint replaces
  // the state with dvrsDropTarget for the highlighted row.
  const bool highlighted = (state & dvrsCurrent) || state == dvrsDropTarget;
  if (highlighted) {
    hasBackground = true;
    background = state == dvrsDropTarget ? kTeal : kSilver;
    // The colour set for highlighted text where it reads on the highlight; the default white
    // does not on silver, so the row's own text colour stands in there.
    text = ReadableOn(background, component.Palette().SelectedItemText().resolve(palette),
                      itemText);
  }

  // Parameter rows show input glyphs and field rows show check glyphs, each by Checked.
  TDVGlyph glyph;
  if (Kind == dvikParameter)
    glyph = Checked ? dvgInputParam : dvgInputNull;
  else
    glyph = Checked ? dvgCheck : dvgUncheck;
  DrawMasked(painter, rect.left(), rect.top(), workArea->Glyphs().Pixmap(glyph));

  rect.setLeft(rect.left() + table_->RowHeight());
  if (hasBackground) painter.fillRect(rect, background);
  QString caption = " " + Caption;
  // The type name is appended only when the host's dvoShowFieldTypes option is set, e.g. " Id
  // (Integer)".
  if (component.Options().Contains(dvoShowFieldTypes)) caption += " (" + GetTypeName() + ")";
  painter.setPen(text);
  painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
  // The dotted focus frame needs both current and active, so only the selected table shows it.
  if ((state & dvrsCurrent) && (state & dvrsActive)) {
    QPen dotted(Qt::black);
    dotted.setStyle(Qt::DotLine);
    painter.setPen(dotted);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
  }
}

// ---------------------------------------------------------------------------------------------
// TDVTable

TDVTable::TDVTable(TDVWorkArea* workArea, const QString& tableName, const TDVFieldList& fields)
    : TDVTable(workArea, tableName, std::make_shared<const TDVFieldList>(fields)) {}

// Fails without a work area, and a null field list becomes an empty one. Heights follow the table
// font: a 13-pixel font gives a caption of max(17, 20) = 20 and rows of max(13, 16) = 16. At most
// 6 rows show at first, each taking a row height plus a one-pixel gap.
TDVTable::TDVTable(TDVWorkArea* workArea, const QString& tableName,
                   std::shared_ptr<const TDVFieldList> fields)
    : TDVFloatObject(workArea), TableName(tableName), fieldList_(std::move(fields)) {
  if (!workArea) throw std::invalid_argument(TextOf(TDVText::InvalidTableParent).toStdString());
  if (!fieldList_) fieldList_ = std::make_shared<const TDVFieldList>();
  const QFontInfo info(workArea->TableFont());
  const int h = std::abs(info.pixelSize());
  SetCaptionHeight(std::max(h + 4, 20));
  SetRowHeight(std::max(h, 16));
  LoadItems();
  visibleRows_ = std::min(ItemCount(), 6);
  height_ = (rowHeight_ + 1) * visibleRows_ + captionHeight_ + BorderWidth + 2 * Margin;
}

TDVTable::~TDVTable() = default;

// Each row stores its index so IndexOf needs no search. For duplicate field names, only the first
// row enters the caption map, so FindItem returns that one.
void TDVTable::LoadItems() {
  const TDVFieldList& fields = *fieldList_;
  items_.reserve(fields.size());
  itemsByCaption_.reserve(static_cast<qsizetype>(fields.size()));
  for (const TDVFieldInfo& field : fields) {
    items_.push_back(std::make_unique<TDVListItem>(this, field.Name, field.DataType));
    items_.back()->index_ = ItemCount() - 1;
    if (!itemsByCaption_.contains(field.Name))
      itemsByCaption_.insert(field.Name, items_.back().get());
  }
}

// Zero is ignored and negative values count by their size, with 20 as the floor. Only a collapsed
// table reports the change, as its visible height is the caption height.
void TDVTable::SetCaptionHeight(int value) {
  if (value == 0) return;
  const int old = captionHeight_;
  captionHeight_ = std::max(std::abs(value), 20);
  // A collapsed table is as high as its caption.
  if (!expanded_ && captionHeight_ != old) Changed();
}

// Zero is ignored; sizes up to 15, after taking the absolute value, become 16.
void TDVTable::SetRowHeight(int value) {
  if (value == 0) return;
  value = std::abs(value);
  rowHeight_ = value <= 15 ? 16 : value;
}

// The stored index is checked against the list, so a row of another table, a null row or a stale
// index gives -1.
int TDVTable::IndexOf(const TDVListItem* item) const {
  if (!item || item->table_ != this) return -1;
  const int i = item->index_;
  return i >= 0 && i < ItemCount() && items_[i].get() == item ? i : -1;
}

// Selected tables use the active caption colour, others the inactive one, each resolved against
// the surface palette.
QColor TDVTable::CaptionColor() const {
  const TDVPalette& colours = WorkArea()->Host().Palette();
  return (Selected() ? colours.ActiveCaption() : colours.InactiveCaption())
      .resolve(WorkArea()->Surface()->palette());
}

// Black where it reads on the caption colour, the palette's button text otherwise.
QColor TDVTable::CaptionInkColor() const {
  return ReadableOn(CaptionColor(), Qt::black,
                    WorkArea()->Surface()->palette().color(QPalette::ButtonText));
}

QColor TDVTable::GetClientColor() const {
  return WorkArea()->Host().Palette().TableClient().resolve(WorkArea()->Surface()->palette());
}

namespace {

// True for empty and whitespace-only strings, so an alias of blanks counts as no alias.
bool IsBlank(const QString& s) {
  for (QChar c : s)
    if (!c.isSpace()) return false;
  return true;
}

}  // namespace

// Table name alone, or with the alias in parentheses, e.g. "Orders (o)".
QString TDVTable::GetCaption() const {
  if (IsBlank(alias_)) return TableName;
  return TableName + " (" + alias_ + ")";
}

QString TDVTable::GetAliasOrName() const {
  return IsBlank(alias_) ? TableName : alias_;
}

void TDVTable::SetAlias(const QString& alias) {
  if (alias == alias_) return;
  alias_ = alias;
  WorkArea()->TableRenamed(this);
}

// Exact caption match; null when no row has that name.
TDVListItem* TDVTable::FindItem(const QString& name) const {
  return itemsByCaption_.value(name, nullptr);
}

// Only y is used, in surface coordinates like GetRowRect: the first visible row whose bottom edge
// lies below y; null past the last visible row.
TDVListItem* TDVTable::ItemAt(int x, int y) const {
  (void)x;
  const int last = std::min(topRow_ + visibleRows_, ItemCount());
  for (int i = topRow_; i < last; ++i) {
    const QRect rect = GetRowRect(items_[i].get());
    if (rect.top() + rect.height() > y) return items_[i].get();
  }
  return nullptr;
}

// A collapsed table is as high as its caption.
QRect TDVTable::GetBounds() const {
  return Rect(left_, top_, left_ + width_, top_ + (expanded_ ? height_ : captionHeight_));
}

// Work-area to surface: a table at (300, 200) with the area scrolled by (100, 50) paints at (200,
// 150).
QRect TDVTable::ToSurface(const QRect& rect) const {
  return rect.translated(-WorkArea()->ScrollPos());
}

void TDVTable::Invalidate(const QRect& workAreaRect) const {
  WorkArea()->Surface()->update(ToSurface(workAreaRect));
}

QRect TDVTable::GetCaptionRect() const {
  return Rect(left_, top_, left_ + width_, top_ + captionHeight_);
}

// Between the check-box square, as wide as the caption is high, and the button strip, inside the
// border.
QRect TDVTable::GetCaptionTextRect() const {
  const int b = BorderWidth;
  return Rect(left_ + captionHeight_ + b, top_ + b, left_ + width_ - ButtonsWidth - b,
              top_ + captionHeight_ - b);
}

QRect TDVTable::GetButtonsRect() const {
  const int b = BorderWidth;
  return Rect(left_ + width_ - b - ButtonsWidth, top_ + b, left_ + width_ - b,
              top_ + captionHeight_);
}

// A fixed 12-pixel square, 2 pixels inside the border at the caption's top left.
QRect TDVTable::GetCheckBoxRect() const {
  const int b = BorderWidth;
  return Rect(left_ + b + 2, top_ + b + 2, left_ + b + 14, top_ + b + 14);
}

QRect TDVTable::GetRowsRect() const {
  const int b = BorderWidth, m = Margin;
  return Rect(left_ + b + m, top_ + captionHeight_ + m, left_ + width_ - b - m,
              top_ + height_ - b - m);
}

// Surface coordinates, with rows spaced one row height plus one pixel. With top_ 100, caption 20,
// rows 16, topRow_ 1, row 3 starts at 100+20+1+2*17 = 155. Rows above topRow_ get rects above the
// rows area, which Paint skips.
QRect TDVTable::GetRowRect(const TDVListItem* item) const {
  const int i = IndexOf(item);
  if (i < 0) return QRect();
  const int b = BorderWidth, m = Margin;
  const int top = top_ + captionHeight_ + 1 + (i - topRow_) * (rowHeight_ + 1);
  return ToSurface(Rect(left_ + b + m, top, left_ + width_ - b - m, top + rowHeight_));
}

// Work-area coordinates across the full table width, for link ends. A collapsed table gives its
// bounds, a row scrolled above the top gives the caption, and a row below the shown ones gives the
// bottom border strip. The row just past the last one shown is cut at the rows area's bottom.
QRect TDVTable::GetLinkRowRect(const TDVListItem* item) const {
  const int i = IndexOf(item);
  if (i < 0) return QRect();
  const int right = left_ + width_;
  if (!expanded_) return GetBounds();
  if (i < topRow_) return Rect(left_, top_, right, top_ + captionHeight_);
  if (i > topRow_ + visibleRows_)
    return Rect(left_, top_ + height_ - BorderWidth, right, top_ + height_);
  const int top = top_ + captionHeight_ + 1 + (i - topRow_) * (rowHeight_ + 1);
  if (i == topRow_ + visibleRows_)
    return Rect(left_, top, right, top_ + height_ - BorderWidth - Margin);
  return Rect(left_, top, right, top + rowHeight_);
}

// Width the caption needs: check square, buttons, both borders, bold text and 2 pixels. With fit
// false it is never less than the current width.
int TDVTable::GetCaptionExtent(bool fit) const {
  QFont bold = WorkArea()->TableFont();
  bold.setBold(true);
  QString caption = GetCaption();
  if (caption.isEmpty()) caption = " ";
  const int textWidth = QFontMetrics(bold).horizontalAdvance(caption);
  const int extent = captionHeight_ + ButtonsWidth + 2 * BorderWidth + textWidth + 2;
  return fit ? extent : std::max(extent, width_);
}

// Rows that fit in a given height: what is left after caption, border, margins and one pixel,
// divided by the row pitch of row height plus one.
int TDVTable::RowsFor(int height) const {
  return (height - captionHeight_ - BorderWidth - 2 * Margin - 1) / (rowHeight_ + 1);
}

void TDVTable::Changed() {
  WorkArea()->SendMessage(DVM_TABLECHANGED, this, nullptr);
}

// A selected table carries the shared row scroll bar with it. Both the old and the new bounds are
// repainted before the move is reported.
void TDVTable::MoveBy(int dx, int dy) {
  if (dx == 0 && dy == 0) return;
  const QRect old = GetBounds();
  left_ += dx;
  top_ += dy;
  if (Selected() && WorkArea()->RowScrollBar()->isVisible())
    WorkArea()->RowScrollBar()->move(WorkArea()->RowScrollBar()->pos() + QPoint(dx, dy));
  Invalidate(old);
  Invalidate(GetBounds());
  WorkArea()->SendMessage(DVM_TABLEMOVED, this, nullptr);
}

// Never narrower than the check square, buttons and 20 pixels.
void TDVTable::SetWidth(int value) {
  value = std::max(value, captionHeight_ + ButtonsWidth + 20);
  if (value == width_) return;
  const QRect old = GetBounds();
  width_ = value;
  Invalidate(old.united(GetBounds()));
  UpdateScrollBar();
  Changed();
}

// At least two rows tall. If the list now ends above the last row shown, it scrolls back so the
// rows stay filled, and the scroll bar is refitted or hidden.
void TDVTable::SetHeight(int value) {
  value = std::max(value, 2 * rowHeight_ + captionHeight_ + 4);
  if (value == height_) return;
  const QRect old = GetBounds();
  height_ = value;
  visibleRows_ = RowsFor(height_);
  if (ItemCount() < visibleRows_ + topRow_) ScrollTo(ItemCount() - visibleRows_);
  Invalidate(old.united(GetBounds()));
  if (Selected()) WorkArea()->RowScrollBar()->setVisible(UpdateScrollBar());
  Changed();
}

// The right edge stays put; dx is capped so the width keeps the same minimum as SetWidth.
void TDVTable::MoveLeftEdge(int dx) {
  dx = std::min(dx, width_ - captionHeight_ - ButtonsWidth - 20);
  if (dx == 0) return;
  const QRect old = GetBounds();
  left_ += dx;
  width_ -= dx;
  Invalidate(old.united(GetBounds()));
  UpdateScrollBar();
  Changed();
}

// The bottom edge stays put; dy is capped so two rows still fit, then rows and scroll bar follow
// as in SetHeight.
void TDVTable::MoveTopEdge(int dy) {
  dy = std::min(dy, height_ - captionHeight_ - 2 * rowHeight_ - 4);
  if (dy == 0) return;
  const QRect old = GetBounds();
  top_ += dy;
  height_ -= dy;
  visibleRows_ = RowsFor(height_);
  if (ItemCount() < visibleRows_ + topRow_) ScrollTo(ItemCount() - visibleRows_);
  if (Selected()) WorkArea()->RowScrollBar()->setVisible(UpdateScrollBar());
  Invalidate(old.united(GetBounds()));
  Changed();
}

void TDVTable::SetExpanded(bool value) {
  if (value == expanded_) return;
  // Invalidated before the change, at full height, so collapsing also clears the rows area.
  Invalidate(Rect(left_, top_, left_ + width_, top_ + height_));
  expanded_ = value;
  if (Selected()) WorkArea()->RowScrollBar()->setVisible(expanded_ && UpdateScrollBar());
  Changed();
}

// Clamped to 0 through ItemCount minus visible rows; with fewer rows than fit, max makes it 0.
void TDVTable::ScrollTo(int row) {
  row = std::max(0, std::min(row, ItemCount() - visibleRows_));
  if (row == topRow_) return;
  topRow_ = row;
  Invalidate(GetRowsRect());
}

// False when not selected or when all rows fit, which callers use to hide the bar. Signals are
// blocked so setting the value does not scroll back into the table. Page step is one row less than
// shown, at least 1.
bool TDVTable::UpdateScrollBar() {
  if (!Selected() || ItemCount() <= visibleRows_) return false;
  QScrollBar* bar = WorkArea()->RowScrollBar();
  const QRect rows = ToSurface(GetRowsRect());
  const QSignalBlocker blocker(bar);
  bar->setGeometry(rows.right() + 1 - ScrollBarWidth, rows.top(), ScrollBarWidth, rows.height());
  bar->setRange(0, ItemCount() - visibleRows_);
  bar->setValue(topRow_);
  bar->setPageStep(std::max(1, visibleRows_ - 1));
  return true;
}

// The bar shows only for a selected, expanded table with rows to scroll; deselecting hides it.
void TDVTable::SetSelected(bool value) {
  TDVFloatObject::SetSelected(value);
  Invalidate(GetBounds());
  QScrollBar* bar = WorkArea()->RowScrollBar();
  if (value && expanded_ && UpdateScrollBar()) {
    bar->show();
    bar->update();
  } else if (!value || bar->isVisible()) {
    bar->hide();
  }
}

// Clamped to 0 to 2, which UpdateCheckState uses as none, some and all checked; only the caption's
// left square is repainted.
void TDVTable::SetCheckState(int state) {
  state = std::max(0, std::min(state, 2));
  if (state == checkState_) return;
  Invalidate(Rect(left_, top_, left_ + captionHeight_, top_ + captionHeight_));
  checkState_ = state;
}

// Only field rows count, and the loop stops once both kinds are seen. A table without field rows
// gets state 0.
void TDVTable::UpdateCheckState() {
  bool anyChecked = false;
  bool anyUnchecked = false;
  for (const auto& item : items_) {
    if (item->Kind != dvikField) continue;
    (item->Checked ? anyChecked : anyUnchecked) = true;
    if (anyChecked && anyUnchecked) break;
  }
  SetCheckState(anyChecked && anyUnchecked ? 1 : anyChecked ? 2 : 0);
}

// State 2 checks every field row; any other state unchecks them, under one named step.
void TDVTable::CheckAll(int state) {
  const TDVText step = state == 2 ? TDVText::StepCheckAll : TDVText::StepUncheckAll;
  WorkArea()->Host().ApplyChange(StepText(step, GetAliasOrName()), [&] { CheckAllRows(state); });
}

// The box is set first, then each field row through SetChecked, whose own change steps run inside
// the outer one.
void TDVTable::CheckAllRows(int state) {
  SetCheckState(state);
  for (const auto& item : items_)
    if (item->Kind == dvikField) item->SetChecked(state == 2);
}

void TDVTable::CloseTable() {
  TDVWorkArea* workArea = WorkArea();
  // The table is gone when the change ends.
  workArea->Host().ApplyChange(StepText(TDVText::StepRemoveTable, GetAliasOrName()),
                               [this, workArea] { Close(workArea); });
}

// Closing is set first. Each checked row is unchecked and reported before OnTableClose runs, and
// DVM_CLOSETABLE passes the table as the message's second argument.
void TDVTable::Close(TDVWorkArea* workArea) {
  Closing = true;
  for (const auto& item : items_) {
    if (!item->Checked) continue;
    item->Checked = false;
    if (workArea->OnItemChecked) workArea->OnItemChecked(this, item.get());
  }
  if (workArea->OnTableClose) workArea->OnTableClose(workArea, this);
  Invalidate(GetBounds());
  workArea->SendMessage(DVM_CLOSETABLE, nullptr, this);
}

void TDVTable::UnlinkTable() {
  TDVWorkArea* workArea = WorkArea();
  workArea->Host().ApplyChange(StepText(TDVText::StepUnlinkTable, GetAliasOrName()), [&] {
    workArea->SendMessage(DVM_UNLINKTABLE, nullptr, this);
  });
}

// Indexes outside 0 to 2 draw nothing. Buttons are 12 pixels with a 1-pixel gap, so button 2
// starts 26 pixels into the strip. State 0 draws a pressed frame (dark top left). State 1 under
// flat buttons has a grey top left; other states are raised.
void TDVTable::DrawButton(QPainter& painter, int index, int state) const {
  if (index < 0 || index > 2) return;
  const TDVWorkArea* workArea = WorkArea();
  const QPixmap glyph =
      workArea->Glyphs().Inked(static_cast<TDVGlyph>(dvgBtn1 + index), CaptionInkColor());
  const int w = 12;
  const QRect strip = ToSurface(GetButtonsRect());
  const int x = strip.left() + index * (w + 1);
  const int y = strip.top() + (strip.height() - w - 2) / 2;
  QColor first = Qt::white, second = kGrey;
  if (state == 0) {
    first = Qt::black;
    second = Qt::white;
  } else if (state == 1 && workArea->Host().Style().ObjectStyle().FlatButtons()) {
    first = kGrey;
  }
  painter.setPen(first);
  painter.drawLine(x, y + w, x, y);
  painter.drawLine(x, y, x + w, y);
  painter.setPen(second);
  painter.drawLine(x + w, y, x + w, y + w);
  painter.drawLine(x + w, y + w, x, y + w);
  DrawMasked(painter, x + 1, y + 1, glyph);
}

void TDVTable::Paint(QPainter& painter) {
  const QRect bounds = ToSurface(GetBounds());
  // Tables outside the clip are skipped.
  if (!painter.clipRegion().intersects(bounds)) return;
  const TDVWorkArea* workArea = WorkArea();
  const TDVDiagramHost& component = workArea->Host();
  const QPalette& palette = workArea->Surface()->palette();
  const TDVObjectStyle& style = component.Style().ObjectStyle();

  painter.save();
  painter.fillRect(ToSurface(GetCaptionRect()), CaptionColor());

  const TDVBorderKind kind = style.BorderKind();
  // Bounds are passed whole, so the edge is the table's outermost pixels.
  DrawEdge(painter, bounds, kind != dvkSunken && kind != dvkEtched,
           kind != dvkSunken && kind != dvkBump, style.Flat(), palette);
  if (expanded_) {
    // The rows area gets its own sunken edge inside the border, below the caption.
    const QRect inner = ToSurface(Rect(left_ + BorderWidth, top_ + captionHeight_,
                                       left_ + width_ - BorderWidth, top_ + height_ - BorderWidth));
    DrawEdge(painter, inner, false, false, style.Flat(), palette);
  }

  QFont bold = workArea->TableFont();
  bold.setBold(true);
  painter.setFont(bold);
  painter.setPen(CaptionInkColor());
  const QRect textRect = ToSurface(GetCaptionTextRect());
  QString text = GetCaption();
  if (text.isEmpty()) text = " ";
  // Elided at the right to the text rect, so a long name never runs into the buttons.
  text = QFontMetrics(bold).elidedText(text, Qt::ElideRight, textRect.width());
  painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);

  // Buttons show their press states only on the selected table; the others draw state 1.
  for (int i = 0; i < 3; ++i) DrawButton(painter, i, Selected() ? buttonStates_[i] : 1);
  // Check-box glyphs are consecutive, so checkState_ 0 to 2 selects the matching box.
  const QPixmap& box = workArea->Glyphs().Pixmap(static_cast<TDVGlyph>(dvgBox1 + checkState_));
  painter.drawPixmap(bounds.left() + BorderWidth + 4, bounds.top() + BorderWidth + 2, box);

  if (expanded_) {
    const QRect rows = ToSurface(GetRowsRect());
    painter.save();
    painter.setClipRect(rows, Qt::IntersectClip);
    painter.fillRect(rows, GetClientColor());
    // The current row stays marked on an unselected table unless the host hides the selection.
    const bool showCurrent = Selected() || !component.Options().Contains(dvoHideSelection);
    // The rows from the top one shown down to the first below the list: a table of thousands
    // of fields paints the few it shows.
    for (int i = std::max(topRow_, 0); i < ItemCount(); ++i) {
      const TDVListItem* item = items_[i].get();
      const QRect rect = GetRowRect(item);
      if (rect.top() > rows.bottom()) break;
      if (rect.bottom() < rows.top()) continue;
      int state = 0;
      if (item == CurrentItem && showCurrent) state |= dvrsCurrent;
      if (Selected()) state |= dvrsActive;
      // A drop target replaces the state, dropping the current and active bits.
      if (item == workArea->HighlightItem) state = dvrsDropTarget;
      item->Paint(painter, rect, false, state);
    }
    painter.restore();
  }
  painter.restore();
  // The table's bounds leave the clip, so whatever is painted after it in the same pass cannot
  // draw over it.
  painter.setClipRegion(painter.clipRegion().subtracted(QRegion(bounds)));
}

// Surface point to work area first. Only an expanded table has edge zones: 4 pixels at left and
// top, 3 at right and bottom, with corners tested first. Then rows, buttons, check box and finally
// the caption.
std::uint8_t TDVTable::HitTest(QPoint surfacePoint) {
  const QPoint p = surfacePoint + WorkArea()->ScrollPos();
  const QRect bounds = GetBounds();
  if (!bounds.contains(p)) return dvhtNone;
  const int x = p.x(), y = p.y();
  if (expanded_) {
    const bool left = x < left_ + 4;
    const bool right = x >= left_ + width_ - 3;
    const bool top = y < top_ + 4;
    const bool bottom = y >= top_ + height_ - 3;
    if (left && top) return dvhtTopLeft;
    if (left && bottom) return dvhtBottomLeft;
    if (left) return dvhtLeft;
    if (right && top) return dvhtTopRight;
    if (right && bottom) return dvhtBottomRight;
    if (right) return dvhtRight;
    if (top) return dvhtTop;
    if (bottom) return dvhtBottom;
  }
  if (y >= top_ + captionHeight_) return dvhtClient;
  if (GetButtonsRect().contains(p)) return dvhtButtons;
  if (GetCheckBoxRect().contains(p)) return dvhtCheckBox;
  return dvhtCaption;
}

}  // namespace dravel
