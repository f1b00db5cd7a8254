// The designer's bitmap glyphs, loaded once from the resources and ready to draw.
#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringView>
#include <array>
#include <optional>
#include <utility>

namespace dravel {

enum TDVGlyph : unsigned char {
  dvgBtn1,        // 12 x 12, caption button 0: collapse/expand
  dvgBtn2,        // 12 x 12, caption button 1: unlink
  dvgBtn3,        // 12 x 12, caption button 2: close
  dvgBox1,        // 12 x 12, caption check box: no field checked
  dvgBox2,        // 12 x 12, caption check box: some fields checked
  dvgBox3,        // 12 x 12, caption check box: all fields checked
  dvgUncheck,     // 16 x 16, unchecked field row
  dvgCheck,       // 16 x 16, checked field row
  dvgInputNull,   // 16 x 16, parameter row without value
  dvgInputParam,  // 16 x 16, parameter row with value
  dvgTable,       // 16 x 16, table in field lists
  dvgField,       // 16 x 16, field in field lists
  dvgAdd,         // 16 x 16, sorting panel: add the selected field
  dvgAddAll,      // 16 x 16, sorting panel: add every field
  dvgRemove,      // 16 x 16, sorting panel: remove the selected field
  dvgRemoveAll,   // 16 x 16, sorting panel: remove every field
};
constexpr int kDVGlyphCount = dvgRemoveAll + 1;

class TDVGlyphs {
 public:
  // Loads every glyph. With a device pixel ratio above 1 the double-size images are used, so the
  // pixmaps keep their nominal size in device-independent pixels.
  explicit TDVGlyphs(qreal devicePixelRatio = 1.0);

  // Ready to draw with DrawMasked: the colour of each image's bottom-left pixel is transparent,
  // except for the caption check boxes, which are drawn as they are.
  const QPixmap& Pixmap(TDVGlyph glyph) const { return pixmaps_[glyph]; }
  // By resource name ("BTN1", "CHECKBMP" ...); a null pixmap for an unknown name.
  QPixmap Pixmap(QStringView name) const;
  // The glyph with `ink` where it is black, for glyphs drawn on a ground the desktop's palette
  // chooses (caption buttons, sorting buttons), which may be too dark for black. Black ink gives
  // Pixmap(glyph) itself.
  QPixmap Inked(TDVGlyph glyph, const QColor& ink) const;
  // The images of both pixel ratios in one icon, so that it is sharp on any screen; ink as in
  // Inked.
  static QIcon Icon(TDVGlyph glyph, const QColor& ink = QColor(Qt::black));

  // Which images were loaded: 1, or 2 for high-DPI screens.
  int Scale() const { return scale_; }
  static int ScaleFor(qreal devicePixelRatio) { return devicePixelRatio > 1.0 ? 2 : 1; }

  static QString Name(TDVGlyph glyph);
  static std::optional<TDVGlyph> FromName(QStringView name);
  // The size in device-independent pixels.
  static QSize Size(TDVGlyph glyph);
  static bool IsMasked(TDVGlyph glyph);
  // The resource path of the image for a device pixel ratio of 1 or 2.
  static QString ResourcePath(TDVGlyph glyph, int scale);

 private:
  int scale_ = 1;
  std::array<QPixmap, kDVGlyphCount> pixmaps_;
  // The last inked copy of each glyph: a ground keeps its colour from one paint to the next.
  mutable std::array<std::pair<QRgb, QPixmap>, kDVGlyphCount> inked_;
};

}  // namespace dravel
