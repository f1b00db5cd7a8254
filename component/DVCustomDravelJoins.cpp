// The ON conditions that are no comparison of two fields, as the links show them. The model keeps
// them with the table its JOIN brings in, and they are written after that JOIN's comparisons; the
// plan of the FROM clause tells which JOIN writes a link's comparison.
#include <unordered_set>

#include "DVCustomDravel.h"
#include "DVJoinPlan.h"
#include "DVQtText.h"

namespace dravel {

namespace {

// The step of the plan whose JOIN writes the join, first or after AND; none when no JOIN does.
const TDVJoinStep* StepWriting(const TDVJoinPlan& plan, const TDVJoinDef* join) {
  for (const TDVJoinStep& step : plan.Steps()) {
    if (step.Join == join) return &step;
    for (size_t c = step.FirstCondition; c < step.FirstCondition + step.ConditionCount; ++c)
      if (plan.Conditions()[c] == join) return &step;
  }
  return nullptr;
}

}  // namespace

QStringList TCustomDravel::JoinConditionsOf(const TDVLink* link) const {
  const TDVJoinDef* join = JoinDefOf(link);
  if (!join) return {};
  TDVJoinPlan plan;
  plan.Make(parser_->TableDefs());
  const TDVJoinStep* step = StepWriting(plan, join);
  QStringList texts;
  if (step)
    for (const std::string& text : step->Table->JoinConditions()) texts << FromStd(text);
  return texts;
}

void TCustomDravel::ForgetUnwrittenJoinConditions() {
  const TDVTableDefs& defs = parser_->TableDefs();
  TDVJoinPlan plan;
  plan.Make(defs);
  std::unordered_set<const TDVTableDef*> joined;
  for (const TDVJoinStep& step : plan.Steps()) joined.insert(step.Table);
  // Written nowhere, they would still be in the model and come back with a later link, in an
  // ON they were never part of.
  for (int i = 0; i < defs.Count(); ++i) {
    TDVTableDef* def = defs.Items(i);
    if (!joined.count(def)) def->JoinConditions().clear();
  }
}

}  // namespace dravel
