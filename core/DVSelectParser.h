// The owner of the query model: reads SELECT statements into it and writes them from it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DVCriteria.h"
#include "DVModel.h"
#include "DVScanner.h"
#include "DVScriptFormat.h"
#include "DVSetOperation.h"
#include "DVWithClause.h"

namespace dravel {

enum TDVParseState : unsigned char {
  dvpsStart = 0,
  dvpsError = 1,
  dvpsDone = 2,
  dvpsSelect = 3,
  dvpsFields = 4,
  dvpsFrom = 6,
  dvpsTables = 7,
  dvpsWhere = 8,
  dvpsGroupBy = 9,
  dvpsHaving = 10,
  dvpsOrderBy = 11,
  dvpsUnexpected = 12,
  dvpsLimit = 13,
};

class TDVSelectParser;
class TDVTextOut;
using TDVParserErrorEvent = std::function<void(TDVSelectParser* sender, const std::string& errorMsg,
                                               const std::string& token, int lineNo, int linePos)>;

// Deepest nesting of parentheses and NOT that a statement may have, as read and as written.
constexpr int kMaxNesting = 256;

namespace syntax {
struct ParseRun;
class Builder;
}  // namespace syntax

class TDVSelectParser {
 public:
  TDVSelectParser();
  virtual ~TDVSelectParser();
  TDVSelectParser(const TDVSelectParser&) = delete;
  TDVSelectParser& operator=(const TDVSelectParser&) = delete;

  // A nested query reads and writes with the scanner of the statement around it, so that the
  // whole statement has one dialect, one quoting and one letter case.
  TDVSQLScanner* Scanner() const { return scanner_; }
  // The SQL of the host's database; the scanner holds it, since it writes names by it.
  TDVDialect Dialect() const { return scanner_->Dialect; }
  void SetDialect(TDVDialect dialect) { scanner_->Dialect = dialect; }

  // The query this one is nested in (a subquery's, a derived table's, a set-operation part's
  // or a WITH query's), not owned; none for the statement's own query.
  TDVSelectParser* Outer() const { return outer_; }
  // The statement's own query: this one when it is nested in none.
  TDVSelectParser* Root() const { return root_; }
  // A new empty query nested in this one, with the settings of the statement (operators,
  // aggregates, scanner, script format): the owner that takes it (a condition value, a column,
  // a derived table ...) keeps it.
  std::unique_ptr<TDVSelectParser> NewSubquery();
  // The statement's queries in their order: the query itself, then for each query its
  // set-operation parts, its WITH queries and the subqueries of its clauses, each followed by
  // those nested in it. The label of an entry names its place for a reader ("WHERE 1",
  // "UNION 2", "WITH totals" ...) and its path joins the labels from the statement down.
  struct TDVQueryEntry {
    TDVSelectParser* Query = nullptr;
    int Level = 0;  // 0 for the statement's own query
    std::string Label;
    std::string Path;
  };
  std::vector<TDVQueryEntry> Queries();
  // The parts after this query's own, in their order (set operations): the statement's
  // result is this query's rows joined with theirs, then sorted and limited by this query's
  // ORDER BY and LIMIT.
  int SetPartCount() const { return static_cast<int>(setParts_.size()); }
  TDVSetPart& SetPart(int index) { return setParts_[index]; }
  const TDVSetPart& SetPart(int index) const { return setParts_[index]; }
  // A new empty part at the end, joined by `op`; the query it holds.
  TDVSelectParser* AddSetPart(TDVSetOperator op);
  void DeleteSetPart(int index);
  // The named queries of the WITH clause before this query, in their order.
  int WithQueryCount() const { return static_cast<int>(withQueries_.size()); }
  TDVWithQuery& WithQuery(int index) { return withQueries_[index]; }
  const TDVWithQuery& WithQuery(int index) const { return withQueries_[index]; }
  // A new named query with an empty query at the end of the WITH clause.
  TDVWithQuery& AddWithQuery(const std::string& name);
  void DeleteWithQuery(int index);
  // The named query that a table of this query names: of this query's WITH clause, else of
  // the nearest query around it whose clause names it; none for a table of the database.
  const TDVWithQuery* FindWithQuery(const std::string& name) const;
  // The names of the output columns in their order ("*" for all columns of the tables, which
  // only the database knows).
  std::vector<std::string> OutputNames() const;
  // The queries nested directly in this one, each with its label, in their order.
  void NestedQueries(std::vector<std::pair<TDVSelectParser*, std::string>>& out);
  // The subqueries of the columns and conditions, in their order: those that may refer to
  // this query's tables.
  void ExpressionQueries(std::vector<TDVSelectParser*>& out) const;
  // Writes the query into the text of the statement around it, indented one level deeper.
  void WriteNested(TDVTextOut& out) const;
  bool Success() const { return success_; }
  TDVParseState State() const { return state_; }
  TDVTableDefs& TableDefs() const { return *tableDefs_; }
  TDVWhereItems& WhereItems() const { return *whereItems_; }
  TDVOrderByItems& OrderByItems() const { return *orderByItems_; }
  TDVGroupByItems& GroupByItems() const { return *groupByItems_; }
  TDVHavingItems& HavingItems() const { return *havingItems_; }
  // The statement's: a nested query reads and writes with those of the statement's own query.
  TDVWordList& Aggregates() { return root_->aggregates_; }
  const TDVWordList& Aggregates() const { return root_->aggregates_; }
  TDVOperators& Operators() { return root_->operators_; }
  const TDVOperators& Operators() const { return root_->operators_; }
  TDVScriptFormat* ScriptFormat() const { return root_->scriptFormat_.get(); }

