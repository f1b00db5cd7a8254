/*
 * Writes a layout as compact JSON and reads one back with strict checks. Reading goes in order:
 * size limit, JSON parse, format marker, exact version, then each table and link, through helpers
 * that throw TDVBadValue naming the bad key. FromJson turns the first throw into a readable
 * problem and returns nothing. Every position and size must be a whole number from 0 to the work
 * area size. Writing leaves out default values and links without bend points, and reading takes
 * their absence as those defaults.
 */
#include "DVLayout.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <cmath>

#include "DVWorkArea.h"

namespace dravel {

namespace {

// What a layout of this designer says it is, so that some other program's JSON comment is not
// taken for one.
const QString kFormat = QStringLiteral("sql-dravel-layout");
constexpr int kAreaSize = TDVWorkArea::kAreaSize;

// Thrown while reading; caught in FromJson, never out of it.
struct TDVBadValue {
  QString what;
};

// NaN is the fallback, so a value that is no number fails. Fractions and values out of range fail
// too: 12.5 or -1 for left is refused, while 40.0 gives 40. The cast runs only after the range
// check, so it cannot overflow.
int IntIn(const QJsonValue& value, const QString& what, int low, int high) {
  const double number = value.toDouble(std::nan(""));
  if (!value.isDouble() || std::isnan(number) || number != std::floor(number) || number < low ||
      number > high)
    throw TDVBadValue{what};
  return static_cast<int>(number);
}

QString TextOf(const QJsonValue& value, const QString& what) {
  // An empty string is refused, so no alias or field name is ever blank.
  if (!value.isString() || value.toString().isEmpty()) throw TDVBadValue{what};
  return value.toString();
}

QPoint PointOf(const QJsonValue& value, const QString& what) {
  const QJsonArray pair = value.toArray();
  if (!value.isArray() || pair.size() != 2) throw TDVBadValue{what};
  return QPoint(IntIn(pair[0], what, 0, kAreaSize), IntIn(pair[1], what, 0, kAreaSize));
}

// A value that is no array becomes empty, and the size checks in LinkOf then refuse it.
QJsonArray ArrayOf(const QJsonValue& value) {
  return value.isArray() ? value.toArray() : QJsonArray();
}

QJsonArray JsonOf(QPoint point) {
  return QJsonArray{point.x(), point.y()};
}

TDVTableLayout TableOf(const QJsonValue& value) {
  if (!value.isObject()) throw TDVBadValue{"tables"};
  const QJsonObject table = value.toObject();
  TDVTableLayout layout;
  layout.Alias = TextOf(table["alias"], "alias");
  layout.Left = IntIn(table["left"], "left", 0, kAreaSize);
  layout.Top = IntIn(table["top"], "top", 0, kAreaSize);
  layout.Width = IntIn(table["width"], "width", 0, kAreaSize);
  layout.Height = IntIn(table["height"], "height", 0, kAreaSize);
  const QJsonValue collapsed = table["collapsed"];
  // A missing key means expanded; a present value that is not a boolean is refused rather than
  // read as false.
  if (!collapsed.isUndefined() && !collapsed.isBool()) throw TDVBadValue{"collapsed"};
  layout.Collapsed = collapsed.toBool(false);
  layout.TopRow = table.contains("topRow") ? IntIn(table["topRow"], "topRow", 0, kAreaSize) : 0;
  return layout;
}

TDVLinkLayout LinkOf(const QJsonValue& value) {
  if (!value.isObject()) throw TDVBadValue{"links"};
  const QJsonObject link = value.toObject();
  const QJsonArray from = ArrayOf(link["from"]), to = ArrayOf(link["to"]);
  if (from.size() != 2) throw TDVBadValue{"from"};
  if (to.size() != 2) throw TDVBadValue{"to"};
  TDVLinkLayout layout{TextOf(from[0], "from"),
                       TextOf(from[1], "from"),
                       TextOf(to[0], "to"),
                       TextOf(to[1], "to"),
                       {}};
  const QJsonValue points = link["points"];
  if (points.isUndefined()) return layout;
  // The count is checked before any point is read, so at most 64 bend points are parsed.
  if (!points.isArray() || points.toArray().size() > TDVLayout::kMaxBendPoints)
    throw TDVBadValue{"points"};
  for (const QJsonValue& point : points.toArray())
    layout.BendPoints.push_back(PointOf(point, "points"));
  return layout;
}

}  // namespace

QByteArray TDVLayout::ToJson() const {
  QJsonArray tables;
  for (const TDVTableLayout& table : Tables) {
    QJsonObject entry{{"alias", table.Alias},
                      {"left", table.Left},
                      {"top", table.Top},
                      {"width", table.Width},
                      {"height", table.Height}};
    // Defaults are left out here; TableOf reads their absence back as the same values.
    if (table.Collapsed) entry["collapsed"] = true;
    if (table.TopRow > 0) entry["topRow"] = table.TopRow;
    tables.append(entry);
  }
  QJsonArray links;
  for (const TDVLinkLayout& link : Links) {
    // Only links with bend points say anything the statement does not.
    if (link.BendPoints.empty()) continue;
    QJsonArray points;
    for (const QPoint& point : link.BendPoints) points.append(JsonOf(point));
    links.append(QJsonObject{{"from", QJsonArray{link.Table1, link.Field1}},
                             {"to", QJsonArray{link.Table2, link.Field2}},
                             {"points", points}});
  }
  QJsonObject root{{"format", kFormat}, {"version", kVersion}, {"tables", tables}};
  if (!links.isEmpty()) root["links"] = links;
  root["scroll"] = JsonOf(Scroll);
  root["tab"] = ActiveTab;
  return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

std::optional<TDVLayout> TDVLayout::FromJson(const QString& json, QString& problem) {
  // The length counts UTF-16 characters, not bytes; 1 << 20 characters shows as 1024 KB.
  if (json.size() > kMaxChars) {
    problem = QString("it is larger than %1 KB").arg(kMaxChars / 1024);
    return std::nullopt;
  }
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError) {
    problem =
        QString("it is damaged (%1 at character %2)").arg(error.errorString()).arg(error.offset);
    return std::nullopt;
  }
  // A document that is no object gives an empty root, so both tests are needed.
  const QJsonObject root = document.object();
  if (!document.isObject() || root["format"].toString() != kFormat) {
    problem = "it is not a layout of this designer";
    return std::nullopt;
  }
  const QJsonValue version = root["version"];
  // Only version 1 is accepted. A larger number gets its own message, and anything else, such as 0
  // or a string, is unknown.
  if (!version.isDouble() || version.toDouble() != kVersion) {
    problem = version.isDouble() && version.toDouble() > kVersion
                  ? QString("it was written by a newer version (layout version %1)")
                        .arg(version.toDouble())
                  : QString("its version is not known");
    return std::nullopt;
  }
  try {
    TDVLayout layout;
    // The tables array is required; links, scroll and tab may be absent and keep their defaults.
    if (!root["tables"].isArray()) throw TDVBadValue{"tables"};
    for (const QJsonValue& table : root["tables"].toArray())
      layout.Tables.push_back(TableOf(table));
    if (root.contains("links")) {
      if (!root["links"].isArray()) throw TDVBadValue{"links"};
      for (const QJsonValue& link : root["links"].toArray()) layout.Links.push_back(LinkOf(link));
    }
    if (root.contains("scroll")) layout.Scroll = PointOf(root["scroll"], "scroll");
    // The tab must lie from 0 to 3, the four pages under the diagram.
    if (root.contains("tab")) layout.ActiveTab = IntIn(root["tab"], "tab", 0, 3);
    return layout;
  } catch (const TDVBadValue& bad) {
    problem = QString("it is damaged (a wrong value of \"%1\")").arg(bad.what);
    return std::nullopt;
  }
}

}  // namespace dravel
