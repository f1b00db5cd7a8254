/*
 * Draws and edits the lines that join two table rows. Points are stored in work-area coordinates
 * and returned by GetPoint in surface coordinates, which takes away the scroll position. The first
 * and last points sit at the row edges, the second and second-to-last points are stubs 10 pixels
 * outside them, and everything between them is a bend point. Route places the ends and stubs from
 * the rows and keeps the bends. GetRegion builds the areas to repaint. The mouse handlers and menu
 * actions move, add and remove bends, and a deletion is posted to the work area.
 */
#include "DVLink.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "DVDialogs.h"
#include "DVWorkArea.h"
#include "DVTable.h"
#include "DVResourceTexts.h"
#include "DVUtils.h"

namespace dravel {

namespace {

int RightOf(const QRect& r) {
  // Returns one past QRect::right(), which is the exclusive right edge.
  return r.x() + r.width();
}
int BottomOf(const QRect& r) {
  return r.y() + r.height();
}
int MiddleOf(const QRect& r) {
  // Example: top 10 and height 20 give an exclusive bottom of 30 and a middle of 20.
  return r.top() + (BottomOf(r) - r.top()) / 2;
}

bool Near(QPoint a, QPoint b) {
  // Counts as near when the points are within 3 pixels on both axes, a 7 x 7 square.
  return std::abs(a.x() - b.x()) <= 3 && std::abs(a.y() - b.y()) <= 3;
}

}  // namespace

TDVTable* TDVJoin::GetTable(int index) const {
  return index == 0 ? Table1 : index == 1 ? Table2 : nullptr;
}

QString TDVJoin::GetTableName(int index) const {
  const TDVTable* table = GetTable(index);
  return table ? table->TableName : QString();
}

const QString& LinkOperatorText(int index) {
  static const QString kOperators[kLinkOperatorCount] = {"=", ">", "<", ">=", "<=", "<>"};
  static const QString kNone;
  // An index out of range gets a static empty string, so the returned reference is always valid.
  return index >= 0 && index < kLinkOperatorCount ? kOperators[index] : kNone;
}

int LinkOperatorIndex(const QString& text) {
  // Whitespace is trimmed before matching, so " >= " gives 3; text that matches nothing gives -1.
  const QString trimmed = text.trimmed();
  for (int i = 0; i < kLinkOperatorCount; ++i)
    if (LinkOperatorText(i) == trimmed) return i;
  return -1;
}

TDVLink::TDVLink(TDVWorkArea* workArea, TDVJoin* join, TDVListItem* item1, TDVListItem* item2)
    : TDVFloatObject(workArea), Join(join), Item1(item1), Item2(item2), points_(4) {
  Route();
}

void TDVLink::CheckIndex(int index) const {
  if (index < 0 || index >= PointCount())
    throw std::out_of_range(InvalidIndexMessage(index).toStdString());
}

QPoint TDVLink::GetPoint(int index) const {
  CheckIndex(index);
  return points_[index] - WorkArea()->ScrollPos();
}

void TDVLink::SetPoint(int index, QPoint point) {
  CheckIndex(index);
  points_[index] = point;
}

void TDVLink::UpdateBounds() {
  int left = points_[0].x(), right = left, top = points_[0].y(), bottom = top;
  for (const QPoint& p : points_) {
    left = std::min(left, p.x());
    right = std::max(right, p.x());
    top = std::min(top, p.y());
    bottom = std::max(bottom, p.y());
  }
  // Encloses every point in work-area coordinates, with a 3-pixel margin that covers the point
  // boxes.
  BoundsRect = QRect(QPoint(left - 3, top - 3), QPoint(right + 3, bottom + 3));
}

void TDVLink::Route() {
  if (!Join || !Join->Table1 || !Join->Table2) {
    const TDVTable* present = Join ? (Join->Table1 ? Join->Table1 : Join->Table2) : nullptr;
    (void)present;
    throw std::runtime_error(InvalidLinkTableMessage(QString()).toStdString());
  }
  const QRect r1 = Item1->Table()->GetLinkRowRect(Item1);
  const QRect r2 = Item2->Table()->GetLinkRowRect(Item2);
  const int n = PointCount();
  const int y1 = MiddleOf(r1), y2 = MiddleOf(r2);
  // With no bends (four points), the start leaves from table 1's left side when row 2 ends before
  // row 1 begins, otherwise from its right side; with bends, the first bend's x decides. For
  // example, row 1 from 200 to 300 and row 2 ending at 150 give a start at 200 and a stub at 190.
  int a = n < 5 ? RightOf(r2) : points_[2].x();
  if (a < r1.left()) {
    points_[0] = QPoint(r1.left(), y1);
    points_[1] = QPoint(r1.left() - 10, y1);
  } else {
    points_[0] = QPoint(RightOf(r1), y1);
    points_[1] = QPoint(RightOf(r1) + 10, y1);
  }
  // The end side is chosen the same way, using row 1's right edge or the last bend.
  a = n < 5 ? RightOf(r1) : points_[n - 3].x();
  if (a < r2.left()) {
    points_[n - 1] = QPoint(r2.left(), y2);
    points_[n - 2] = QPoint(r2.left() - 10, y2);
  } else {
    points_[n - 1] = QPoint(RightOf(r2), y2);
    points_[n - 2] = QPoint(RightOf(r2) + 10, y2);
  }
  UpdateBounds();
}

std::vector<QPoint> TDVLink::BendPoints() const {
  // Copies the points between the two stubs.
  return std::vector<QPoint>(points_.begin() + 2, points_.end() - 2);
}

void TDVLink::SetBendPoints(const std::vector<QPoint>& points) {
  QWidget* surface = WorkArea()->Surface();
  surface->update(GetRegion(0));
  // The new bends are stored as they are, so they must be in work-area coordinates. Route runs
  // afterwards because the new bends can change which side each end leaves from. The old region is
  // repainted before the change and the new one after it.
  std::vector<QPoint> all{points_[0], points_[1]};
  all.insert(all.end(), points.begin(), points.end());
  all.push_back(points_[points_.size() - 2]);
  all.push_back(points_.back());
  points_ = std::move(all);
  Route();
  surface->update(GetRegion(0));
}

// --- Regions -------------------------------------------------------------------------------

QRegion TDVLink::EndBox(int end, int stub) const {
  const QPoint p = GetPoint(end), s = GetPoint(stub);
  // The box reaches about 7 pixels toward the stub's side, where the end marker is drawn.
  const bool right = s.x() > p.x();
  const int x1 = right ? p.x() - 1 : p.x() - 7;
  const int x2 = right ? p.x() + 7 : p.x() + 1;
  return QRegion(QRect(QPoint(x1, p.y() - 4), QPoint(x2, p.y() + 4)));
}

QRegion TDVLink::SegmentBand(int from) const {
  const QPoint a = GetPoint(from), b = GetPoint(from + 1);
  const int dx = std::abs(b.x() - a.x()), dy = std::abs(b.y() - a.y());
  // In integer division dy/dx is nonzero only when dy >= dx. Such steep segments are widened
  // sideways, and flatter ones are widened vertically.
  const bool steep = dx == 0 || dy / dx != 0;
  QPolygon band;
  if (steep)
    band << QPoint(a.x() - 1, a.y()) << QPoint(a.x() + 1, a.y()) << QPoint(b.x() + 1, b.y())
         << QPoint(b.x() - 1, b.y());
  else
    band << QPoint(a.x(), a.y() - 1) << QPoint(b.x(), b.y() - 1) << QPoint(b.x(), b.y() + 1)
         << QPoint(a.x(), a.y() + 1);
  // A polygon region leaves out its right and bottom edges; the bounding rectangle of the thin
  // band keeps every pixel of the line in it.
  return QRegion(band).united(
      QRegion(band.boundingRect()).intersected(QRegion(band.boundingRect().adjusted(0, 0, 1, 1))));
}

QRegion TDVLink::PointBox(int index) const {
  const QPoint p = GetPoint(index);
  // A 7 x 7 square around the point.
  return QRegion(QRect(QPoint(p.x() - 3, p.y() - 3), QPoint(p.x() + 3, p.y() + 3)));
}

QRegion TDVLink::GetRegion(int part) const {
  const int n = PointCount();
  QRegion region;
  // Part 1 covers the start end, its stub and the first two segments; part 2 covers the same at
  // the far end.
  if (part == 1) {
    region += EndBox(0, 1);
    region += SegmentBand(0);
    region += SegmentBand(1);
    region += PointBox(1);
    return region;
  }
  if (part == 2) {
    region += SegmentBand(n - 3);
    region += SegmentBand(n - 2);
    region += PointBox(n - 2);
    region += EndBox(n - 1, n - 2);
    return region;
  }
  // Any other part, for example 0, covers the whole link: every segment, every point between the
  // ends, and both end boxes.
  region += EndBox(0, 1);
  for (int i = 0; i + 1 < n; ++i) region += SegmentBand(i);
  for (int i = 1; i <= n - 2; ++i) region += PointBox(i);
  region += EndBox(n - 1, n - 2);
  return region;
}

// --- Painting ------------------------------------------------------------------------------

void TDVLink::Paint(QPainter& painter) {
  const int n = PointCount();
  std::vector<QPoint> p(n);
  for (int i = 0; i < n; ++i) p[i] = GetPoint(i);
  painter.save();
  QPen pen = WorkArea()->LinkPen;
  pen.setColor(WorkArea()->LinkColor());
  pen.setWidth(Selected() ? 2 : 1);
  painter.setPen(pen);
  // The marker offsets point toward each end's stub, 6 pixels either way.
  const int d1 = p[0].x() < p[1].x() ? 6 : -6;
  const int d2 = p[n - 2].x() < p[n - 1].x() ? 6 : -6;
  QPolygon line;
  line << (d1 < 0 ? p[0] - QPoint(1, 0) : p[0]);
  for (int i = 1; i < n; ++i) line << p[i];
  painter.setBrush(Qt::NoBrush);
  painter.drawPolyline(line);
  painter.setBrush(pen.color());
  // Only real bends are drawn as dots, never the stubs.
  for (int i = 2; i <= n - 3; ++i)
    painter.drawEllipse(
        QRect(QPoint(p[i].x() - 3, p[i].y() - 3), QPoint(p[i].x() + 3, p[i].y() + 3)));

  // End markers always use a one-pixel pen, even when the link is selected.
  pen.setWidth(1);
  painter.setPen(pen);
  const QPoint s = p[0], e = p[n - 1];
  auto triangle = [&](QPoint tip, int d) {
    QPolygon t;
    t << tip << QPoint(tip.x() + d, tip.y() - 3) << QPoint(tip.x() + d, tip.y() + 3);
    painter.drawPolygon(t);
  };
  auto circle = [&](int x1, int x2, int y) {
    painter.drawEllipse(QRect(QPoint(std::min(x1, x2), y - 3), QPoint(std::max(x1, x2), y + 3)));
  };
  const int kind = Join ? Join->JoinKind : 0;
  // Join kinds 1 and 3 put a triangle at the start and kinds 2 and 3 put one at the end; every
  // other end gets a circle. Each marker spans from the end 6 pixels toward its stub.
  if (kind == 1 || kind == 3)
    triangle(s, d1);
  else
    circle(s.x(), s.x() + d1, s.y());
  if (kind == 2 || kind == 3)
    triangle(e, -d2);
  else
    circle(e.x() - d2, e.x(), e.y());
  painter.restore();
}

// --- Hit test, selection, mouse ------------------------------------------------------------

std::uint8_t TDVLink::HitTest(QPoint surfacePoint) {
  const int n = PointCount();
  std::uint8_t code =
      PolylineHitTest(points_, surfacePoint + WorkArea()->ScrollPos(), n) != -1 ? dvhtClient : 0;
  for (int i = 0; i < n; ++i) {
    // Stubs cannot be grabbed. When several points are near, the last one wins.
    if (i == 1 || i == n - 2) continue;
    if (Near(surfacePoint, GetPoint(i)))
      code = (i == 0 || i == n - 1) ? dvhtLinkEnd : dvhtLinkPoint;
  }
  return code;
}

void TDVLink::SetSelected(bool value) {
  TDVFloatObject::SetSelected(value);
  Item1->SetBold(value);
  Item2->SetBold(value);
  TDVWorkArea* workArea = WorkArea();
  if (workArea->OnLinkSelect)
    workArea->OnLinkSelect(workArea, Item1->Table(), Item2->Table(), Item1, Item2, value);
  if (value) {
    workArea->Surface()->update(GetRegion(0));
  } else {
    workArea->Surface()->update(BoundsRect.translated(-workArea->ScrollPos()));
  }
}

QString TDVLink::GetHint() {
  return Item1->Table()->GetAliasOrName() + "." + Item1->Caption + LinkOperatorText(OperatorIndex) +
         Item2->Table()->GetAliasOrName() + "." + Item2->Caption;
}

void TDVLink::MouseDown(const TDVMouseMessage& message, std::uint8_t hitCode) {
  TDVFloatObject::MouseDown(message, hitCode);
  const int n = PointCount();
  if (hitCode == dvhtLinkPoint) {
    // Picks the bend under the cursor, the last one if several are near, and remembers its surface
    // position.
    for (int i = 2; i <= n - 3; ++i) {
      if (Near(message.Pos, GetPoint(i))) {
        DragIndex = i;
        MenuPoint = GetPoint(i);
      }
    }
  } else if (hitCode == dvhtLinkEnd) {
    // An end press picks the start when it is near, otherwise the far end.
    DragIndex = Near(message.Pos, GetPoint(0)) ? 0 : n - 1;
  }
}

void TDVLink::MouseMove(const TDVMouseMessage& message, std::uint8_t hitCode) {
  TDVFloatObject::MouseMove(message, hitCode);
  const int n = PointCount();
  if (hitCode != dvhtLinkPoint || !(message.Buttons & Qt::LeftButton)) return;
  // Only bends are dragged, and only while the left button is held.
  if (DragIndex <= 1 || DragIndex >= n - 2) return;
  QWidget* surface = WorkArea()->Surface();
  auto bandRect = [](const std::vector<QPoint>& band) {
    QRect r;
    for (const QPoint& p : band) r = r.united(QRect(p, QSize(1, 1)));
    return r.adjusted(-2, -2, 2, 2);
  };
  // The old rubber band is repainted away before the new one is recorded. The band runs from the
  // next point through the cursor to the previous point.
  if (!rubberBand_.empty()) surface->update(bandRect(rubberBand_));
  MenuPoint = message.Pos;
  rubberBand_ = {GetPoint(DragIndex + 1), MenuPoint, GetPoint(DragIndex - 1)};
  surface->update(bandRect(rubberBand_));
}

void TDVLink::MouseUp(const TDVMouseMessage& message, std::uint8_t hitCode) {
  TDVFloatObject::MouseUp(message, hitCode);
  const int n = PointCount();
  if (DragIndex > 1 && DragIndex < n - 2) {
    TDVWorkArea* workArea = WorkArea();
    workArea->Surface()->update(BoundsRect.translated(-workArea->ScrollPos()));
    rubberBand_.clear();
    const QPoint point = MenuPoint + workArea->ScrollPos();
    // SetPoint does not update the bounds, so they are grown here to cover the new point's box.
    BoundsRect = BoundsRect.united(QRect(point - QPoint(3, 3), point + QPoint(3, 3)));
    SetPoint(DragIndex, point);
    workArea->Surface()->update(GetRegion(0));
  }
  // Reset after every release, including drags that started on an end.
  DragIndex = -1;
}

// --- Context menu --------------------------------------------------------------------------

void TDVLink::FillPopupMenu(QMenu* menu, int x, int y, std::uint8_t hitCode) {
  if (hitCode != dvhtLinkPoint && hitCode != dvhtClient) return;
  // Keeps the click position for InsertPoint and DeletePoint to use later.
  MenuPoint = QPoint(x, y);
  if (hitCode == dvhtLinkPoint)
    QObject::connect(menu->addAction(TextOf(TDVText::DeletePoint)), &QAction::triggered,
                     [this] { DeletePoint(); });
  else
    QObject::connect(menu->addAction(TextOf(TDVText::InsertPoint)), &QAction::triggered,
                     [this] { InsertPoint(); });
  menu->addSeparator();
  QObject::connect(menu->addAction(TextOf(TDVText::DeleteLink)), &QAction::triggered,
                   [this] { ConfirmDelete(); });
  QObject::connect(menu->addAction(TextOf(TDVText::Property)), &QAction::triggered,
                   [this] { ShowProperties(); });
}

void TDVLink::InsertPoint() {
  const int n = PointCount();
  const QPoint point = MenuPoint + WorkArea()->ScrollPos();
  const int segment = PolylineHitTest(points_, point, n);
  // Only segments from the first stub to the last stub accept a point, which is inserted after the
  // segment's start. For example, with four points a click on segment 1 inserts a new point at
  // index 2.
  if (segment <= 0 || segment > n - 3) return;
  QWidget* surface = WorkArea()->Surface();
  surface->update(GetRegion(0));
  points_.insert(points_.begin() + segment + 1, point);
  UpdateBounds();
  surface->update(GetRegion(0));
}

void TDVLink::DeletePoint() {
  const int n = PointCount();
  for (int i = 2; i <= n - 3; ++i) {
    // Removes the first bend near the menu point.
    if (!Near(MenuPoint, GetPoint(i))) continue;
    QWidget* surface = WorkArea()->Surface();
    surface->update(BoundsRect.translated(-WorkArea()->ScrollPos()));
    points_.erase(points_.begin() + i);
    UpdateBounds();
    surface->update(GetRegion(0));
    return;
  }
}

void TDVLink::ConfirmDelete() {
  TDVWorkArea* workArea = WorkArea();
  const QString text = DeleteLinkQuestionMessage(Join->GetTableName(0), Join->GetTableName(1));
  const bool yes = workArea->Host().Dialogs().Ask(workArea, TextOf(TDVText::Attention), text);
  // Posted rather than done at once, so the link is not destroyed while its own method is still
  // running.
  if (yes) workArea->PostDeleteLink(this);
}

void TDVLink::ShowProperties() {
  TDVWorkArea* workArea = WorkArea();
  // Repaints only when the dialog was closed with OK.
  if (workArea->ShowLinkProperties && workArea->ShowLinkProperties(this))
    workArea->Surface()->update(GetRegion(0));
}

}  // namespace dravel