  TDVParserErrorEvent OnParserError;

  void SetSQL(const std::string& s);
  // True when the text of the last SetSQL held no statement: blanks and comments only, with
  // one ";" at most (the model was cleared).
  bool NoStatement() const { return noStatement_; }
  virtual void GetSQL(std::string& s) const;
  std::string GetSQL() const;
  // The statement with its WHERE and HAVING clauses left out: a designer that keeps its condition
  // trees apart (its history) reads the rest back from this.
  std::string GetSQLWithoutConditions() const;
  virtual void Clear();
  virtual bool GetDistinct() const { return distinct_; }
  virtual void SetDistinct(bool b) { distinct_ = b; }
  // The row limit and the rows passed over before it (LIMIT n OFFSET m), as expression texts
  // written as they are; empty for none.
  const std::string& Limit() const { return limit_; }
  void SetLimit(const std::string& limit) { limit_ = limit; }
  const std::string& Offset() const { return offset_; }
  void SetOffset(const std::string& offset) { offset_ = offset; }
  // Whether the limit and the offset are written as the standard has them (OFFSET m ROWS
  // FETCH FIRST n ROWS ONLY), as read, instead of LIMIT n OFFSET m.
  bool FetchFirst() const { return fetchFirst_; }
  void SetFetchFirst(bool fetchFirst) { fetchFirst_ = fetchFirst; }
  // The expressions of PostgreSQL's DISTINCT ON (...) as written, written while DISTINCT is on;
  // empty for a plain DISTINCT.
  const std::string& DistinctOn() const { return distinctOn_; }
  void SetDistinctOn(const std::string& expressions) { distinctOn_ = expressions; }
  // The comments before and after the statement, and those beside its LIMIT clause; the other
  // comments stand with their items (TDVCollectionItem::Comments, TDVStringList::CommentsOf).
  TDVComments& StatementComments() { return statementComments_; }
  const TDVComments& StatementComments() const { return statementComments_; }
  TDVComments& LimitComments() { return limitComments_; }
  const TDVComments& LimitComments() const { return limitComments_; }
  // The table known by `oldAlias` is known by `newAlias` from now on, everywhere the model names
  // it: its joins, and the texts it keeps as written (expressions of columns, conditions, ON
  // conditions kept, sorting and grouping items, the limit), where a name that qualifies
  // another by the old alias is written as the new one. A designer calls it when the user
  // renames a table on the diagram.
  void RenameAlias(const std::string& oldAlias, const std::string& newAlias);
  void SetScriptFormat(const TDVScriptFormat& f);
  std::string FormatKeyword(const std::string& s) const;
  std::string FormatFunctionName(const std::string& s) const;

