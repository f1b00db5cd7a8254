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
};

class TDVSelectParser;
using TDVParserErrorEvent = std::function<void(TDVSelectParser* sender, const std::string& errorMsg,
                                               const std::string& token, int lineNo, int linePos)>;

// Deepest nesting of parentheses and NOT that a statement may have, as read and as written.
constexpr int kMaxNesting = 256;

namespace syntax {
struct ParseRun;
}  // namespace syntax

class TDVSelectParser {
 public:
  TDVSelectParser();
  virtual ~TDVSelectParser();
  TDVSelectParser(const TDVSelectParser&) = delete;
  TDVSelectParser& operator=(const TDVSelectParser&) = delete;

  TDVSQLScanner* Scanner() const { return scanner_.get(); }
  // The SQL of the host's database; the scanner holds it, since it writes names by it.
  TDVDialect Dialect() const { return scanner_->Dialect; }
  void SetDialect(TDVDialect dialect) { scanner_->Dialect = dialect; }
  bool Success() const { return success_; }
  TDVParseState State() const { return state_; }
  TDVTableDefs& TableDefs() const { return *tableDefs_; }
  TDVWhereItems& WhereItems() const { return *whereItems_; }
  TDVOrderByItems& OrderByItems() const { return *orderByItems_; }
  TDVGroupByItems& GroupByItems() const { return *groupByItems_; }
  TDVHavingItems& HavingItems() const { return *havingItems_; }
  TDVWordList& Aggregates() { return aggregates_; }
  const TDVWordList& Aggregates() const { return aggregates_; }
  TDVOperators& Operators() { return operators_; }
  const TDVOperators& Operators() const { return operators_; }
  TDVScriptFormat* ScriptFormat() const { return scriptFormat_.get(); }

  TDVParserErrorEvent OnParserError;

  void SetSQL(const std::string& s);
  // True when the text of the last SetSQL held no statement: blanks and comments only, with
  // one ";" at most (the model was cleared).
  bool NoStatement() const { return noStatement_; }
  virtual void GetSQL(std::string& s) const;
  std::string GetSQL() const;
  virtual void Clear();
  virtual bool GetDistinct() const { return distinct_; }
  virtual void SetDistinct(bool b) { distinct_ = b; }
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
  void ParseJoin(ParseRun& run);
  void ParseWhere(ParseRun& run);
  void ParseGroupBy(ParseRun& run);
  void ParseHaving(ParseRun& run);
  void ParseOrderBy(ParseRun& run);
  bool ParseCriteria(ParseRun& run, TDVCriterions& group);
  bool ReadNamePath(ParseRun& run, std::vector<std::string>& parts);
  void FinishClauses(ParseRun& run);
  void ResolveWaitingColumns(ParseRun& run);
  void PutTablesInFromOrder(ParseRun& run);
  bool CheckJoinOrder(ParseRun& run);
  void SettleGroupBy(ParseRun& run);
  void NameMadeUpColumns(ParseRun& run);
  bool CheckNesting(ParseRun& run);
  void AfterClause(ParseRun& run, bool allowGroupBy, bool allowHaving, bool allowOrderBy,
                   bool allowWhere = false);
  void ParseClauses(ParseRun& run);
  void CheckOneStatement(ParseRun& run);
  // Reports an error of any code at the given start of its token.
  void RaiseError(TDVErrorCode code, const std::string& token, int lineNo, int linePos);
  // Refuses a text with a NUL byte at `at`.
  void RefuseNul(const std::string& s, size_t at);

  std::unique_ptr<TDVSQLScanner> scanner_;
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
  bool noStatement_ = false;
  std::unique_ptr<TDVScriptFormat> scriptFormat_;
  // The run of the last statement, kept for the room of its lists (none while a parse uses it).
  std::unique_ptr<ParseRun> run_;
};

}  // namespace dravel
