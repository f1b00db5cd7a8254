// The icons of the window's commands: the style's own, sharp at every pixel ratio, and with a
// contrasting outline where the desktop's colours would swallow them (a black arrow on a dark
// tool bar).
#pragma once

#include <QIcon>
#include <QObject>
#include <QStyle>
#include <utility>
#include <vector>

class QAction;

namespace dravel::demo {

// Each size of the icon as it is, or outlined in `outline` when none of its pixels stands out
// from `ground`. Icons that list no sizes (scalable theme icons) are their desktop's own and stay
// as they are.
QIcon ReadableIcon(const QIcon& icon, const QColor& ground, const QColor& outline);

// Gives actions the style's icons and gives them again when the window's palette or style
// changes.
class TToolIcons : public QObject {
 public:
  explicit TToolIcons(QWidget* window);
  void Add(QAction* action, QStyle::StandardPixmap icon);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Apply(QAction* action, QStyle::StandardPixmap icon) const;

  QWidget* window_;
  std::vector<std::pair<QAction*, QStyle::StandardPixmap>> actions_;
};

}  // namespace dravel::demo
