// Nested queries: a subquery is a query model of its own, read from the tokens of the statement
// around it by the same code, and written into that statement's text one level deeper.
#include <algorithm>

#include "DVSelectParser.h"
#include "DVStatementWriter.h"
#include "DVSyntax.h"
#include "DVTextOut.h"

namespace dravel {

using syntax::ParseRun;
using syntax::Token;

namespace {

// The level of nesting a subquery adds to that of its parentheses. A statement whose subqueries
// are read within the limit is measured once more as written (CheckNesting).
constexpr int kSubqueryDepth = 1;

// The blanks a nested query's lines have beyond those of the line it starts on.
constexpr int kNestedIndent = 4;

// The offset of a token's text in the scanner's text, or npos for a copy of its own.
size_t OffsetIn(const std::string& text, const Token& token) {
  const char* data = token.Text.data();
  if (!data || data < text.data() || data > text.data() + text.size()) return std::string::npos;
  return static_cast<size_t>(data - text.data());
}

// Just past a token of the text: past its closing quote, when it has one.
size_t EndIn(const std::string& text, const Token& token) {
  const bool quoted = (token.Kind == dvtkString || token.Kind == dvtkQuotedName) &&
                      !(token.Marks & Token::kVerbatim);
  return OffsetIn(text, token) + token.Text.size() + (quoted ? 1 : 0);
}

// Forgets the comments read from `offset` on: the text after it is read again.
void DropCommentsFrom(TDVSQLScanner& scanner, size_t offset) {
  std::vector<TDVSQLScanner::TDVCommentSpan>& spans = scanner.CommentSpans;
  while (!spans.empty() && spans.back().Start >= offset) spans.pop_back();
}

// A word after which a part of a set operation goes on no more.
bool EndsPart(const Token& token) {
  if (token.Kind == dvtkString || token.Kind == dvtkQuotedName) return false;
  for (std::string_view word : {"UNION", "INTERSECT", "EXCEPT", "ORDER", "LIMIT", "OFFSET", "FETCH"})
    if (SameText(token.Text, word)) return true;
  return false;
}

// The first word of a query: SELECT, or WITH before its named queries.
bool IsSelectWord(const Token& token) {
  return token.Kind != dvtkString && token.Kind != dvtkQuotedName &&
         (SameText(token.Text, "SELECT") || SameText(token.Text, "WITH"));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The query model

TDVSelectParser::TDVSelectParser(TDVSelectParser& outer)
    : scanner_(outer.scanner_),
      outer_(&outer),
      root_(outer.root_),
      tableDefs_(CreateTableDefs()),
      whereItems_(CreateWhereItems()),
      orderByItems_(std::make_unique<TDVOrderByItems>(this)),
      groupByItems_(std::make_unique<TDVGroupByItems>(this)),
      havingItems_(CreateHavingItems()) {
  tableDefs_->SetParser(this);
  whereItems_->SetParser(this);
  havingItems_->SetParser(this);
}

std::unique_ptr<TDVSelectParser> TDVSelectParser::NewSubquery() {
  return std::unique_ptr<TDVSelectParser>(new TDVSelectParser(*this));
}

void TDVSelectParser::WriteNested(TDVTextOut& out) const {
  const int indent = out.Indent();
  out.SetIndent(indent + kNestedIndent);
  out.Put(kCrLf);
  TDVStatementWriter(*this).WriteTo(out);
  // The statement ends its last line; the closing parenthesis stands on a line of its own at
  // the indent of the item around the query.
  out.Flush();
  std::string& text = out.Text();
  size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  if (end >= 2 && text[end - 2] == '\r' && text[end - 1] == '\n') end -= 2;
  out.Truncate(end);
  out.SetIndent(indent);
  out.SetParser(outer_ ? outer_ : this);
  out.Put("\r\n  ");
}

void TDVFunctionDef::SetSubquery(std::unique_ptr<TDVSelectParser> query) {
  text_.clear();
  args_.Clear();
  kind_ = dvekSubquery;
  query_ = std::move(query);
}

TDVSelectParser* TDVFunctionDef::MakeSubquery() {
  if (!Parser()) return nullptr;
  SetSubquery(Parser()->NewSubquery());
  return query_.get();
}

void TDVFunctionDef::CopySubquery(const TDVFunctionDef& source) {
  query_.reset();
  if (!source.query_ || !Parser()) return;
  // A copy reads the source's text with the statement's scanner; the text it held is of no
  // further use to the statement.
  query_ = Parser()->NewSubquery();
  query_->SetSQL(source.query_->GetSQL());
}

std::vector<TDVSelectParser::TDVQueryEntry> TDVSelectParser::Queries() {
  std::vector<TDVQueryEntry> entries;
  // Depth first, each query followed by those nested in it: a list of the queries still to
  // list, not a recursion, so that the deepest statement is listed on any stack.
  std::vector<TDVQueryEntry> open{{this, 0, std::string(), std::string()}};
  std::vector<std::pair<TDVSelectParser*, std::string>> nested;
  while (!open.empty()) {
    entries.push_back(std::move(open.back()));
    open.pop_back();
    const TDVQueryEntry& parent = entries.back();
    nested.clear();
    parent.Query->NestedQueries(nested);
    for (size_t i = nested.size(); i-- > 0;) {
      const std::string& label = nested[i].second;
      open.push_back({nested[i].first, parent.Level + 1, label,
                      parent.Path.empty() ? label : parent.Path + " / " + label});
    }
  }
  return entries;
}

namespace {

// The subqueries of an expression node and its arguments, in their order.
void NodeQueries(const TDVFunctionDef& node, std::vector<TDVSelectParser*>& found) {
  if (node.Subquery()) found.push_back(node.Subquery());
  for (int i = 0; i < node.Args().Count(); ++i) NodeQueries(*node.Args().Items(i), found);
}

void GroupQueries(const TDVCriterions& group, std::vector<TDVSelectParser*>& found) {
  for (int i = 0; i < group.Count(); ++i) {
    const TDVCriterion& condition = *group.Items(i);
    GroupQueries(condition.Criterions(), found);
    NodeQueries(condition.Expression(), found);
    for (int v = 0; v < condition.Values().Count(); ++v)
      NodeQueries(*condition.Values().Items(v), found);
  }
}

}  // namespace

void TDVSelectParser::ExpressionQueries(std::vector<TDVSelectParser*>& out) const {
  for (const TDVFieldDef* column : tableDefs_->FieldsInOrder())
    if (column) NodeQueries(*column, out);
  GroupQueries(*whereItems_, out);
  GroupQueries(*havingItems_, out);
}

void TDVSelectParser::NestedQueries(std::vector<std::pair<TDVSelectParser*, std::string>>& out) {
  // The parts of a set operation are numbered from this query's own, the first.
  for (int i = 0; i < SetPartCount(); ++i)
    if (setParts_[i].Query)
      out.emplace_back(setParts_[i].Query.get(),
                       std::string(SetOperatorCaption(setParts_[i].Operator)) + " " +
                           std::to_string(i + 2));
  for (const TDVWithQuery& entry : withQueries_)
    if (entry.Query) out.emplace_back(entry.Query.get(), "WITH " + entry.Name);
  std::vector<TDVSelectParser*> found;
  auto take = [&](const std::string& clause) {
    for (size_t i = 0; i < found.size(); ++i)
      out.emplace_back(found[i], found.size() > 1 ? clause + " " + std::to_string(i + 1) : clause);
    found.clear();
  };
  for (const TDVFieldDef* column : tableDefs_->FieldsInOrder()) {
    if (!column) continue;
    NodeQueries(*column, found);
    take("SELECT " + column->OutputName());
  }
  for (int i = 0; i < tableDefs_->Count(); ++i) {
    const TDVTableDef& table = *tableDefs_->Items(i);
    if (table.Query()) out.emplace_back(table.Query(), "FROM " + table.Alias());
  }
  GroupQueries(*whereItems_, found);
  take("WHERE");
  GroupQueries(*havingItems_, found);
  take("HAVING");
}

void TDVTableDef::SetQuery(std::unique_ptr<TDVSelectParser> query) {
  query_ = std::move(query);
}

std::vector<std::string> TDVTableDef::QueryFields() const {
  return query_ ? query_->OutputNames() : std::vector<std::string>();
}

std::vector<std::string> TDVSelectParser::OutputNames() const {
  std::vector<std::string> names;
  const std::vector<TDVFieldDef*> columns = tableDefs_->FieldsInOrder();
  if (tableDefs_->Count() > 0 && columns.empty()) {
    names.emplace_back("*");  // SELECT * FROM ...
    return names;
  }
  for (const TDVFieldDef* column : columns)
    if (column) names.push_back(column->Text() == "*" ? "*" : column->OutputName());
  return names;
}

void TDVTableDef::WriteDerived(TDVTextOut& out) const {
  out.Put('(');
  query_->WriteNested(out);
  out.Put(") ");
  out.PutName(alias_);
}

void TDVTableDef::CopyQuery(const TDVTableDef& source) {
  query_.reset();
  if (!source.query_ || !Parser()) return;
  query_ = Parser()->NewSubquery();
  query_->SetSQL(source.query_->GetSQL());
}

void TDVSelectParser::ParseDerivedTable(ParseRun& run) {
  // ( subquery ) [AS] alias
  const size_t open = run.Pos;
  if (!run.IsSymbol(open + 2, ')')) {
    run.Fail(open + 2);
    return;
  }
  run.Pos = open + 3;
  const bool withAs = run.IsKeyword(run.Pos, "AS");
  if (withAs) ++run.Pos;
  const Token& name = run.Current();
  const bool isName =
      (name.Kind == dvtkIdentifier && !name.Reserved()) || name.Kind == dvtkQuotedName;
  // The model knows a table by its alias: a derived table without one cannot be held.
  if (!isName || name.Text.empty() || syntax::IsQuotedStar(name) ||
      run.IsSymbol(run.Pos + 1, '.')) {
    run.Fail(run.Pos, name.Kind == dvtkQuotedName && name.Text.empty() ? dvecEmptyName
                                                                       : dvecInvalidToken);
    return;
  }
  const size_t aliasToken = run.Pos++;
  // The names of the columns after the alias are not held.
  if (run.IsSymbol(run.Pos, '(')) {
    run.Fail(run.Pos);
    return;
  }
  const std::string alias = syntax::Builder(*this).ModelName(syntax::NameOfToken(name, Dialect()));
  TDVTableDef* table = tableDefs_->FindByAlias(alias);
  if (table && !table->TableName().empty()) {
    run.Fail(aliasToken);
    return;
  }
  if (table)
    table->SetTableName(alias);
  else
    table = tableDefs_->Add(alias, alias);
  ParseRun::SubqueryRead* read = run.SubqueryAt(open + 1);
  if (read) table->SetQuery(std::move(read->Query));
  PlaceFromTable(run, table, open);
}

// ---------------------------------------------------------------------------------------------
// Reading

ParseRun::SubqueryRead* ParseRun::SubqueryAt(size_t index) {
  auto found = std::lower_bound(
      Subqueries.begin(), Subqueries.end(), index,
      [](const SubqueryRead& read, size_t wanted) { return read.TokenIndex < wanted; });
  return found != Subqueries.end() && found->TokenIndex == index ? &*found : nullptr;
}

void ParseRun::Settle() {
  for (size_t i = SettledUpTo; i < Tokens.size(); ++i) {
    Token& token = Tokens.At(i);
    // Every token of every statement passes here: most are words of another length than the
    // few looked for, told apart by their size alone.
    const size_t size = token.Text.size();
    if (size != 1 && size != 4 && size != 6 && !EndsAtPart) continue;
    const bool symbol = size == 1 && token.Kind != dvtkString && token.Kind != dvtkQuotedName &&
                        token.Kind != dvtkEnd;
    if (symbol && token.Text[0] == '(') {
      ++OpenParens;
    } else if (symbol && token.Text[0] == ')') {
      if (EndsAtClose && OpenParens == 0) {
        token.Kind = dvtkEnd;
        Tokens.Truncate(i + 1);
        Ended = true;
        break;
      }
      --OpenParens;
    } else if (EndsAtPart && OpenParens == 0 && EndsPart(token)) {
      token.Kind = dvtkEnd;
      Tokens.Truncate(i + 1);
      Ended = true;
      break;
    } else if (i > 0 && size > 1 && IsSelectWord(token)) {
      const Token& before = Tokens[i - 1];
      if (before.Text.size() == 1 && before.Text[0] == '(' && before.Kind != dvtkString &&
          before.Kind != dvtkQuotedName) {
        SettledUpTo = i + 1;
        ReadSubquery(i);
        if (Failed) return;
      }
    }
  }
  SettledUpTo = Tokens.size();
}

void ParseRun::ReadSubquery(size_t first, bool part) {
  if (Failed) return;
  // The parts of a set operation stand side by side: they nest no deeper.
  const int depth = part ? Depth : Depth + kSubqueryDepth;
  if (depth > kMaxNesting) {
    Fail(first, dvecNestingTooDeep);
    return;
  }
  const std::string& text = Scanner.Text;
  const Token open = Tokens[first - 1];
  Token word = Tokens[first];
  const size_t openAt = OffsetIn(text, open);
  const size_t wordAt = OffsetIn(text, word);
  if (openAt == std::string::npos || wordAt == std::string::npos) {
    // A scanner that rewrites its tokens cannot be read again from a place in its text.
    Fail(first);
    return;
  }
  // The query reads its tokens itself, from its first word on.
  const size_t openEnd = EndIn(text, open);
  // What was read ahead from the first word on is read again: its parentheses and nested
  // queries are forgotten.
  for (size_t k = first; k < SettledUpTo && k < Tokens.size(); ++k) {
    const Token& dropped = Tokens[k];
    if (dropped.Text.size() != 1 || dropped.Kind == dvtkString || dropped.Kind == dvtkQuotedName ||
        dropped.Kind == dvtkEnd)
      continue;
    if (dropped.Text[0] == '(') --OpenParens;
    if (dropped.Text[0] == ')') ++OpenParens;
  }
  while (!Subqueries.empty() && Subqueries.back().TokenIndex >= first) Subqueries.pop_back();
  SettledUpTo = first + 1;
  Tokens.Truncate(first);
  Ended = false;
  Scanner.StandAfter(open);
  DropCommentsFrom(Scanner, openEnd);
  std::string firstWord;
  Scanner.NextToken(firstWord);

  std::unique_ptr<TDVSelectParser> query = Parser->NewSubquery();
  Parser->root_->nestedRead_ = true;
  query->OnParserError = [this, first](TDVSelectParser* sender, const std::string&,
                                       const std::string& token, int lineNo, int linePos) {
    NestedError.Raised = true;
    NestedError.TokenIndex = first;
    NestedError.Code = sender->lastError_;
    NestedError.Token = token;
    NestedError.LineNo = lineNo;
    NestedError.LinePos = linePos;
  };
  query->ParseNested(depth, openEnd, part);
  query->OnParserError = nullptr;
  if (!query->Success()) {
    // The statement stops at the query, as at any token it cannot take.
    Token& end = Tokens.Append();
    end = word;
    end.Kind = dvtkEnd;
    Ended = true;
    Fail(first);
    return;
  }
  const ParseRun& inner = *query->run_;
  const size_t count = inner.Tokens.size();
  const Token& last = inner.Tokens[count - 2];
  const Token& close = inner.Tokens[count - 1];
  const size_t lastEnd = EndIn(text, last);
  const size_t closeAt = OffsetIn(text, close);
  Scanner.StandAfter(last);
  DropCommentsFrom(Scanner, lastEnd);
  const Token lastToken = last;
  // A statement may hold very many queries: their runs are not kept for their room.
  query->run_.reset();

  Token& token = Tokens.Append();
  token = word;
  token.Text = std::string_view(text).substr(wordAt, lastEnd - wordAt);
  token.Kind = dvtkSubquery;
  token.Marks = 0;
  token.LineNo = lastToken.LineNo;
  token.LinePos = lastToken.LinePos;
  SubqueryRead& read = Subqueries.emplace_back();
  read.Query = std::move(query);
  read.TokenIndex = first;
  read.FirstWord = std::string(word.Text);
  read.LineNo = word.LineNo;
  read.LinePos = word.LinePos - static_cast<int>(word.Text.size());
  read.TextStart = openEnd;
  read.TextEnd = closeAt == std::string::npos ? text.size() : closeAt;
}

namespace syntax {

std::unique_ptr<TDVSelectParser> Builder::TakeQuery(const Node& node) const {
  if (!run_ || node.Query < 0 || node.Query >= static_cast<int>(run_->Subqueries.size()))
    return nullptr;
  return std::move(run_->Subqueries[node.Query].Query);
}

}  // namespace syntax

}  // namespace dravel
