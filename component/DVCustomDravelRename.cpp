// A table's new alias carried into the texts the model keeps as written: expressions of the
// select list and of conditions, the other conditions of a JOIN, and the items of GROUP BY and
// ORDER BY. Only a name that qualifies a column (the name, then a point) is renamed; text in
// quotes ('orders.x') and a name after a point (sales.orders.x) stay.
#include <cctype>
#include <string_view>

#include "DVCustomDravel.h"

namespace dravel {

namespace {

bool IsNameChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return std::isalnum(u) || c == '_' || c == '$' || u >= 0x80;
}

bool IsNameStart(char c) {
  const auto u = static_cast<unsigned char>(c);
  return std::isalpha(u) || c == '_' || u >= 0x80;
}

bool IsPlainName(std::string_view name) {
  if (name.empty() || !IsNameStart(name[0])) return false;
  for (char c : name)
    if (!IsNameChar(c)) return false;
  return true;
}

void PutQuoted(std::string& out, std::string_view name, char open, char close) {
  out += open;
  for (char c : name) {
    out += c;
    if (c == close && close != ']') out += c;
  }
  out += close;
}

// The end of the text in quotes that starts at `at`, and the name it holds.
size_t QuotedEnd(std::string_view text, size_t at, char close, std::string* name) {
  size_t j = at + 1;
  while (j < text.size()) {
    if (text[j] == close) {
      if (close != ']' && j + 1 < text.size() && text[j + 1] == close) {
        if (name) *name += close;
        j += 2;
        continue;
      }
      return j + 1;
    }
    if (name) *name += text[j];
    ++j;
  }
  return j;
}

std::string RenameQualifier(std::string_view text, std::string_view oldName,
                            std::string_view newName) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    const bool afterPoint = i > 0 && text[i - 1] == '.';
    if (c == '\'') {
      const size_t end = QuotedEnd(text, i, '\'', nullptr);
      out.append(text.substr(i, end - i));
      i = end;
    } else if (c == '"' || c == '`' || c == '[') {
      const char close = c == '[' ? ']' : c;
      std::string name;
      const size_t end = QuotedEnd(text, i, close, &name);
      if (!afterPoint && name == oldName && end < text.size() && text[end] == '.')
        PutQuoted(out, newName, c, close);
      else
        out.append(text.substr(i, end - i));
      i = end;
    } else if (IsNameStart(c) && (i == 0 || !IsNameChar(text[i - 1]))) {
      size_t end = i;
      while (end < text.size() && IsNameChar(text[end])) ++end;
      const std::string_view word = text.substr(i, end - i);
      if (!afterPoint && word == oldName && end < text.size() && text[end] == '.') {
        if (IsPlainName(newName))
          out.append(newName);
        else
          PutQuoted(out, newName, '"', '"');
      } else {
        out.append(word);
      }
      i = end;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

// Every node kept as text, at any depth of a call's arguments.
void RenameInNode(TDVFunctionDef& node, std::string_view oldName, std::string_view newName) {
  if (node.Kind() == dvekExpression) {
    const std::string renamed = RenameQualifier(node.Text(), oldName, newName);
    if (renamed != node.Text()) node.SetText(renamed);
  }
  for (int i = 0; i < node.Args().Count(); ++i)
    RenameInNode(*node.Args().Items(i), oldName, newName);
}

void RenameInConditions(const TDVCriterions& criterions, std::string_view oldName,
                        std::string_view newName) {
  for (int i = 0; i < criterions.Count(); ++i) {
    TDVCriterion* condition = criterions.Items(i);
    RenameInConditions(condition->Criterions(), oldName, newName);
    RenameInNode(condition->Expression(), oldName, newName);
    for (int j = 0; j < condition->Values().Count(); ++j)
      RenameInNode(*condition->Values().Items(j), oldName, newName);
  }
}

void RenameInList(TDVStringList& list, std::string_view oldName, std::string_view newName) {
  for (std::string& text : list.Strings) text = RenameQualifier(text, oldName, newName);
}

}  // namespace

void TCustomDravel::RenameInKeptTexts(const std::string& oldName, const std::string& newName) {
  if (oldName.empty() || oldName == newName) return;
  const TDVTableDefs& defs = parser_->TableDefs();
  for (int i = 0; i < defs.Count(); ++i) {
    TDVTableDef* def = defs.Items(i);
    for (int j = 0; j < def->Fields().Count(); ++j)
      RenameInNode(*def->Fields().Items(j), oldName, newName);
    for (std::string& condition : def->JoinConditions())
      condition = RenameQualifier(condition, oldName, newName);
  }
  RenameInConditions(parser_->WhereItems(), oldName, newName);
  RenameInConditions(parser_->HavingItems(), oldName, newName);
  RenameInList(parser_->GroupByItems(), oldName, newName);
  RenameInList(parser_->OrderByItems(), oldName, newName);
}

}  // namespace dravel
