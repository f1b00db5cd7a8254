// The pixel art of the designer's bitmap glyphs. make-glyphs writes it to resources/glyphs/;
// the tests compare the committed files with it.
#pragma once

#include <QImage>
#include <QRgb>
#include <vector>

class QPainter;

namespace dravel::glyphart {

// Fills every pixel a masked glyph leaves transparent, and its bottom-left pixel in particular;
// the art never uses it otherwise.
constexpr QRgb kKeyColor = 0xFFFF00FF;

struct TGlyphArt {
  const char* Name;  // resource name, also the file name without ".png"
  int Size;          // width and height in pixels at scale 1
  // Draws in device pixels at `scale` times the size: straight edges are the scale-1 pixels
  // enlarged, diagonals are drawn on the finer grid.
  void (*Draw)(QPainter& painter, int scale);
};

// Every glyph, in a fixed order.
const std::vector<TGlyphArt>& Glyphs();

// The glyph at `scale` times its size (1, or 2 for high-DPI screens), in RGB32 on the key colour.
QImage Render(const TGlyphArt& glyph, int scale);

}  // namespace dravel::glyphart