  virtual void GetDefaultAggregates(std::string& s) const { s = "SUM,MIN,MAX,AVG,COUNT"; }
  virtual bool IsJoinKeyword(std::string_view s) const;
  virtual void LoadAggregates();
  virtual void LoadOperators();

 protected:
  virtual std::unique_ptr<TDVSQLScanner> CreateScanner();
  virtual std::unique_ptr<TDVTableDefs> CreateTableDefs();
  virtual std::unique_ptr<TDVWhereItems> CreateWhereItems();
  virtual std::unique_ptr<TDVHavingItems> CreateHavingItems();
  virtual void Parse();
  virtual void DoError(const std::string& token, int lineNo, int linePos);

 private:
  using ParseRun = syntax::ParseRun;
  // Clear without the scanner.
  void ClearModel();
  void ParseStart(ParseRun& run);
  void ParseSelect(ParseRun& run);
  void ParseFields(ParseRun& run);
  void ParseField(ParseRun& run);
  void ParseFrom(ParseRun& run);
  void ParseTables(ParseRun& run);
  void ParseTable(ParseRun& run);
  // A derived table at its "(": the subquery and its alias.
  void ParseDerivedTable(ParseRun& run);
  // A table read into the FROM list, from its first token up to the read position.
  void PlaceFromTable(ParseRun& run, TDVTableDef* table, size_t nameToken);
  // True at the first word of a join: a join kind, JOIN, or CROSS JOIN.
  bool StartsJoin(ParseRun& run);
  void ParseJoin(ParseRun& run);
  // USING (columns) of a join, at USING.
  void ParseUsing(ParseRun& run, TDVJoinKind kind, size_t joinToken);
  // The ON condition of a join: comparisons of two fields joined by AND, at any depth of
  // parentheses; each becomes a join.
  bool ParseJoinCondition(ParseRun& run, TDVJoinKind kind, size_t joinToken, int depth);
  // True when the condition at `index` is one or more comparisons of two fields that become
  // joins, not a condition to keep as written.
  bool PlainJoinConditionAt(ParseRun& run, size_t index);
  bool AndGroupAt(ParseRun& run, size_t index);
  bool AddJoinComparison(ParseRun& run, TDVJoinKind kind, size_t joinToken, size_t firstToken,
                         const std::string& op);
  void ParseWhere(ParseRun& run);
  void ParseGroupBy(ParseRun& run);
  void ParseHaving(ParseRun& run);
  void ParseOrderBy(ParseRun& run);
  // One item of GROUP BY or ORDER BY into the run's ListItem, its text as the model keeps it
  // into `text`.
  bool ParseListItem(ParseRun& run, std::string& text);
  void ParseLimit(ParseRun& run);
  bool ParseCriteria(ParseRun& run, TDVCriterions& group);
  bool ReadNamePath(ParseRun& run, std::vector<std::string>& parts);
  void FinishClauses(ParseRun& run);
  void ResolveWaitingColumns(ParseRun& run);
  void PutTablesInFromOrder(ParseRun& run);
  bool CheckJoinOrder(ParseRun& run);
  bool CheckStarOrder(ParseRun& run);
  void SettleGroupBy(ParseRun& run);
  void NameMadeUpColumns(ParseRun& run);
  // Gives every comment of the text to the item it stood beside.
  void PlaceComments(ParseRun& run);
  // The comments of the scanner that are this run's own: not those of its nested queries, nor
  // those outside the parentheses of a nested query's own run.
  const std::vector<TDVSQLScanner::TDVCommentSpan>& OwnComments(ParseRun& run, size_t count);
  bool CheckNesting(ParseRun& run);
  // The clauses of a statement in their order; a clause may follow those before it.
  enum TClause { kWhere, kGroupBy, kHaving, kOrderBy, kLimit, kNoClause };
  // Goes on at the end of the statement or at a clause from `first` on.
  void AfterClause(ParseRun& run, TClause first);
  void ParseClauses(ParseRun& run);
  void CheckOneStatement(ParseRun& run);
  // Reports an error of any code at the given start of its token.
  void RaiseError(TDVErrorCode code, const std::string& token, int lineNo, int linePos);
  // Refuses a text with a NUL byte at `at`.
  void RefuseNul(const std::string& s, size_t at);

