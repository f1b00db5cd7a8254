/*
 * Resolves colour settings to colours and picks readable text colours. resolve returns a fixed RGB
 * as is, or reads a system colour from the palette's active group through SystemColorRole.
 * ContrastRatio decodes sRGB channels to linear light and weights them into luminance; ReadableOn
 * uses it to keep the wanted colour, fall back to the theme text, or move lightness toward white
 * or black.
 */
#include "DVColor.h"

#include <algorithm>
#include <cmath>

namespace dravel {

// Any value outside the two named colours falls back to the Button role.
QPalette::ColorRole SystemColorRole(TDVSystemColor system) {
  switch (system) {
    case dvscInfoBackground:
      return QPalette::ToolTipBase;
    case dvscButtonFace:
      return QPalette::Button;
  }
  return QPalette::Button;
}

QColor TDVColor::resolve(const QPalette& palette) const {
  if (isSystem_) return palette.color(QPalette::Active, SystemColorRole(system_));
  return QColor(rgb_);
}

namespace {

// The sRGB decoding curve: 0.5 gives (0.555 / 1.055)^2.4, about 0.214.
double Linear(double channel) {
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& color) {
  return 0.2126 * Linear(color.redF()) + 0.7152 * Linear(color.greenF()) +
         0.0722 * Linear(color.blueF());
}

}  // namespace

// The 0.05 term keeps black from dividing by zero: white on black gives 1.05 / 0.05 = 21, equal
// colours give 1.
double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& ground, const QColor& wanted, const QColor& themeText) {
  if (ContrastRatio(wanted, ground) >= kReadableContrast) return wanted;
  if (themeText.isValid() && ContrastRatio(themeText, ground) >= kReadableContrast)
    return themeText;
  // Either white or black reaches the ratio on any ground; the hue is kept on the way there.
  const bool lighten = ContrastRatio(Qt::white, ground) >= ContrastRatio(Qt::black, ground);
  const QColor hsl = wanted.toHsl();
  // Twenty steps, each one twentieth of the way from the starting lightness to the extreme, with
  // hue and saturation held; the first step reaching 4.5 is returned. Darkening from 0.4 tries
  // 0.38, 0.36 and so on down to 0.
  for (int step = 1; step <= 20; ++step) {
    const qreal toward = lighten ? 1.0 : 0.0;
    const qreal lightness = hsl.lightnessF() + (toward - hsl.lightnessF()) * step / 20.0;
    const QColor moved = QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), lightness);
    if (ContrastRatio(moved, ground) >= kReadableContrast) return moved.toRgb();
  }
  // Used only when no step reached the ratio.
  return lighten ? QColor(Qt::white) : QColor(Qt::black);
}

}  // namespace dravel
