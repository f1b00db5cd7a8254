// The demo's fonts. The families are the classic desktop ones; where they are not installed
// the platform picks the nearest of the same kind.
#pragma once

#include <QFont>

namespace dravel::demo {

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
