/*
 * Keeps the notes drawn over the diagram: badges keyed by table alias, labels keyed by an
 * order-free pair of aliases, and a list of warnings. Each setter stores its note and schedules a
 * repaint of the whole surface. The layout methods work out each note's rectangle in surface
 * coordinates from the tables' caption and bounds and from the link's points. Paint, HintAt and
 * RunMendAt all use those same layout methods, so what is drawn, what shows a hint and what runs a
 * mend always agree. Warnings are matched to their places by index.
 */
#include "DVDiagramNotes.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>

#include "DVLink.h"
#include "DVTable.h"
#include "DVWorkArea.h"

namespace dravel {

namespace {

constexpr int kPad = 4;         // text to the edge of its box
constexpr int kGap = 3;         // a box to what it stands beside
constexpr int kEdge = 6;        // the warning box to the edge of the visible part
constexpr QChar kWarningMark = QChar(0x26A0);

// The box sits at the origin and callers move it into place. Its width is the text's advance plus
// padding on both sides: a text advance of 40 gives a width of 48.
QRect TextBox(const QFontMetrics& metrics, const QString& text) {
  return QRect(0, 0, metrics.horizontalAdvance(text) + 2 * kPad, metrics.height() + 2);
}

void PaintBox(QPainter& painter, const QRect& box, const QString& text, const QPalette& palette) {
  painter.setPen(palette.color(QPalette::Mid));
  painter.setBrush(palette.color(QPalette::ToolTipBase));
  // Pulling each edge in by half a pixel puts the one-pixel antialiased pen on pixel centres, so
  // the outline stays inside the box.
  painter.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
  painter.setPen(palette.color(QPalette::ToolTipText));
  painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text);
}

}  // namespace

QString TDVDiagramNotes::PairKey(const QString& alias1, const QString& alias2) {
  // A character no name can hold keeps the two apart.
  return alias1 < alias2 ? alias1 + QChar(0) + alias2 : alias2 + QChar(0) + alias1;
}

void TDVDiagramNotes::SetBadge(const QString& alias, const TDVNote& note) {
  // An empty text removes the badge, and a second badge for the same alias replaces the first.
  if (note.Text.isEmpty())
    badges_.remove(alias);
  else
    badges_.insert(alias, note);
  area_.Surface()->update();
}

void TDVDiagramNotes::SetLinkLabel(const QString& alias1, const QString& alias2,
                                   const TDVNote& note) {
  if (note.Text.isEmpty())
    labels_.remove(PairKey(alias1, alias2));
  else
    labels_.insert(PairKey(alias1, alias2), note);
  area_.Surface()->update();
}

void TDVDiagramNotes::SetWarnings(std::vector<TDVWarning> warnings) {
  warnings_ = std::move(warnings);
  area_.Surface()->update();
}

void TDVDiagramNotes::ClearNumbers() {
  // Returns early so that clearing when nothing is there does not repaint.
  if (badges_.isEmpty() && labels_.isEmpty()) return;
  badges_.clear();
  labels_.clear();
  area_.Surface()->update();
}

std::optional<TDVNote> TDVDiagramNotes::Badge(const QString& alias) const {
  const auto found = badges_.constFind(alias);
  // Returns a copy, which stays valid after the notes change; BadgeOf and LabelOf return pointers
  // into the hash instead.
  return found == badges_.constEnd() ? std::nullopt : std::optional<TDVNote>(*found);
}

std::optional<TDVNote> TDVDiagramNotes::LinkLabel(const QString& alias1,
                                                  const QString& alias2) const {
  const auto found = labels_.constFind(PairKey(alias1, alias2));
  return found == labels_.constEnd() ? std::nullopt : std::optional<TDVNote>(*found);
}

const TDVNote* TDVDiagramNotes::BadgeOf(const TDVTable& table) const {
  const auto found = badges_.constFind(table.GetAliasOrName());
  return found == badges_.constEnd() ? nullptr : &*found;
}

const TDVNote* TDVDiagramNotes::LabelOf(const TDVLink& link) const {
  // Only the first link of a join gets a label, so a join drawn with several links shows it once.
  if (!CarriesLabel(link)) return nullptr;
  const auto found = labels_.constFind(
      PairKey(link.Join->Table1->GetAliasOrName(), link.Join->Table2->GetAliasOrName()));
  return found == labels_.constEnd() ? nullptr : &*found;
}

bool TDVDiagramNotes::CarriesLabel(const TDVLink& link) const {
  // The first link in the area's order that shares this join decides the result; false when no
  // link shares it.
  for (const auto& other : area_.Links())
    if (other->Join == link.Join) return other.get() == &link;
  return false;
}