  // Of a nested query: made by NewSubquery.
  explicit TDVSelectParser(TDVSelectParser& outer);
  friend struct syntax::ParseRun;
  friend class syntax::Builder;
  // The run of the parse under way, whose nested queries the model takes; none between parses.
  ParseRun* activeRun_ = nullptr;
  // Parse, for the statement's own query (nested false) or a nested one.
  // A part of a set operation ends at the next operator, ORDER BY or LIMIT.
  void ParseAs(bool nested, int baseDepth, size_t commentsFrom, bool part = false);
  // Reads a nested query from the run of the query around it, whose scanner stands on the
  // query's first word; the query ends before the ")" that closes the one before that word.
  // Errors go to OnParserError.
  void ParseNested(int baseDepth, size_t commentsFrom, bool part) {
    ParseAs(true, baseDepth, commentsFrom, part);
  }
  std::unique_ptr<TDVSQLScanner> ownScanner_;  // none for a nested query
  TDVSQLScanner* scanner_ = nullptr;
  TDVSelectParser* outer_ = nullptr;
  TDVSelectParser* root_ = this;
  // The error code of the last error raised, for the query around a nested one.
  TDVErrorCode lastError_ = dvecInvalidToken;
  std::vector<TDVSetPart> setParts_;
  std::vector<TDVWithQuery> withQueries_;
  // WITH and its named queries, at WITH.
  void ParseWith(ParseRun& run);
  // The set operator (UNION [ALL], INTERSECT, EXCEPT) at `index`: the number of its words,
  // 0 for none.
  int SetOperatorAt(ParseRun& run, size_t index, TDVSetOperator& op);
  // The parts after the query's own, at the first operator; then ORDER BY and LIMIT.
  void ParseSetParts(ParseRun& run);
  // Of the statement's own query: the last statement read had a nested query.
  bool nestedRead_ = false;
  bool success_ = true;
  TDVParseState state_ = dvpsStart;
  std::unique_ptr<TDVTableDefs> tableDefs_;
  std::unique_ptr<TDVWhereItems> whereItems_;
  // The plan of the FROM items that the join order is checked against, kept for its room.
  TDVJoinPlan joinPlanRoom_;
  std::unique_ptr<TDVOrderByItems> orderByItems_;
  std::unique_ptr<TDVGroupByItems> groupByItems_;
  std::unique_ptr<TDVHavingItems> havingItems_;
  TDVWordList aggregates_;
  TDVOperators operators_;
  bool distinct_ = false;
  std::string limit_;
  std::string offset_;
  bool fetchFirst_ = false;
  std::string distinctOn_;
  TDVComments statementComments_;
  TDVComments limitComments_;
  bool noStatement_ = false;
  std::unique_ptr<TDVScriptFormat> scriptFormat_;
  // The run of the last statement, kept for the room of its lists (none while a parse uses it).
  std::unique_ptr<ParseRun> run_;
};

// `text`, an expression as the model keeps it, with every name that qualifies another by
// `oldAlias` (as the scanner's dialect compares names) written as `newAlias`: in quotes where
// the old one stood in quotes or the new one needs them. Strings and other names stay as they
// are.
std::string RenameQualifier(const TDVSQLScanner& scanner, std::string_view text,
                            std::string_view oldAlias, std::string_view newAlias);

}  // namespace dravel
