// Where a new diagram table goes: from (50, 20) to the right, each time past the tables in the
// way with a 10-pixel gap; a candidate that would cross the right edge of the area goes on in a
// new band below the tables of its band.
//
// The rectangles of the tables are kept sorted by their top, and for each candidate height the
// bands already found full are remembered with the narrowest width that did not fit, so that one
// more table costs a look at one band instead of a walk over all of them. Adding a table keeps
// all of this up to date; any other change to the tables (a move, a resize, a removal, a new
// z-order) makes the owner Forget it, and the next placement starts over from the tables.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <map>
#include <vector>

namespace dravel {

class TDVPlacement {
 public:
  explicit TDVPlacement(int areaWidth) : areaWidth_(areaWidth) {}

  bool Known() const { return known_; }
  // Starts from the bounds of every table, front-most first.
  void Reset(const std::vector<QRect>& frontFirst);
  void Forget();
  // Where a table of the given size goes.
  QPoint FreePlace(QSize size);
  // A table was placed in front of all the others.
  void AddInFront(const QRect& bounds);

 private:
  struct Placed {
    QRect Bounds;
    int Depth;  // lower is further in front
  };
  // A band that does not take a table of at least FullFrom pixels width.
  struct Band {
    int Top;
    int NextTop;
    int FullFrom;
  };
  // The left edge a candidate gets in the band at `top`, and the top of the band below it;
  // `beside` tells whether any table shares the band.
  int Sweep(int top, QSize size, int& nextTop, bool& beside) const;

  int areaWidth_;
  bool known_ = false;
  std::vector<Placed> byTop_;
  int maxHeight_ = 0;
  int frontDepth_ = 0;
  std::map<int, std::vector<Band>> fullBands_;  // by candidate height, top to bottom
};

}  // namespace dravel
