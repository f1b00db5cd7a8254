/*
 * Finds and writes the layout comment block at the end of a saved SQL file. Splitting and joining
 * use the same markers, so a joined text splits back into its statement and its JSON.
 */
#include "LayoutBlock.h"

namespace dravel::demo {

namespace {

const QString kOpening = QStringLiteral("/* sql-dravel-layout");
const QString kClosing = QStringLiteral("*/");

// Only trailing whitespace goes; leading blanks and indentation stay.
QString WithoutTrailingBlanks(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && text.at(end - 1).isSpace()) --end;
  return text.left(end);
}

}  // namespace

TLayoutSplit SplitLayoutBlock(const QString& text) {
  const QString trimmed = WithoutTrailingBlanks(text);
  if (!trimmed.endsWith(kClosing)) return {text, std::nullopt};
  const qsizetype start = trimmed.lastIndexOf(kOpening);
  if (start < 0) return {text, std::nullopt};
  const qsizetype inner = start + kOpening.size();
  const qsizetype closing = trimmed.indexOf(kClosing, inner);
  if (closing != trimmed.size() - kClosing.size()) return {text, std::nullopt};
  // The opening must stand on a line of its own: not inside a line comment or a string of the
  // statement.
  if (start > 0 && trimmed.at(start - 1) != '\n' && trimmed.at(start - 1) != '\r')
    return {text, std::nullopt};
  return {WithoutTrailingBlanks(trimmed.left(start)),
          trimmed.mid(inner, closing - inner).trimmed()};
}

QString JoinLayoutBlock(const QString& statement, const QString& layoutJson) {
  QString json = layoutJson;
  json.replace('*', QStringLiteral("\\u002a"));
  QString text = WithoutTrailingBlanks(statement);
  // The newline comes only after a non-empty statement, so an empty one gives a text that starts
  // with the block.
  if (!text.isEmpty()) text += '\n';
  return text + kOpening + '\n' + json + '\n' + kClosing + '\n';
}

}  // namespace dravel::demo
