// Renaming a table's alias everywhere the model names it: the joins, and every text the model
// keeps as written (expressions of columns, conditions, ON conditions, sorting and grouping).
#include <functional>

#include "DVSelectParser.h"

namespace dravel {

namespace {

bool IsNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '$' || static_cast<unsigned char>(c) >= 0x80;
}

// The end of the text in quotes that opens at `open` (just past its closing quote), a doubled
// quote standing for one; in an E'...' string a backslash also escapes the next character.
size_t QuotedEnd(std::string_view text, size_t open, bool backslashes) {
  const char q = text[open];
  for (size_t i = open + 1; i < text.size(); ++i) {
    if (backslashes && text[i] == '\\') {
      ++i;
    } else if (text[i] == q) {
      if (i + 1 < text.size() && text[i + 1] == q) {
        ++i;
        continue;
      }
      return i + 1;
    }
  }
  return text.size();
}

// The end of a dollar-quoted string ($$...$$ or $tag$...$tag$) that opens at `open`, or `open`
// when none opens there.
size_t DollarEnd(std::string_view text, size_t open) {
  size_t tagEnd = open + 1;
  while (tagEnd < text.size() && text[tagEnd] != '$' && IsNameChar(text[tagEnd])) ++tagEnd;
  if (tagEnd >= text.size() || text[tagEnd] != '$') return open;
  const std::string_view tag = text.substr(open, tagEnd - open + 1);
  const size_t close = text.find(tag, tagEnd + 1);
  return close == std::string_view::npos ? text.size() : close + tag.size();
}

}  // namespace

std::string RenameQualifier(const TDVSQLScanner& scanner, std::string_view text,
                            std::string_view oldAlias, std::string_view newAlias) {
  // Names are read token by token: a name that qualifies another (it stands before a point and
  // after none) and names the old alias is written as the new one, in quotes where the old one
  // stood in quotes or the new one needs them. Strings, and names that only look alike (a
  // column of that name, a part of another name), stay as they are.
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    const bool afterPoint = i > 0 && text[i - 1] == '.';
    if (c == '\'') {
      const bool escapes = i > 0 && (text[i - 1] == 'E' || text[i - 1] == 'e') &&
                           (i == 1 || !IsNameChar(text[i - 2]));
      const size_t end = QuotedEnd(text, i, escapes);
      out.append(text.substr(i, end - i));
      i = end;
      continue;
    }
    if (c == '$' && (i == 0 || !IsNameChar(text[i - 1]))) {
      const size_t end = DollarEnd(text, i);
      if (end > i) {
        out.append(text.substr(i, end - i));
        i = end;
        continue;
      }
    }
    if (c == '"' || (IsNameChar(c) && !(c >= '0' && c <= '9') && c != '$')) {
      const bool quoted = c == '"';
      size_t end = i + 1;
      if (quoted) {
        end = QuotedEnd(text, i, false);
      } else {
        while (end < text.size() && IsNameChar(text[end])) ++end;
      }
      const std::string_view token = text.substr(i, end - i);
      const bool qualifies = !afterPoint && end < text.size() && text[end] == '.';
      bool same = false;
      if (qualifies) {
        if (quoted) {
          std::string name;
          for (size_t k = 1; k + 1 < token.size(); ++k) {
            name += token[k];
            if (token[k] == '"') ++k;
          }
          same = name == oldAlias;
        } else {
          same = SameName(scanner.Dialect, FoldName(scanner.Dialect, token), oldAlias);
        }
      }
      if (!same) {
        out.append(token);
      } else if (quoted || NameNeedsQuotes(scanner.Dialect, newAlias)) {
        scanner.AppendQuoted(newAlias, out);
      } else {
        out.append(newAlias);
      }
      i = end;
      continue;
    }
    // A number runs on with its letters (1e5), which are no name.
    if (c >= '0' && c <= '9' && !afterPoint) {
      size_t end = i + 1;
      while (end < text.size() && (IsNameChar(text[end]) || text[end] == '.')) ++end;
      out.append(text.substr(i, end - i));
      i = end;
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

namespace {

void RenameInNode(TDVFunctionDef& node, const std::function<std::string(const std::string&)>& rename,
                  bool fieldsQualified) {
  // A field of a column names no table in its text (its table writes the alias); a field under
  // a condition holds its qualified text.
  const TDVExprKind kind = node.Kind();
  const bool written = kind == dvekExpression || kind == dvekNone || kind == dvekFunction ||
                       (kind == dvekField && fieldsQualified);
  if (written) {
    std::string renamed = rename(node.Text());
    if (renamed != node.Text()) node.Set(std::move(renamed), kind);
  }
  for (int i = 0; i < node.Args().Count(); ++i)
    RenameInNode(*node.Args().Items(i), rename, fieldsQualified);
}

void RenameInConditions(TDVCriterions& group,
                        const std::function<std::string(const std::string&)>& rename) {
  for (int i = 0; i < group.Count(); ++i) {
    TDVCriterion& condition = *group.Items(i);
    RenameInConditions(condition.Criterions(), rename);
    RenameInNode(condition.Expression(), rename, true);
    for (int v = 0; v < condition.Values().Count(); ++v)
      RenameInNode(*condition.Values().Items(v), rename, true);
  }
}

}  // namespace

void TDVSelectParser::RenameAlias(const std::string& oldAlias, const std::string& newAlias) {
  if (oldAlias == newAlias || oldAlias.empty()) return;
  const TDVSQLScanner& scanner = *scanner_;
  const auto rename = [&](const std::string& text) {
    // Most texts qualify no name at all.
    if (text.find('.') == std::string::npos) return text;
    return RenameQualifier(scanner, text, oldAlias, newAlias);
  };
  if (TDVTableDef* table = tableDefs_->FindByAlias(oldAlias)) table->SetAlias(newAlias);
  for (int t = 0; t < tableDefs_->Count(); ++t) {
    TDVTableDef& table = *tableDefs_->Items(t);
    for (int f = 0; f < table.Fields().Count(); ++f)
      RenameInNode(*table.Fields().Items(f), rename, false);
    for (std::string& condition : table.JoinConditions()) condition = rename(condition);
  }
  RenameInConditions(*whereItems_, rename);
  RenameInConditions(*havingItems_, rename);
  orderByItems_->RewriteTexts(rename);
  groupByItems_->RewriteTexts(rename);
  groupByItems_->RenameCommentKeys(oldAlias, newAlias);
  limit_ = rename(limit_);
  distinctOn_ = rename(distinctOn_);
  offset_ = rename(offset_);
  // A subquery that refers to the table by its alias follows it, unless a table of its own is
  // known by that alias.
  std::vector<TDVSelectParser*> nested;
  ExpressionQueries(nested);
  for (TDVSelectParser* query : nested)
    if (!query->tableDefs_->FindByAlias(oldAlias)) query->RenameAlias(oldAlias, newAlias);
}

}  // namespace dravel
