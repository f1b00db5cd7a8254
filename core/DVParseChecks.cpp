// What the parser settles once the whole statement is read: where columns that name no
// table belong, the order of the tables, and the checks that keep a statement's meaning.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>

#include "DVJoinPlan.h"
#include "DVSelectParser.h"
#include "DVSyntax.h"
#include "DVTextOut.h"

namespace dravel {

using syntax::Builder;
using syntax::ParseRun;

void TDVSelectParser::FinishClauses(ParseRun& run) {
  ResolveWaitingColumns(run);
  PutTablesInFromOrder(run);
  if (!CheckJoinOrder(run)) return;
  SettleGroupBy(run);
  // ORDER BY is known now: the made-up output names keep clear of the names it uses.
  if (orderByItems_->Count() > 0) NameMadeUpColumns(run);
  CheckNesting(run);
}

namespace {

// The text of a column as written, without the table its fields would be qualified with.
void WriteUnqualified(const TDVFunctionDef& node, std::string& out) {
  const TDVSQLScanner* scanner = node.Parser()->Scanner();
  if (node.Args().Count() > 0) {
    out += node.Parser()->FormatFunctionName(node.Text());
    out += '(';
    for (int i = 0; i < node.Args().Count(); ++i) {
      if (i) out += ", ";
      WriteUnqualified(*node.Args().Items(i), out);
    }
    out += ')';
  } else if (node.Kind() == dvekField) {
    out += scanner->QuoteSingleName(node.Text());
  } else {
    out += node.GetSQL();
  }
}

bool HasField(const TDVFunctionDef& node) {
  if (node.Kind() == dvekField) return true;
  for (int i = 0; i < node.Args().Count(); ++i)
    if (HasField(*node.Args().Items(i))) return true;
  return false;
}

}  // namespace

void TDVSelectParser::ResolveWaitingColumns(ParseRun& run) {
  TDVTableDef* waiting = run.Waiting;
  // The first two tables with a name.
  TDVTableDef* named[2] = {nullptr, nullptr};
  size_t namedCount = 0;
  for (int i = 0; i < tableDefs_->Count() && namedCount < 2; ++i) {
    TDVTableDef* table = tableDefs_->Items(i);
    if (!table->TableName().empty()) named[namedCount++] = table;
  }
  if (!waiting || namedCount == 0) return;
  TDVTableDef* target = named[0];
  if (namedCount > 1) {
    // With several tables a name without table is ambiguous to the model: the column is
    // kept as written.
    for (int i = 0; i < waiting->Fields().Count(); ++i) {
      TDVFieldDef* column = waiting->Fields().Items(i);
      if (!HasField(*column)) continue;
      std::string text;
      WriteUnqualified(*column, text);
      const std::string outputName = column->OutputName();
      const bool call = column->Args().Count() > 0;
      column->Args().Clear();
      // Assign through a scratch column so that the output name stays as it was.
      TDVFieldDef scratch;
      scratch.SetParser(this);
      scratch.SetText(text);
      scratch.SetKind(call ? dvekExpression : dvekNone);
      scratch.SetOutputName(outputName);
      scratch.SetOutputNameGiven(column->OutputNameGiven());
      column->Assign(scratch);
    }
  }
  tableDefs_->MoveFields(waiting, target);
  tableDefs_->Delete(tableDefs_->IndexOf(waiting));
  run.Waiting = nullptr;
}

void TDVSelectParser::PutTablesInFromOrder(ParseRun& run) {
  // Mostly the tables stand in FROM order already, which is seen in one walk of two lists.
  const std::vector<TDVTableDef*>& order = run.TableOrder;
  bool inOrder = order.size() <= static_cast<size_t>(tableDefs_->Count());
  for (size_t i = 0; inOrder && i < order.size(); ++i)
    inOrder = tableDefs_->Items(static_cast<int>(i)) == order[i];
  if (!inOrder) tableDefs_->Reorder(order);
}

bool TDVSelectParser::CheckJoinOrder(ParseRun& run) {
  // The generator writes each FROM item depth first from its first table, every table brought
  // in by the first join that reaches it and every further condition with the JOIN of the
  // later of its two tables. Inner joins may change places and conditions that way; outer
  // joins keep the rows they keep only when every condition stays with its JOIN, and right and
  // full joins only in the order read.
  TDVJoinPlan& plan = joinPlanRoom_;
  if (run.StarSelect && !CheckStarOrder(run)) return false;
  for (const ParseRun::FromItem& item : run.FromItems) {
    if (item.Joins.empty()) continue;
    bool outer = false;
    bool rightOrFull = false;
    bool anyUsing = false;
    for (const ParseRun::JoinRead& read : item.Joins) {
      outer = outer || read.Join->JoinKind != dvjkInner;
      rightOrFull = rightOrFull || read.Join->JoinKind == dvjkRightOuter ||
                    read.Join->JoinKind == dvjkFullOuter;
      anyUsing = anyUsing || read.Join->Using;
    }
    if (!outer && !anyUsing) continue;
    // An outer join keeps its rows only with the tables and conditions it was written with; a
    // USING looks at the tables before it, which must stay those written.
    if (item.Loose) {
      for (const ParseRun::JoinRead& read : item.Joins) {
        if (read.Join->JoinKind != dvjkInner || read.Join->Using) {
          run.Fail(read.TokenIndex);
          return false;
        }
      }
    }
    plan.MakeItem(*tableDefs_, item.Tables.front());
    const std::vector<TDVJoinStep>& steps = plan.Steps();
    // The step of each JOIN read: the one that brings in the same table by the same join.
    std::unordered_map<const TDVJoinDef*, int> stepOfJoin;
    for (size_t k = 0; k < steps.size(); ++k)
      if (!steps[k].TurnedRound) stepOfJoin.emplace(steps[k].Join, static_cast<int>(k));
    std::vector<int> stepOfRead(item.Joins.size(), -1);
    for (size_t i = 0; i < item.Joins.size(); ++i) {
      const auto found = stepOfJoin.find(item.Joins[i].Join);
      if (found != stepOfJoin.end()) stepOfRead[i] = found->second;
      const bool moved = (rightOrFull || anyUsing) && stepOfRead[i] != static_cast<int>(i);
      if (stepOfRead[i] < 0 || moved) {
        run.Fail(item.Joins[i].TokenIndex);
        return false;
      }
    }
    // Each further condition is written with the JOIN it was read with, and no other.
    size_t conditions = 0;
    for (const ParseRun::ConditionRead& read : item.Conditions) {
      const TDVJoinStep& step = steps[stepOfRead[read.JoinIndex]];
      const auto begin = plan.Conditions().begin() + step.FirstCondition;
      if (std::find(begin, begin + step.ConditionCount, read.Join) == begin + step.ConditionCount) {
        run.Fail(item.Joins[read.JoinIndex].TokenIndex);
        return false;
      }
      ++conditions;
    }
    if (conditions != plan.Conditions().size()) {
      run.Fail(item.Joins.front().TokenIndex);
      return false;
    }
  }
  return true;
}

bool TDVSelectParser::CheckStarOrder(ParseRun& run) {
  // A lone * gives the columns of the tables in the order of the FROM clause. A table joined
  // without a condition of its own may be written elsewhere, which would change that order.
  bool loose = false;
  for (const ParseRun::FromItem& item : run.FromItems) loose = loose || item.Loose;
  if (!loose) return true;
  TDVJoinPlan& plan = joinPlanRoom_;
  plan.Make(*tableDefs_);
  const std::vector<TDVTableDef*>& order = run.TableOrder;
  size_t k = 0;
  auto next = [&](const TDVTableDef* table) {
    if (k < order.size() && order[k] == table) {
      ++k;
      return true;
    }
    if (k < order.size()) run.Fail(run.TableTokens[k]);
    return false;
  };
  for (const TDVFromItemPlan& item : plan.Items()) {
    if (!next(item.First)) return false;
    for (size_t s = item.FirstStep; s < item.FirstStep + item.StepCount; ++s)
      if (!next(plan.Steps()[s].Table)) return false;
  }
  return true;
}

void TDVSelectParser::SettleGroupBy(ParseRun& run) {
  // GROUP BY is derived from the select list when the statement is written. A statement whose
  // own grouping (none included) differs from the derived one keeps its own: the derived list
  // would change the groups.
  std::vector<TDVFieldDef*>& columns = run.Columns;
  tableDefs_->FieldsInOrder(columns);
  std::vector<const TDVFieldDef*>& keys = run.ImpliedGroupKeys;
  ImpliedGroupColumns(columns, Aggregates(), keys);
  if (!run.HasGroupBy) {
    groupByItems_->SetReadGrouping(!keys.empty());
    return;
  }
  const TDVTableDef* firstNamed = nullptr;
  size_t namedCount = 0;
  for (int i = 0; i < tableDefs_->Count() && namedCount < 2; ++i) {
    if (tableDefs_->Items(i)->TableName().empty()) continue;
    if (!firstNamed) firstNamed = tableDefs_->Items(i);
    ++namedCount;
  }
  // The derived and the read list are compared through keys of a table's alias (or name) and a
  // column's text in upper case, made in the run's room.
  std::string& keyText = run.GroupByKey;
  auto key = [&keyText](std::string_view table, std::string_view field) -> const std::string& {
    GroupKey(table, field, keyText);
    return keyText;
  };
  auto keyOf = [&key](const TDVFieldDef& field) -> const std::string& {
    const TDVTableDef* table = field.Table();
    return key(table ? std::string_view(table->AliasOrName()) : std::string_view(), field.Text());
  };
  TDVNameMap<bool>& derivedKeys = run.DerivedGroupByKeys;
  derivedKeys.Clear();
  for (const TDVFieldDef* field : keys) derivedKeys.Emplace(keyOf(*field), true);
  Builder builder(*this);
  TDVNameMap<bool>& readKeys = run.ReadGroupByKeys;
  readKeys.Clear();
  for (ParseRun::GroupByRead& item : run.GroupBy) {
    bool resolved = true;
    if (item.Kept) {
      // An expression kept as text is never one of the derived items.
      resolved = false;
    } else if (item.IsNumber) {
      const long position = std::strtol(item.Parts[0].c_str(), nullptr, 10);
      const TDVFieldDef* field = position >= 1 && position <= static_cast<long>(columns.size())
                                     ? columns[position - 1]
                                     : nullptr;
      resolved = field && field->Kind() == dvekField && field->Table();
      if (resolved) key(field->Table()->AliasOrName(), field->Text());
    } else if (item.Parts.size() == 2) {
      key(builder.ModelName(item.Parts[0]), builder.ModelName(item.Parts[1]));
    } else if (item.Parts.size() == 1 && namedCount <= 1) {
      // One table, or none at all: a name alone is a column of the only table there is.
      key(firstNamed ? std::string_view(firstNamed->AliasOrName()) : std::string_view(),
          builder.ModelName(item.Parts[0]));
    } else {
      resolved = false;
    }
    if (!resolved || !derivedKeys.Find(keyText)) {
      groupByItems_->SetReadGrouping(true);
      return;
    }
    readKeys.Emplace(keyText, true);
    item.Key = keyText;
  }
  for (const TDVFieldDef* field : keys) {
    if (!readKeys.Find(keyOf(*field))) {
      groupByItems_->SetReadGrouping(true);
      return;
    }
  }
  groupByItems_->SetReadGrouping(false);
}

namespace {

// True when SELECT or WITH follows the parenthesis at `open`, after blanks and line breaks.
bool OpensSubquery(const std::string& text, size_t open) {
  size_t i = open + 1;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\r' || text[i] == '\n')) ++i;
  return (i + 6 <= text.size() && SameText(std::string_view(text).substr(i, 6), "SELECT")) ||
         (i + 4 <= text.size() && SameText(std::string_view(text).substr(i, 4), "WITH"));
}

// Deepest nesting of parentheses in written text, a NOT before a parenthesis and a subquery in
// its parentheses counting as one more, as the reader counts them.
int WrittenDepth(const std::string& text) {
  int depth = 0;
  int deepest = 0;
  std::vector<int> weights;
  char quote = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '-' && i + 1 < text.size() && text[i + 1] == '-') {
      // A comment holds no nesting.
      i = std::min(text.find('\n', i), text.size());
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      const size_t close = text.find("*/", i + 2);
      i = close == std::string::npos ? text.size() : close + 1;
    } else if (c == '(') {
      int weight = 1;
      if (i >= 4 && text[i - 1] == ' ' && SameText(text.substr(i - 4, 3), "NOT") &&
          (i == 4 || !std::isalnum(static_cast<unsigned char>(text[i - 5]))))
        weight = 2;
      if (OpensSubquery(text, i)) ++weight;
      depth += weight;
      weights.push_back(weight);
      deepest = std::max(deepest, depth);
    } else if (c == ')' && !weights.empty()) {
      depth -= weights.back();
      weights.pop_back();
    }
  }
  return deepest;
}

}  // namespace

