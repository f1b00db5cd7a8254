#include "DVUtils.h"

#include <QPainter>
#include <QPixmap>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace dravel {

void DrawMasked(QPainter& painter, int x, int y, int width, int height, const QPixmap& source,
                int srcX, int srcY) {
  // The source rectangle of drawPixmap is in the pixmap's own pixels.
  const qreal ratio = source.devicePixelRatio();
  painter.drawPixmap(QRectF(x, y, width, height), source,
                     QRectF(srcX * ratio, srcY * ratio, width * ratio, height * ratio));
}

void DrawMasked(QPainter& painter, int x, int y, const QPixmap& source) {
  const QSizeF size = source.deviceIndependentSize();
  DrawMasked(painter, x, y, qRound(size.width()), qRound(size.height()), source, 0, 0);
}

namespace {

// An oblique segment from (m1, q1) to (m2, q2) in (major, minor) coordinates, where the major
// axis is the one along which the segment runs at most 45 degrees off.
class TObliqueSearch {
 public:
  TObliqueSearch(int m2, int q2, double slope, int pm, int pq)
      : m2_(m2), q2_(q2), slope_(slope), pm_(pm), pq_(pq) {}

  // Distance from the point to the segment's pixel at major value m.
  int Distance(int m) const {
    const long minor = std::lround(slope_ * (m - m2_) + q2_);
    return std::abs(m - pm_) + static_cast<int>(std::labs(minor - pq_));
  }

 private:
  int m2_, q2_;
  double slope_;
  int pm_, pq_;
};

bool ObliqueHit(int m1, int q1, int m2, int q2, int pm, int pq, int tolerance) {
  const TObliqueSearch search(m2, q2, static_cast<double>(q2 - q1) / (m2 - m1), pm, pq);
  int lo = std::min(m1, m2);
  int hi = std::max(m1, m2);
  for (;;) {
    const int mid = lo + (hi - lo) / 2;
    const bool last = mid == lo;
    const int d = search.Distance(mid);
    if (d <= tolerance) return true;
    const int next = search.Distance(mid + 1);
    if (next >= d) {
      hi = mid;
    } else {
      lo = mid;
    }
    if (last) return next <= tolerance;
  }
}

bool SegmentHit(QPoint a, QPoint b, QPoint p, int tolerance) {
  if (a.x() == b.x()) {
    return p.y() >= std::min(a.y(), b.y()) && p.y() <= std::max(a.y(), b.y()) &&
           std::abs(a.x() - p.x()) <= tolerance;
  }
  if (a.y() == b.y()) {
    return p.x() >= std::min(a.x(), b.x()) && p.x() <= std::max(a.x(), b.x()) &&
           std::abs(a.y() - p.y()) <= tolerance;
  }
  const int dx = b.x() - a.x();
  const int dy = b.y() - a.y();
  if (std::abs(dy) <= std::abs(dx)) {
    return ObliqueHit(a.x(), a.y(), b.x(), b.y(), p.x(), p.y(), tolerance);
  }
  return ObliqueHit(a.y(), a.x(), b.y(), b.x(), p.y(), p.x(), tolerance);
}

}  // namespace

int PolylineHitTest(const std::vector<QPoint>& points, QPoint p, int tolerance) {
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    if (SegmentHit(points[i], points[i + 1], p, tolerance)) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace dravel
