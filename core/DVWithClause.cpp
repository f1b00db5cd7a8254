/*
 * Reads a WITH clause into the parser's list of named subqueries, finds such a query by name
 * through the enclosing queries, and writes the list back as SQL. ParseWith moves each query out
 * of its already-read subquery token. WriteWith hands each query to its own writer and then
 * restores this parser's settings on the shared output.
 */
#include "DVWithClause.h"

#include <unordered_set>

#include "DVSelectParser.h"
#include "DVStatementWriter.h"
#include "DVSyntax.h"
#include "DVTextOut.h"

namespace dravel {

using syntax::ParseRun;
using syntax::Token;

// An explicit column list wins; without one, the names come from the query's select list, and with
// neither the empty list is returned.
std::vector<std::string> TDVWithQuery::FieldNames() const {
  if (!Columns.empty() || !Query) return Columns;
  return Query->OutputNames();
}

TDVWithQuery& TDVSelectParser::AddWithQuery(const std::string& name) {
  TDVWithQuery& entry = withQueries_.emplace_back();
  entry.Name = name;
  entry.Query = NewSubquery();
  return entry;
}

void TDVSelectParser::DeleteWithQuery(int index) {
  withQueries_.erase(withQueries_.begin() + index);
}

const TDVWithQuery* TDVSelectParser::FindWithQuery(const std::string& name) const {
  // The nearest WITH clause that names it: this query's, then those around it.
  for (const TDVSelectParser* query = this; query; query = query->outer_)
    for (const TDVWithQuery& entry : query->withQueries_)
      if (SameName(Dialect(), entry.Name, name)) return &entry;
  return nullptr;
}

void TDVSelectParser::ParseWith(ParseRun& run) {
  ++run.Pos;  // WITH
  // A recursive query refers to itself, which the model cannot hold: it is refused, never
  // altered.
  if (run.IsWord(run.Pos, "RECURSIVE")) {
    run.Fail(run.Pos);
    return;
  }
  syntax::Builder builder(*this);
  auto readName = [&](std::string& name) {
    const Token& token = run.Current();
    const bool isName =
        (token.Kind == dvtkIdentifier && !token.Reserved()) || token.Kind == dvtkQuotedName;
    if (!isName || token.Text.empty() || syntax::IsQuotedStar(token)) {
      run.Fail(run.Pos, token.Kind == dvtkQuotedName && token.Text.empty() ? dvecEmptyName
                                                                          : dvecInvalidToken);
      return false;
    }
    name = builder.ModelName(syntax::NameOfToken(token, Dialect()));
    ++run.Pos;
    return true;
  };
  std::unordered_set<std::string> names;
  for (;;) {
    TDVWithQuery entry;
    if (!readName(entry.Name)) return;
    // Names are compared after ModelName, and readName has already stepped past the name, so the
    // failure points back at the duplicate.
    if (!names.insert(entry.Name).second) {
      run.Fail(run.Pos - 1);
      return;
    }
    if (run.IsSymbol(run.Pos, '(')) {
      do {
        ++run.Pos;
        // Each pass reads one column into a new slot; an empty list "()" fails here, because ')'
        // is not a name.
        if (!readName(entry.Columns.emplace_back())) return;
      } while (run.IsSymbol(run.Pos, ','));
      if (!run.IsSymbol(run.Pos, ')')) {
        run.Fail(run.Pos);
        return;
      }
      ++run.Pos;
    }
    if (!run.IsKeyword(run.Pos, "AS")) {
      run.Fail(run.Pos);
      return;
    }
    ++run.Pos;
    // [NOT] MATERIALIZED is not held.
    if (!run.IsSymbol(run.Pos, '(') || run.At(run.Pos + 1).Kind != dvtkSubquery ||
        !run.IsSymbol(run.Pos + 2, ')')) {
      run.Fail(run.IsSymbol(run.Pos, '(') ? run.Pos + 1 : run.Pos);
      return;
    }
    entry.Query = std::move(run.SubqueryAt(run.Pos + 1)->Query);
    run.Pos += 3;
    withQueries_.push_back(std::move(entry));
    if (!run.IsSymbol(run.Pos, ',')) break;
    ++run.Pos;
  }
}

void TDVStatementWriter::WriteWith(TDVTextOut& out) const {
  out.PutKeyword("WITH");
  for (int i = 0; i < parser_.WithQueryCount(); ++i) {
    const TDVWithQuery& entry = parser_.WithQuery(i);
    // An entry whose query was taken away is not written at all.
    if (!entry.Query) continue;
    out.Put(i ? ",\r\n  " : "\r\n  ");
    out.PutName(entry.Name);
    if (!entry.Columns.empty()) {
      out.Put(" (");
      for (size_t c = 0; c < entry.Columns.size(); ++c) {
        if (c) out.Put(", ");
        out.PutName(entry.Columns[c]);
      }
      out.Put(')');
    }
    out.Put(' ');
    out.PutKeyword("AS");
    out.Put(" (");
    entry.Query->WriteNested(out);
    out.Put(')');
    // The nested writer may switch `out` to its own parser, so this query's keyword case and
    // quoting are restored before the next entry.
    out.SetParser(&parser_);
  }
  out.Put(kCrLf);
}

}  // namespace dravel
