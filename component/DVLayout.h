// The arrangement a user gave the diagram, as a small versioned JSON text that travels with the
// statement (a saved file, a recovery file). It is read as untrusted input: a text that is too
// large, not JSON, not a layout of this designer, of a newer version, or holding a value out of
// range is refused whole, with a reason a user can read, and nothing of it is used.
#pragma once

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <optional>
#include <vector>

namespace dravel {

struct TDVTableLayout {
  QString Alias;
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;  // the expanded height, also while collapsed
  bool Collapsed = false;
  int TopRow = 0;  // the first field row showing
};

struct TDVLinkLayout {
  // alias and field of each end, in the order the link joins them
  QString Table1, Field1, Table2, Field2;
  std::vector<QPoint> BendPoints;
};

struct TDVLayout {
  static constexpr int kVersion = 1;
  // Larger texts are refused before they are parsed: a diagram of a few hundred tables takes
  // well under this.
  static constexpr int kMaxChars = 1 << 20;
  static constexpr int kMaxBendPoints = 64;

  std::vector<TDVTableLayout> Tables;  // front-most first
  std::vector<TDVLinkLayout> Links;
  QPoint Scroll;  // the work area's scroll position
  int ActiveTab = 0;

  QByteArray ToJson() const;
  // The layout of `json`; none, with `problem` saying why, when it cannot be used.
  static std::optional<TDVLayout> FromJson(const QString& json, QString& problem);
};

}  // namespace dravel
