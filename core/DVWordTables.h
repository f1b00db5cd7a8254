// The fixed word lists of the reader of statements, shared by the functions that answer for a
// word and by the scanner's index of its words.
#pragma once

#include <cstddef>
#include <string_view>

namespace dravel {

// Words that always need quotes to be read back as names (IsReservedWord); in upper case and
// sorted.
// clang-format off
inline constexpr std::string_view kReservedWords[] = {
    "ALL", "AND", "ANY", "BETWEEN", "CASE", "CAST", "COLLATE", "CROSS", "CURRENT_DATE",
    "CURRENT_TIME", "CURRENT_TIMESTAMP", "ELSE", "END", "ESCAPE", "EXCEPT", "EXISTS", "FALSE",
    "FETCH", "FILTER", "GLOB", "IN", "INTERSECT", "IS", "LIKE", "LIMIT", "MATCH", "NATURAL",
    "NOT", "NULL", "OFFSET", "OR", "OVER", "REGEXP", "RETURNING", "SOME", "THEN", "TRUE",
    "UNION", "USING", "VALUES", "WHEN", "WINDOW", "WITH"};
// clang-format on

constexpr bool IsSortedTable() {
  for (size_t i = 1; i < sizeof(kReservedWords) / sizeof(kReservedWords[0]); ++i)
    if (!(kReservedWords[i - 1] < kReservedWords[i])) return false;
  return true;
}
static_assert(IsSortedTable(), "the reserved words must stay sorted");

// The words that are values of their own (IsLiteralWord).
inline constexpr std::string_view kLiteralWords[] = {
    "NULL", "TRUE", "FALSE", "CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP"};

}  // namespace dravel
