/*
 * Writes the conditions of WHERE and HAVING, the ORDER BY and GROUP BY lists, and looks up
 * condition operators. A criterion holds either a nested group, written in parentheses joined by
 * AND or OR and perhaps negated, or an expression, an operator caption and its values. Operators
 * are looked up in the parser's own list first and in the fixed statement operators second. GROUP
 * BY, unless read from the statement, is worked out again at each write from which columns
 * aggregate, with comments kept by a table-and-field key. ORDER BY saves the comments of cleared
 * items by text, so that the same text added again gets them back.
 */
#include "DVCriteria.h"

#include <algorithm>

#include "DVSelectParser.h"
#include "DVTextOut.h"

namespace dravel {

// Any other kind gives an empty caption.
std::string GroupKindCaption(int kind) {
  switch (kind) {
    case dvgkAll:
      return "All";
    case dvgkAny:
      return "Any";
    case dvgkNone:
      return "None";
    case dvgkNotAll:
      return "Not all";
    default:
      return "";
  }
}

// ---------------------------------------------------------------------------------------------
// TDVCriterion

TDVCriterion::TDVCriterion() : criterions_(this), values_(this) {}

TDVCriterion::~TDVCriterion() = default;

// The parser goes down to the expression, the values and the nested group, so the whole tree of a
// condition shares one parser.
void TDVCriterion::SetParser(TDVSelectParser* parser) {
  TDVCollectionItem::SetParser(parser);
  expression_.SetParser(parser);
  values_.SetParser(parser);
  criterions_.SetParser(parser);
  // A new condition (no operator yet) takes the first one without a search.
  if (parser && parser->Operators().Count() > 0 &&
      (OperatorName.empty() || !FindConditionOperator(*parser, OperatorName)))
    OperatorName = parser->Operators().Items(0)->Caption;
}

// GroupKind goes back to dvgkAll, so a criterion taken from the spares starts as a plain AND
// group.
void TDVCriterion::Reset() {
  TDVCollectionItem::Reset();
  criterions_.Clear();
  criterions_.GroupKind = dvgkAll;
  OperatorName.clear();
  values_.Clear();
  expression_.Reset();
}

// A source that is no criterion gives only its parser and comments. Values and nested conditions
// are copied one by one into new items.
void TDVCriterion::Assign(const TDVCollectionItem& source) {
  TDVCollectionItem::Assign(source);
  const auto* criterion = dynamic_cast<const TDVCriterion*>(&source);
  if (!criterion) return;
  expression_.Assign(criterion->expression_);
  OperatorName = criterion->OperatorName;
  values_.Clear();
  for (int i = 0; i < criterion->Values().Count(); ++i)
    values_.Add()->Assign(*criterion->Values().Items(i));
  criterions_.Clear();
  criterions_.GroupKind = criterion->Criterions().GroupKind;
  for (int i = 0; i < criterion->Criterions().Count(); ++i)
    criterions_.Add()->Assign(*criterion->Criterions().Items(i));
  // The copied children took the source children's parsers; they are set again to the parser this
  // item now holds.
  expression_.SetParser(Parser());
  values_.SetParser(Parser());
  criterions_.SetParser(Parser());
}

void TDVCriterion::GetSQL(std::string& s) const {
  s.clear();
  AppendSQL(s);
}

void TDVCriterion::AppendSQL(std::string& s) const {
  TDVTextOut out(s, Parser());
  Write(out);
}

// A group writes nothing when none of its conditions writes. Without a parser, or with values, a
// condition is written. With no values, only list and EXISTS operators write nothing, as they need
// a value; any other operator is written with the expression alone.
bool TDVCriterion::WritesNothing() const {
  if (criterions_.Count() > 0) return criterions_.WritesNothing();
  if (values_.Count() > 0 || !Parser()) return false;
  // The statement operators take one value each, none a list: the designer's own are asked.
  const TDVOperator* op = Parser()->Operators().FindByCaption(OperatorName);
  return (op && op->IsList()) || IsExistsCaption(OperatorName);
}

void TDVCriterion::Write(TDVTextOut& out) const {
  if (WritesNothing()) return;
  if (criterions_.Count() > 0) {
    criterions_.WriteGroup(out);
    return;
  }
  if (IsExistsCaption(OperatorName)) {
    // [NOT] EXISTS before its subquery, which stands in parentheses of its own.
    out.SetParser(Parser());
    out.PutKeyword(OperatorName);
    out.Put(' ');
    values_.Items(0)->WriteItem(out);
    return;
  }
  // The expression, the operator and, after a blank, the values; the blank goes again when
  // there are no values. The expression is a member of this very class: it is written as its
  // AppendSQL would write it.
  expression_.WriteItem(out);
  out.SetParser(Parser());
  out.Put(' ');
  out.PutKeyword(OperatorName);
  out.Put(' ');
  // For a valueless condition such as "x IS" this mark lets the blank after the operator be cut at
  // the end.
  const size_t valuesStart = out.Size();
  // Only a condition held in a group writes its values through the operator's prefix, postfix and
  // Relate word. Any other hands them to the value list's own Write.
  const bool inGroup = Collection() && Collection()->AsCriterions() != nullptr;
  if (inGroup && Parser()) {
    if (const TDVOperator* op = FindConditionOperator(*Parser(), OperatorName)) {
      const int count = values_.Count();
      if (op->IsList()) {
        const TDVFunctionDef* only = count == 1 ? values_.Items(0) : nullptr;
        // A list typed as one text in its parentheses is written as it stands; a subquery
        // brings its own parentheses.
        if (only && only->Kind() == dvekSubquery && only->Subquery()) {
          only->WriteItem(out);
        } else if (only && only->Kind() == dvekNone && only->Args().Count() == 0 &&
            only->Text().size() >= op->Prefix.size() + op->Postfix.size() &&
            only->Text().compare(0, op->Prefix.size(), op->Prefix) == 0 &&
            only->Text().compare(only->Text().size() - op->Postfix.size(), op->Postfix.size(),
                                 op->Postfix) == 0) {
          out.Put(only->Text());
        } else {
          out.Put(op->Prefix);
          for (int i = 0; i < count; ++i) {
            if (i) out.Put(", ");
            values_.Items(i)->WriteItem(out);
          }
          out.Put(op->Postfix);
        }
      } else {
        // Each of the operator's Count slots holds a value in prefix and postfix, or a blank when
        // values run out. Relate stands only between two written values: Count 2 with Relate AND
        // and values 1 and 5 gives "1 AND 5".
        for (int i = 0; i < op->Count; ++i) {
          if (i < count) {
            out.Put(op->Prefix);
            values_.Items(i)->WriteItem(out);
            out.Put(op->Postfix);
          } else {
            out.Put(' ');
          }
          if (i < count - 1 && i < op->Count - 1) {
            out.SetParser(Parser());
            out.Put(' ');
            out.PutKeyword(op->Relate);
            out.Put(' ');
          }
        }
      }
    }
  } else {
    values_.Write(out);
  }
  // Nothing was written after the operator: the blank put after it is taken back.
  if (out.Size() == valuesStart) out.Truncate(valuesStart - 1);
}

std::string TDVCriterion::GetSQL() const {
  std::string s;
  GetSQL(s);
  return s;
}

// ---------------------------------------------------------------------------------------------
// TDVCriterions

std::unique_ptr<TDVCollectionItem> TDVCriterions::CreateItem() {
  return std::make_unique<TDVCriterion>();
}

void TDVCriterions::AppendGroupSQL(std::string& s) const {
  TDVTextOut out(s, Parser());
  WriteGroup(out);
}

// An empty group writes nothing as well.
bool TDVCriterions::WritesNothing() const {
  for (int i = 0; i < Count(); ++i)
    if (!Items(i)->WritesNothing()) return false;
  return true;
}

// Any and None join with OR, All and NotAll with AND, and None and NotAll wrap the whole in NOT (
// ... ). With None over a and b this gives "NOT ((a) OR", a new indented line, then "(b))". A
// group with no owner, the top one, ends its line; a nested one leaves that to its owner.
void TDVCriterions::WriteGroup(TDVTextOut& out) const {
  if (WritesNothing()) return;
  const bool any = GroupKind == dvgkAny || GroupKind == dvgkNone;
  const std::string_view joinWord = any ? " OR " : " AND ";
  const bool negated = GroupKind == dvgkNone || GroupKind == dvgkNotAll;
  if (negated) {
    out.SetParser(Parser());
    out.PutKeyword("NOT");
    out.Put(" (");
  }
  bool first = true;
  // The comments after a condition follow the word that joins it to the next one and end that
  // line; after the last one a line of their own ends the group.
  const TDVComments* after = nullptr;
  for (int i = 0; i < Count(); ++i) {
    // Skipped conditions do not clear `first`, so no joining word stands before the first written
    // one.
    if (Items(i)->WritesNothing()) continue;
    if (!first) {
      out.SetParser(Parser());
      out.PutKeyword(joinWord);
      out.PutCommentsAfter(after);
      out.Put("\r\n  ");
    }
    const TDVComments* comments = Items(i)->CommentsIfAny();
    out.PutCommentsBefore(comments);
    out.Put('(');
    first = false;
    Items(i)->Write(out);
    out.Put(')');
    after = comments;
  }
  const bool lineEnded = out.PutCommentsAfter(after);
  // When the last comments ended the line, a new indented line keeps the closing parenthesis and
  // the owner's text off that line.
  if (lineEnded && (negated || owner_)) out.Put("\r\n  ");
  if (negated) out.Put(')');
  if (!owner_) out.Put(kCrLf);
}

void TDVCriterions::GetSQL(std::string& s) const {
  s.clear();
  AppendGroupSQL(s);
}

std::string TDVCriterions::GetSQL() const {
  std::string s;
  GetSQL(s);
  return s;
}

void TDVWhereItems::GetSQL(std::string& s) const {
  s.clear();
  TDVTextOut out(s, Parser());
  Write(out);
}

void TDVWhereItems::Write(TDVTextOut& out) const {
  // The first condition goes on an indented line of its own after WHERE.
  if (WritesNothing()) return;  // no condition, or none complete enough to write
  out.SetParser(Parser());
  out.PutKeyword("WHERE");
  out.Put("\r\n  ");
  WriteGroup(out);
}

void TDVHavingItems::GetSQL(std::string& s) const {
  s.clear();
  // Written whenever it has conditions: a HAVING without a GROUP BY list still filters the
  // one group of the whole result.
  TDVTextOut out(s, Parser());
  Write(out);
}

void TDVHavingItems::Write(TDVTextOut& out) const {
  // Unlike WHERE, HAVING is not written without a parser.
  if (!Parser() || WritesNothing()) return;
  out.SetParser(Parser());
  out.PutKeyword("HAVING");
  out.Put("\r\n  ");
  WriteGroup(out);
}

// ---------------------------------------------------------------------------------------------
// String lists

int TDVStringList::IndexOf(const std::string& s) const {
  // Exact, case-sensitive match; the first of equal strings wins.
  for (int i = 0; i < Count(); ++i)
    if (Strings[i] == s) return i;
  return -1;
}

void TDVStringList::AddItem(const std::string& s, unsigned char flags) {
  // Strings and Flags always grow together. Comments may be shorter and grows only through
  // CommentsAt.
  Strings.push_back(s);
  Flags.push_back(flags);
}

void TDVStringList::Delete(int index) {
  Strings.erase(Strings.begin() + index);
  Flags.erase(Flags.begin() + index);
  if (index < static_cast<int>(Comments.size())) Comments.erase(Comments.begin() + index);
}

void TDVStringList::Clear() {
  Strings.clear();
  Flags.clear();
  Comments.clear();
}

// Grows the comments with empty entries up to `index`, so an item's comments can be set without
// all earlier ones.
TDVComments& TDVStringList::CommentsAt(int index) {
  if (index >= static_cast<int>(Comments.size())) Comments.resize(index + 1);
  return Comments[index];
}

// Example: items a (descending) and b give "ORDER BY", then "  a DESC,", then "  b", each on its
// own line. An empty list writes nothing, not even the keywords.
void TDVStringList::WriteList(const char* first, const char* second, TDVTextOut& out) const {
  if (Count() == 0) return;
  out.SetParser(Parser);
  out.PutKeyword(first);
  out.Put(' ');
  out.PutKeyword(second);
  out.Put("\r\n  ");
  for (int i = 0; i < Count(); ++i) {
    const unsigned char flags = FlagsOf(i);
    const TDVComments* comments = Comments.empty() ? nullptr : CommentsOf(i);
    out.PutCommentsBefore(comments);
    // Dotted names are quoted part by part; an expression stands as it was read.
    if (flags & dvifKept)
      out.Put(Strings[i]);
    else
      out.PutPath(Strings[i]);
    if (flags & dvifDescending) out.Put(" DESC");
    if (flags & (dvifNullsFirst | dvifNullsLast)) {
      out.SetParser(Parser);
      out.PutKeyword(flags & dvifNullsFirst ? " NULLS FIRST" : " NULLS LAST");
    }
    // Comments after the item follow its comma, and end the line.
    if (i < Count() - 1) out.Put(',');
    out.PutCommentsAfter(comments);
    out.Put(i < Count() - 1 ? "\r\n  " : "\r\n");
  }
}

// A text read earlier as kept, an expression rather than a dotted name, stays kept. Comments saved
// by Clear for this text come back once; they leave the map, so a second add of the same text gets
// none.
void TDVOrderByItems::AddOrder(const std::string& s, bool descending) {
  unsigned char flags = descending ? dvifDescending : 0;
  if (keptTexts_.Size() > 0 && keptTexts_.Find(s)) flags |= dvifKept;
  AddItem(s, flags);
  if (commentsOfText_.empty()) return;
  const auto kept = commentsOfText_.find(s);
  if (kept == commentsOfText_.end()) return;
  CommentsAt(Count() - 1) = std::move(kept->second);
  commentsOfText_.erase(kept);
}

// The kept texts and the saved comments are keyed by text. They are rebuilt under the rewritten
// texts so that later adds of the rewritten strings still find them.
void TDVOrderByItems::RewriteTexts(const std::function<std::string(const std::string&)>& rewrite) {
  TDVStringList::RewriteTexts(rewrite);
  std::vector<std::string> kept;
  keptTexts_.ForEach([&](std::string_view text, bool) { kept.push_back(rewrite(std::string(text))); });
  keptTexts_.Clear();
  for (const std::string& text : kept) keptTexts_.Emplace(text, true);
  std::unordered_map<std::string, TDVComments> comments;
  for (auto& entry : commentsOfText_) comments[rewrite(entry.first)] = std::move(entry.second);
  commentsOfText_.swap(comments);
}

// Non-empty comments are saved by text before the list empties, for AddOrder to give back. Of two
// equal texts, the later one's comments win.
void TDVOrderByItems::Clear() {
  for (size_t i = 0; i < Comments.size(); ++i)
    if (!Comments[i].Empty()) commentsOfText_[Strings[i]] = std::move(Comments[i]);
  TDVStringList::Clear();
}

void TDVOrderByItems::AddRead(const std::string& s, unsigned char flags) {
  // A text read as kept is remembered, so a later AddOrder of the same text writes it as read.
  if (flags & dvifKept) keptTexts_.Emplace(s, true);
  AddItem(s, flags);
}

void TDVOrderByItems::Assign(const TDVStringList& source) {
  Strings = source.Strings;
  Flags = source.Flags;
  // Missing flags become 0, and comments never outnumber the strings. Kept texts are only added
  // to, not cleared.
  Flags.resize(Strings.size());
  Comments = source.Comments;
  if (Comments.size() > Strings.size()) Comments.resize(Strings.size());
  for (int i = 0; i < Count(); ++i)
    if (IsKept(i)) keptTexts_.Emplace(Strings[i], true);
}

void TDVOrderByItems::Move(int from, int to) {
  if (from == to || from < 0 || to < 0 || from >= Count() || to >= Count()) return;
  std::string item = Strings[from];
  unsigned char flag = Flags[from];
  Strings.erase(Strings.begin() + from);
  Flags.erase(Flags.begin() + from);
  Strings.insert(Strings.begin() + to, item);
  Flags.insert(Flags.begin() + to, flag);
  if (Comments.empty()) return;
  // The comments are padded to the list's length first, so the item at `from` always has an entry
  // to move.
  Comments.resize(Strings.size());
  TDVComments comments = std::move(Comments[from]);
  Comments.erase(Comments.begin() + from);
  Comments.insert(Comments.begin() + to, std::move(comments));
}

void TDVOrderByItems::GetSQL(std::string& s) const {
  s.clear();
  TDVTextOut out(s, Parser);
  Write(out);
}

void TDVOrderByItems::Write(TDVTextOut& out) const {
  WriteList("ORDER", "BY", out);
}

std::string TDVOrderByItems::GetSQL() const {
  std::string s;
  GetSQL(s);
  return s;
}

// MIN or MAX with two or more arguments is taken as a comparison of its arguments, not an
// aggregate: MAX(a) aggregates, MAX(a, b) does not. Any other listed name aggregates whatever its
// count.
bool IsAggregateCall(std::string_view name, int argCount, const TDVWordList& aggregates) {
  if (!aggregates.Contains(name)) return false;
  return argCount < 2 || !(SameText(name, "MIN") || SameText(name, "MAX"));
}

namespace {

// The number of arguments of the call whose "(" stands at `open` in raw expression text.
int CountArgs(const std::string& text, size_t open) {
  // Examples: "f()" gives 0, "f(a, b)" gives 2, and "f((a))" and "f(', ')" give 1. Commas inside
  // nested parentheses or quotes are not counted, and an unclosed quote stops the scan.
  int depth = 0;
  int commas = 0;
  bool any = false;
  for (size_t i = open; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\'' || c == '"') {
      const size_t close = text.find(c, i + 1);
      if (close == std::string::npos) break;
      i = close;
      any = true;
    } else if (c == '(') {
      if (depth++ > 0) any = true;
    } else if (c == ')') {
      if (--depth == 0) break;
    } else if (c == ',' && depth == 1) {
      ++commas;
    } else if (c != ' ') {
      any = true;
    }
  }
  return any || commas > 0 ? commas + 1 : 0;
}

}  // namespace

