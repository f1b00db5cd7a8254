// Set operations: a query's further parts, each joined to the ones before it by UNION,
// UNION ALL, INTERSECT or EXCEPT.
#pragma once

#include <memory>
#include <string_view>

namespace dravel {

class TDVSelectParser;

enum TDVSetOperator : unsigned char {
  dvsoUnion = 0,
  dvsoUnionAll = 1,
  dvsoIntersect = 2,
  dvsoExcept = 3,
};

// "UNION", "UNION ALL", "INTERSECT", "EXCEPT".
std::string_view SetOperatorCaption(TDVSetOperator op);

// A part after the query's own: the operator between it and the part before, and its query,
// whose Outer() is the query that holds the parts. A part in parentheses (where the dialect
// takes them) may have an ORDER BY and LIMIT of its own; the query's own ORDER BY and LIMIT
// apply to the result of all parts.
struct TDVSetPart {
  TDVSetOperator Operator = dvsoUnion;
  bool Parenthesized = false;
  std::unique_ptr<TDVSelectParser> Query;
};

}  // namespace dravel
