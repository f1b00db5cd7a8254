// A dark desktop palette, as dark themes set it: light text on dark grounds.
#pragma once

#include <QPalette>
#include <utility>

namespace dravel::test {

// Builds the palette by setting sixteen roles on a default QPalette; setColor with a role alone
// sets that role in every colour group, and tooltips reuse the window and text colours.
inline QPalette DarkPalette() {
  const QColor window(45, 45, 48), text(230, 230, 230);
  const std::pair<QPalette::ColorRole, QColor> colours[] = {
      {QPalette::Window, window},
      {QPalette::WindowText, text},
      {QPalette::Base, QColor(30, 30, 30)},
      {QPalette::AlternateBase, QColor(40, 40, 40)},
      {QPalette::Text, QColor(220, 220, 220)},
      {QPalette::Button, QColor(53, 53, 53)},
      {QPalette::ButtonText, QColor(235, 235, 235)},
      {QPalette::ToolTipBase, window},
      {QPalette::ToolTipText, text},
      {QPalette::Light, QColor(90, 90, 90)},
      {QPalette::Midlight, QColor(70, 70, 70)},
      {QPalette::Mid, QColor(35, 35, 35)},
      {QPalette::Dark, QColor(25, 25, 25)},
      {QPalette::Shadow, QColor(10, 10, 10)},
      {QPalette::Highlight, QColor(38, 79, 120)},
      {QPalette::HighlightedText, Qt::white},
  };
  QPalette dark;
  // Roles not listed keep the values of a default-constructed QPalette.
  for (const auto& [role, colour] : colours) dark.setColor(role, colour);
  return dark;
}

}  // namespace dravel::test
