/*
 * Turns the parsed syntax tree of a statement into the query model: output columns, function calls
 * with their arguments, comparisons and nested groups of conditions. BuildColumn and BuildGroup
 * are the entry points; both descend the nodes recursively and fall back to Render, which writes a
 * node back as SQL text, for any shape the model cannot hold as structure. Subqueries already read
 * into the parser's active run are moved out of it by TakeQuery. When ranges_ is set, every
 * condition made also records the tokens it came from.
 */
#include "DVSyntax.h"

namespace dravel {
namespace syntax {

Builder::Builder(TDVSelectParser& parser)
    : parser_(parser), scanner_(*parser.Scanner()), run_(parser.activeRun_) {}

std::string Builder::ModelName(std::string_view name) const {
  // A name that itself looks quoted keeps its quotes as part of the name.
  return IsQuotedForm(name, scanner_.IdentQuoteChar()) ? scanner_.Quoted(name) : std::string(name);
}

// Names go out separated by points. Two parts {t, c} write each part as a single name, unquoted
// when possible, giving t.c; three parts {s, t, c} quote every part.
void Builder::AppendPath(const std::vector<std::string>& parts, std::string& out) const {
  const char q = scanner_.IdentQuoteChar();
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += '.';
    // Three parts and more are always quoted, so that no part is ever taken for a table
    // name with a point in it.
    if (parts.size() >= 3)
      scanner_.AppendQuoted(parts[i], out);
    else if (IsQuotedForm(parts[i], q))
      scanner_.AppendSingleName(ModelName(parts[i]), out);
    else
      scanner_.AppendSingleName(parts[i], out);  // the name as the model keeps it
  }
}

std::string Builder::Render(const Node& node) const {
  std::string out;
  RenderTo(node, out);
  return out;
}

// Appends recursively into one string, with no copy per node. An Arith node holds one sign fewer
// than kids, and sign i-1 stands between kids i-1 and i: kids a, b, c with signs + and - give "a +
// b - c". A node type not listed appends nothing.
void Builder::RenderTo(const Node& node, std::string& out) const {
  switch (node.Type) {
    case NodeType::Name:
      AppendPath(node.Parts, out);
      break;
    case NodeType::Star:
      if (!node.Parts.empty()) {
        AppendPath(node.Parts, out);
        out += '.';
      }
      out += '*';
      break;
    case NodeType::Number:
    case NodeType::String:
    case NodeType::Literal:
    case NodeType::Kept:
      out += node.Text;
      break;
    case NodeType::Subquery:
      // Where the model holds no query, the subquery is kept as written.
      if (run_ && node.Query >= 0) out += run_->At(node.TokenIndex).Text;
      break;
    case NodeType::Call:
      out += parser_.FormatFunctionName(node.Text);
      out += '(';
      // The keyword is formatted by the parser and is followed by one blank before the first
      // argument.
      if (node.Distinct) out += parser_.FormatKeyword("DISTINCT") + " ";
      for (size_t i = 0; i < node.Kids.size(); ++i) {
        if (i) out += ", ";
        RenderTo(*node.Kids[i], out);
      }
      out += ')';
      break;
    case NodeType::Paren:
      out += '(';
      RenderTo(*node.Kids[0], out);
      out += ')';
      break;
    case NodeType::Unary:
      out += node.Text;
      RenderTo(*node.Kids[0], out);
      break;
    case NodeType::Arith:
      for (size_t i = 0; i < node.Kids.size(); ++i) {
        if (i) {
          out += ' ';
          out += node.Signs[i - 1];
          out += ' ';
        }
        RenderTo(*node.Kids[i], out);
      }
      break;
    default:
      break;
  }
}

// Walks the whole tree, and info.Qualifier ends as the last qualifier seen. mixed is set when
// names carry different qualifiers, when unqualified and qualified names meet, or when a name has
// three parts or more: a.x + a.y keeps qualifier a, while a.x + b.y and x + a.y are mixed. A bare
// * adds nothing.
void Builder::CollectNames(const Node& node, ColumnInfo& info, bool& mixed) const {
  auto qualify = [&](const std::string& qualifier) {
    if (info.Unqualified || (!info.Qualifier.empty() && info.Qualifier != qualifier)) mixed = true;
    info.Qualifier = qualifier;
  };
  if (node.Type == NodeType::Name) {
    if (node.Parts.size() == 1) {
      if (!info.Qualifier.empty()) mixed = true;
      info.Unqualified = true;
    } else if (node.Parts.size() == 2) {
      qualify(ModelName(node.Parts[0]));
    } else {
      mixed = true;
    }
  } else if (node.Type == NodeType::Star && !node.Parts.empty()) {
    if (node.Parts.size() == 1)
      qualify(ModelName(node.Parts[0]));
    else
      mixed = true;
  }
  for (const auto& kid : node.Kids) CollectNames(*kid, info, mixed);
}

bool Builder::IsSimpleCall(const Node& node) const {
  // A call keeps its structure unless DISTINCT stands before several arguments; arguments the
  // model cannot hold become raw text of their own.
  return node.Type == NodeType::Call && (!node.Distinct || node.Kids.size() == 1);
}

// Only names of one or two parts and the arguments of calls without DISTINCT are looked at;
// literals, arithmetic and DISTINCT calls are passed over, so f(a.x, 1) yields qualifier a.
void Builder::CollectQualified(const Node& node, ColumnInfo& info, bool& mixed) const {
  if (node.Type == NodeType::Name && node.Parts.size() <= 2) {
    CollectNames(node, info, mixed);
  } else if (node.Type == NodeType::Call && !node.Distinct) {
    for (const auto& kid : node.Kids) CollectQualified(*kid, info, mixed);
  }
}

namespace {

// A number is an integer unless its text has a point: 1e5 counts as an integer and 1.5 as a float.
// Other literals get no kind.
TDVExprKind ConstantKind(const Node& node) {
  switch (node.Type) {
    case NodeType::Number:
      return node.Text.find('.') == std::string::npos ? dvekInteger : dvekFloat;
    case NodeType::String:
      return dvekString;
    default:
      return dvekNone;
  }
}

}  // namespace

// Adds one argument per kid. Under DISTINCT every argument is the keyword plus the kid's rendered
// text. A name of up to two parts keeps only its last part as a field, so its qualifier is lost. A
// simple nested call recurses, and a star keeps the argument's existing kind.
void Builder::BuildCallArgs(const Node& call, TDVFunctionDef& target) const {
  for (const auto& kid : call.Kids) {
    TDVFunctionDef* arg = target.Args().Add();
    if (call.Distinct) {
      arg->Set(parser_.FormatKeyword("DISTINCT") + " " + Render(*kid), dvekExpression);
      continue;
    }
    switch (kid->Type) {
      case NodeType::Name:
        if (kid->Parts.size() <= 2) {
          arg->Set(ModelName(kid->Parts.back()), dvekField);
        } else {
          arg->Set(Render(*kid), dvekNone);
        }
        break;
      case NodeType::Star:
        arg->Set(Render(*kid), arg->Kind());
        break;
      case NodeType::Call:
        if (IsSimpleCall(*kid)) {
          arg->Set(kid->Text, dvekFunction);
          BuildCallArgs(*kid, *arg);
        } else {
          arg->Set(Render(*kid), dvekExpression);
        }
        break;
      case NodeType::Number:
      case NodeType::String:
      case NodeType::Literal:
        arg->Set(kid->Text, ConstantKind(*kid));
        break;
      default:
        arg->Set(Render(*kid), dvekExpression);
        break;
    }
  }
}

// Returns the table qualifier the column belongs to, or an empty info when the column has no
// single table.
Builder::ColumnInfo Builder::BuildColumn(const Node& node, TDVFunctionDef& column) const {
  ColumnInfo info;
  column.Clear();
  // Renders the whole node as text. The qualifier survives only when every name in the node shares
  // it and none is unqualified.
  auto raw = [&](TDVExprKind kind) {
    bool mixed = false;
    CollectNames(node, info, mixed);
    if (mixed || info.Unqualified) info = ColumnInfo();
    column.Set(Render(node), kind);
  };
  // A scalar subquery is a query of its own; the column belongs to no table.
  if (node.Type == NodeType::Paren && node.Kids[0]->Type == NodeType::Subquery) {
    // When no query can be taken, the parentheses fall through to the switch and become raw text.
    if (std::unique_ptr<TDVSelectParser> taken = TakeQuery(*node.Kids[0])) {
      column.SetSubquery(std::move(taken));
      return info;
    }
  }
  switch (node.Type) {
    case NodeType::Name:
      if (node.Parts.size() > 2) {
        raw(dvekNone);
        break;
      }
      // a.x gives field x with qualifier a; a bare x is marked unqualified.
      column.Set(ModelName(node.Parts.back()), dvekField);
      if (node.Parts.size() == 2)
        info.Qualifier = ModelName(node.Parts[0]);
      else
        info.Unqualified = true;
      break;
    case NodeType::Star:
      if (node.Parts.size() != 1) {
        raw(dvekNone);
        break;
      }
      // t.* becomes field * of table t. A bare * has no parts and becomes raw text of no kind.
      column.Set("*", dvekField);
      info.Qualifier = ModelName(node.Parts[0]);
      break;
    case NodeType::Number:
    case NodeType::String:
    case NodeType::Literal:
      column.Set(node.Text, ConstantKind(node));
      break;
    case NodeType::Call: {
      bool mixed = false;
      CollectQualified(node, info, mixed);
      // info is reset before raw, so raw looks again at every name of the call, including those
      // inside arithmetic arguments.
      if (mixed || !IsSimpleCall(node)) {
        info = ColumnInfo();
        raw(dvekExpression);
        break;
      }
      column.Set(node.Text, dvekFunction);
      BuildCallArgs(node, column);
      break;
    }
    default:
      raw(dvekExpression);
      break;
  }
  return info;
}

// Unlike a column, a name stays rendered with its qualifier, as a field.
void Builder::BuildConditionNode(const Node& node, TDVFunctionDef& target) const {
  target.Clear();
  // A subquery alone or in the parentheses of a comparison is a query of its own.
  const Node* query = node.Type == NodeType::Subquery ? &node
                      : node.Type == NodeType::Paren && node.Kids[0]->Type == NodeType::Subquery
                          ? node.Kids[0]
                          : nullptr;
  if (query) {
    if (std::unique_ptr<TDVSelectParser> taken = TakeQuery(*query)) {
      target.SetParser(&parser_);
      target.SetSubquery(std::move(taken));
      return;
    }
  }
  switch (node.Type) {
    case NodeType::Name:
      target.Set(Render(node), dvekField);
      break;
    case NodeType::Number:
    case NodeType::String:
    case NodeType::Literal:
      target.Set(node.Text, ConstantKind(node));
      break;
    case NodeType::Call:
      if (IsSimpleCall(node)) {
        target.Set(node.Text, dvekFunction);
        for (const auto& kid : node.Kids) {
          TDVFunctionDef* arg = target.Args().Add();
          if (node.Distinct) {
            arg->Set(parser_.FormatKeyword("DISTINCT") + " " + Render(*kid), dvekExpression);
          } else if (kid->Type == NodeType::Star) {
            arg->Set(Render(*kid), arg->Kind());
          } else {
            BuildConditionNode(*kid, *arg);
          }
        }
        break;
      }
      target.Set(Render(node), dvekExpression);
      break;
    default:
      // A star standing alone in a condition gets no kind.
      target.Set(Render(node), node.Type == NodeType::Star ? dvekNone : dvekExpression);
      break;
  }
}

// The first kid is the left side and the others are the values. An EXISTS condition has one
// operand, which goes into the values; the expression is left as it is.
void Builder::BuildCondition(const Node& node, TDVCriterion& condition) const {
  condition.OperatorName = node.Op->Caption;
  if (IsExistsCaption(node.Op->Caption)) {
    BuildConditionNode(*node.Kids[0], *condition.Values().Add());
    return;
  }
  BuildConditionNode(*node.Kids[0], condition.Expression());
  for (size_t i = 1; i < node.Kids.size(); ++i) {
    const Node& value = *node.Kids[i];
    // In a list, (SELECT ...) in parentheses of its own is one value, not the subquery's rows.
    if (node.Op->IsList() && value.Type == NodeType::Paren &&
        value.Kids[0]->Type == NodeType::Subquery) {
      // Rendered whole, parentheses included, as expression text, so that the model holds it as a
      // single value of the list.
      condition.Values().Add()->Set(Render(value), dvekExpression);
      continue;
    }
    BuildConditionNode(value, *condition.Values().Add());
  }
}

namespace {

// A single pair of parentheses around a predicate still counts as bare; Predicate below unwraps
// exactly that one pair.
bool IsBarePredicate(const Node& node) {
  if (node.Type == NodeType::Predicate) return true;
  return node.Type == NodeType::Paren && node.Kids[0]->Type == NodeType::Predicate;
}

const Node& Predicate(const Node& node) {
  return node.Type == NodeType::Predicate ? node : *node.Kids[0];
}

}  // namespace

// One condition of a group: a comparison, or a sub-group for anything else. A pair of
// parentheses around a single comparison is the one that every condition is written in.
void Builder::BuildGroupFrom(const Node& node, TDVCriterions& group) const {
  // The range is recorded before the condition's contents are built, so that an enclosing
  // condition comes before the conditions nested in it.
  TDVCriterion* condition = group.Add();
  if (ranges_) ranges_->push_back({node.TokenIndex, node.LastIndex, condition, nullptr, 0, nullptr});
  if (IsBarePredicate(node)) {
    BuildCondition(Predicate(node), *condition);
    return;
  }
  const Node& inner = node.Type == NodeType::Paren ? *node.Kids[0] : node;
  BuildGroup(inner, condition->Criterions());
}

// OR gives an any-group and AND an all-group. NOT (a OR b) gives a none-group and NOT (a AND b) a
// not-all-group. A NOT before anything else gives a not-all-group holding that single condition.
void Builder::BuildGroup(const Node& node, TDVCriterions& group) const {
  switch (node.Type) {
    case NodeType::Or:
    case NodeType::And:
      group.GroupKind = node.Type == NodeType::Or ? dvgkAny : dvgkAll;
      for (const auto& kid : node.Kids) BuildGroupFrom(*kid, group);
      break;
    case NodeType::Not: {
      const Node* inner = node.Kids[0];
      if (inner->Type == NodeType::Paren) inner = inner->Kids[0];
      if (inner->Type == NodeType::Or || inner->Type == NodeType::And) {
        group.GroupKind = inner->Type == NodeType::Or ? dvgkNone : dvgkNotAll;
        for (const auto& kid : inner->Kids) BuildGroupFrom(*kid, group);
      } else {
        group.GroupKind = dvgkNotAll;
        BuildGroupFrom(*inner, group);
      }
      break;
    }
    default:
      group.GroupKind = dvgkAll;
      // A parenthesized OR or AND as the whole node, such as (a = 1 OR b = 2), becomes an
      // all-group holding one condition whose own criterions form the inner group.
      if (node.Type == NodeType::Paren && !IsBarePredicate(node)) {
        TDVCriterion* inner = group.Add();
        if (ranges_) ranges_->push_back({node.TokenIndex, node.LastIndex, inner, nullptr, 0, nullptr});
        BuildGroup(*node.Kids[0], inner->Criterions());
      } else {
        BuildGroupFrom(node, group);
      }
      break;
  }
}

}  // namespace syntax
}  // namespace dravel
