/*
 * Implements the work area, a scroll area that owns the diagram's tables, links and joins, and the
 * bordered line edit used as its search box. Tables live in a deque front-most first, links and
 * joins in creation order; joinIndex_ and aliases_ are lookup indexes that every add and remove
 * keeps in step, and placement_ is a free-space map rebuilt lazily after any reorder, move or
 * close forgets it. Adding or removing a table or link first asks the host, which may refuse.
 * Table moves, changes and closes and link deletions arrive as area events through event() and
 * HandleMessage, which reroute and repaint the links involved.
 */
#include "DVWorkArea.h"
#include "DVAccessibleWorkArea.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <stdexcept>

#include "DVTable.h"
#include "DVLink.h"
#include "DVPanelParent.h"
#include "DVResourceTexts.h"

namespace dravel {

TDVEdit::TDVEdit(QWidget* parent) : QLineEdit(parent) {
  setFrame(false);
}

// The border is drawn over the frameless edit rather than set by a style sheet, which would
// take the colours out of the edit's palette.
void TDVEdit::paintEvent(QPaintEvent* event) {
  QLineEdit::paintEvent(event);
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::Text));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// The constructor stores `parent` as owner_ for foreign drag coordinates. glyphs_ is built for the
// current pixel ratio and rebuilt in paintEvent when the ratio's scale changes. The row scroll bar
// and both edits are hidden children of the viewport, shown later over the selected table.
TDVWorkArea::TDVWorkArea(QWidget* parent, TDVDiagramHost& host)
    : QAbstractScrollArea(RequireOwner(parent, TDVText::InvalidWorkAreaParent)), owner_(parent), host_(host), glyphs_(devicePixelRatioF()) {
  TDVAccessibleWorkArea::Install();
  // The toolkit's 8-point sans-serif: 11 pixels high, which the table geometry is made for.
  tableFont_ = QFont(QStringLiteral("Sans Serif"));
  tableFont_.setPixelSize(11);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  viewport()->setAutoFillBackground(false);
  viewport()->setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);

  rowScrollBar_ = new QScrollBar(Qt::Vertical, viewport());
  rowScrollBar_->hide();
  rowScrollBar_->setFocusPolicy(Qt::NoFocus);
  connect(rowScrollBar_, &QScrollBar::valueChanged, this, &TDVWorkArea::RowScrollBarChanged);
  aliasEdit_ = new QLineEdit(viewport());
  aliasEdit_->setFrame(false);
  aliasEdit_->hide();
  searchEdit_ = new TDVEdit(viewport());
  searchEdit_->setFixedHeight(15);
  searchEdit_->hide();
  UpdateScrollRanges();
  SetUpInput();
  RegisterAsDragSource();
}

// Leaves drag-source registration before FreeAll destroys the tables and links.
TDVWorkArea::~TDVWorkArea() {
  UnregisterAsDragSource();
  FreeAll();
}

int TDVWorkArea::IndexOfTable(const TDVTable* table) const {
  for (size_t i = 0; i < tables_.size(); ++i)
    if (tables_[i].get() == table) return static_cast<int>(i);
  return -1;
}

int TDVWorkArea::IndexOfLink(const TDVLink* link) const {
  for (size_t i = 0; i < links_.size(); ++i)
    if (links_[i].get() == link) return static_cast<int>(i);
  return -1;
}

QPoint TDVWorkArea::ScrollPos() const {
  return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

// The range lets the viewport's far edge reach kAreaSize exactly: an 800-pixel-wide viewport gets
// a horizontal range of 0..4200 and a page step of 800. A viewport wider than the area gets range
// 0..0.
void TDVWorkArea::UpdateScrollRanges() {
  const QSize size = viewport()->size();
  horizontalScrollBar()->setRange(0, std::max(0, kAreaSize - size.width()));
  verticalScrollBar()->setRange(0, std::max(0, kAreaSize - size.height()));
  horizontalScrollBar()->setPageStep(size.width());
  verticalScrollBar()->setPageStep(size.height());
}

void TDVWorkArea::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollRanges();
}

