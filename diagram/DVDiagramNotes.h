// The notes the work area shows over the diagram: a badge per table (in its caption right of
// the title when there is room, else just above the table), a label per join beside the middle
// of the longest part of its first link's line, and the warnings in a box at the bottom left of the visible part. Badges
// and labels never cover a table's caption or rows; labels stand beside their link, not on it.
#pragma once

#include <QHash>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "DVNote.h"

class QPainter;

namespace dravel {

class TDVLink;
class TDVTable;
class TDVWorkArea;

class TDVDiagramNotes {
 public:
  explicit TDVDiagramNotes(TDVWorkArea& area) : area_(area) {}

  // By the table's alias; an empty text takes the badge away.
  void SetBadge(const QString& alias, const TDVNote& note);
  // By the aliases of the join's two tables, in either order.
  void SetLinkLabel(const QString& alias1, const QString& alias2, const TDVNote& note);
  void SetWarnings(std::vector<TDVWarning> warnings);
  // Takes badges and labels away; the warnings stay.
  void ClearNumbers();

  std::optional<TDVNote> Badge(const QString& alias) const;
  std::optional<TDVNote> LinkLabel(const QString& alias1, const QString& alias2) const;
  const std::vector<TDVWarning>& Warnings() const { return warnings_; }

  // Where each note stands, in surface coordinates; an empty rectangle for none.
  QRect BadgeRect(const TDVTable& table) const;
  // The link that carries the label of its join: the first of the join's links.
  QRect LabelRect(const TDVLink& link) const;
  // Each warning's line and the part of it that runs its mend (empty without one).
  struct TDVWarningPlace {
    QRect Line;
    QRect Mend;
  };
  std::vector<TDVWarningPlace> WarningPlaces() const;

  // Over everything else, within `region` (surface coordinates).
  void Paint(QPainter& painter, const QRegion& region) const;
  // The hint of the note at a surface point; none where no note stands.
  std::optional<QString> HintAt(QPoint surfacePoint) const;
  // Runs the mend under a surface point; false when none stands there.
  bool RunMendAt(QPoint surfacePoint);

 private:
  static QString PairKey(const QString& alias1, const QString& alias2);
  const TDVNote* BadgeOf(const TDVTable& table) const;
  const TDVNote* LabelOf(const TDVLink& link) const;
  // Whether the link is the first of its join's links.
  bool CarriesLabel(const TDVLink& link) const;
  QRect WarningBox() const;
  // Whether any point of the link's line lies in the box.
  static bool CrossesLine(const QRect& box, const TDVLink& link);

  TDVWorkArea& area_;
  QHash<QString, TDVNote> badges_;
  QHash<QString, TDVNote> labels_;
  std::vector<TDVWarning> warnings_;
};

}  // namespace dravel
