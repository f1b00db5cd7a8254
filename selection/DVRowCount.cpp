#include "DVRowCount.h"

#include <cctype>
#include <cstring>

#include "DVSelectParser.h"

namespace dravel {

namespace {

bool IsBlank(char c) {
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::string Trimmed(const std::string& text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// A whole number below zero, blanks after its sign allowed: the reader takes it, but it is no
// count of rows.
bool IsNegativeNumber(const std::string& text) {
  if (text.empty() || text[0] != '-') return false;
  size_t i = 1;
  while (i < text.size() && IsBlank(text[i])) ++i;
  if (i == text.size()) return false;
  bool nonZero = false;
  for (; i < text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    nonZero = nonZero || text[i] != '0';
  }
  return nonZero;
}

// Numbers, parameters (?, ?1, :name, @name, $name) and arithmetic over them: what a count can
// be before the statement runs. A name or a text would be read, but names no count.
bool IsCountExpression(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (std::isdigit(c) || IsBlank(text[i]) || std::strchr("+-*/%()", c)) continue;
    if (!std::strchr("?:@$", c)) return false;
    while (i + 1 < text.size() && (std::isalnum(static_cast<unsigned char>(text[i + 1])) ||
                                   text[i + 1] == '_'))
      ++i;
  }
  return true;
}

}  // namespace

std::optional<std::string> ReadRowCount(const TDVSelectParser& like, const std::string& typed,
                                        TDVRowCount which) {
  const std::string text = Trimmed(typed);
  if (text.empty()) return std::string();
  // The typed text goes into a statement of its own, so that what the model takes is what a
  // reader made of it and never text that could reach beyond its clause.
  TDVSelectParser probe;
  probe.SetDialect(like.Dialect());
  probe.OnParserError = [](TDVSelectParser*, const std::string&, const std::string&, int, int) {};
  const bool skip = which == TDVRowCount::Skip;
  probe.SetSQL(std::string(skip ? "SELECT 1 FROM t LIMIT 1 OFFSET " : "SELECT 1 FROM t LIMIT ") +
               text);
  if (!probe.Success()) return std::nullopt;
  const std::string& read = skip ? probe.Offset() : probe.Limit();
  const bool alone = skip ? probe.Limit() == "1" : probe.Offset().empty();
  if (read.empty() || !alone || IsNegativeNumber(read) || !IsCountExpression(read))
    return std::nullopt;
  return read;
}

}  // namespace dravel
