#include "DVSelectParser.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "DVJoinPlan.h"
#include "DVStatementWriter.h"
#include "DVSyntax.h"

namespace dravel {

using syntax::Builder;
using syntax::Node;
using syntax::ParseRun;
using syntax::Reader;
using syntax::Token;

TDVSelectParser::TDVSelectParser()
    : ownScanner_(CreateScanner()),
      scanner_(ownScanner_.get()),
      tableDefs_(CreateTableDefs()),
      whereItems_(CreateWhereItems()),
      orderByItems_(std::make_unique<TDVOrderByItems>(this)),
      groupByItems_(std::make_unique<TDVGroupByItems>(this)),
      havingItems_(CreateHavingItems()),
      scriptFormat_(std::make_unique<TDVScriptFormat>()) {
  tableDefs_->SetParser(this);
  whereItems_->SetParser(this);
  havingItems_->SetParser(this);
  LoadAggregates();
  LoadOperators();
  success_ = true;
}

TDVSelectParser::~TDVSelectParser() {
  // Tables go first: deleting them touches the ORDER BY list.
  tableDefs_->Clear();
}

std::unique_ptr<TDVSQLScanner> TDVSelectParser::CreateScanner() {
  return std::make_unique<TDVSQLScanner>();
}

std::unique_ptr<TDVTableDefs> TDVSelectParser::CreateTableDefs() {
  return std::make_unique<TDVTableDefs>();
}

std::unique_ptr<TDVWhereItems> TDVSelectParser::CreateWhereItems() {
  return std::make_unique<TDVWhereItems>();
}

std::unique_ptr<TDVHavingItems> TDVSelectParser::CreateHavingItems() {
  return std::make_unique<TDVHavingItems>();
}

bool TDVSelectParser::IsJoinKeyword(std::string_view s) const {
  return SameText(s, "INNER") || SameText(s, "LEFT") || SameText(s, "RIGHT") || SameText(s, "FULL");
}

void TDVSelectParser::LoadAggregates() {
  std::string s;
  GetDefaultAggregates(s);
  aggregates_.SetCommaText(s);
  aggregates_.Sort();
}

void TDVSelectParser::LoadOperators() {
  struct Default {
    const char* caption;
    int count;
    const char* prefix;
    const char* relate;
    const char* postfix;
  };
  static const Default kDefaults[] = {
      {"=", 1, "", "", ""},          {"<>", 1, "", "", ""},
      {"<", 1, "", "", ""},          {">", 1, "", "", ""},
      {"<=", 1, "", "", ""},         {">=", 1, "", "", ""},
      {"LIKE", 1, "", "", ""},       {"NOT LIKE", 1, "", "", ""},
      {"IN", 1, "(", "", ")"},       {"NOT IN", 1, "(", "", ")"},
      {"BETWEEN", 2, "", "AND", ""}, {"NOT BETWEEN", 2, "", "AND", ""},
      {"IS NULL", 0, "", "", ""},    {"IS NOT NULL", 0, "", "", ""},
  };
  operators_.Clear();
  for (const Default& d : kDefaults) {
    TDVOperator* op = operators_.Add();
    op->Caption = d.caption;
    op->Name = d.caption;
    op->Count = d.count;
    op->Prefix = d.prefix;
    op->Relate = d.relate;
    op->Postfix = d.postfix;
  }
}

void TDVSelectParser::SetScriptFormat(const TDVScriptFormat& f) {
  if (&f != ScriptFormat()) ScriptFormat()->Assign(f);
}

std::string TDVSelectParser::FormatKeyword(const std::string& s) const {
  return FormatText(ScriptFormat()->KeywordsFormat, s);
}

std::string TDVSelectParser::FormatFunctionName(const std::string& s) const {
  return FormatText(ScriptFormat()->FunctionsFormat, s);
}

void TDVSelectParser::GetSQL(std::string& s) const {
  TDVStatementWriter(*this).Write(s);
}

std::string TDVSelectParser::GetSQLWithoutConditions() const {
  std::string s;
  TDVStatementWriter(*this).WriteWithoutConditions(s);
  return s;
}

std::string TDVSelectParser::GetSQL() const {
  std::string s;
  GetSQL(s);
  return s;
}

void TDVSelectParser::Clear() {
  ClearModel();
  scanner_->SetText(std::string());
}

void TDVSelectParser::ClearModel() {
  tableDefs_->Clear();
  whereItems_->Clear();
  groupByItems_->Clear();
  groupByItems_->SetReadGrouping(false);
  havingItems_->Clear();
  orderByItems_->ClearForReading();
  limit_.clear();
  offset_.clear();
  distinctOn_.clear();
  fetchFirst_ = false;
  statementComments_.Clear();
  limitComments_.Clear();
  groupByItems_->ForgetComments();
  setParts_.clear();
  withQueries_.clear();
  whereItems_->GroupKind = dvgkAll;
  havingItems_->GroupKind = dvgkAll;
  success_ = true;
}

void TDVSelectParser::SetSQL(const std::string& s) {
  noStatement_ = false;
  // A NUL byte ends the text for many who pass it on: the statement would not be the one that
  // runs. It is refused where it stands.
  if (const void* nul = std::memchr(s.data(), '\0', s.size())) {
    RefuseNul(s, static_cast<size_t>(static_cast<const char*>(nul) - s.data()));
    return;
  }
  try {
    scanner_->SetText(s);
  } catch (const EDVParserError&) {
    // An unterminated string or comment before the first token.
    ClearModel();
    success_ = false;
    state_ = dvpsError;
    throw;
  }
  if (scanner_->TokenKind != dvtkEnd) {
    Parse();
    return;
  }
  // Blanks and comments alone, with one ";" at most, clear the model.
  if (scanner_->Token == ";") {
    std::string next;
    scanner_->NextToken(next);
    if (scanner_->TokenKind != dvtkEnd || !next.empty()) {
      ClearModel();
      state_ = dvpsError;
      RaiseError(dvecAfterStatement, next, scanner_->LineNo, scanner_->LinePos - static_cast<int>(next.size()));
      return;
    }
  }
  Clear();
  noStatement_ = true;
}

void TDVSelectParser::RefuseNul(const std::string& s, size_t at) {
  ClearModel();
  distinct_ = false;
  scanner_->Text = s;
  scanner_->Reset();
  state_ = dvpsError;
  // Lines as the scanner counts them: CR LF ends one.
  int lineNo = scanner_->FirstLineNo;
  size_t lineStart = 0;
  for (size_t i = 0; i + 1 < at; ++i) {
    if (s[i] == '\r' && s[i + 1] == '\n') {
      ++lineNo;
      lineStart = i + 2;
    }
  }
  DoError(std::string(1, '\0'), lineNo, static_cast<int>(at - lineStart) + 2);
}

void TDVSelectParser::RaiseError(TDVErrorCode code, const std::string& token, int lineNo, int linePos) {
  success_ = false;
  lastError_ = code;
  EDVParserError error(code, token, lineNo, linePos);
  if (!OnParserError) throw error;
  OnParserError(this, error.what(), error.Token, error.LineNo, error.LinePos);
}

void TDVSelectParser::DoError(const std::string& token, int lineNo, int linePos) {
  success_ = false;
  const int start = linePos - static_cast<int>(token.size());
  lastError_ = token.empty() ? dvecUnexpectedEnd : dvecInvalidToken;
  EDVParserError error(lastError_, token, lineNo, start);
  if (OnParserError) {
    OnParserError(this, error.what(), error.Token, error.LineNo, error.LinePos);
    return;
  }
  throw error;
}

// ---------------------------------------------------------------------------------------------
// The clause machine

void TDVSelectParser::Parse() {
  ParseAs(false, 0, 0, false);
}

void TDVSelectParser::ParseAs(bool nested, int baseDepth, size_t commentsFrom, bool part) {
  success_ = true;
  // The scanner stands on the first token of the text already (SetSQL), as a new start would
  // leave it; only the model is cleared.
  ClearModel();
  distinct_ = false;
  state_ = dvpsStart;
  // The kept run is taken for this parse and given back afterwards, also after an error; a
  // parse started from an error handler gets a run of its own.
  struct RunKeeper {
    std::unique_ptr<ParseRun>& home;
    std::unique_ptr<ParseRun> run;
    TDVSQLScanner& scanner;
    ~RunKeeper() {
      scanner.SyncToken();  // the last token read, also when reading stopped at an error
      home = std::move(run);
    }
  } keeper{run_, std::move(run_), *scanner_};
  try {
    if (!keeper.run) keeper.run = std::make_unique<ParseRun>(*scanner_);
    ParseRun& run = *keeper.run;
    run.Parser = this;
    if (!nested) nestedRead_ = false;
    run.Outer = outer_ && nested ? outer_->activeRun_ : nullptr;
    run.EndsAtClose = nested;
    run.EndsAtPart = part;
    run.BaseDepth = baseDepth;
    run.CommentsFrom = commentsFrom;
    activeRun_ = &run;
    run.Start();
    ParseClauses(run);
    activeRun_ = nullptr;
  } catch (const EDVParserError&) {
    // An unterminated string ends the parse as a failure too.
    activeRun_ = nullptr;
    success_ = false;
    state_ = dvpsError;
    throw;
  }
}

void TDVSelectParser::ParseClauses(ParseRun& run) {
  while (state_ != dvpsError && state_ != dvpsDone) {
    switch (state_) {
      case dvpsStart:
        ParseStart(run);
        break;
      case dvpsSelect:
        ParseSelect(run);
        break;
      case dvpsFields:
        ParseFields(run);
        break;
      case dvpsFrom:
        ParseFrom(run);
        break;
      case dvpsTables:
        ParseTables(run);
        break;
      case dvpsWhere:
        ParseWhere(run);
        break;
      case dvpsGroupBy:
        ParseGroupBy(run);
        break;
      case dvpsHaving:
        ParseHaving(run);
        break;
      case dvpsOrderBy:
        ParseOrderBy(run);
        break;
      case dvpsLimit:
        ParseLimit(run);
        break;
      default:
        run.Fail(run.Pos);
        break;
    }
    if (run.Failed) state_ = dvpsError;
  }
  // Every token read so far is known to the scanner before anyone may look at it.
  scanner_->SyncToken();
  if (state_ == dvpsDone) FinishClauses(run);
  if (state_ == dvpsDone && !run.Failed) CheckOneStatement(run);
  if (!run.Failed) {
    if (!scanner_->CommentSpans.empty()) PlaceComments(run);
    return;
  }

  state_ = dvpsError;
  // The first error of a nested query is raised as it was; an error at a nested query as one at
  // its first word.
  const ParseRun::NestedErrorRead& nested = run.NestedError;
  if (nested.Raised && run.ErrorToken >= nested.TokenIndex) {
    RaiseError(nested.Code, nested.Token, nested.LineNo, nested.LinePos);
    return;
  }
  if (const ParseRun::SubqueryRead* query = run.SubqueryAt(run.ErrorToken)) {
    RaiseError(run.ErrorCode, query->FirstWord, query->LineNo, query->LinePos);
    return;
  }
  const Token& token = run.At(run.ErrorToken);
  // Tokens are read ahead in blocks; whoever hears of the error finds the scanner just after
  // the offending token.
  run.StandAfter(run.ErrorToken);
  // The scanner counts a name in backticks or brackets with its closing quote, where it stands
  // on the closing quote of any other.
  const int linePos =
      token.LinePos - ((token.Marks & (Token::kBacktick | Token::kBracket)) ? 1 : 0);
  if (run.ErrorCode != dvecInvalidToken) {
    // An empty name is shown at its opening quote; a quoted token's text leaves it out.
    const int quote = run.ErrorCode == dvecEmptyName ? 1 : 0;
    RaiseError(run.ErrorCode, std::string(token.Text), token.LineNo,
               linePos - static_cast<int>(token.Text.size()) - quote);
    return;
  }
  // The end of a nested query is the ")" after it.
  DoError(token.Kind == dvtkEnd && token.Text != ";" && token.Text != ")" ? std::string()
                                                                          : std::string(token.Text),
          token.LineNo, linePos);
}

void TDVSelectParser::CheckOneStatement(ParseRun& run) {
  // After the statement come blanks and comments only, with one ";" among them: whatever
  // follows would be dropped without a word.
  if (run.Current().Text != ";") return;
  run.Ended = false;
  const size_t next = run.Pos + 1;
  const Token& token = run.At(next);
  if (token.Kind == dvtkEnd && token.Text.empty()) return;
  state_ = dvpsError;
  run.Fail(next, dvecAfterStatement);
}

void TDVSelectParser::ParseStart(ParseRun& run) {
  if (run.IsWord(run.Pos, "WITH")) {
    ParseWith(run);
    if (run.Failed) return;
  }
  if (!run.IsKeyword(run.Pos, "SELECT")) {
    run.Fail(run.Pos);
    return;
  }
  ++run.Pos;
  state_ = dvpsSelect;
}

void TDVSelectParser::ParseSelect(ParseRun& run) {
  distinct_ = run.IsKeyword(run.Pos, "DISTINCT");
  // ALL is what a select list without DISTINCT gives anyway.
  if (distinct_ || run.IsWord(run.Pos, "ALL")) ++run.Pos;
  if (distinct_ && run.IsKeyword(run.Pos, "ON") && ReadsSyntax(scanner_->Dialect, dvsyDistinctOn)) {
    // PostgreSQL's DISTINCT ON (a, b): the expressions are kept as written.
    ++run.Pos;
    if (!run.IsSymbol(run.Pos, '(')) {
      run.Fail(run.Pos);
      return;
    }
    const size_t start = ++run.Pos;
    Reader reader(*this, run);
    do {
      if (run.Pos > start) ++run.Pos;  // the comma
      if (!reader.ReadValue()) return;
    } while (run.IsSymbol(run.Pos, ','));
    if (!run.IsSymbol(run.Pos, ')')) {
      run.Fail(run.Pos);
      return;
    }
    distinctOn_ = reader.TokenText(start, run.Pos);
    ++run.Pos;
  }
  const Token& token = run.Current();
  switch (token.Kind) {
    case dvtkFunction:
    case dvtkInteger:
    case dvtkFloat:
    case dvtkString:
    case dvtkIdentifier:
    case dvtkQuotedName:
    case dvtkArithmetic:
      state_ = dvpsFields;
      return;
    default:
      if (token.Text == "(" && token.Kind == dvtkDelimiter) {
        state_ = dvpsFields;
        return;
      }
      run.Fail(run.Pos);
  }
}

void TDVSelectParser::ParseFields(ParseRun& run) {
  // A lone "*" stands for every column of every table.
  if (run.IsSymbol(run.Pos, '*') && !run.IsSymbol(run.Pos + 1, '.')) {
    run.StarSelect = true;
    ++run.Pos;
    if (run.IsKeyword(run.Pos, "FROM")) {
      ++run.Pos;
      state_ = dvpsFrom;
    } else {
      run.Fail(run.Pos);
    }
    return;
  }
  for (;;) {
    ParseField(run);
    if (run.Failed) break;
    if (run.IsSymbol(run.Pos, ',')) {
      ++run.Pos;
      continue;
    }
    if (run.IsKeyword(run.Pos, "FROM")) {
      ++run.Pos;
      state_ = dvpsFrom;
    } else {
      // A statement without tables may still filter, group and sort.
      AfterClause(run, kWhere);
    }
    break;
  }
  if (run.Failed) {
    run.Unnamed.clear();
    tableDefs_->Clear();
    return;
  }
  NameMadeUpColumns(run);
}

void TDVSelectParser::ParseField(ParseRun& run) {
  const size_t start = run.Pos;
  Reader reader(*this, run);
  const Node* node = reader.ReadValue();
  if (!node) return;
  if (node->Type == syntax::NodeType::Star && node->Parts.empty()) {
    run.Fail(start);
    return;
  }
  // The output name: AS and a name, or a name right after the expression.
  std::string outputName;
  bool named = false;
  if (run.IsKeyword(run.Pos, "AS")) {
    ++run.Pos;
    named = true;
  }
  const Token& name = run.Current();
  const bool isName =
      (name.Kind == dvtkIdentifier && !name.Reserved()) || name.Kind == dvtkQuotedName;
  // An output name must be a name: AS 5 or an empty quoted name are refused.
  if (name.Kind == dvtkQuotedName && name.Text.empty()) {
    run.Fail(run.Pos, dvecEmptyName);
    return;
  }
  if ((named && !isName) || syntax::IsQuotedStar(name)) {
    run.Fail(run.Pos);
    return;
  }
  if (isName) {
    outputName = syntax::NameOfToken(name, scanner_->Dialect);
    named = true;
    ++run.Pos;
  }

  Builder builder(*this);
  TDVFunctionDef& scratch = run.ColumnNode;
  scratch.SetParser(this);
  const Builder::ColumnInfo info = builder.BuildColumn(*node, scratch);

  TDVTableDef* table = nullptr;
  if (!info.Qualifier.empty()) {
    table = tableDefs_->FindByAlias(info.Qualifier);
    // A table known by its alias only, until the FROM list names it.
    if (!table) table = tableDefs_->Add(std::string(), info.Qualifier);
  } else {
    // Columns that name no table wait in a table without name until the FROM list is read.
    if (!run.Waiting) run.Waiting = tableDefs_->Add();
    table = run.Waiting;
  }
  TDVFieldDef* column = table->Fields().Add();
  column->TakeNode(scratch);
  run.AddRange(start, run.Pos - 1, column);
  // The output name is given once: the names a column passes through on its way to it would
  // leave the list of names as it was. A generated name is made while the column has none.
  if (named) {
    column->SetOutputName(outputName);
    column->SetOutputNameGiven(true);
  } else if (column->Kind() == dvekNone || column->Kind() == dvekField) {
    column->SetOutputName(column->Text());
  } else {
    // Named once the whole select list is known, so that the made-up name takes none of the
    // names given after it.
    run.Unnamed.push_back(column);
  }
}

void TDVSelectParser::NameMadeUpColumns(ParseRun& run) {
  if (run.Unnamed.empty()) return;
  // A made-up name takes none of the names the statement gives its columns, in any letter case
  // (the engine compares them so), nor a name that ORDER BY uses alone: there an output name
  // would take the place of the column of that name.
  TDVNameMap<bool>& taken = run.TakenNames;
  taken.Clear();
  for (int i = 0; i < tableDefs_->Count(); ++i) {
    const TDVFieldDefs& fields = tableDefs_->Items(i)->Fields();
    for (int j = 0; j < fields.Count(); ++j)
      if (fields.Items(j)->OutputNameGiven())
        taken.Emplace(UpperCase(fields.Items(j)->OutputName()), true);
  }
  for (const std::string& item : orderByItems_->Strings) taken.Emplace(UpperCase(item), true);
  int number = 1;
  std::string name;
  for (TDVFieldDef* column : run.Unnamed) {
    do name = "FIELD_" + std::to_string(number++);
    while (taken.Find(name));
    column->SetOutputName(name);
  }
}

void TDVSelectParser::ParseFrom(ParseRun& run) {
  const Token& token = run.Current();
  if (token.Kind == dvtkString || token.Kind == dvtkIdentifier || token.Kind == dvtkQuotedName ||
      (run.IsSymbol(run.Pos, '(') && run.At(run.Pos + 1).Kind == dvtkSubquery))
    state_ = dvpsTables;
  else
    run.Fail(run.Pos);
}

bool TDVSelectParser::ReadNamePath(ParseRun& run, std::vector<std::string>& parts) {
  parts.clear();
  for (;;) {
    const Token& token = run.Current();
    const bool isQuoted = token.Kind == dvtkQuotedName;
    // After a point any word is a name; a reserved word alone would be misread.
    const bool isWord = (token.Kind == dvtkIdentifier || token.Kind == dvtkFunction) &&
                        (!parts.empty() || !token.Reserved());
    if ((!isQuoted && !isWord) || syntax::IsQuotedStar(token)) {
      run.Fail(run.Pos);
      return false;
    }
    if (isQuoted && token.Text.empty()) {
      run.Fail(run.Pos, dvecEmptyName);
      return false;
    }
    parts.push_back(syntax::NameOfToken(token, scanner_->Dialect));
    ++run.Pos;
    if (!run.IsSymbol(run.Pos, '.')) return true;
    ++run.Pos;
  }
}

void TDVSelectParser::ParseTables(ParseRun& run) {
  run.FromItems.emplace_back();
  ParseTable(run);
  while (!run.Failed) {
    if (StartsJoin(run)) {
      ParseJoin(run);
      continue;
    }
    if (run.IsSymbol(run.Pos, ',')) {
      ++run.Pos;
      run.FromItems.emplace_back();
      ParseTable(run);
      continue;
    }
    AfterClause(run, kWhere);
    break;
  }
  if (run.Failed) {
    run.Unnamed.clear();
    tableDefs_->Clear();
  }
}

void TDVSelectParser::ParseTable(ParseRun& run) {
  const size_t nameToken = run.Pos;
  if (run.IsSymbol(nameToken, '(') && run.At(nameToken + 1).Kind == dvtkSubquery) {
    ParseDerivedTable(run);
    return;
  }
  const Token& name = run.Current();
  const bool nameOk = name.Kind == dvtkQuotedName ||
                      (name.Kind == dvtkString && !(name.Marks & Token::kVerbatim)) ||
                      (name.Kind == dvtkIdentifier && !name.Reserved());
  if (!nameOk || name.Text.empty() || syntax::IsQuotedStar(name)) {
    const bool emptyName = name.Kind == dvtkQuotedName && name.Text.empty();
    run.Fail(nameToken, emptyName ? dvecEmptyName : dvecInvalidToken);
    return;
  }
  Builder builder(*this);
  std::vector<std::string>& parts = run.NameParts;
  std::string tableName;
  std::string schema;
  std::string ownName;  // what the table is known by without an alias
  if (name.Kind == dvtkString) {
    tableName = builder.ModelName(name.Text);
    ++run.Pos;
  } else {
    if (!ReadNamePath(run, parts)) return;
    if (parts.size() > 2) {  // a database before the schema is not kept by the model
      run.Fail(nameToken + 3);
      return;
    }
    tableName = builder.ModelName(parts.back());
    if (parts.size() == 2) {
      // The model names the table as a host lists it, schema and name joined by a point; the
      // statement knows it by its own name.
      schema = builder.ModelName(parts[0]);
      ownName = tableName;
      tableName = schema + '.' + tableName;
    }
  }
  std::string alias;
  size_t aliasToken = nameToken;
  const bool withAs = run.IsKeyword(run.Pos, "AS");
  if (withAs) ++run.Pos;
  const Token& next = run.Current();
  if ((next.Kind == dvtkIdentifier && !next.Reserved()) || next.Kind == dvtkQuotedName) {
    aliasToken = run.Pos;
    if (!ReadNamePath(run, parts)) return;
    if (parts.size() != 1 || parts[0].empty()) {
      run.Fail(aliasToken);
      return;
    }
    alias = builder.ModelName(parts[0]);
  } else if (withAs) {
    run.Fail(run.Pos);
    return;
  }
  const std::string& effective = !alias.empty() ? alias : schema.empty() ? tableName : ownName;
  TDVTableDef* table = tableDefs_->FindByAlias(effective);
  if (table && !table->TableName().empty()) {
    // Two tables of one statement under one alias cannot be told apart.
    run.Fail(aliasToken);
    return;
  }
  if (table)
    table->SetTableName(tableName);
  else
    table = tableDefs_->Add(tableName, effective);
  table->SetSchema(schema);
  PlaceFromTable(run, table, nameToken);
}

void TDVSelectParser::PlaceFromTable(ParseRun& run, TDVTableDef* table, size_t nameToken) {
  run.AddRange(nameToken, run.Pos - 1, table);
  run.FromItems.back().Tables.push_back(table);
  run.TableOrder.push_back(table);
  run.TableTokens.push_back(nameToken);
  // The index of FROM items by alias serves the joins only: it is made at the first join.
  if (run.ItemOfAlias.Size() > 0)
    run.ItemOfAlias[table->Alias()] = {run.FromItems.size() - 1, run.TableOrder.size() - 1};
}

bool TDVSelectParser::StartsJoin(ParseRun& run) {
  const Token& token = run.Current();
  if (token.Kind == dvtkKeyword && (IsJoinKeyword(token.Text) || SameText(token.Text, "JOIN")))
    return true;
  return run.IsWord(run.Pos, "CROSS") && run.IsKeyword(run.Pos + 1, "JOIN");
}

void TDVSelectParser::ParseJoin(ParseRun& run) {
  const size_t joinToken = run.Pos;
  if (run.IsWord(run.Pos, "CROSS")) {
    // Every row of the tables before with every row of this one, as after a comma: the table
    // starts a FROM item of its own.
    run.Pos += 2;
    run.FromItems.emplace_back();
    ParseTable(run);
    return;
  }
  TDVJoinKind kind = dvjkInner;
  if (run.IsKeyword(run.Pos, "LEFT"))
    kind = dvjkLeftOuter;
  else if (run.IsKeyword(run.Pos, "RIGHT"))
    kind = dvjkRightOuter;
  else if (run.IsKeyword(run.Pos, "FULL"))
    kind = dvjkFullOuter;
  if (!run.IsKeyword(run.Pos, "JOIN")) ++run.Pos;  // JOIN alone is an inner join
  if (kind != dvjkInner && run.IsKeyword(run.Pos, "OUTER")) ++run.Pos;
  if (!run.IsKeyword(run.Pos, "JOIN")) {
    run.Fail(run.Pos);
    return;
  }
  ++run.Pos;
  ParseTable(run);
  if (run.Failed) return;
  ParseRun::FromItem& read = run.FromItems.back();
  // The JOIN with its table and its ON is the table's, for the comments among them.
  run.AddRange(joinToken, run.Pos - 1, read.Tables.back());
  const size_t joinRange = run.Ranges.size() - 1;
  if (run.IsWord(run.Pos, "USING")) {
    ParseUsing(run, kind, joinToken);
    run.Ranges[joinRange].Last = run.Pos - 1;
    return;
  }
  if (!run.IsKeyword(run.Pos, "ON")) {
    // An inner join without ON takes every pair of rows, as CROSS JOIN does; the ON of a later
    // inner join of the chain may still link the table.
    if (kind != dvjkInner) {
      run.Fail(run.Pos);
      return;
    }
    read.Loose = true;
    return;
  }
  ++run.Pos;
  if (run.ItemOfAlias.Size() == 0) {
    size_t order = 0;
    for (size_t i = 0; i < run.FromItems.size(); ++i)
      for (const TDVTableDef* table : run.FromItems.begin()[i].Tables)
        run.ItemOfAlias[table->Alias()] = {i, order++};
  }
  run.OnHasOwnJoin = false;
  run.KeptOnToken = 0;
  if (!ParseJoinCondition(run, kind, joinToken, 0)) return;
  run.Ranges[joinRange].Last = run.Pos - 1;
  // A condition kept as written is written with the JOIN of its table, which takes a link.
  if (!run.OnHasOwnJoin && run.KeptOnToken != 0) {
    run.Fail(run.KeptOnToken);
    return;
  }
  if (!run.OnHasOwnJoin) read.Loose = true;
}

void TDVSelectParser::ParseUsing(ParseRun& run, TDVJoinKind kind, size_t joinToken) {
  // USING (a, b): the columns of those names of the tables before and of the joined one are
  // equal, and * gives each of them once. It is kept as USING, one join for each column, held
  // by the table just before, which the diagram links. What USING means depends on every table
  // before it; after a comma PostgreSQL sees only those of its own FROM item, SQLite all, so
  // only the first FROM item takes one.
  ParseRun::FromItem& read = run.FromItems.back();
  if (run.FromItems.size() > 1 || read.Tables.size() < 2) {
    run.Fail(run.Pos);
    return;
  }
  TDVTableDef* left = read.Tables[read.Tables.size() - 2];
  TDVTableDef* right = read.Tables.back();
  ++run.Pos;
  if (!run.IsSymbol(run.Pos, '(')) {
    run.Fail(run.Pos);
    return;
  }
  Builder builder(*this);
  bool first = true;
  do {
    ++run.Pos;
    const size_t nameToken = run.Pos;
    const Token& name = run.Current();
    const bool isName =
        (name.Kind == dvtkIdentifier && !name.Reserved()) || name.Kind == dvtkFunction ||
        (name.Kind == dvtkQuotedName && !name.Text.empty() && !syntax::IsQuotedStar(name));
    if (!isName) {
      run.Fail(nameToken, name.Kind == dvtkQuotedName && name.Text.empty() ? dvecEmptyName
                                                                          : dvecInvalidToken);
      return;
    }
    const std::string column = builder.ModelName(syntax::NameOfToken(name, scanner_->Dialect));
    ++run.Pos;
    TDVJoinDef* join = left->Joins().Add();
    run.AddRange(nameToken, nameToken, join);
    join->LeftField = column;
    join->RightField = column;
    join->RightTable = right->Alias();
    join->JoinKind = kind;
    join->Using = true;
    if (first)
      read.Joins.push_back({join, joinToken});
    else
      read.Conditions.push_back({join, read.Joins.size() - 1});
    first = false;
  } while (run.IsSymbol(run.Pos, ','));
  if (!run.IsSymbol(run.Pos, ')')) {
    run.Fail(run.Pos);
    return;
  }
  ++run.Pos;
}

bool TDVSelectParser::AndGroupAt(ParseRun& run, size_t index) {
  // Parentheses around conditions joined by AND and no OR: each of them is taken on its own.
  if (!run.IsSymbol(index, '(')) return false;
  bool anyAnd = false;
  const bool noOr = run.VisitGroup(index, [&](size_t i) {
    anyAnd = anyAnd || run.IsWord(i, "AND");
    return !run.IsWord(i, "OR");
  });
  return noOr && anyAnd;
}

bool TDVSelectParser::PlainJoinConditionAt(ParseRun& run, size_t index) {
  // Looks ahead without reading: a comparison of fields of two tables of this FROM item, or
  // parentheses around such comparisons joined by AND, followed by AND, ")" or what ends the
  // ON; the depth of parentheses is the reader's to check.
  Builder builder(*this);
  const size_t item = run.FromItems.size() - 1;
  int depth = 0;
  size_t i = index;
  for (;;) {
    while (run.IsSymbol(i, '(')) {
      ++depth;
      ++i;
    }
    const size_t leftEnd = run.TwoPartNameEnd(i);
    if (leftEnd == 0) return false;
    std::string_view op;
    const int signTokens = run.ComparisonAt(leftEnd, op);
    if (signTokens == 0) return false;
    const size_t rightStart = leftEnd + static_cast<size_t>(signTokens);
    const size_t rightEnd = run.TwoPartNameEnd(rightStart);
    if (rightEnd == 0) return false;
    // The places of the two tables by their aliases; a plain word is its own alias, which
    // spares the copies of the common case.
    const ParseRun::TablePlace* places[2] = {nullptr, nullptr};
    const size_t starts[2] = {i, rightStart};
    for (int k = 0; k < 2; ++k) {
      const Token& qualifier = run.At(starts[k]);
      places[k] = qualifier.Kind == dvtkQuotedName
                      ? run.ItemOfAlias.Find(
                            builder.ModelName(syntax::QuotedNameOf(qualifier)))
                      : run.ItemOfAlias.Find(qualifier.Text);
      if (!places[k] || places[k]->Item != item) return false;
    }
    if (places[0]->Order == places[1]->Order) return false;
    i = rightEnd;
    while (depth > 0 && run.IsSymbol(i, ')')) {
      --depth;
      ++i;
    }
    if (depth == 0) {
      // What follows the comparison must not go on with it (a.x = b.x + 1, a.x = b.x OR ...).
      const char symbol = run.SymbolAt(i);
      return !(run.IsWord(i, "OR") || run.IsWord(i, "IS") || run.IsWord(i, "NOT") ||
               run.IsWord(i, "COLLATE") || symbol == '+' || symbol == '-' || symbol == '*' ||
               symbol == '/' || symbol == '%' || symbol == '|' || symbol == '<' ||
               symbol == '>' || symbol == '=' || symbol == '!');
    }
    if (!run.IsWord(i, "AND")) return false;
    ++i;
  }
}

bool TDVSelectParser::ParseJoinCondition(ParseRun& run, TDVJoinKind kind, size_t joinToken,
                                         int depth) {
  // Comparisons of two fields joined by AND, in parentheses or not: one join for each.
  std::vector<std::string>& leftPath = run.NameParts;
  std::vector<std::string>& rightPath = run.OtherNameParts;
  for (;;) {
    if (!PlainJoinConditionAt(run, run.Pos) && !AndGroupAt(run, run.Pos)) {
      // Any other condition stays with the JOIN as written.
      const size_t start = run.Pos;
      Reader reader(*this, run);
      const Node* condition = reader.ReadConjunct();
      if (!condition) return false;
      // Written in parentheses of its own: one pair around the whole is left out.
      const bool inParens = condition->Type == syntax::NodeType::Paren;
      TDVTableDef* right = run.FromItems.back().Tables.back();
      right->JoinConditions().push_back(
          reader.TokenText(start + (inParens ? 1 : 0), run.Pos - (inParens ? 1 : 0)));
      // Without a comparison of two fields beside it, the condition is refused where it starts.
      if (run.KeptOnToken == 0) run.KeptOnToken = start + (inParens ? 1 : 0);
    } else if (run.IsSymbol(run.Pos, '(')) {
      if (depth >= kMaxNesting) {
        run.Fail(run.Pos, dvecNestingTooDeep);
        return false;
      }
      ++run.Pos;
      if (!ParseJoinCondition(run, kind, joinToken, depth + 1)) return false;
      if (!run.IsSymbol(run.Pos, ')')) {
        run.Fail(run.Pos);
        return false;
      }
      ++run.Pos;
    } else {
      const size_t firstToken = run.Pos;
      if (!ReadNamePath(run, leftPath)) return false;
      if (leftPath.size() != 2) {
        run.Fail(firstToken);
        return false;
      }
      std::string_view op;
      const int signTokens = run.ComparisonAt(run.Pos, op);
      if (signTokens == 0) {
        run.Fail(run.Pos);
        return false;
      }
      run.Pos += signTokens;
      const size_t secondToken = run.Pos;
      if (!ReadNamePath(run, rightPath)) return false;
      if (rightPath.size() != 2) {
        run.Fail(secondToken);
        return false;
      }
      if (!AddJoinComparison(run, kind, joinToken, firstToken, std::string(op))) return false;
    }
    if (!run.IsWord(run.Pos, "AND")) return true;
    ++run.Pos;
  }
}

bool TDVSelectParser::AddJoinComparison(ParseRun& run, TDVJoinKind kind, size_t joinToken,
                                        size_t firstToken, const std::string& op) {
  Builder builder(*this);
  const std::vector<std::string>& leftPath = run.NameParts;
  const std::vector<std::string>& rightPath = run.OtherNameParts;
  ParseRun::FromItem& read = run.FromItems.back();
  TDVTableDef* right = read.Tables.back();
  const size_t item = run.FromItems.size() - 1;
  // The tables of the FROM list are known by their aliases, which are unique, in the run's own
  // index: one lookup each, not one in the model's index and one in the run's.
  const ParseRun::TablePlace* firstPlace = run.ItemOfAlias.Find(builder.ModelName(leftPath[0]));
  const ParseRun::TablePlace* secondPlace =
      run.ItemOfAlias.Find(builder.ModelName(rightPath[0]));
  TDVTableDef* first = firstPlace ? run.TableOrder[firstPlace->Order] : nullptr;
  TDVTableDef* second = secondPlace ? run.TableOrder[secondPlace->Order] : nullptr;
  // Both tables stand in this FROM item, and they are two. A comparison that does not name the
  // joined table links two tables joined before, which only inner joins may do.
  const bool named = first == right || second == right;
  if (!firstPlace || !secondPlace || firstPlace->Item != item || secondPlace->Item != item ||
      first == second || (!named && kind != dvjkInner)) {
    run.Fail(firstToken);
    return false;
  }
  // Held by the table that comes first in the FROM list, so that all links between two
  // tables start at the same one.
  const bool asWritten = firstPlace->Order < secondPlace->Order;
  TDVTableDef* owner = asWritten ? first : second;
  TDVJoinDef* join = owner->Joins().Add();
  run.AddRange(firstToken, run.Pos - 1, join);
  join->LeftField = builder.ModelName(asWritten ? leftPath[1] : rightPath[1]);
  join->RightField = builder.ModelName(asWritten ? rightPath[1] : leftPath[1]);
  join->RightTable = (asWritten ? second : first)->Alias();
  join->Operator = asWritten ? op : MirroredOperator(op);
  join->JoinKind = kind;
  if (!named) {
    read.Loose = true;
  } else if (!run.OnHasOwnJoin) {
    read.Joins.push_back({join, joinToken});
    run.OnHasOwnJoin = true;
  } else {
    read.Conditions.push_back({join, read.Joins.size() - 1});
  }
  return true;
}

bool TDVSelectParser::ParseCriteria(ParseRun& run, TDVCriterions& group) {
  Reader reader(*this, run);
  const Node* node = reader.ReadCondition();
  if (!node) return false;
  if (!syntax::IsBoolean(*node)) {
    run.Fail(node->TokenIndex);
    return false;
  }
  Builder builder(*this);
  builder.NoteRanges(&run.Ranges);
  builder.BuildGroup(*node, group);
  return true;
}

void TDVSelectParser::AfterClause(ParseRun& run, TClause first) {
  if (run.Current().Kind == dvtkEnd) {
    state_ = dvpsDone;
  } else if (first <= kWhere && run.IsKeyword(run.Pos, "WHERE")) {
    run.WhereToken = run.Pos++;
    state_ = dvpsWhere;
  } else if (first <= kGroupBy && run.IsKeyword(run.Pos, "GROUP") &&
             run.IsKeyword(run.Pos + 1, "BY")) {
    run.GroupToken = run.Pos;
    run.Pos += 2;
    state_ = dvpsGroupBy;
  } else if (first <= kHaving && run.IsKeyword(run.Pos, "HAVING")) {
    run.HavingToken = run.Pos++;
    state_ = dvpsHaving;
  } else if (TDVSetOperator op; first <= kOrderBy && SetOperatorAt(run, run.Pos, op) > 0) {
    ParseSetParts(run);
  } else if (first <= kOrderBy && run.IsKeyword(run.Pos, "ORDER") &&
             run.IsKeyword(run.Pos + 1, "BY")) {
    run.Pos += 2;
    state_ = dvpsOrderBy;
  } else if (first <= kLimit && (run.IsWord(run.Pos, "LIMIT") || run.IsWord(run.Pos, "OFFSET") ||
                                  run.IsWord(run.Pos, "FETCH"))) {
    state_ = dvpsLimit;
  } else {
    if (run.Current().Kind == dvtkKeyword) state_ = dvpsUnexpected;
    run.Fail(run.Pos);
  }
}

void TDVSelectParser::ParseWhere(ParseRun& run) {
  const size_t start = run.Pos;
  if (!ParseCriteria(run, *whereItems_)) return;
  run.CriteriaTokens += run.Pos - start;
  AfterClause(run, kGroupBy);
}

void TDVSelectParser::ParseHaving(ParseRun& run) {
  const size_t start = run.Pos;
  if (!ParseCriteria(run, *havingItems_)) return;
  run.CriteriaTokens += run.Pos - start;
  AfterClause(run, kOrderBy);
}

bool TDVSelectParser::ParseListItem(ParseRun& run, std::string& text) {
  ParseRun::GroupByRead& item = run.ListItem;
  item.Parts.clear();
  item.IsNumber = false;
  item.Kept = false;
  item.TokenIndex = run.Pos;
  item.ListIndex = -1;
  text.clear();
  const TDVSQLScanner& scanner = *scanner_;
  Builder builder(*this);
  const Node* node = nullptr;
  const Token& first = run.Current();
  const char after = run.SymbolAt(run.Pos + 1);
  if (first.Kind == dvtkInteger && after != '.' && after != '+' && after != '-' &&
      after != '*' && after != '/') {
    // A position in the select list.
    item.IsNumber = true;
    text = first.Text;
    item.Parts.push_back(text);
    ++run.Pos;
  } else {
    Reader reader(*this, run);
    node = reader.ReadValue();
    if (!node) return false;
    if (node->Type == syntax::NodeType::Name) {
      item.Parts = node->Parts;
      for (size_t i = 0; i < item.Parts.size(); ++i) {
        if (i) text += '.';
        text += item.Parts.size() >= 3 ? scanner.Quoted(item.Parts[i])
                                       : scanner.PathPart(item.Parts[i]);
      }
    } else if (node->Type == syntax::NodeType::Star) {
      run.Fail(node->TokenIndex);
      return false;
    } else {
      item.Kept = true;
      text = builder.Render(*node);
    }
  }
  if (run.IsWord(run.Pos, "COLLATE")) {
    // The collation belongs to the expression: the item is kept as written. A position with
    // a collation is no position.
    const Token& name = run.At(run.Pos + 1);
    const bool isName =
        (name.Kind == dvtkIdentifier && !name.Reserved()) || name.Kind == dvtkQuotedName;
    if (!node) {
      run.Fail(run.Pos);
      return false;
    }
    if (!isName || name.Text.empty()) {
      run.Fail(run.Pos + 1);
      return false;
    }
    if (!item.Kept) text = builder.Render(*node);
    item.Kept = true;
    text += ' ';
    text += FormatKeyword("COLLATE");
    text += ' ';
    text += name.Kind == dvtkQuotedName ? scanner.Quoted(syntax::QuotedNameOf(name))
                                        : std::string(name.Text);
    run.Pos += 2;
  }
  return true;
}

void TDVSelectParser::ParseGroupBy(ParseRun& run) {
  run.HasGroupBy = true;
  std::string text;
  for (;;) {
    if (!ParseListItem(run, text)) return;
    if (run.GroupByTexts.Emplace(UpperCase(text), true).second) {
      groupByItems_->AddItem(text, run.ListItem.Kept ? dvifKept : 0);
      run.ListItem.ListIndex = groupByItems_->Count() - 1;
      run.Ranges.push_back({run.ListItem.TokenIndex, run.Pos - 1, nullptr, groupByItems_.get(),
                            groupByItems_->Count() - 1, nullptr});
    }
    run.GroupBy.push_back(run.ListItem);
    if (!run.IsSymbol(run.Pos, ',')) break;
    ++run.Pos;
  }
  AfterClause(run, kHaving);
}

void TDVSelectParser::ParseOrderBy(ParseRun& run) {
  std::string text;
  for (;;) {
    if (!ParseListItem(run, text)) return;
    unsigned char flags = run.ListItem.Kept ? dvifKept : 0;
    if (run.IsKeyword(run.Pos, "DESC")) {
      flags |= dvifDescending;
      ++run.Pos;
    } else if (run.IsKeyword(run.Pos, "ASC")) {
      ++run.Pos;
    }
    if (run.IsWord(run.Pos, "NULLS")) {
      if (run.IsWord(run.Pos + 1, "FIRST"))
        flags |= dvifNullsFirst;
      else if (run.IsWord(run.Pos + 1, "LAST"))
        flags |= dvifNullsLast;
      else {
        run.Fail(run.Pos + 1);
        return;
      }
      run.Pos += 2;
    }
    // A column sorted twice sorts by its first place only.
    if (run.OrderByTexts.Emplace(UpperCase(text), true).second) {
      orderByItems_->AddRead(text, flags);
      run.Ranges.push_back({run.ListItem.TokenIndex, run.Pos - 1, nullptr, orderByItems_.get(),
                            orderByItems_->Count() - 1, nullptr});
    }
    if (!run.IsSymbol(run.Pos, ',')) break;
    ++run.Pos;
  }
  AfterClause(run, kLimit);
}

void TDVSelectParser::ParseLimit(ParseRun& run) {
  // LIMIT n, LIMIT n OFFSET m, or LIMIT m, n, which is SQLite's way of writing the second;
  // PostgreSQL also writes OFFSET m alone or before its LIMIT, and LIMIT ALL for no limit.
  Reader reader(*this, run);
  Builder builder(*this);
  const size_t start = run.Pos;
  std::string limit;
  std::string offset;
  bool limitRead = false;
  bool offsetRead = false;
  // The standard's OFFSET n ROWS and FETCH FIRST n ROWS ONLY, which PostgreSQL reads too.
  const bool fetchSyntax = ReadsSyntax(scanner_->Dialect, dvsyFetchFirst);
  bool fetchFirst = false;
  const auto readValue = [&](std::string& into) {
    const Node* value = reader.ReadValue();
    if (!value) return false;
    into = builder.Render(*value);
    return true;
  };
  while (true) {
    if (!limitRead && run.IsWord(run.Pos, "LIMIT")) {
      ++run.Pos;
      limitRead = true;
      if (run.IsWord(run.Pos, "ALL")) {
        ++run.Pos;
      } else {
        if (!readValue(limit)) return;
        if (!offsetRead && run.IsSymbol(run.Pos, ',')) {
          ++run.Pos;
          offsetRead = true;
          if (!readValue(offset)) return;
          std::swap(limit, offset);
        }
      }
    } else if (!offsetRead && run.IsWord(run.Pos, "OFFSET")) {
      ++run.Pos;
      offsetRead = true;
      if (!readValue(offset)) return;
      if (fetchSyntax && (run.IsWord(run.Pos, "ROWS") || run.IsWord(run.Pos, "ROW"))) {
        ++run.Pos;
        fetchFirst = true;
      }
    } else if (!limitRead && fetchSyntax && run.IsWord(run.Pos, "FETCH")) {
      // FETCH {FIRST | NEXT} [n] {ROW | ROWS} ONLY: a row limit, one row without n.
      ++run.Pos;
      if (!run.IsWord(run.Pos, "FIRST") && !run.IsWord(run.Pos, "NEXT")) {
        run.Fail(run.Pos);
        return;
      }
      ++run.Pos;
      limitRead = true;
      fetchFirst = true;
      if (run.IsWord(run.Pos, "ROWS") || run.IsWord(run.Pos, "ROW"))
        limit = "1";
      else if (!readValue(limit))
        return;
      if (!run.IsWord(run.Pos, "ROWS") && !run.IsWord(run.Pos, "ROW")) {
        run.Fail(run.Pos);
        return;
      }
      ++run.Pos;
      // WITH TIES keeps the rows tied with the last one, which the model does not hold.
      if (!run.IsWord(run.Pos, "ONLY")) {
        run.Fail(run.Pos);
        return;
      }
      ++run.Pos;
    } else {
      break;
    }
  }
  fetchFirst_ = fetchFirst;
  limit_ = std::move(limit);
  offset_ = std::move(offset);
  run.Ranges.push_back({start, run.Pos - 1, nullptr, nullptr, 0, &limitComments_});
  AfterClause(run, kNoClause);
}

}  // namespace dravel