bool TDVSelectParser::CheckNesting(ParseRun& run) {
  // Every level of written nesting stems from a token of the conditions: a parenthesis, a
  // NOT, an AND or OR inside another group, a call, an IN list; a token gives at most three
  // levels (NOT, its parenthesis and the one around the condition). Short conditions therefore
  // cannot be written too deep, and are not written out just to be measured.
  constexpr size_t kLevelsPerToken = 4;  // one spare
  std::string text;
  if (!outer_ && nestedRead_ && !run.Subqueries.empty()) {
    // Subqueries nest the whole statement: it is measured as written, and refused at its first
    // subquery when it would not read back.
    GetSQL(text);
    if (WrittenDepth(text) > kMaxNesting) {
      run.Fail(run.Subqueries.front().TokenIndex, dvecNestingTooDeep);
      return false;
    }
  }
  if (run.CriteriaTokens * kLevelsPerToken <= static_cast<size_t>(kMaxNesting)) return true;
  whereItems_->GetSQL(text);
  if (WrittenDepth(text) > kMaxNesting) {
    run.Fail(run.WhereToken, dvecNestingTooDeep);
    return false;
  }
  havingItems_->GetSQL(text);
  if (WrittenDepth(text) > kMaxNesting) {
    run.Fail(run.HavingToken, dvecNestingTooDeep);
    return false;
  }
  return true;
}

}  // namespace dravel
