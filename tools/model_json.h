// The query model of a parsed statement as JSON, for dravel-sql model.
#pragma once

#include <nlohmann/json.hpp>

#include "DVSelectParser.h"

namespace dravel_sql {

// "none", "function", "field", "integer", "float", "string", "expression", "subquery"; ""
// otherwise.
const char* ExprKindName(dravel::TDVExprKind kind);

// One expression node: text, kind and nested args.
nlohmann::ordered_json NodeToJson(const dravel::TDVFunctionDef& node);

// A condition group: groupKind and its conditions (each a condition or a nested group).
nlohmann::ordered_json GroupToJson(const dravel::TDVCriterions& group);

// The whole model. Recomputes the GROUP BY list from the select list first.
nlohmann::ordered_json ModelToJson(dravel::TDVSelectParser& parser);

}  // namespace dravel_sql