// Objects paint in surface coordinates worked out from ScrollPos(), so any scroll repaints the
// whole viewport; a visible row scroll bar follows its selected table.
void TDVWorkArea::scrollContentsBy(int, int) {
  if (auto* table = dynamic_cast<TDVTable*>(SelectedObject))
    if (rowScrollBar_->isVisible()) table->UpdateScrollBar();
  viewport()->update();
}

// --- Tables --------------------------------------------------------------------------------

TDVTable* TDVWorkArea::AddTable(const QString& tableName, const TDVFieldList& fields) {
  return AddTableSharing(tableName, std::make_shared<const TDVFieldList>(fields));
}

// A name already taken gets the lowest free numeric suffix: with "Orders" and "Orders1" taken, n
// ends at 2 and the alias is "Orders2". A name that is not taken keeps n at 0 and sets no alias.
TDVTable* TDVWorkArea::AddTableSharing(const QString& tableName,
                                       std::shared_ptr<const TDVFieldList> fields) {
  QString candidate = tableName;
  int n = 0;
  while (aliases_.Contains(candidate)) candidate = tableName + QString::number(++n);
  if (SelectedObject) SelectedObject->SetSelected(false);

  auto table = std::make_unique<TDVTable>(this, tableName, std::move(fields));
  if (n > 0) table->SetAlias(candidate);
  // The host may refuse the table; it is then destroyed here and nullptr is returned.
  if (!host_.DoAddRemoveTable(table.get(), dvaAdd)) return nullptr;
  const int fitted = table->GetCaptionExtent(true);
  if (fitted > table->Width()) table->SetWidth(fitted);

  // The place is found before the table joins tables_, so the new table is not among the
  // rectangles FreePlace avoids.
  const QPoint place = FreePlace(table->GetBounds().size());
  table->SetLeft(place.x());
  table->SetTop(place.y());

  TDVTable* raw = table.get();
  tables_.insert(tables_.begin(), std::move(table));
  aliases_.Add(raw, raw->GetAliasOrName());
  // An unknown placement is rebuilt from tables_, new table included, on the next FreePlace, so
  // only a known one needs the new bounds added.
  if (placement_.Known()) placement_.AddInFront(raw->GetBounds());
  if (OnTableAdded) OnTableAdded(this, raw);
  raw->SetSelected(true);
  SelectedObject = raw;
  return raw;
}

TDVListItem* TDVWorkArea::FindRow(const QString& alias, const QString& field) const {
  const TDVTable* table = FindTable(alias);
  return table ? table->FindItem(field) : nullptr;
}

// The placement is rebuilt only after Forget; it gets the bounds front-most first, the order of
// tables_.
QPoint TDVWorkArea::FreePlace(QSize size) {
  if (!placement_.Known()) {
    std::vector<QRect> frontFirst;
    frontFirst.reserve(tables_.size());
    for (const auto& placed : tables_) frontFirst.push_back(placed->GetBounds());
    placement_.Reset(frontFirst);
  }
  return placement_.FreePlace(size);
}

void TDVWorkArea::TableRenamed(const TDVTable* table) {
  aliases_.Rename(table, table->GetAliasOrName());
}

// A blank alias stands for the only table, and for none once two or more are open.
TDVTable* TDVWorkArea::FindTable(const QString& alias) const {
  if (alias.trimmed().isEmpty()) return tables_.size() == 1 ? tables_[0].get() : nullptr;
  const std::vector<TDVTable*>& holders = aliases_.HoldersOf(alias);
  if (holders.size() <= 1) return holders.empty() ? nullptr : holders.front();
  // Several tables answer to the alias: the front-most is meant.
  for (const auto& table : tables_)
    if (table->GetAliasOrName() == alias) return table.get();
  return nullptr;
}

