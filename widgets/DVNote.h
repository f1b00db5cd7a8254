// What a host or the designer itself shows on the diagram about the query while it is built:
// a short text with a longer hint (a table's number of rows, what a join does to the rows),
// and warnings, each a sentence with the command that mends it where one exists.
#pragma once

#include <QString>
#include <functional>

namespace dravel {

struct TDVNote {
  QString Text;
  QString Hint;
  bool operator==(const TDVNote& other) const { return Text == other.Text && Hint == other.Hint; }
  bool operator!=(const TDVNote& other) const { return !(*this == other); }
};

struct TDVWarning {
  QString Sentence;
  // The caption of the mend and the mend itself; none when nothing mends the fault by itself.
  QString MendCaption;
  std::function<void()> Mend;
};

}  // namespace dravel