QRect TDVDiagramNotes::BadgeRect(const TDVTable& table) const {
  const TDVNote* note = BadgeOf(table);
  if (!note) return QRect();
  const QFontMetrics metrics(area_.TableFont());
  QRect box = TextBox(metrics, note->Text);
  QFont bold = area_.TableFont();
  bold.setBold(true);
  const QRect title = table.ToSurface(table.GetCaptionTextRect());
  const int titleWidth = QFontMetrics(bold).horizontalAdvance(table.GetCaption());
  // The badge goes in the caption only when the bold title, a gap and the badge all fit before the
  // caption's right edge. For example, with the title from 100 to 260, a title width of 80 and a
  // badge width of 48, 100+80+3+48 = 231 fits, so the badge is right-aligned in the caption.
  if (title.left() + titleWidth + kGap + box.width() <= title.right() &&
      box.height() <= title.height() + 2) {
    // Only the vertical centre matters here; the x is set by the next line.
    box.moveCenter(QPoint(0, title.center().y()));
    box.moveRight(title.right());
    return box;
  }
  // Otherwise the badge sits just above the table, with its right edge lined up with the table's.
  const QRect bounds = table.ToSurface(table.GetBounds());
  box.moveBottomRight(QPoint(bounds.right(), bounds.top() - kGap));
  return box;
}

QRect TDVDiagramNotes::LabelRect(const TDVLink& link) const {
  const TDVNote* note = LabelOf(link);
  if (!note || link.PointCount() < 2) return QRect();
  // Beside the middle of the longest part of the line, on the first side where the label
  // crosses no part of it.
  int longest = 1;
  // Starting at -1 means the first segment is always taken; because the test is strict, a tie
  // keeps the earlier segment.
  double longestLength = -1;
  for (int i = 1; i < link.PointCount(); ++i) {
    const QPoint d = link.GetPoint(i) - link.GetPoint(i - 1);
    const double length = std::hypot(d.x(), d.y());
    if (length > longestLength) {
      longest = i;
      longestLength = length;
    }
  }
  const QPoint a = link.GetPoint(longest - 1), b = link.GetPoint(longest);
  const QPoint middle = (a + b) / 2;
  // True when the segment is at least as wide as it is tall. A horizontal line puts the label
  // above or below it, and a vertical one puts it right or left.
  const bool across = std::abs(b.x() - a.x()) >= std::abs(b.y() - a.y());
  const QRect text = TextBox(QFontMetrics(area_.TableFont()), note->Text);
  std::vector<QRect> sides;
  for (int side = 0; side < 2; ++side) {
    QRect box = text;
    if (across) {
      box.moveCenter(QPoint(middle.x(), 0));
      if (side == 0)
        box.moveBottom(middle.y() - kGap);
      else
        box.moveTop(middle.y() + kGap + 1);
    } else {
      box.moveCenter(QPoint(0, middle.y()));
      if (side == 0)
        box.moveLeft(middle.x() + kGap + 1);
      else
        box.moveRight(middle.x() - kGap);
    }
    sides.push_back(box);
  }
  for (const QRect& box : sides)
    if (!CrossesLine(box, link)) return box;
  // When the label would cross the line on both sides, it falls back to the first side.
  return sides.front();
}

bool TDVDiagramNotes::CrossesLine(const QRect& box, const TDVLink& link) {
  for (int i = 1; i < link.PointCount(); ++i) {
    const QPoint a = link.GetPoint(i - 1), b = link.GetPoint(i);
    // Uses as many steps as the larger of the two spans, so every pixel column or row along the
    // segment is tested. For a=(0,0) and b=(10,4), step 3 gives (3,1). A zero-length segment tests
    // only a, which avoids a division by zero.
    const int steps = std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
    for (int step = 0; step <= steps; ++step)
      if (box.contains(steps == 0 ? a : a + (b - a) * step / steps)) return true;
  }
  return false;
}

QRect TDVDiagramNotes::WarningBox() const {
  if (warnings_.empty()) return QRect();
  const QFontMetrics metrics(area_.TableFont());
  const int lineHeight = metrics.height() + 4;
  const QRect visible = area_.Surface()->rect();
  int width = 0;
  for (const TDVWarning& warning : warnings_) {
    int line = metrics.horizontalAdvance(QString(kWarningMark) + ' ' + warning.Sentence);
    // A warning with a mend also reserves space for its caption plus padding on its line.
    if (warning.Mend) line += 3 * kPad + metrics.horizontalAdvance(warning.MendCaption);
    // A few pixels more than the text: eliding measures a little wider than its advance.
    width = std::max(width, line + 2 * kPad + 4);
  }
  // The box never grows wider than the visible part minus the edge margins, so long sentences are
  // elided when painted.
  width = std::min(width, visible.width() - 2 * kEdge);
  // One line per warning plus one border pixel at the top and bottom. For example, two warnings
  // with a font height of 14 give 2*18+2 = 38.
  const int height = lineHeight * static_cast<int>(warnings_.size()) + 2;
  return QRect(visible.left() + kEdge, visible.bottom() - kEdge - height, width, height);
}

std::vector<TDVDiagramNotes::TDVWarningPlace> TDVDiagramNotes::WarningPlaces() const {
  std::vector<TDVWarningPlace> places;
  const QRect box = WarningBox();
  if (box.isEmpty()) return places;
  const QFontMetrics metrics(area_.TableFont());
  const int lineHeight = metrics.height() + 4;
  // Skips the top border pixel. Places keep the order of warnings_, which the callers index by.
  int top = box.top() + 1;
  for (const TDVWarning& warning : warnings_) {
    TDVWarningPlace place;
    place.Line = QRect(box.left(), top, box.width(), lineHeight);
    if (warning.Mend) {
      const int width = metrics.horizontalAdvance(warning.MendCaption);
      // The mend caption is right-aligned, kPad from the line's right end.
      place.Mend = QRect(place.Line.right() - kPad - width, top, width, lineHeight);
    }
    places.push_back(place);
    top += lineHeight;
  }
  return places;
}

