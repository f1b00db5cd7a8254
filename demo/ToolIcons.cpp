/*
 * Gives window actions the style's standard icons, redrawn where needed so they stay visible on
 * the window's colours. ReadableIcon renders each listed size of the icon at pixel ratio 1. When
 * no opaque pixel reaches contrast 3 against the ground colour, it lays a band of the outline
 * colour around the opaque pixels, under the picture. TToolIcons records each added action with
 * its standard pixmap. As an event filter on the window, it applies every recorded pair again when
 * the palette or style changes, using the Window colour as ground and WindowText as outline.
 */
#include "ToolIcons.h"

#include <QAction>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include "DVColor.h"

namespace dravel::demo {

namespace {

// Graphics other than text are seen from this contrast on.
constexpr double kVisibleContrast = 3.0;

// Points outside the image count as transparent, so the outline search near an edge needs no
// bounds checks of its own.
bool Opaque(const QImage& image, int x, int y) {
  return x >= 0 && y >= 0 && x < image.width() && y < image.height() &&
         qAlpha(image.pixel(x, y)) >= 128;
}

// True also for an image with no opaque pixel at all.
bool Vanishes(const QImage& image, const QColor& ground) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (Opaque(image, x, y) &&
          ContrastRatio(QColor::fromRgb(image.pixel(x, y)), ground) >= kVisibleContrast)
        return false;
  return true;
}

// The picture over a band `width` pixels wide around its opaque pixels.
QPixmap Outlined(const QImage& image, const QColor& outline, int width) {
  QImage out(image.size(), QImage::Format_ARGB32);
  out.fill(Qt::transparent);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (Opaque(image, x, y)) continue;
      bool near = false;
      // Scans a square of side 2*width+1 centred on the pixel; for width 2 that is 5×5. It stops
      // at the first opaque neighbour.
      for (int dy = -width; dy <= width && !near; ++dy)
        for (int dx = -width; dx <= width && !near; ++dx) near = Opaque(image, x + dx, y + dy);
      if (near) out.setPixel(x, y, outline.rgb());
    }
  }
  // The original picture is drawn over the band, so the band shows only where the icon itself is
  // transparent.
  QPainter painter(&out);
  painter.drawImage(0, 0, image);
  painter.end();
  return QPixmap::fromImage(out);
}

}  // namespace

QIcon ReadableIcon(const QIcon& icon, const QColor& ground, const QColor& outline) {
  const QList<QSize> sizes = icon.availableSizes();
  if (sizes.isEmpty()) return icon;
  QIcon readable;
  for (const QSize& size : sizes) {
    const QImage image = icon.pixmap(size, 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
    // One pixel of outline for each 16 pixels of icon, so that it looks alike at every ratio.
    const int width = std::max(1, size.width() / 16);
    readable.addPixmap(Vanishes(image, ground) ? Outlined(image, outline, width)
                                               : QPixmap::fromImage(image));
  }
  return readable;
}

TToolIcons::TToolIcons(QWidget* window) : QObject(window), window_(window) {
  window->installEventFilter(this);
}

void TToolIcons::Add(QAction* action, QStyle::StandardPixmap icon) {
  actions_.emplace_back(action, icon);
  Apply(action, icon);
}

void TToolIcons::Apply(QAction* action, QStyle::StandardPixmap icon) const {
  const QPalette& look = window_->palette();
  action->setIcon(ReadableIcon(window_->style()->standardIcon(icon), look.color(QPalette::Window),
                               look.color(QPalette::WindowText)));
}

bool TToolIcons::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ &&
      (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange))
    for (const auto& [action, icon] : actions_) Apply(action, icon);
  // Returning false lets the window handle its palette and style events as usual.
  return false;
}

}  // namespace dravel::demo
