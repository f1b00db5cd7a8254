// The demo's fonts. The families are the classic desktop ones; where they are not installed
// the platform picks the nearest of the same kind.
#pragma once

#include <QFont>

namespace dravel::demo {

// The classic families are drawn with metric-compatible faces where those are installed, so
// that texts fit the sizes the windows were laid out for.
inline void InstallFontSubstitutes() {
  QFont::insertSubstitutions("MS Sans Serif", {"Liberation Sans", "Arimo", "Arial"});
  QFont::insertSubstitutions("Tahoma", {"Liberation Sans", "Arimo", "DejaVu Sans"});
  QFont::insertSubstitutions("Arial", {"Liberation Sans", "Arimo"});
  QFont::insertSubstitutions("Courier New", {"Liberation Mono", "Cousine", "DejaVu Sans Mono"});
}

inline QFont FontOf(const QString& family, int pixelSize, QFont::StyleHint hint) {
  QFont font(family);
  font.setStyleHint(hint);
  font.setPixelSize(pixelSize);
  return font;
}

// Windows and dialogs: "MS Sans Serif", 11 pixels high.
inline QFont DialogFont() {
  return FontOf("MS Sans Serif", 11, QFont::SansSerif);
}
// The SQL page: "Courier New", 13 pixels high.
inline QFont EditorFont() {
  return FontOf("Courier New", 13, QFont::TypeWriter);
}

}  // namespace dravel::demo