void TDVDiagramNotes::Paint(QPainter& painter, const QRegion& region) const {
  const QPalette& palette = area_.Surface()->palette();
  painter.save();
  painter.setFont(area_.TableFont());
  painter.setRenderHint(QPainter::Antialiasing, true);
  // No note covers a table: the one in a caption covers only its own caption's free part.
  QRegion tables;
  // Uses the union of all tables, front-most first.
  for (const auto& table : area_.Tables()) tables += table->ToSurface(table->GetBounds());
  QRegion inFront;
  // inFront collects only the tables painted before this one, so a caption badge is clipped to its
  // caption minus the tables lying over it. A badge placed above a table is clipped outside every
  // table.
  for (const auto& table : area_.Tables()) {
    const QRect box = BadgeRect(*table);
    if (!box.isEmpty()) {
      const QRect caption = table->ToSurface(table->GetCaptionRect());
      painter.setClipRegion(caption.contains(box) ? (region & caption) - inFront
                                                  : region - tables);
      PaintBox(painter, box, BadgeOf(*table)->Text, palette);
    }
    inFront += table->ToSurface(table->GetBounds());
  }
  // Labels never draw over any table.
  painter.setClipRegion(region - tables);
  for (const auto& link : area_.Links()) {
    const QRect box = LabelRect(*link);
    if (!box.isEmpty()) PaintBox(painter, box, LabelOf(*link)->Text, palette);
  }

  const QRect warningBox = WarningBox();
  if (!warningBox.isEmpty()) {
    painter.setClipRegion(region);
    // Antialiasing is turned off so the one-pixel frame is sharp; trimming the box by one pixel
    // keeps that frame inside the box.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(palette.color(QPalette::Mid));
    painter.setBrush(palette.color(QPalette::ToolTipBase));
    painter.drawRect(warningBox.adjusted(0, 0, -1, -1));
    const std::vector<TDVWarningPlace> places = WarningPlaces();
    const QFontMetrics metrics(area_.TableFont());
    QFont underlined = area_.TableFont();
    underlined.setUnderline(true);
    for (size_t i = 0; i < places.size(); ++i) {
      const TDVWarning& warning = warnings_[i];
      QRect text = places[i].Line.adjusted(kPad, 0, -kPad, 0);
      if (!places[i].Mend.isEmpty()) {
        // The sentence stops two paddings short of the mend caption.
        text.setRight(places[i].Mend.left() - 2 * kPad);
        painter.setFont(underlined);
        painter.setPen(palette.color(QPalette::Link));
        painter.drawText(places[i].Mend, Qt::AlignLeft | Qt::AlignVCenter, warning.MendCaption);
        painter.setFont(area_.TableFont());
      }
      painter.setPen(palette.color(QPalette::ToolTipText));
      // Elided to the space that is left; WarningBox adds a few pixels because of this.
      const QString line = metrics.elidedText(QString(kWarningMark) + ' ' + warning.Sentence,
                                              Qt::ElideRight, text.width());
      painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
    }
  }
  // Undoes the font, clip and render hint so later painting is not affected.
  painter.restore();
}

std::optional<QString> TDVDiagramNotes::HintAt(QPoint surfacePoint) const {
  const std::vector<TDVWarningPlace> places = WarningPlaces();
  // Warnings lie on top, so they are tested first.
  for (size_t i = 0; i < places.size(); ++i)
    if (places[i].Line.contains(surfacePoint)) return warnings_[i].Sentence;
  for (const auto& table : area_.Tables()) {
    // A table's badge is tested before its body; both are checked front to back, in the same order
    // Paint uses for clipping.
    if (BadgeRect(*table).contains(surfacePoint)) return BadgeOf(*table)->Hint;
    // A table in front hides the notes behind it.
    if (table->ToSurface(table->GetBounds()).contains(surfacePoint)) return std::nullopt;
  }
  // Labels are reached only when the point is over no table, which matches labels being clipped
  // away from tables.
  for (const auto& link : area_.Links())
    if (LabelRect(*link).contains(surfacePoint)) return LabelOf(*link)->Hint;
  return std::nullopt;
}

bool TDVDiagramNotes::RunMendAt(QPoint surfacePoint) {
  const std::vector<TDVWarningPlace> places = WarningPlaces();
  for (size_t i = 0; i < places.size(); ++i) {
    if (!places[i].Mend.contains(surfacePoint)) continue;
    // The mend changes the query, which sets new warnings: it runs on a copy.
    const std::function<void()> mend = warnings_[i].Mend;
    mend();
    // Returns at once because warnings_, and with it places, may have been replaced by the mend.
    return true;
  }
  return false;
}

}  // namespace dravel
