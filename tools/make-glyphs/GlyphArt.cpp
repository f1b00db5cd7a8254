#include "GlyphArt.h"

#include <QColor>
#include <QPainter>
#include <cmath>

namespace dravel::glyphart {

namespace {

// Only whole device pixels are filled, without smoothing, so that no colour near the key colour
// appears at the edges of a shape.
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kSilver(192, 192, 192);
const QColor kGrey(128, 128, 128);
const QColor kNavy(0, 0, 128);

// A rectangle given in scale-1 pixels.
void Fill(QPainter& p, int s, int x, int y, int w, int h, const QColor& c) {
  p.fillRect(x * s, y * s, w * s, h * s, c);
}

int Round(double v) {
  return static_cast<int>(std::floor(v + 0.5));
}

// Centre (in scale-1 units) of device pixel d.
double Centre(int d, int s) {
  return (d + 0.5) / s;
}

// A check box with a sunken edge: shadow at the top and left, light at the bottom and right.
void SunkenBox(QPainter& p, int s, int x, int y, int size, const QColor& interior) {
  const int last = size - 1;
  Fill(p, s, x, y, last, 1, kGrey);
  Fill(p, s, x, y, 1, last, kGrey);
  Fill(p, s, x + 1, y + 1, last - 2, 1, kBlack);
  Fill(p, s, x + 1, y + 1, 1, last - 2, kBlack);
  Fill(p, s, x + 1, y + last - 1, last - 1, 1, kSilver);
  Fill(p, s, x + last - 1, y + 1, 1, last - 1, kSilver);
  Fill(p, s, x, y + last, size, 1, kWhite);
  Fill(p, s, x + last, y, 1, size, kWhite);
  Fill(p, s, x + 2, y + 2, size - 4, size - 4, interior);
}

// A check mark 7 x 7 pixels at scale 1, three pixels thick, top-left corner at (x, y): its centre
// line runs down from (0.5, 3.5) to (2.5, 5.5) and up to (6.5, 1.5).
void CheckMark(QPainter& p, int s, int x, int y) {
  for (int d = 0; d < 7 * s; ++d) {
    const double cx = Centre(d, s);
    const double cy = cx <= 2.5 ? 3.5 + (cx - 0.5) : 5.5 - (cx - 2.5);
    p.fillRect(x * s + d, y * s + Round((cy - 1.5) * s), 1, 3 * s, kBlack);
  }
}

// An arrow pointing right: a shaft from x 2 to 8 and y 5 to 10, and a head from x 8 to 14 whose
// edges narrow by one pixel per pixel (scale-1 units, half-open).
bool InArrow(int dx, int dy, int s) {
  const double x = Centre(dx, s);
  const double y = Centre(dy, s);
  if (x >= 2 && x < 8) return y >= 5 && y < 10;
  if (x >= 8 && x < 14) return y >= 2 + (x - 8.5) && y < 13 - (x - 8.5);
  return false;
}

void DrawArrow(QPainter& p, int s, bool hollow) {
  const int n = 16 * s;
  for (int dy = 0; dy < n; ++dy) {
    for (int dx = 0; dx < n; ++dx) {
      if (!InArrow(dx, dy, s)) continue;
      const bool edge = !InArrow(dx - 1, dy, s) || !InArrow(dx + 1, dy, s) ||
                        !InArrow(dx, dy - 1, s) || !InArrow(dx, dy + 1, s);
      if (!hollow || edge) p.fillRect(dx, dy, 1, 1, kBlack);
    }
  }
}

// A triangle pointing down: seven pixels wide at y 4, one pixel at y 7 (scale 1).
void DrawBtn1(QPainter& p, int s) {
  for (int r = 0; r < 4 * s; ++r) {
    const int left = 2 * s + r;
    const int right = 9 * s - r;  // exclusive
    if (right > left) p.fillRect(left, 4 * s + r, right - left, 1, kBlack);
  }
}

void DrawBtn2(QPainter& p, int s) {
  Fill(p, s, 2, 5, 7, 2, kBlack);
}

// Two strokes two pixels wide from the corners (2, 2) and (9, 2) to (9, 9) and (2, 9).
void DrawBtn3(QPainter& p, int s) {
  for (int d = 2 * s; d < 9 * s; ++d) {
    const double i = Centre(d, s) - 2.5;
    p.fillRect(Round((2 + i) * s), d, 2 * s, 1, kBlack);
    p.fillRect(Round((8 - i) * s), d, 2 * s, 1, kBlack);
  }
}

void DrawBox1(QPainter& p, int s) {
  SunkenBox(p, s, 0, 0, 12, kWhite);
}

void DrawBox2(QPainter& p, int s) {
  SunkenBox(p, s, 0, 0, 12, kSilver);
  CheckMark(p, s, 3, 3);
}

void DrawBox3(QPainter& p, int s) {
  SunkenBox(p, s, 0, 0, 12, kWhite);
  CheckMark(p, s, 3, 3);
}

void DrawUncheck(QPainter& p, int s) {
  SunkenBox(p, s, 1, 1, 13, kWhite);
}

void DrawCheck(QPainter& p, int s) {
  SunkenBox(p, s, 1, 1, 13, kWhite);
  CheckMark(p, s, 4, 4);
}

void DrawInputNull(QPainter& p, int s) {
  DrawArrow(p, s, true);
}
void DrawInputParam(QPainter& p, int s) {
  DrawArrow(p, s, false);
}

// A small grid with a title row.
void DrawTable(QPainter& p, int s) {
  Fill(p, s, 1, 2, 14, 12, kBlack);
  Fill(p, s, 2, 3, 12, 3, kNavy);
  Fill(p, s, 2, 6, 12, 7, kWhite);
  Fill(p, s, 2, 9, 12, 1, kGrey);
  Fill(p, s, 6, 6, 1, 7, kGrey);
  Fill(p, s, 10, 6, 1, 7, kGrey);
}

// One cell with a key block at its left.
void DrawField(QPainter& p, int s) {
  Fill(p, s, 1, 5, 14, 6, kBlack);
  Fill(p, s, 2, 6, 12, 4, kWhite);
  Fill(p, s, 2, 6, 3, 4, kNavy);
  Fill(p, s, 6, 7, 6, 1, kGrey);
  Fill(p, s, 6, 8, 4, 1, kGrey);
}

// A solid triangle five pixels long on a nine-pixel base whose left edge is at x0, centred at
// y 8.5 (scale-1 units); pointing right, or mirrored about the glyph's middle to point left.
void Triangle(QPainter& p, int s, int x0, bool left) {
  for (int d = x0 * s; d < (x0 + 5) * s; ++d) {
    const double h = 5 - (Centre(d, s) - x0);
    const int top = Round((8.5 - h) * s);
    const int bottom = Round((8.5 + h) * s);
    p.fillRect(left ? 16 * s - 1 - d : d, top, 1, bottom - top, kBlack);
  }
}

void DrawAdd(QPainter& p, int s) {
  Triangle(p, s, 6, false);
}
void DrawAddAll(QPainter& p, int s) {
  Triangle(p, s, 3, false);
  Triangle(p, s, 8, false);
}
void DrawRemove(QPainter& p, int s) {
  Triangle(p, s, 6, true);
}
void DrawRemoveAll(QPainter& p, int s) {
  Triangle(p, s, 3, true);
  Triangle(p, s, 8, true);
}

}  // namespace

const std::vector<TGlyphArt>& Glyphs() {
  static const std::vector<TGlyphArt> glyphs = {
      {"BTN1", 12, DrawBtn1},           {"BTN2", 12, DrawBtn2},
      {"BTN3", 12, DrawBtn3},           {"BOX1", 12, DrawBox1},
      {"BOX2", 12, DrawBox2},           {"BOX3", 12, DrawBox3},
      {"UNCHECKBMP", 16, DrawUncheck},  {"CHECKBMP", 16, DrawCheck},
      {"INPUTNULL", 16, DrawInputNull}, {"INPUTPARAM", 16, DrawInputParam},
      {"TABLEBMP", 16, DrawTable},      {"FIELDBMP", 16, DrawField},
      {"ADD", 16, DrawAdd},             {"ADD_ALL", 16, DrawAddAll},
      {"REMOVE", 16, DrawRemove},       {"REMOVE_ALL", 16, DrawRemoveAll},
  };
  return glyphs;
}

QImage Render(const TGlyphArt& glyph, int scale) {
  QImage image(glyph.Size * scale, glyph.Size * scale, QImage::Format_RGB32);
  image.fill(kKeyColor);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  glyph.Draw(painter, scale);
  return image;
}

}  // namespace dravel::glyphart