// A parsed call tests its own name, then its arguments in depth. Raw expression text is scanned
// for a word followed by blanks and "(", outside quotes: in "1 + sum (x)", "sum" is tested with
// one argument. Every other kind is no aggregate.
bool IsAggregateColumn(const TDVFunctionDef& column, const TDVWordList& aggregates) {
  if (column.Kind() == dvekFunction || column.Args().Count() > 0) {
    if (IsAggregateCall(column.Text(), column.Args().Count(), aggregates)) return true;
    for (int i = 0; i < column.Args().Count(); ++i)
      if (IsAggregateColumn(*column.Args().Items(i), aggregates)) return true;
    return false;
  }
  if (column.Kind() != dvekExpression) return false;
  const std::string& text = column.Text();
  auto isWordChar = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  };
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '\'' || c == '"') {
      const size_t close = text.find(c, i + 1);
      i = close == std::string::npos ? text.size() : close + 1;
      continue;
    }
    if (!isWordChar(c)) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < text.size() && isWordChar(text[end])) ++end;
    size_t next = end;
    while (next < text.size() && text[next] == ' ') ++next;
    if (next < text.size() && text[next] == '(' &&
        IsAggregateCall(std::string_view(text).substr(i, end - i), CountArgs(text, next),
                        aggregates))
      return true;
    // The scan goes on past the whole word, so that the tail of a longer word is never tested as a
    // name of its own.
    i = end;
  }
  return false;
}

