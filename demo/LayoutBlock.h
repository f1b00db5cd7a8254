// The comment block that carries the diagram's layout after the statement in a saved SQL file.
// It is a block comment, which every SQL tool passes over, so the file stays a plain statement;
// the layout inside is the designer's JSON text (TCustomDravel::LayoutJson).
#pragma once

#include <QString>
#include <optional>

namespace dravel::demo {

struct TLayoutSplit {
  QString Statement;              // the text before the block, trailing blanks dropped
  std::optional<QString> Layout;  // the JSON text of the block, when the text ends with one
};

// Splits a block at the end of the text off; a text without one is all statement. A comment
// that merely starts like the block but goes on after its end is the statement's.
TLayoutSplit SplitLayoutBlock(const QString& text);
// The statement with the block after it, on a line of its own. The JSON's asterisks are written
// as \u002a (they can only stand inside its strings, where JSON allows the escape), so that
// nothing in it can end the comment, or open a nested one where a dialect counts them.
QString JoinLayoutBlock(const QString& statement, const QString& layoutJson);

}  // namespace dravel::demo