// Index 0 is already in front and -1 is not held; neither changes anything. Any other reorder
// invalidates the placement built from the old order.
void TDVWorkArea::BringToFront(TDVTable* table) {
  const int index = IndexOfTable(table);
  if (index <= 0) return;
  std::unique_ptr<TDVTable> owned = std::move(tables_[index]);
  tables_.erase(tables_.begin() + index);
  tables_.insert(tables_.begin(), std::move(owned));
  placement_.Forget();
}

// Only the objects' selected flags are cleared; SelectedObject keeps its value.
void TDVWorkArea::UnselectAll() {
  for (const auto& table : tables_)
    if (table->Selected()) table->SetSelected(false);
  for (const auto& link : links_)
    if (link->Selected()) link->SetSelected(false);
}

// --- Links ---------------------------------------------------------------------------------

TDVJoin* TDVWorkArea::FindJoin(const TDVTable* table1, const TDVTable* table2,
                               bool& reversed) const {
  // The first join in creation order wins, as a walk over Joins would find it.
  auto forward = joinIndex_.find({table1, table2});
  auto backward = joinIndex_.find({table2, table1});
  TDVJoin* ahead = forward != joinIndex_.end() ? forward->second : nullptr;
  TDVJoin* behind = backward != joinIndex_.end() ? backward->second : nullptr;
  if (ahead && behind && table1 != table2) {
    for (const auto& join : joins_) {
      if (join.get() == ahead || join.get() == behind) {
        reversed = join.get() == behind;
        return join.get();
      }
    }
  }
  reversed = !ahead && behind;
  return ahead ? ahead : behind;
}

// item1 and item2 are given in the caller's table order and are swapped to the join's order before
// comparing.
bool TDVWorkArea::LinkExists(const TDVTable* table1, const TDVTable* table2,
                             const TDVListItem* item1, const TDVListItem* item2) const {
  bool reversed = false;
  const TDVJoin* join = FindJoin(table1, table2, reversed);
  if (!join) return false;
  for (const auto& link : links_) {
    if (link->Join != join) continue;
    const TDVListItem* first = reversed ? link->Item2 : link->Item1;
    const TDVListItem* second = reversed ? link->Item1 : link->Item2;
    if (first == item1 && second == item2) return true;
  }
  return false;
}

TDVLink* TDVWorkArea::AddLink(TDVTable* table1, TDVTable* table2, TDVListItem* item1,
                              TDVListItem* item2) {
  if (!table1 || !table2 || !item1 || !item2) return nullptr;
  bool reversed = false;
  TDVJoin* join = FindJoin(table1, table2, reversed);
  std::unique_ptr<TDVJoin> newJoin;
  // A new join stays private until the host accepts the link; a refusal drops it unindexed.
  if (!join) {
    newJoin = std::make_unique<TDVJoin>(this, table1, table2);
    join = newJoin.get();
  }
  // Keeps Item1 on join->Table1, matching the order the join stores its tables in.
  if (reversed) std::swap(item1, item2);
  auto link = std::make_unique<TDVLink>(this, join, item1, item2);
  if (!host_.DoAddRemoveLink(link.get(), dvaAdd)) return nullptr;
  if (newJoin) {
    joinIndex_.emplace(std::make_pair(newJoin->Table1, newJoin->Table2), newJoin.get());
    joins_.push_back(std::move(newJoin));
  }
  TDVLink* raw = link.get();
  links_.push_back(std::move(link));

  // The link also becomes a join definition of Table1's table definition, naming the field
  // captions and Table2's alias or name, unless an identical definition is already there.
  if (TDVTableDef* def = host_.TableDefOf(join->Table1)) {
    const std::string left = raw->Item1->Caption.toStdString();
    const std::string target = join->Table2->GetAliasOrName().toStdString();
    const std::string right = raw->Item2->Caption.toStdString();
    if (!def->Joins().Find(left, target, right)) {
      TDVJoinDef* joinDef = def->Joins().Add();
      joinDef->LeftField = left;
      joinDef->RightTable = target;
      joinDef->RightField = right;
    }
  }
  viewport()->update(raw->GetRegion(0));
  if (OnLinkAdded) OnLinkAdded(this, raw);
  return raw;
}

