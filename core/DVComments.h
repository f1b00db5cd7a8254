// The comments of a statement, kept beside the items they stood next to so that a statement
// read and written back keeps every note its author wrote.
#pragma once

#include <string>
#include <vector>

namespace dravel {

// The comments beside one item of a statement, each as written: "-- ..." up to the end of its
// line (the line break left out) or "/* ... */".
struct TDVComments {
  std::vector<std::string> Before;  // written before the item
  std::vector<std::string> After;   // written after it, on its line
  bool Empty() const { return Before.empty() && After.empty(); }
  void Clear() {
    Before.clear();
    After.clear();
  }
  // The comments of another item, after this item's own.
  void Append(const TDVComments& other) {
    Before.insert(Before.end(), other.Before.begin(), other.Before.end());
    After.insert(After.end(), other.After.begin(), other.After.end());
  }
};

// True for a comment that runs to the end of its line ("-- ...").
inline bool IsLineComment(const std::string& comment) {
  return comment.size() >= 2 && comment[0] == '-' && comment[1] == '-';
}

}  // namespace dravel