void TDVGroupByItems::Recompute() {
  // Without a parser nothing is recomputed and the list keeps what it holds.
  if (!Parser) return;
  Parser->TableDefs().FieldsInOrder(columns_);
  Recompute(columns_);
}

// Grouping is implied only when the columns mix aggregate and plain ones. Its keys are then the
// plain field columns other than * and aggregate names: "a, COUNT(*)" gives the key a, and
// "COUNT(*)" alone gives none. A plain expression such as a+1 makes the mix but is no key. Null
// entries are passed over.
void ImpliedGroupColumns(const std::vector<TDVFieldDef*>& columns, const TDVWordList& aggregates,
                         std::vector<const TDVFieldDef*>& keys) {
  keys.clear();
  bool anyAggregate = false;
  bool anyPlain = false;
  for (const TDVFieldDef* field : columns) {
    if (!field) continue;
    if (IsAggregateColumn(*field, aggregates))
      anyAggregate = true;
    else
      anyPlain = true;
    // The rest cannot change the answer: their expressions are not read through.
    if (anyAggregate && anyPlain) break;
  }
  if (!anyAggregate || !anyPlain) return;
  for (const TDVFieldDef* field : columns)
    if (field && field->Kind() == dvekField && field->Text() != "*" &&
        !aggregates.Contains(field->Text()))
      keys.push_back(field);
}

