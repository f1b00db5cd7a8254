// The named queries of a WITH clause before a statement: each a query model of its own, which
// the query after it (and the named queries after it) use like a table.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace dravel {

class TDVSelectParser;

// name [(columns)] AS (query); the query's Outer() is the query whose WITH clause holds it.
struct TDVWithQuery {
  std::string Name;
  // The names given to the query's output columns; empty when it gives none.
  std::vector<std::string> Columns;
  std::unique_ptr<TDVSelectParser> Query;
  // The names of the table it stands for: the columns given, else the query's output names.
  std::vector<std::string> FieldNames() const;
};

}  // namespace dravel
