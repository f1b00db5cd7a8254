#include "SqlLexer.h"

#include <string>

namespace dravel::demo {

namespace {

constexpr const char* kMoreKeywords =
    " between exists filter glob ilike indexed match nulls offset over partition regexp window";

}  // namespace

const char* TSqlLexer::keywords(int set) const {
  if (set != 1) return QsciLexerSQL::keywords(set);
  // The lexer asks once per text it colours; the list is made once.
  static const std::string words = [] {
    const char* own = QsciLexerSQL().keywords(1);
    return std::string(own ? own : "") + kMoreKeywords;
  }();
  return words.c_str();
}

}  // namespace dravel::demo
