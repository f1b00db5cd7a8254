// The WHERE conditions that quietly turn an outer join into an inner one: a comparison on a
// table of the optional side of the join drops the rows in which that table has no match, which
// are the very rows the outer join was asked to keep. A condition about NULL keeps them, and
// so does one whose value cannot be told without running it (a function such as coalesce).
#pragma once

#include <vector>

namespace dravel {

class TDVCriterion;
class TDVSelectParser;
class TDVTableDef;

struct TDVOptionalSideCondition {
  // A condition of the top level of WHERE, joined to the others by AND.
  TDVCriterion* Condition = nullptr;
  // The table of the optional side that the condition compares.
  const TDVTableDef* Table = nullptr;
  // The table whose JOIN makes that side optional: the condition belongs in that JOIN's ON.
  // None when the condition names a table the JOIN does not see yet, so that it cannot move.
  const TDVTableDef* JoinedTable = nullptr;
};

std::vector<TDVOptionalSideCondition> FindOptionalSideConditions(const TDVSelectParser& parser);

}  // namespace dravel
