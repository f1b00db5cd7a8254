#include "DVStatementWriter.h"

#include <algorithm>

#include "DVSelectParser.h"
#include "DVTextOut.h"

namespace dravel {

void TDVStatementWriter::Write(std::string& s) const {
  s.clear();
  // The parts of the model are of the classes the parser made (a class derived from it makes
  // them in its constructor the same way): they write into the statement in place. The room is
  // taken once, from the length of the text read, which the statement written mostly stays
  // within.
  constexpr size_t kLeast = 256;
  s.reserve(std::max(kLeast, 2 * parser_.Scanner()->Text.size()));
  TDVTextOut out(s, &parser_);
  out.PutKeyword("SELECT");
  out.Put(' ');
  if (parser_.GetDistinct()) {
    out.PutKeyword("DISTINCT");
    out.Put(' ');
  }
  const size_t bodyStart = out.Size();
  const TDVTableDefs& tables = parser_.TableDefs();
  tables.Write(out);
  if (out.Size() == bodyStart) {
    out.Truncate(0);
    return;
  }
  parser_.WhereItems().Write(out);
  // The list of the select list's columns in their order, as the tables were written, serves
  // the GROUP BY list too.
  TDVGroupByItems& groupBy = parser_.GroupByItems();
  if (groupBy.Parser == &parser_)
    groupBy.Write(out, tables.WrittenColumns());
  else
    groupBy.Write(out);
  parser_.HavingItems().Write(out);
  parser_.OrderByItems().Write(out);
}

}  // namespace dravel