// `index` must be link's position in links_. Hot and selected pointers are cleared before the link
// is freed, and its old region is queued for repaint while its geometry still exists.
void TDVWorkArea::RemoveLink(TDVLink* link, int index, bool repaint) {
  if (HotObject == link) HotObject = nullptr;
  if (SelectedObject == link) {
    link->SetSelected(false);
    SelectedObject = nullptr;
  }
  if (repaint) viewport()->update(link->GetRegion(0));
  TDVJoin* join = link->Join;
  // The join goes with its link, whether or not its field is also an output column: a join
  // left behind would go on filtering rows that the diagram no longer shows linked.
  if (TDVJoinDef* joinDef = host_.JoinDefOf(link)) {
    TDVJoinDefs& joins = *static_cast<TDVJoinDefs*>(joinDef->Collection());
    joins.Delete(joinDef->Index());
  }
  std::unique_ptr<TDVLink> owned = std::move(links_[index]);
  links_.erase(links_.begin() + index);
  // Handlers are told while the link is still alive; it is freed just after.
  if (OnLinkRemoved) OnLinkRemoved(this, link);
  owned.reset();
  // A join outlives its last link only until here: when no other link refers to it, it is removed
  // from joins_ and the index.
  for (const auto& other : links_)
    if (other->Join == join) return;
  for (size_t i = 0; i < joins_.size(); ++i) {
    if (joins_[i].get() == join) {
      auto indexed = joinIndex_.find({join->Table1, join->Table2});
      if (indexed != joinIndex_.end() && indexed->second == join) joinIndex_.erase(indexed);
      joins_.erase(joins_.begin() + i);
      // Another join of the same pair, if any, takes its place in the index.
      for (const auto& other : joins_)
        if (other->Table1 == join->Table1 && other->Table2 == join->Table2)
          joinIndex_.emplace(std::make_pair(other->Table1, other->Table2), other.get());
      break;
    }
  }
}

// --- Messages ------------------------------------------------------------------------------

void TDVWorkArea::SendMessage(TDVAreaEventType type, TDVFloatObject* first, TDVFloatObject* second) {
  // sendEvent dispatches synchronously, so the event can live on the stack and the handlers have
  // run when this returns.
  TDVAreaEvent message(type, first, second);
  QApplication::sendEvent(this, &message);
}

void TDVWorkArea::PostDeleteLink(TDVLink* link) {
  // The event is handed to Qt's queue, which owns and frees it; the deletion runs after the caller
  // returns to the event loop.
  QApplication::postEvent(this, new TDVAreaEvent(DVM_DELETELINK, nullptr, link));
}

bool TDVWorkArea::event(QEvent* event) {
  if (IsAreaEvent(event)) {
    HandleMessage(static_cast<TDVAreaEvent&>(*event));
    return true;
  }
  return QAbstractScrollArea::event(event);
}

// Moved and changed tables travel in First; closed, unlinked tables and deleted links travel in
// Second.
void TDVWorkArea::HandleMessage(TDVAreaEvent& message) {
  switch (static_cast<int>(message.type())) {
    case DVM_TABLEMOVED:
      TableMoved(static_cast<TDVTable*>(message.First));
      break;
    case DVM_TABLECHANGED:
      TableChanged(static_cast<TDVTable*>(message.First));
      break;
    case DVM_CLOSETABLE:
      CloseTableMessage(static_cast<TDVTable*>(message.Second));
      break;
    case DVM_UNLINKTABLE:
      UnlinkTableMessage(static_cast<TDVTable*>(message.Second));
      break;
    case DVM_DELETELINK: {
      // The link may be gone by the time a posted message arrives.
      auto* link = static_cast<TDVLink*>(message.Second);
      if (IndexOfLink(link) >= 0) DeleteLinkMessage(link);
      break;
    }
    default:
      break;
  }
}

