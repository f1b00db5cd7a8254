/*
 * Builds the count statements from the parser's model. Each one comes from a fresh parser that
 * reads the model's own SQL again, then loses every table not kept and all columns and other
 * clauses. Make first writes one statement per table. It then walks the join plan's FROM items,
 * chaining each join's before and after statements, and ends each item with its whole statement.
 * An empty Rows from the writer stops Make where it stands.
 */
#include "DVCountPlan.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "DVCriteria.h"
#include "DVJoinPlan.h"
#include "DVSelectParser.h"
#include "DVTableDefs.h"

namespace dravel {

namespace {

// Folds MIN and MAX away. MIN(x) is false, but MAX(SUM(x)) is true through its argument. An
// aggregate that is raw expression text counts as summing.
bool SumsOver(const TDVFunctionDef& column, const TDVWordList& aggregates) {
  if (!IsAggregateColumn(column, aggregates)) return false;
  if (column.Kind() != dvekFunction) return true;
  std::string name = column.Text();
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  if (name != "MIN" && name != "MAX") return true;
  for (int i = 0; i < column.Args().Count(); ++i)
    if (SumsOver(*column.Args().Items(i), aggregates)) return true;
  return false;
}

// The statement of the model with only the tables `keep` (by alias) and their joins among
// themselves, every column, and no other clause.
class TDVReducedWriter {
 public:
  explicit TDVReducedWriter(const TDVSelectParser& parser) : statement_(parser.GetSQL()) {
    dialect_ = parser.Dialect();
    quote_ = parser.Scanner()->QuoteIdentifiers;
  }

  std::string Write(const std::set<std::string>& keep) const {
    TDVSelectParser scratch;
    scratch.SetDialect(dialect_);
    scratch.Scanner()->QuoteIdentifiers = quote_;
    scratch.SetSQL(statement_);
    if (!scratch.Success()) return std::string();
    TDVTableDefs& tables = scratch.TableDefs();
    // Deleting from the back leaves the places of the tables still to test unchanged.
    for (int i = tables.Count() - 1; i >= 0; --i)
      if (!keep.count(tables.Items(i)->AliasOrName())) tables.Delete(i);
    for (int i = 0; i < tables.Count(); ++i) tables.Items(i)->Fields().Clear();
    scratch.WhereItems().Clear();
    scratch.HavingItems().Clear();
    scratch.OrderByItems().Clear();
    scratch.GroupByItems().Clear();
    // With grouping not marked as read, the write recomputes GROUP BY from the columns, and with
    // every column cleared just above, it implies no key.
    scratch.GroupByItems().SetReadGrouping(false);
    scratch.SetLimit(std::string());
    scratch.SetOffset(std::string());
    scratch.SetDistinct(false);
    scratch.SetDistinctOn(std::string());
    scratch.StatementComments() = TDVComments();
    return scratch.GetSQL();
  }

 private:
  std::string statement_;
  TDVDialect dialect_;
  bool quote_;
};

}  // namespace

void TDVCountPlan::Make(const TDVSelectParser& parser) {
  tables_.clear();
  joins_.clear();
  items_.clear();
  sums_ = false;
  const TDVTableDefs& defs = parser.TableDefs();
  if (defs.Count() == 0) return;
  const TDVReducedWriter writer(parser);

  for (int i = 0; i < defs.Count(); ++i) {
    const TDVTableDef* def = defs.Items(i);
    TDVCountTable table;
    table.Alias = def->AliasOrName();
    table.Schema = def->Schema();
    table.OwnName = std::string(def->OwnName());
    table.Rows = writer.Write({table.Alias});
    if (table.Rows.empty()) return;
    tables_.push_back(std::move(table));
    for (int f = 0; f < def->Fields().Count(); ++f)
      sums_ = sums_ || SumsOver(*def->Fields().Items(f), parser.Aggregates());
  }

  TDVJoinPlan plan;
  plan.Make(defs);
  for (const TDVFromItemPlan& item : plan.Items()) {
    const int index = static_cast<int>(items_.size());
    // For FROM a JOIN b JOIN c: the first join goes from {a} to {a,b}, the second from {a,b} to
    // {a,b,c}, and the item's Rows is the last statement. Aliases come out of the set sorted by
    // text.
    std::set<std::string> brought{item.First->AliasOrName()};
    std::string before = writer.Write(brought);
    for (size_t s = item.FirstStep; s < item.FirstStep + item.StepCount; ++s) {
      const TDVJoinStep& step = plan.Steps()[s];
      TDVCountJoin join;
      join.FromAlias = step.From->AliasOrName();
      join.TableAlias = step.Table->AliasOrName();
      join.Item = index;
      brought.insert(join.TableAlias);
      join.RowsBefore = before;
      join.RowsAfter = writer.Write(brought);
      before = join.RowsAfter;
      joins_.push_back(std::move(join));
    }
    TDVCountItem whole;
    whole.Aliases.assign(brought.begin(), brought.end());
    whole.Rows = before;
    items_.push_back(std::move(whole));
  }
}

}  // namespace dravel
