/*
 * Turns a parsed SELECT model into ordered JSON, so keys come out in the order they are set.
 * ModelToJson walks the parser's WITH queries, tables, WHERE and HAVING groups, GROUP BY, ORDER
 * BY, limit, offset and set-operation parts. Tables go through TableToJson, which sorts columns
 * and adds joins, and expressions through NodeToJson and NodesToJson. Subqueries in columns,
 * nodes, derived tables, WITH entries and set parts recurse back into ModelToJson. The parser is
 * taken non-const because GetSQL must run on the GROUP BY items before their Strings are read.
 */
#include "model_json.h"

#include <algorithm>
#include <vector>

namespace dravel_sql {

using nlohmann::ordered_json;

// Maps each expression kind to the lowercase name written under "kind"; a value outside the listed
// cases falls out of the switch and yields an empty string.
const char* ExprKindName(dravel::TDVExprKind kind) {
  switch (kind) {
    case dravel::dvekNone: return "none";
    case dravel::dvekFunction: return "function";
    case dravel::dvekField: return "field";
    case dravel::dvekInteger: return "integer";
    case dravel::dvekFloat: return "float";
    case dravel::dvekString: return "string";
    case dravel::dvekExpression: return "expression";
    case dravel::dvekSubquery: return "subquery";
  }
  return "";
}

namespace {

// One NodeToJson object per item, in list order; an empty list yields [] rather than null, so
// readers of "args" and "values" get an array every time.
ordered_json NodesToJson(const dravel::TDVFunctionDefs& nodes) {
  ordered_json list = ordered_json::array();
  for (int i = 0; i < nodes.Count(); ++i) list.push_back(NodeToJson(*nodes.Items(i)));
  return list;
}

// A select-list column with text, kind, output name, field index and argument nodes; "query" is
// added only when the column holds a subquery.
ordered_json ColumnToJson(const dravel::TDVFieldDef& field) {
  ordered_json column;
  column["text"] = field.Text();
  column["kind"] = ExprKindName(field.Kind());
  column["outputName"] = field.OutputName();
  column["fieldIndex"] = field.FieldIndex();
  column["args"] = NodesToJson(field.Args());
  if (field.Subquery()) column["query"] = ModelToJson(*field.Subquery());
  return column;
}

// The join's fields are copied as they are, except joinKind, which is written as the text from
// JoinKindText rather than as the enum value.
ordered_json JoinToJson(const dravel::TDVJoinDef& join) {
  ordered_json j;
  j["leftField"] = join.LeftField;
  j["rightTable"] = join.RightTable;
  j["rightField"] = join.RightField;
  j["operator"] = join.Operator;
  j["joinKind"] = dravel::JoinKindText(join.JoinKind);
  // Only a join read from USING says so, so that the model of every other join stays as it was.
  if (join.Using) j["using"] = true;
  return j;
}

ordered_json TableToJson(const dravel::TDVTableDef& table) {
  ordered_json t;
  t["name"] = table.TableName();
  t["alias"] = table.Alias();
  const dravel::TDVFieldDefs& fields = table.Fields();
  // Pointers are gathered so that the sort below reorders only this local view and leaves the
  // table's own field list as it is.
  std::vector<const dravel::TDVFieldDef*> columns;
  columns.reserve(static_cast<size_t>(fields.Count()));
  for (int i = 0; i < fields.Count(); ++i) columns.push_back(fields.Items(i));
  // Columns come out by FieldIndex, not by list position; the stable sort keeps list order among
  // equal indexes, so indexes 2, 0, 2 give the item at 0 first, then the two at 2 in their
  // original order.
  std::stable_sort(columns.begin(), columns.end(),
                   [](const dravel::TDVFieldDef* a, const dravel::TDVFieldDef* b) {
                     return a->FieldIndex() < b->FieldIndex();
                   });
  ordered_json list = ordered_json::array();
  for (const dravel::TDVFieldDef* column : columns) list.push_back(ColumnToJson(*column));
  t["columns"] = std::move(list);
  ordered_json joins = ordered_json::array();
  for (int i = 0; i < table.Joins().Count(); ++i) joins.push_back(JoinToJson(*table.Joins().Items(i)));
  t["joins"] = std::move(joins);
  // The ON conditions kept as written, where the statement has any.
  if (!table.JoinConditions().empty()) t["joinConditions"] = table.JoinConditions();
  // A derived table's query, where it is one.
  if (table.Query()) t["query"] = ModelToJson(*table.Query());
  return t;
}

}  // namespace

// NodeToJson and NodesToJson call each other, so nested args are walked to any depth; a node
// holding a subquery also carries that query's whole model under "query".
ordered_json NodeToJson(const dravel::TDVFunctionDef& node) {
  ordered_json j;
  j["text"] = node.Text();
  j["kind"] = ExprKindName(node.Kind());
  j["args"] = NodesToJson(node.Args());
  if (node.Subquery()) j["query"] = ModelToJson(*node.Subquery());
  return j;
}

// Each condition is written either as a nested group, when the criterion has child criterions, or
// as a leaf with expression, operator name and values; a criterion with children gets only
// "group", none of the leaf keys.
ordered_json GroupToJson(const dravel::TDVCriterions& group) {
  ordered_json g;
  g["groupKind"] = dravel::GroupKindCaption(group.GroupKind);
  ordered_json conditions = ordered_json::array();
  for (int i = 0; i < group.Count(); ++i) {
    const dravel::TDVCriterion& item = *group.Items(i);
    ordered_json c;
    if (item.Criterions().Count() > 0) {
      c["group"] = GroupToJson(item.Criterions());
    } else {
      c["expression"] = NodeToJson(item.Expression());
      c["operator"] = item.OperatorName;
      c["values"] = NodesToJson(item.Values());
    }
    conditions.push_back(std::move(c));
  }
  g["conditions"] = std::move(conditions);
  return g;
}

ordered_json ModelToJson(dravel::TDVSelectParser& parser) {
  // The GROUP BY list is derived from the select list when the statement is written.
  parser.GroupByItems().GetSQL();

  ordered_json model;
  // The named queries of a WITH clause and the parts of a set operation, where there are any.
  if (parser.WithQueryCount() > 0) {
    ordered_json with = ordered_json::array();
    for (int i = 0; i < parser.WithQueryCount(); ++i) {
      const dravel::TDVWithQuery& entry = parser.WithQuery(i);
      ordered_json w;
      w["name"] = entry.Name;
      // Column names appear only when the WITH entry lists them; "query" only when the entry has
      // one.
      if (!entry.Columns.empty()) w["columns"] = entry.Columns;
      if (entry.Query) w["query"] = ModelToJson(*entry.Query);
      with.push_back(std::move(w));
    }
    model["with"] = std::move(with);
  }
  model["distinct"] = parser.GetDistinct();
  ordered_json tables = ordered_json::array();
  const dravel::TDVTableDefs& tableDefs = parser.TableDefs();
  for (int i = 0; i < tableDefs.Count(); ++i) tables.push_back(TableToJson(*tableDefs.Items(i)));
  model["tables"] = std::move(tables);
  // WHERE and HAVING are written as group objects with a groupKind and a conditions array even
  // when they hold no conditions.
  model["where"] = GroupToJson(parser.WhereItems());
  model["having"] = GroupToJson(parser.HavingItems());
  const dravel::TDVGroupByItems& groupBy = parser.GroupByItems();
  // Read after the GetSQL call at the top, so this is the list as recomputed from the select list.
  model["groupBy"] = groupBy.Strings;
  ordered_json orderBy = ordered_json::array();
  const dravel::TDVOrderByItems& order = parser.OrderByItems();
  for (int i = 0; i < order.Count(); ++i) {
    ordered_json item;
    item["item"] = order[i];
    item["descending"] = order.Descending(i);
    // Only where the statement says where NULLs go.
    const unsigned char flags = order.FlagsOf(i);
    if (flags & dravel::dvifNullsFirst) item["nulls"] = "first";
    if (flags & dravel::dvifNullsLast) item["nulls"] = "last";
    orderBy.push_back(std::move(item));
  }
  model["orderBy"] = std::move(orderBy);
  model["limit"] = parser.Limit();
  model["offset"] = parser.Offset();
  // The statement's own GROUP BY, kept instead of the one the select list implies, and the
  // items of both lists that are expressions written as read.
  model["readGrouping"] = groupBy.ReadGrouping();
  ordered_json kept;
  ordered_json keptGroupBy = ordered_json::array();
  // Indexes rather than texts are recorded: a GROUP BY whose only kept item is its second one
  // gives [1].
  for (int i = 0; i < groupBy.Count(); ++i)
    if (groupBy.IsKept(i)) keptGroupBy.push_back(i);
  ordered_json keptOrderBy = ordered_json::array();
  for (int i = 0; i < order.Count(); ++i)
    if (order.IsKept(i)) keptOrderBy.push_back(i);
  kept["groupBy"] = std::move(keptGroupBy);
  kept["orderBy"] = std::move(keptOrderBy);
  model["keptItems"] = std::move(kept);
  // Each part's operator is written as its caption text; "parenthesized" appears only when true,
  // and "query" only when the part has one.
  if (parser.SetPartCount() > 0) {
    ordered_json parts = ordered_json::array();
    for (int i = 0; i < parser.SetPartCount(); ++i) {
      const dravel::TDVSetPart& part = parser.SetPart(i);
      ordered_json p;
      p["operator"] = std::string(dravel::SetOperatorCaption(part.Operator));
      if (part.Parenthesized) p["parenthesized"] = true;
      if (part.Query) p["query"] = ModelToJson(*part.Query);
      parts.push_back(std::move(p));
    }
    model["setParts"] = std::move(parts);
  }
  return model;
}

}  // namespace dravel_sql