namespace {

bool LinkTouches(const TDVLink* link, const TDVTable* table) {
  return link->Join->Table1 == table || link->Join->Table2 == table;
}

}  // namespace

void TDVWorkArea::TableMoved(TDVTable* table) {
  // A table on its way in moves before it is shown.
  if (aliases_.Holds(table)) placement_.Forget();
  for (const auto& link : links_) {
    if (!LinkTouches(link.get(), table)) continue;
    // Only the link's end at this table is repainted, part 2 when the table is Table2 and part 1
    // otherwise; a link of four points uses part 0. Repainting before and after Route clears the
    // old path and draws the new one.
    int part = link->Join->Table2 == table ? 2 : 1;
    if (link->PointCount() == 4) part = 0;
    viewport()->update(link->GetRegion(part));
    link->Route();
    viewport()->update(link->GetRegion(part));
  }
}

void TDVWorkArea::TableChanged(TDVTable* table) {
  if (aliases_.Holds(table)) placement_.Forget();
  for (const auto& link : links_) {
    if (!LinkTouches(link.get(), table)) continue;
    viewport()->update(link->GetRegion(0));
    link->Route();
    viewport()->update(link->GetRegion(0));
  }
}

// The host can veto the close. Links go first, then every pointer into the table is cleared, and
// the bounds are converted to surface coordinates for the repaint before the erase destroys the
// table.
void TDVWorkArea::CloseTableMessage(TDVTable* table) {
  if (!host_.DoAddRemoveTable(table, dvaRemove)) return;
  UnlinkTableMessage(table);
  if (HotObject == table) HotObject = nullptr;
  if (SelectedObject == table) {
    table->SetSelected(false);
    SelectedObject = nullptr;
  }
  if (DropTable == table) DropTable = nullptr;
  viewport()->update(table->ToSurface(table->GetBounds()));
  const int index = IndexOfTable(table);
  if (index < 0) return;
  aliases_.Remove(table);
  tables_.erase(tables_.begin() + index);
  placement_.Forget();
}

void TDVWorkArea::UnlinkTableMessage(TDVTable* table) {
  // i advances only past kept links, because removing one shifts the next into position i.
  for (size_t i = 0; i < links_.size();) {
    if (LinkTouches(links_[i].get(), table))
      RemoveLink(links_[i].get(), static_cast<int>(i), true);
    else
      ++i;
  }
}

// The removal runs inside the host's ApplyChange as one step named after both fields' qualified
// names; the host may still refuse it there.
void TDVWorkArea::DeleteLinkMessage(TDVLink* link) {
  const QString step =
      StepText(TDVText::StepUnlink, link->Item1->QualifiedName(), link->Item2->QualifiedName());
  host_.ApplyChange(step, [&] {
    if (!host_.DoAddRemoveLink(link, dvaRemove)) return;
    RemoveLink(link, IndexOfLink(link), true);
  });
}

// Scrolling the rows moves the fields that links attach to, so the table-changed message reroutes
// and repaints the table's links.
void TDVWorkArea::RowScrollBarChanged(int value) {
  auto* table = dynamic_cast<TDVTable*>(SelectedObject);
  if (!table) return;
  table->ScrollTo(value);
  SendMessage(DVM_TABLECHANGED, table, nullptr);
}

// --- Clearing and painting -----------------------------------------------------------------

void TDVWorkArea::FreeAll() {
  SelectedObject = nullptr;
  HotObject = nullptr;
  DropItem = nullptr;
  DropTable = nullptr;
  HighlightItem = nullptr;
  links_.clear();
  joinIndex_.clear();
  joins_.clear();
  tables_.clear();
  aliases_.Clear();
  placement_.Forget();
}

