/*
 * Reads and writes the parts of a set operation. ParseSetParts takes each operator word and the
 * query after it into setParts_, then leaves the closing ORDER BY and LIMIT to the clause reader
 * for the whole result. WriteSetParts writes each part back after its operator's caption, in
 * parentheses when the part needs them.
 */
#include "DVSetOperation.h"

#include "DVSelectParser.h"
#include "DVStatementWriter.h"
#include "DVSyntax.h"
#include "DVTextOut.h"

namespace dravel {

using syntax::ParseRun;
using syntax::Token;

std::string_view SetOperatorCaption(TDVSetOperator op) {
  switch (op) {
    case dvsoUnionAll:
      return "UNION ALL";
    case dvsoIntersect:
      return "INTERSECT";
    case dvsoExcept:
      return "EXCEPT";
    default:
      return "UNION";
  }
}

TDVSelectParser* TDVSelectParser::AddSetPart(TDVSetOperator op) {
  TDVSetPart& part = setParts_.emplace_back();
  part.Operator = op;
  part.Query = NewSubquery();
  return part.Query.get();
}

void TDVSelectParser::DeleteSetPart(int index) {
  setParts_.erase(setParts_.begin() + index);
}

// Gives the number of tokens the operator spans, 0 when none stands at `index`: "UNION ALL" gives
// 2 with op dvsoUnionAll. When it gives 0, op is left as it was.
int TDVSelectParser::SetOperatorAt(ParseRun& run, size_t index, TDVSetOperator& op) {
  if (run.IsWord(index, "UNION")) {
    const bool all = run.IsWord(index + 1, "ALL");
    op = all ? dvsoUnionAll : dvsoUnion;
    return all ? 2 : 1;
  }
  if (run.IsWord(index, "INTERSECT")) {
    op = dvsoIntersect;
    return 1;
  }
  if (run.IsWord(index, "EXCEPT")) {
    op = dvsoExcept;
    return 1;
  }
  return 0;
}

void TDVSelectParser::ParseSetParts(ParseRun& run) {
  TDVSetOperator op = dvsoUnion;
  while (const int words = SetOperatorAt(run, run.Pos, op)) {
    const size_t first = run.Pos + words;
    TDVSetPart part;
    part.Operator = op;
    // A "(" before SELECT has already been read into one subquery token, so a parenthesized part
    // spans exactly three tokens.
    if (run.IsSymbol(first, '(') && run.At(first + 1).Kind == dvtkSubquery &&
        run.IsSymbol(first + 2, ')')) {
      // SQLite takes no part in parentheses.
      if (!ReadsSyntax(Dialect(), dvsyParenthesizedParts)) {
        run.Fail(first);
        return;
      }
      part.Parenthesized = true;
      part.Query = std::move(run.SubqueryAt(first + 1)->Query);
      run.Pos = first + 3;
    } else if (run.IsWord(first, "SELECT")) {
      // With part set, the run of a bare SELECT ends at the next operator, ORDER BY or LIMIT.
      run.ReadSubquery(first, true);
      if (run.Failed) return;
      part.Query = std::move(run.SubqueryAt(first)->Query);
      run.Pos = first + 1;
    } else {
      run.Fail(first);
      return;
    }
    // Because of the early returns on failure, only parts read before the error are kept.
    setParts_.push_back(std::move(part));
  }
  // The ORDER BY and LIMIT of the whole result.
  AfterClause(run, kOrderBy);
}

void TDVStatementWriter::WriteSetParts(TDVTextOut& out) const {
  for (int i = 0; i < parser_.SetPartCount(); ++i) {
    const TDVSetPart& part = parser_.SetPart(i);
    if (!part.Query) continue;
    // A nested WriteBody switches the output to its own parser, so each part starts again from
    // this one.
    out.SetParser(&parser_);
    out.PutKeyword(SetOperatorCaption(part.Operator));
    // A part that sorts or limits its own rows does so in parentheses.
    const bool parenthesized = part.Parenthesized || part.Query->OrderByItems().Count() > 0 ||
                               !part.Query->Limit().empty() || !part.Query->Offset().empty() ||
                               part.Query->SetPartCount() > 0;
    // A part that has set parts of its own is parenthesized too, so that its operators stay inside
    // it.
    if (parenthesized) {
      out.Put(" (");
      part.Query->WriteNested(out);
      out.Put(')');
      out.Put(kCrLf);
    } else {
      out.Put(kCrLf);
      TDVStatementWriter(*part.Query).WriteTo(out);
    }
  }
  // The ORDER BY and LIMIT written after this call belong to this query.
  out.SetParser(&parser_);
}

}  // namespace dravel
