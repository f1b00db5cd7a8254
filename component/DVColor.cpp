/*
 * Turns a TDVColor into a QColor: a system color takes the palette's active color for its mapped
 * role, and any other color uses its stored RGB value.
 */
#include "DVColor.h"

namespace dravel {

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

}  // namespace dravel