void TDVWorkArea::Clear() {
  FreeAll();
  rowScrollBar_->hide();
  aliasEdit_->hide();
  viewport()->update();
}

QColor TDVWorkArea::LinkColor() const {
  const QPalette& palette = viewport()->palette();
  return ReadableOn(palette.color(QPalette::Window), LinkPen.color(),
                    palette.color(QPalette::WindowText));
}

// The background is filled after the tables, within the clip they have narrowed, so it cannot
// paint over them.
void TDVWorkArea::PaintDiagram(QPainter& painter, const QRegion& region, const QRect& background) {
  painter.setClipRegion(region);
  // Each table takes its bounds out of the clip region, so the background and the links
  // stay behind the tables.
  for (const auto& table : tables_) table->Paint(painter);
  painter.fillRect(background, viewport()->palette().color(QPalette::Window));
  painter.setBrush(LinkColor());
  painter.setPen(LinkPen);
  for (const auto& link : links_) link->Paint(painter);
}

// united ignores null rectangles, so an empty diagram yields a null rectangle and the first object
// sets the start.
QRect TDVWorkArea::UsedRect() const {
  QRect used;
  for (const auto& table : tables_) used = used.united(table->GetBounds());
  for (const auto& link : links_) used = used.united(link->BoundsRect);
  return used;
}

// With used at (100, 50) sized 300 x 200, a margin of 10 and ScrollPos (40, 20), surface is (50,
// 20) sized 320 x 220, and the translation moves that point to the image's (0, 0).
QImage TDVWorkArea::DiagramImage(int margin) {
  const QRect used = UsedRect();
  if (used.isEmpty()) return QImage();
  // The objects paint in surface coordinates, those of the scrolled viewport; the painter
  // moves the picture's part of the surface to the image's origin, so nothing scrolls.
  const QRect surface = used.adjusted(-margin, -margin, margin, margin).translated(-ScrollPos());
  QImage image(surface.size(), QImage::Format_RGB32);
  // The tables leave their last row and column to the background, which on the surface is
  // the window's colour showing through.
  image.fill(viewport()->palette().color(QPalette::Window));
  QPainter painter(&image);
  painter.translate(-surface.topLeft());
  PaintDiagram(painter, QRegion(surface), surface);
  return image;
}

void TDVWorkArea::paintEvent(QPaintEvent* event) {
  // A window moved to a screen of another pixel ratio draws with the images made for it.
  if (TDVGlyphs::ScaleFor(devicePixelRatioF()) != glyphs_.Scale())
    glyphs_ = TDVGlyphs(devicePixelRatioF());
  // Tables, background and links first; the moving table's links, the rubber bands and the notes
  // then go on top in that order.
  QPainter painter(viewport());
  PaintDiagram(painter, event->region(), viewport()->rect());
  const QColor linkColor = LinkColor();
  // While a table is moved by its caption its links are drawn over the other tables.
  if (auto* moving = dynamic_cast<TDVTable*>(SelectedObject); moving && movingTable_) {
    // The clip excludes only the moving table, so its links cross over every other table while
    // staying behind it.
    painter.setClipRegion(
        QRegion(viewport()->rect()).subtracted(moving->ToSurface(moving->GetBounds())));
    painter.setBrush(linkColor);
    for (const auto& link : links_)
      if (link->Join->Table1 == moving || link->Join->Table2 == moving) link->Paint(painter);
  }
  // Each non-empty rubber band is drawn as a dotted polyline in the link colour.
  for (const auto& link : links_) {
    const std::vector<QPoint>& band = link->RubberBand();
    if (band.empty()) continue;
    QPen pen(linkColor);
    pen.setStyle(Qt::DotLine);
    painter.setPen(pen);
    painter.drawPolyline(band.data(), static_cast<int>(band.size()));
  }
  notes_.Paint(painter, event->region());
}

}  // namespace dravel
