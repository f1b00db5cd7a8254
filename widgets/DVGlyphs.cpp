/*
 * Loads the designer's glyph images from the Qt resources, at the scale chosen for the screen's
 * pixel ratio, and keeps them as pixmaps. The kGlyphs table, indexed by TDVGlyph, gives each
 * glyph's resource name, nominal size and whether a colour is keyed out as a mask. LoadGlyph reads
 * that table, and the static lookups read it directly. Inked recolours black pixels on demand and
 * caches one copy per glyph, while the static Icon builds a new icon on each call without touching
 * any instance.
 */
#include "DVGlyphs.h"

#include <QBitmap>
#include <QImage>

// The resources live in this static library; a program that links it would drop them unless
// something refers to them. Q_INIT_RESOURCE must be used outside any namespace.
static void InitDravelResources() {
  Q_INIT_RESOURCE(dravel);
}

namespace dravel {

namespace {

struct TGlyphInfo {
  const char* name;
  int size;
  bool masked;
};

// Rows follow TDVGlyph order, because every lookup indexes this table by the enumerator.
constexpr TGlyphInfo kGlyphs[kDVGlyphCount] = {
    {"BTN1", 12, true},       {"BTN2", 12, true},     {"BTN3", 12, true},
    {"BOX1", 12, false},      {"BOX2", 12, false},    {"BOX3", 12, false},
    {"UNCHECKBMP", 16, true}, {"CHECKBMP", 16, true}, {"INPUTNULL", 16, true},
    {"INPUTPARAM", 16, true}, {"TABLEBMP", 16, true}, {"FIELDBMP", 16, true},
    {"ADD", 16, true},        {"ADD_ALL", 16, true},  {"REMOVE", 16, true},
    {"REMOVE_ALL", 16, true},
};

QPixmap LoadGlyph(TDVGlyph glyph, int scale) {
  const QImage image(TDVGlyphs::ResourcePath(glyph, scale));
  QPixmap pixmap = QPixmap::fromImage(image);
  // A missing resource gives a null pixmap, which is returned without a mask or pixel ratio.
  if (pixmap.isNull()) return pixmap;
  if (kGlyphs[glyph].masked) {
    // The colour of the bottom-left pixel of the image just read becomes transparent, along with
    // every pixel of that exact colour.
    const QColor transparent = image.pixelColor(0, image.height() - 1);
    pixmap.setMask(pixmap.createMaskFromColor(transparent, Qt::MaskInColor));
  }
  // A ratio of 2 halves the drawn size, so a doubled image keeps the glyph's nominal size.
  pixmap.setDevicePixelRatio(scale);
  return pixmap;
}

// Black opaque pixels take the ink; transparency and every other colour stay.
QPixmap InkedCopy(const QPixmap& pixmap, QRgb ink) {
  // ARGB32 lets each pixel be read as one QRgb and compared with opaque black, 0xFF000000.
  QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (line[x] == 0xFF000000u) line[x] = ink;
  }
  QPixmap inked = QPixmap::fromImage(image);
  // Copying the ratio keeps the inked copy the same drawn size as the original.
  inked.setDevicePixelRatio(pixmap.devicePixelRatio());
  return inked;
}

}  // namespace

TDVGlyphs::TDVGlyphs(qreal devicePixelRatio) : scale_(ScaleFor(devicePixelRatio)) {
  InitDravelResources();
  for (int i = 0; i < kDVGlyphCount; ++i) {
    pixmaps_[i] = LoadGlyph(static_cast<TDVGlyph>(i), scale_);
  }
}

QPixmap TDVGlyphs::Inked(TDVGlyph glyph, const QColor& ink) const {
  const QRgb rgb = ink.rgb();
  // Black ink shares the loaded pixmap and leaves the cache untouched.
  if (rgb == 0xFF000000u) return pixmaps_[glyph];
  auto& [cachedInk, cached] = inked_[glyph];
  // The copy is rebuilt only when the ink differs from the last one asked for this glyph;
  // switching between two inks on one glyph rebuilds it every time.
  if (cached.isNull() || cachedInk != rgb) {
    cached = InkedCopy(pixmaps_[glyph], rgb);
    cachedInk = rgb;
  }
  return cached;
}

QIcon TDVGlyphs::Icon(TDVGlyph glyph, const QColor& ink) {
  InitDravelResources();
  QIcon icon;
  // Both the plain and the @2x images are loaded on every call, whatever the caller's screen.
  for (int scale : {1, 2}) {
    const QPixmap pixmap = LoadGlyph(glyph, scale);
    icon.addPixmap(ink.rgb() == 0xFF000000u ? pixmap : InkedCopy(pixmap, ink.rgb()));
  }
  return icon;
}

QPixmap TDVGlyphs::Pixmap(QStringView name) const {
  const std::optional<TDVGlyph> glyph = FromName(name);
  return glyph ? pixmaps_[*glyph] : QPixmap();
}

QString TDVGlyphs::Name(TDVGlyph glyph) {
  return QString::fromLatin1(kGlyphs[glyph].name);
}

std::optional<TDVGlyph> TDVGlyphs::FromName(QStringView name) {
  for (int i = 0; i < kDVGlyphCount; ++i) {
    // A linear, exact, case-sensitive match against the table's names.
    if (name == QLatin1String(kGlyphs[i].name)) return static_cast<TDVGlyph>(i);
  }
  return std::nullopt;
}

QSize TDVGlyphs::Size(TDVGlyph glyph) {
  return QSize(kGlyphs[glyph].size, kGlyphs[glyph].size);
}

bool TDVGlyphs::IsMasked(TDVGlyph glyph) {
  return kGlyphs[glyph].masked;
}

QString TDVGlyphs::ResourcePath(TDVGlyph glyph, int scale) {
  return QStringLiteral(":/dravel/glyphs/") + Name(glyph) +
         (scale > 1 ? QStringLiteral("@2x.png") : QStringLiteral(".png"));
}

}  // namespace dravel
