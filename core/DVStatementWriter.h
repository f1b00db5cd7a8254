// The writer of a whole statement from the query model of a parser, in the designer's fixed
// line layout: SELECT with the columns, FROM with its joins, WHERE, GROUP BY, HAVING, ORDER BY.
#pragma once

#include <string>

namespace dravel {

class TDVSelectParser;

class TDVStatementWriter {
 public:
  explicit TDVStatementWriter(const TDVSelectParser& parser) : parser_(parser) {}
  // The statement into `s`; empty when the model holds no column and no table.
  void Write(std::string& s) const;

 private:
  const TDVSelectParser& parser_;
};

}  // namespace dravel
