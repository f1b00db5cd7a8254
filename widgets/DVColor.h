// A colour setting: either a fixed RGB colour or one of the desktop's named colours, which is
// looked up in the widget's palette each time it is drawn so that it follows the theme.
#pragma once

#include <QColor>
#include <QPalette>
#include <QRgb>

namespace dravel {

enum TDVSystemColor : unsigned char {
  dvscInfoBackground = 0,  // background of tooltips and hint windows
  dvscButtonFace = 1,      // face of push buttons and dialogs
};

class TDVColor {
 public:
  // Black, like a colour property that was never set.
  constexpr TDVColor() = default;

  static constexpr TDVColor FromRgb(int r, int g, int b) { return FromRgb(qRgb(r, g, b)); }
  // The alpha channel is not part of a colour setting and is ignored.
  static constexpr TDVColor FromRgb(QRgb rgb) { return TDVColor(false, rgb | 0xFF000000u, {}); }
  static TDVColor FromColor(const QColor& color) { return FromRgb(color.rgb()); }
  static constexpr TDVColor FromSystem(TDVSystemColor system) { return TDVColor(true, 0, system); }

  constexpr bool IsSystem() const { return isSystem_; }
  // The RGB value of a fixed colour (opaque); meaningless for a system colour.
  constexpr QRgb Rgb() const { return rgb_; }
  // The named colour of a system colour; meaningless for a fixed colour.
  constexpr TDVSystemColor System() const { return system_; }

  // The colour to draw with: a fixed colour as it is, a system colour from the given palette
  // (active colour group).
  QColor resolve(const QPalette& palette) const;

  // A system colour never equals a fixed one, even when the theme gives it the same RGB value:
  // the setting is what is compared, not today's look.
  friend constexpr bool operator==(const TDVColor& a, const TDVColor& b) {
    return a.isSystem_ == b.isSystem_ && (a.isSystem_ ? a.system_ == b.system_ : a.rgb_ == b.rgb_);
  }
  friend constexpr bool operator!=(const TDVColor& a, const TDVColor& b) { return !(a == b); }

 private:
  constexpr TDVColor(bool isSystem, QRgb rgb, TDVSystemColor system)
      : isSystem_(isSystem), rgb_(rgb), system_(system) {}

  bool isSystem_ = false;
  QRgb rgb_ = 0xFF000000u;
  TDVSystemColor system_ = dvscInfoBackground;
};

// The palette role that stands for a named system colour.
QPalette::ColorRole SystemColorRole(TDVSystemColor system);

// The contrast ratio of two colours, 1 to 21, from their relative luminance as the web's
// accessibility guidelines define it.
double ContrastRatio(const QColor& a, const QColor& b);

// Text or ink is readable from this ratio on (the guidelines' level for body text).
constexpr double kReadableContrast = 4.5;

// A colour for text or ink on `ground`: `wanted` when it is readable there, which every fixed
// colour of the light desktop is; else the theme's own text colour for such a ground when that
// is readable; else `wanted` lightened or darkened until it is.
QColor ReadableOn(const QColor& ground, const QColor& wanted, const QColor& themeText = QColor());

}  // namespace dravel
