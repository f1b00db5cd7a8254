#include "DVPlacement.h"

#include <algorithm>

namespace dravel {

namespace {

constexpr int kFirstLeft = 50;
constexpr int kFirstTop = 20;
constexpr int kGap = 10;

}  // namespace

void TDVPlacement::Reset(const std::vector<QRect>& frontFirst) {
  byTop_.clear();
  byTop_.reserve(frontFirst.size());
  maxHeight_ = 0;
  for (size_t i = 0; i < frontFirst.size(); ++i) {
    byTop_.push_back({frontFirst[i], static_cast<int>(i)});
    maxHeight_ = std::max(maxHeight_, frontFirst[i].height());
  }
  std::sort(byTop_.begin(), byTop_.end(),
            [](const Placed& a, const Placed& b) { return a.Bounds.top() < b.Bounds.top(); });
  frontDepth_ = 0;
  fullBands_.clear();
  known_ = true;
}

void TDVPlacement::Forget() {
  known_ = false;
  byTop_.clear();
  fullBands_.clear();
}

void TDVPlacement::AddInFront(const QRect& bounds) {
  auto at =
      std::upper_bound(byTop_.begin(), byTop_.end(), bounds.top(),
                       [](int top, const Placed& placed) { return top < placed.Bounds.top(); });
  byTop_.insert(at, {bounds, --frontDepth_});
  maxHeight_ = std::max(maxHeight_, bounds.height());
  // The bands the table reaches into may now hold it and end lower; the bands below them follow
  // from those, so they go too.
  for (auto& [height, bands] : fullBands_) {
    const int h = height;
    auto reached = std::partition_point(bands.begin(), bands.end(), [&](const Band& band) {
      return band.Top + h - 1 < bounds.top();
    });
    if (reached != bands.end() && reached->Top <= bounds.bottom())
      bands.erase(reached, bands.end());
  }
}

QPoint TDVPlacement::FreePlace(QSize size) {
  std::vector<Band>& bands = fullBands_[size.height()];
  int top = kFirstTop;
  for (size_t i = 0;; ++i) {
    // A band too narrow for one width is too narrow for any wider one: the sweep takes a wider
    // candidate past the same tables and maybe more.
    if (i < bands.size() && size.width() >= bands[i].FullFrom) {
      top = bands[i].NextTop;
      continue;
    }
    int nextTop = 0;
    bool beside = false;
    const int left = Sweep(top, size, nextTop, beside);
    if (left + size.width() <= areaWidth_ || !beside) return QPoint(left, top);
    if (i < bands.size())
      bands[i].FullFrom = size.width();
    else
      bands.push_back({top, nextTop, size.width()});
    top = nextTop;
  }
}

int TDVPlacement::Sweep(int top, QSize size, int& nextTop, bool& beside) const {
  const QRect candidate(QPoint(kFirstLeft, top), size);
  // The tables that share the band, in z-order as the sort below has always seen them, so that
  // tables with the same left edge are passed in the same order. A table that starts more than
  // the tallest table's height above the band cannot reach into it.
  auto first =
      std::lower_bound(byTop_.begin(), byTop_.end(), candidate.top() - maxHeight_ + 1,
                       [](const Placed& placed, int edge) { return placed.Bounds.top() < edge; });
  std::vector<const Placed*> sharing;
  for (auto it = first; it != byTop_.end() && it->Bounds.top() <= candidate.bottom(); ++it)
    if (it->Bounds.bottom() >= candidate.top()) sharing.push_back(&*it);
  std::sort(sharing.begin(), sharing.end(),
            [](const Placed* a, const Placed* b) { return a->Depth < b->Depth; });
  std::vector<QRect> rects;
  rects.reserve(sharing.size());
  for (const Placed* placed : sharing) rects.push_back(placed->Bounds);
  std::sort(rects.begin(), rects.end(),
            [](const QRect& a, const QRect& b) { return a.left() < b.left(); });

  int x = candidate.left();
  for (const QRect& r : rects) {
    if (r.left() > x + candidate.width() - 1) break;
    if (r.right() >= x) x = std::max(x, r.x() + r.width() + kGap);
  }
  int bottom = candidate.bottom();
  for (const QRect& r : rects) bottom = std::max(bottom, r.y() + r.height());
  nextTop = bottom + kGap;
  beside = !rects.empty();
  return x;
}

}  // namespace dravel
