#include "DVStatementWriter.h"

#include <algorithm>

#include "DVSelectParser.h"
#include "DVTextOut.h"

namespace dravel {

void TDVStatementWriter::Write(std::string& s, bool withConditions) const {
  s.clear();
  // The parts of the model are of the classes the parser made (a class derived from it makes
  // them in its constructor the same way): they write into the statement in place. The room is
  // taken once, from the length of the text read, which the statement written mostly stays
  // within.
  constexpr size_t kLeast = 256;
  s.reserve(std::max(kLeast, 2 * parser_.Scanner()->Text.size()));
  TDVTextOut out(s, &parser_);
  WriteBody(out, withConditions);
}

void TDVStatementWriter::WriteBody(TDVTextOut& out, bool withConditions) const {
  out.SetParser(&parser_);
  const size_t statementStart = out.Size();
  // The comments before the statement stand on lines of their own above it, those after it
  // below it.
  const TDVComments& comments = parser_.StatementComments();
  for (const std::string& comment : comments.Before) {
    out.PutComment(comment);
    out.Put(kCrLf);
  }
  if (parser_.WithQueryCount() > 0) WriteWith(out);
  out.PutKeyword("SELECT");
  out.Put(' ');
  if (parser_.GetDistinct()) {
    out.PutKeyword("DISTINCT");
    out.Put(' ');
    if (!parser_.DistinctOn().empty()) {
      out.PutKeyword("ON");
      out.Put(" (");
      out.Put(parser_.DistinctOn());
      out.Put(") ");
    }
  }
  const size_t bodyStart = out.Size();
  const TDVTableDefs& tables = parser_.TableDefs();
  tables.Write(out);
  if (out.Size() == bodyStart) {
    out.Truncate(statementStart);
    return;
  }
  if (withConditions) parser_.WhereItems().Write(out);
  // The list of the select list's columns in their order, as the tables were written, serves
  // the GROUP BY list too.
  TDVGroupByItems& groupBy = parser_.GroupByItems();
  if (groupBy.Parser == &parser_)
    groupBy.Write(out, tables.WrittenColumns());
  else
    groupBy.Write(out);
  if (withConditions) parser_.HavingItems().Write(out);
  if (parser_.SetPartCount() > 0) WriteSetParts(out);
  parser_.OrderByItems().Write(out);
  WriteLimit(out);
  for (const std::string& comment : comments.After) {
    out.PutComment(comment);
    out.Put(kCrLf);
  }
}

void TDVStatementWriter::WriteLimit(TDVTextOut& out) const {
  const std::string& limit = parser_.Limit();
  const std::string& offset = parser_.Offset();
  if (limit.empty() && offset.empty()) return;
  // An offset alone passes over its rows and keeps all the others. PostgreSQL writes it so;
  // SQLite wants a LIMIT before it, where a negative limit is none.
  const bool offsetAlone = limit.empty() && parser_.Dialect() == dvdPostgreSQL;
  const TDVComments& comments = parser_.LimitComments();
  out.PutCommentsBefore(&comments);
  if (parser_.FetchFirst()) {
    // As the standard writes them, the offset first.
    if (!offset.empty()) {
      out.PutKeyword("OFFSET");
      out.Put(' ');
      out.Put(offset);
      out.Put(' ');
      out.PutKeyword("ROWS");
    }
    if (!limit.empty()) {
      if (!offset.empty()) out.Put(' ');
      out.PutKeyword("FETCH FIRST");
      out.Put(' ');
      out.Put(limit);
      out.Put(' ');
      out.PutKeyword("ROWS ONLY");
    }
    out.PutCommentsAfter(&comments);
    out.Put(kCrLf);
    return;
  }
  if (!offsetAlone) {
    out.PutKeyword("LIMIT");
    out.Put(' ');
    out.Put(limit.empty() ? std::string_view("-1") : std::string_view(limit));
  }
  if (!offset.empty()) {
    if (!offsetAlone) out.Put(' ');
    out.PutKeyword("OFFSET");
    out.Put(' ');
    out.Put(offset);
  }
  out.PutCommentsAfter(&comments);
  out.Put(kCrLf);
}

}  // namespace dravel
