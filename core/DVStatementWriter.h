// The writer of a whole statement from the query model of a parser, in the designer's fixed
// line layout: SELECT with the columns, FROM with its joins, WHERE, GROUP BY, HAVING, ORDER BY.
#pragma once

#include <string>

namespace dravel {

class TDVSelectParser;
class TDVTextOut;

class TDVStatementWriter {
 public:
  explicit TDVStatementWriter(const TDVSelectParser& parser) : parser_(parser) {}
  // The statement into `s`; empty when the model holds no column and no table.
  void Write(std::string& s) const { Write(s, true); }
  // The statement without its WHERE and HAVING clauses: a designer that keeps its condition
  // trees apart (its history) reads the rest back from this.
  void WriteWithoutConditions(std::string& s) const { Write(s, false); }
  // The statement appended to the text of another writer (a nested query's).
  void WriteTo(TDVTextOut& out) const { WriteBody(out, true); }

 private:
  void Write(std::string& s, bool withConditions) const;
  void WriteBody(TDVTextOut& out, bool withConditions) const;
  // The WITH clause before the query.
  void WriteWith(TDVTextOut& out) const;
  // The parts of a set operation after the query's own.
  void WriteSetParts(TDVTextOut& out) const;
  // LIMIT and OFFSET, when the model holds either.
  void WriteLimit(TDVTextOut& out) const;
  const TDVSelectParser& parser_;
};

}  // namespace dravel