// ASCII upper-casing makes t.Id and T.ID one key. The separator keeps table "ab" with field "c"
// apart from table "a" with field "bc".
void GroupKey(std::string_view table, std::string_view field, std::string& key) {
  key.clear();
  for (char c : table) key += c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
  key += '\x01';
  for (char c : field) key += c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

// Comments kept twice under one key add up rather than replace each other.
void TDVGroupByItems::KeepComments(const std::string& key, const TDVComments& comments) {
  commentsOfKey_[key].Append(comments);
}

// Only keys that start with the old alias and the separator move: with old "t" and new "u", "T"
// then "ID" becomes "U" then "ID". Keys of other tables stay.
void TDVGroupByItems::RenameCommentKeys(std::string_view oldAlias, std::string_view newAlias) {
  if (commentsOfKey_.empty()) return;
  std::string oldPrefix;
  std::string newPrefix;
  GroupKey(oldAlias, "", oldPrefix);
  GroupKey(newAlias, "", newPrefix);
  std::unordered_map<std::string, TDVComments> renamed;
  for (auto& entry : commentsOfKey_) {
    const bool ofTable = entry.first.compare(0, oldPrefix.size(), oldPrefix) == 0;
    renamed[ofTable ? newPrefix + entry.first.substr(oldPrefix.size()) : entry.first] =
        std::move(entry.second);
  }
  commentsOfKey_.swap(renamed);
}

// Each key is written as alias.field, each part as the scanner quotes it, and a path already
// written is not written again. The kept comments are copied, not moved, because every write
// recomputes the list and must find them again.
void TDVGroupByItems::Recompute(const std::vector<TDVFieldDef*>& columns) {
  Clear();
  ImpliedGroupColumns(columns, Parser->Aggregates(), keys_);
  if (keys_.empty()) return;
  const TDVSQLScanner* scanner = Parser->Scanner();
  seen_.Clear();
  std::string& item = item_;
  for (const TDVFieldDef* field : keys_) {
    const TDVTableDef* table = field->Table();
    item.clear();
    if (table && !table->AliasOrName().empty()) {
      scanner->AppendPathPart(table->AliasOrName(), item);
      item += '.';
    }
    scanner->AppendPathPart(field->Text(), item);
    if (!seen_.Emplace(item, true).second) continue;
    Add(item);
    if (commentsOfKey_.empty()) continue;
    GroupKey(table ? std::string_view(table->AliasOrName()) : std::string_view(), field->Text(),
             key_);
    const auto kept = commentsOfKey_.find(key_);
    if (kept != commentsOfKey_.end()) CommentsAt(Count() - 1) = kept->second;
  }
}

void TDVGroupByItems::GetSQL(std::string& s) {
  s.clear();
  TDVTextOut out(s, Parser);
  Write(out);
}

void TDVGroupByItems::Write(TDVTextOut& out) {
  // A grouping read from the statement is written as it was read. Otherwise it is worked out
  // afresh from the model's columns at each write.
  if (!readGrouping_) Recompute();
  WriteList("GROUP", "BY", out);
}

void TDVGroupByItems::Write(TDVTextOut& out, const std::vector<TDVFieldDef*>& columns) {
  if (!readGrouping_) Recompute(columns);
  WriteList("GROUP", "BY", out);
}

std::string TDVGroupByItems::GetSQL() {
  std::string s;
  GetSQL(s);
  return s;
}

// ---------------------------------------------------------------------------------------------
// Operators

TDVOperator* TDVOperators::Add() {
  items_.push_back(std::make_unique<TDVOperator>());
  return items_.back().get();
}

void TDVOperators::Assign(const TDVOperators& source) {
  // Clearing first would empty the source on a self-assignment.
  if (&source == this) return;
  items_.clear();
  for (int i = 0; i < source.Count(); ++i) Add()->Assign(*source.Items(i));
}

const TDVOperators& StatementOperators() {
  // Built once, on the first call. Each caption is also its name, and the six signs by three words
  // give 18 quantified operators with "(" and ")" around their value.
  static const TDVOperators operators = [] {
    TDVOperators list;
    for (const char* caption :
         {"IS", "IS NOT", "IS DISTINCT FROM", "IS NOT DISTINCT FROM", "GLOB", "NOT GLOB", "REGEXP",
          "NOT REGEXP", "MATCH", "NOT MATCH", "ILIKE", "NOT ILIKE", "EXISTS", "NOT EXISTS"}) {
      TDVOperator* op = list.Add();
      op->Caption = caption;
      op->Name = caption;
    }
    // A comparison with every row of a subquery (or of an array): one value in parentheses.
    for (const char* sign : {"=", "<>", "<", ">", "<=", ">="}) {
      for (const char* word : {"ANY", "SOME", "ALL"}) {
        TDVOperator* op = list.Add();
        op->Caption = std::string(sign) + " " + word;
        op->Name = op->Caption;
        op->Prefix = "(";
        op->Postfix = ")";
      }
    }
    return list;
  }();
  return operators;
}

// A sign of one or two characters, a blank, then exactly ANY, SOME or ALL. "<= ANY" is true; "IS
// NOT" (word NOT) and "NOT EXISTS" (blank at 3) are false.
bool IsQuantifiedCaption(std::string_view caption) {
  const size_t blank = caption.find(' ');
  if (blank == std::string_view::npos || blank == 0 || blank > 2) return false;
  const std::string_view word = caption.substr(blank + 1);
  return word == "ANY" || word == "SOME" || word == "ALL";
}

const TDVOperator* FindConditionOperator(const TDVSelectParser& parser, const std::string& caption) {
  // An operator of the parser hides a statement operator with the same caption.
  if (const TDVOperator* op = parser.Operators().FindByCaption(caption)) return op;
  return StatementOperators().FindByCaption(caption);
}

// Exact, case-sensitive match; the first operator in list order wins.
TDVOperator* TDVOperators::FindByCaption(const std::string& s) const {
  for (const auto& op : items_)
    if (op->Caption == s) return op.get();
  return nullptr;
}

TDVOperator* TDVOperators::FindByName(const std::string& s) const {
  for (const auto& op : items_)
    if (op->Name == s) return op.get();
  return nullptr;
}

// Finds the first operator whose caption starts with `s`, ignoring case, and sets `partial` when
// it is only a start. With "IS" before "IS NOT", "is n" finds "IS NOT", partial. An empty `s`
// finds the first operator.
TDVOperator* TDVOperators::FindOperator(const std::string& s, bool& partial) const {
  const std::string wanted = UpperCase(s);
  for (const auto& op : items_) {
    const std::string caption = UpperCase(op->Caption);
    if (caption.compare(0, wanted.size(), wanted) == 0) {
      partial = caption != wanted;
      return op.get();
    }
  }
  partial = false;
  return nullptr;
}

}  // namespace dravel
