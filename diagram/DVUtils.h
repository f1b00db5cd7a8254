// Drawing and geometry helpers shared by diagram tables and links.
#pragma once

#include <QPoint>
#include <vector>

class QPainter;
class QPixmap;

namespace dravel {

// Copies the width x height block at (srcX, srcY) of `source` to (x, y), leaving the target
// untouched wherever the source is transparent. A pixmap carries its transparency mask with it
// (see TDVGlyphs), so drawing it is the whole masked copy; there is no separate mask argument.
// Coordinates and sizes are in device-independent pixels, also for high-DPI pixmaps.
void DrawMasked(QPainter& painter, int x, int y, int width, int height, const QPixmap& source,
                int srcX, int srcY);
// The whole pixmap at (x, y).
void DrawMasked(QPainter& painter, int x, int y, const QPixmap& source);

// The index i of the first segment points[i] -> points[i + 1] that passes within `tolerance` of
// p, or -1 (always for fewer than two points). The distance is |dx| + |dy|, and a segment counts
// only over its own extent. Oblique segments are searched by halving along their major axis,
// which is what links rely on for their hit test (tolerance = number of points).
int PolylineHitTest(const std::vector<QPoint>& points, QPoint p, int tolerance);

}  // namespace dravel
