#include "DVOuterJoinCheck.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <unordered_map>

#include "DVCriteria.h"
#include "DVDialect.h"
#include "DVJoinPlan.h"
#include "DVSelectParser.h"
#include "DVTableDefs.h"

namespace dravel {

namespace {

std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

// IS NULL, IS NOT NULL, IS, IS NOT, IS [NOT] DISTINCT FROM: each can be true for the row the
// outer join made up, so none of them undoes it.
bool AboutNull(const std::string& operatorName) {
  const std::string op = Upper(operatorName);
  return op.find("NULL") != std::string::npos || op.rfind("IS", 0) == 0;
}

// The table a field node names by its qualifier; none for a bare or unknown name.
const TDVTableDef* TableOfField(const TDVSelectParser& parser, const TDVFunctionDef& node) {
  std::vector<TDVNamePart> parts;
  std::string error;
  if (!SplitQualifiedName(parser.Dialect(), node.Text(), parts, error) || parts.size() < 2)
    return nullptr;
  const std::string& qualifier = parts[parts.size() - 2].Name;
  if (const TDVTableDef* table = parser.TableDefs().FindByAlias(qualifier)) return table;
  return parser.TableDefs().FindByName(qualifier);
}

// The tables a condition compares, when its every side is a plain field or a constant; false
// for any other value, whose result on a made-up row of NULLs cannot be told without running it.
bool PlainSides(const TDVSelectParser& parser, const TDVCriterion& condition,
                std::vector<const TDVTableDef*>& tables) {
  const auto take = [&](const TDVFunctionDef& node) {
    switch (node.Kind()) {
      case dvekField:
        if (const TDVTableDef* table = TableOfField(parser, node)) tables.push_back(table);
        return true;
      case dvekInteger:
      case dvekFloat:
      case dvekString:
        return true;
      default:
        return false;
    }
  };
  if (!take(condition.Expression())) return false;
  for (int i = 0; i < condition.Values().Count(); ++i)
    if (!take(*condition.Values().Items(i))) return false;
  return true;
}

}  // namespace

std::vector<TDVOptionalSideCondition> FindOptionalSideConditions(const TDVSelectParser& parser) {
  std::vector<TDVOptionalSideCondition> found;
  const TDVWhereItems& where = parser.WhereItems();
  // Only conditions that every row must meet: one under OR may leave the row standing.
  if (where.Count() == 0 || (where.Count() > 1 && where.GroupKind != dvgkAll)) return found;

  TDVJoinPlan plan;
  plan.Make(parser.TableDefs());
  // Per table: the JOIN that makes it optional, and when the table came in.
  std::unordered_map<const TDVTableDef*, const TDVTableDef*> optionalBy;
  std::unordered_map<const TDVTableDef*, int> cameIn;
  int order = 0;
  for (const TDVFromItemPlan& item : plan.Items()) {
    std::vector<const TDVTableDef*> before{item.First};
    cameIn[item.First] = order++;
    for (size_t s = item.FirstStep; s < item.FirstStep + item.StepCount; ++s) {
      const TDVJoinStep& step = plan.Steps()[s];
      cameIn[step.Table] = order++;
      const int written =
          step.TurnedRound ? TurnedRoundKind(step.Join->JoinKind) : step.Join->JoinKind;
      if (written == dvjkLeftOuter || written == dvjkFullOuter) optionalBy[step.Table] = step.Table;
      if (written == dvjkRightOuter || written == dvjkFullOuter)
        for (const TDVTableDef* earlier : before) optionalBy[earlier] = step.Table;
      before.push_back(step.Table);
    }
  }
  if (optionalBy.empty()) return found;

  for (int i = 0; i < where.Count(); ++i) {
    TDVCriterion* condition = where.Items(i);
    if (condition->Criterions().Count() > 0 || AboutNull(condition->OperatorName)) continue;
    std::vector<const TDVTableDef*> tables;
    if (!PlainSides(parser, *condition, tables)) continue;
    for (const TDVTableDef* table : tables) {
      const auto optional = optionalBy.find(table);
      if (optional == optionalBy.end()) continue;
      const TDVTableDef* joined = optional->second;
      // The ON of that JOIN sees only the tables that came in up to it.
      const int limit = cameIn[joined];
      const bool seen = std::all_of(tables.begin(), tables.end(), [&](const TDVTableDef* named) {
        const auto in = cameIn.find(named);
        return in != cameIn.end() && in->second <= limit;
      });
      found.push_back({condition, table, seen ? joined : nullptr});
      break;
    }
  }
  return found;
}

}  // namespace dravel
