// Drawing of a criteria editor: every visible row from the stored button places, the pill-shaped
// number buttons in their three looks, the sunken frame of the current button and the dotted
// focus frame around the whole panel.
#include <QPainter>
#include <QScrollBar>

#include "DVCriterionEditors.h"
#include "DVResourceTexts.h"
#include "DVCriterionPanel.h"

namespace dravel {

namespace {

const QColor kGray(128, 128, 128);

}  // namespace

// The row ground takes the Window colour of the parent sheet's palette, so the panel matches the
// page it sits on.
QColor TDVCriterionPanel::BackgroundColor() const {
  const QWidget* sheet = parentWidget();
  return (sheet ? sheet->palette() : palette()).color(QPalette::Window);
}

// Converts a button's content Left into viewport x; rowTop is already in viewport coordinates.
QRect TDVCriterionPanel::ButtonRect(const TDVControl* button, int rowTop) const {
  return QRect(button->Left - horizontalScrollBar()->value(), rowTop, button->Width, kRowHeight);
}

void TDVCriterionPanel::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.setFont(font_);
  // Rows are stacked kRowHeight apart, starting above the viewport by the scrolled amount, in the
  // order ForEachVisibleRow gives.
  int y = -verticalScrollBar()->value();
  ForEachVisibleRow(*rows_, [&](const TDVCriterionRow* row) {
    PaintRow(painter, row, y);
    y += kRowHeight;
  });
}

void TDVCriterionPanel::PaintRow(QPainter& painter, const TDVCriterionRow* row, int y) {
  const int h = horizontalScrollBar()->value();
  const int clientWidth = viewport()->width();
  // With row selection the row holding the current button gets the ActiveCondition colour and a
  // black outline.
  const bool selected = RowSelect() && currentButton_ && currentButton_->Row() == row;
  const QColor ground =
      selected ? Palette().ActiveCondition().resolve(palette()) : BackgroundColor();
  // The texts keep their colours wherever those can be read on the row; a dark desktop palette
  // gives them its own text colour instead.
  const QColor themeText = palette().color(QPalette::WindowText);
  // ReadableOn chooses between the palette's item text colour and the theme's text colour against
  // the ground.
  const QColor itemText =
      ReadableOn(ground, Palette().ConditionItemText().resolve(palette()), themeText);
  painter.fillRect(0, y, clientWidth, kRowHeight, ground);
  if (selected) {
    painter.setPen(Qt::black);
    painter.drawRect(0, y, clientWidth - 1, kRowHeight - 1);
  }
  painter.setFont(font_);
  painter.setPen(itemText);
  // The number button shows the look set by SetNumberLook when it is the look button, otherwise
  // the panel's ButtonStyle.
  DrawNumberButton(painter, row, y, row->Button(dvbNumber) == lookButton_ ? look_ : ButtonStyle());

  const auto frameIfMarked = [&](const TDVControl* button, const QRect& rect) {
    // The current button and dropButton_ both get the sunken frame.
    if (button == currentButton_ || button == dropButton_) DrawButtonFrame(painter, rect);
  };
  constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
  if (row->IsGroup()) {
    const TDVControl* kind = row->Button(dvbLeftAggregate);
    const QRect rect = ButtonRect(kind, y);
    frameIfMarked(kind, rect);
    painter.setFont(boldFont_);
    painter.setPen(itemText);
    // An open group writes its kind caption in bold and then the OfFollowingAreMet text in the
    // normal font, starting one kind-button width further; a closed group draws only a space.
    if (row->Expanded()) {
      const QRect line(rect.left(), y, std::max(0, clientWidth - rect.left()), kRowHeight);
      painter.drawText(line, kTextFlags, QString::fromStdString(kind->Caption));
      painter.setFont(font_);
      painter.setPen(ReadableOn(ground, Palette().ConditionText().resolve(palette()), themeText));
      painter.drawText(line.adjusted(kind->Width, 0, 0, 0), kTextFlags,
                       TextOf(TDVText::OfFollowingAreMet));
    } else {
      painter.drawText(rect, kTextFlags, QStringLiteral(" "));
    }
  } else {
    painter.setFont(boldFont_);
    painter.setPen(itemText);
    const QString relate =
        QString::fromStdString(row->Operator() ? row->Operator()->Relate : std::string());
    for (int i = dvbLeftAggregate; i < row->ButtonCount(); ++i) {
      const TDVControl* button = row->Button(i);
      const QRect rect = ButtonRect(button, y);
      frameIfMarked(button, rect);
      // Hidden buttons can still get the frame but draw no caption.
      if (!button->IsHidden())
        painter.drawText(rect, kTextFlags, QString::fromStdString(button->Caption));
      // Between two neighbouring value buttons the operator's Relate text is centred in the gap
      // from the end of one to the start of the next.
      if (i >= dvbFirstValue && i + 1 < row->ButtonCount()) {
        const QRect between(rect.left() + button->Width, y,
                            row->Button(i + 1)->Left - h - (rect.left() + button->Width),
                            kRowHeight);
        painter.save();
        painter.setFont(font_);
        painter.drawText(between, Qt::AlignCenter | Qt::TextSingleLine, relate);
        painter.restore();
      }
    }
  }
  painter.setFont(font_);
}

// Draws the number button as a pill: half-circle arcs at both ends and straight lines between
// them; arc angles are in sixteenths of a degree, so a start of 90 * 16 with a span of 180 * 16 is
// the left half from top round to bottom.
void TDVCriterionPanel::DrawNumberButton(QPainter& painter, const TDVCriterionRow* row, int y,
                                         int look) {
  const TDVControl* button = row->Button(dvbNumber);
  const int x0 = button->Left - horizontalScrollBar()->value();
  const int x1 = x0 + button->Width;
  constexpr int H = kRowHeight;
  const int left = x0 + H / 2;
  const int right = x1 - H / 2;
  const QPen textPen = painter.pen();
  // dvs3DLook is white then black, a raised pill; dvsRaise is black then white, a pressed one; any
  // other look is gray in both.
  const QColor first = look == dvs3DLook ? Qt::white : look == dvsRaise ? Qt::black : kGray;
  const QColor second = look == dvs3DLook ? Qt::black : look == dvsRaise ? Qt::white : first;
  // Upper left half in the first colour, lower right half in the second: a raised or pressed
  // pill, or a flat gray outline when both are the same.
  painter.setPen(first);
  painter.drawArc(QRect(x0 + 2, y + 2, H - 5, H - 5), 90 * 16, 180 * 16);
  painter.drawLine(left, y + 2, right, y + 2);
  painter.setPen(second);
  painter.drawArc(QRect(x1 - H + 2, y + 2, H - 5, H - 5), 270 * 16, 180 * 16);
  painter.drawLine(right, y + H - 3, left - 1, y + H - 3);
  painter.setPen(textPen);
  // An empty caption is drawn as a space.
  const QString number =
      button->Caption.empty() ? QStringLiteral(" ") : QString::fromStdString(button->Caption);
  painter.drawText(QRect(left, y, right - left, H), Qt::AlignCenter | Qt::TextSingleLine, number);
}

void TDVCriterionPanel::DrawButtonFrame(QPainter& painter, const QRect& rect) {
  // No frame while the editor is open.
  if (rect.width() < 1 || editor_->isVisible()) return;
  const int left = rect.left() - 1;
  const int right = rect.left() + rect.width() + 1;
  const int top = rect.top() + 2;
  const int bottom = rect.top() + rect.height() - 2;
  painter.save();
  // Gray on the top and left, white on the right and bottom, so the button looks sunken.
  painter.setPen(kGray);
  painter.drawLine(left, bottom, left, top);
  painter.drawLine(left, top, right, top);
  painter.setPen(Qt::white);
  painter.drawLine(right, top, right, bottom);
  painter.drawLine(right, bottom, left, bottom);
  painter.restore();
}

// The panel's own border: solid without the focus, dotted with it.
void TDVCriterionPanel::PaintFocusFrame() {
  // Painted on the panel itself, outside the viewport: a line in the background colour first, then
  // the dotted line over it.
  QPainter painter(this);
  const QRect frame = rect().adjusted(0, 0, -1, -1);
  painter.setPen(BackgroundColor());
  painter.drawRect(frame);
  painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
  painter.drawRect(frame);
}

void TDVCriterionPanel::InvalidateButton(const TDVControl* button) {
  if (!button) return;
  const int top = button->Row()->RowTop();
  if (top < 0) return;
  // Widened two pixels left and three right to take in the frame drawn one pixel beyond each side.
  viewport()->update(ButtonRect(button, top - verticalScrollBar()->value()).adjusted(-2, 0, 3, 0));
}

void TDVCriterionPanel::SetNumberLook(TDVControl* button, int look) {
  // An unchanged button and look cost nothing; otherwise both the old and the new look buttons are
  // repainted.
  if (button == lookButton_ && look == look_) return;
  InvalidateButton(lookButton_);
  lookButton_ = button;
  look_ = look;
  InvalidateButton(lookButton_);
}

}  // namespace dravel
