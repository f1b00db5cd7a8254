/*
 * Builds and writes the expression nodes of a query. Each node holds a text, a kind, a list of
 * argument nodes and, for a subquery, a nested query of its own, so nodes form a tree. WriteNode
 * picks the written form: a call when there are arguments, otherwise a form chosen by kind. A
 * field is qualified by the alias or name of the table reached by climbing the owners of the
 * argument lists. Lists write their items joined by ", " into one TDVTextOut, and WriteItem hands
 * a column to its own writer. Assign copies a whole tree, while TakeNode moves the arguments and
 * subquery instead.
 */
#include "DVFunctionDef.h"

#include <typeinfo>

#include "DVFieldDef.h"
#include "DVSelectParser.h"
#include "DVTableDef.h"
#include "DVTextOut.h"

namespace dravel {

namespace {

// True for a text in single quotes whose inner quotes all come in pairs.
bool IsStringLiteral(const std::string& s) {
  // Each inner quote must be followed by a second one that is not the closing quote. "'it''s'"
  // passes. "'a'b'" fails at the quote before b, and "'a''" fails because the pair would use up
  // the closing quote.
  if (s.size() < 2 || s.front() != '\'' || s.back() != '\'') return false;
  for (size_t i = 1; i + 1 < s.size(); ++i) {
    if (s[i] != '\'') continue;
    if (i + 2 < s.size() && s[i + 1] == '\'')
      ++i;
    else
      return false;
  }
  return true;
}

// A text as a string constant, appended to `out`.
void WriteStringLiteral(const std::string& text, TDVTextOut& out) {
  // A literal that is already valid goes out unchanged, so its doubled quotes are not doubled a
  // second time.
  if (IsStringLiteral(text)) {
    out.Put(text);
    return;
  }
  std::string_view inner = text;
  auto isQuote = [](char c) { return c == '"' || c == '\''; };
  // Otherwise one outer pair of quotes, single or double in any mix, is dropped and every inner
  // single quote is doubled. For example, "'a'b'" loses its outer quotes and is written 'a''b'.
  if (inner.size() >= 2 && isQuote(inner.front()) && isQuote(inner.back()))
    inner = inner.substr(1, inner.size() - 2);
  out.Put('\'');
  for (char c : inner) {
    if (c == '\'') out.Put('\'');
    out.Put(c);
  }
  out.Put('\'');
}

}  // namespace

TDVFunctionDef::TDVFunctionDef() : args_(this) {}
TDVFunctionDef::~TDVFunctionDef() = default;

const TDVFunctionDef* FirstFieldArg(const TDVFunctionDef& node) {
  if (node.Kind() == dvekField) return &node;
  for (int i = 0; i < node.Args().Count(); ++i)
    if (const TDVFunctionDef* found = FirstFieldArg(*node.Args().Items(i))) return found;
  return nullptr;
}

void TDVFunctionDef::SetText(const std::string& s) {
  if (s != text_) text_ = s;
}

void TDVFunctionDef::SetKind(TDVExprKind k) {
  kind_ = k;
}

void TDVFunctionDef::Clear() {
  text_.clear();
  kind_ = dvekNone;
  args_.Clear();
  query_.reset();
}

// Unlike Clear, this also resets the state of the base item.
void TDVFunctionDef::Reset() {
  TDVCollectionItem::Reset();
  text_.clear();
  kind_ = dvekNone;
  args_.Clear();
  query_.reset();
}

void TDVFunctionDef::SetParser(TDVSelectParser* parser) {
  TDVCollectionItem::SetParser(parser);
  args_.SetParser(parser);
}

// Each argument is copied through its own Assign, so nested arguments and subqueries come along.
// The list then takes this node's parser.
void TDVFunctionDef::Assign(const TDVCollectionItem& source) {
  TDVCollectionItem::Assign(source);
  const auto* node = dynamic_cast<const TDVFunctionDef*>(&source);
  if (!node) return;
  args_.Clear();
  for (int i = 0; i < node->Args().Count(); ++i) args_.Add()->Assign(*node->Args().Items(i));
  args_.SetParser(Parser());
  kind_ = node->kind_;
  text_ = node->text_;
  CopySubquery(*node);
}

// The source keeps its kind but is left with no arguments and no subquery, and its text is moved
// out.
void TDVFunctionDef::TakeNode(TDVFunctionDef& source) {
  TDVCollectionItem::Assign(source);
  args_.Clear();
  args_.TakeItems(source.args_);
  kind_ = source.kind_;
  text_ = std::move(source.text_);
  query_ = std::move(source.query_);
}

// Steps from a node to the list holding it, and from there to that list's owner. For a field
// inside a call in a column, this goes from the argument to the call, then through the column list
// to the table. The walk stops with nullptr at a collection that is not an expression list or has
// no owner.
TDVTableDef* TDVFunctionDef::OwningTable() const {
  const TDVCollectionItem* current = this;
  while (current) {
    TDVCollection* collection = current->Collection();
    const TDVFunctionDefs* list = collection ? collection->AsFunctionDefs() : nullptr;
    if (!list) return nullptr;
    TDVCollectionItem* owner = list->Owner();
    if (!owner) return nullptr;
    if (TDVTableDef* table = owner->AsTableDef()) return table;
    current = owner;
  }
  return nullptr;
}

void TDVFunctionDef::AppendNodeSQL(std::string& s) const {
  TDVTextOut out(s, Parser());
  WriteNode(out);
}

void TDVFunctionDef::WriteItem(TDVTextOut& out) const {
  // The classes of the model write without a writer of their own; any other class the way
  // its AppendSQL does.
  const std::type_info& type = typeid(*this);
  // The exact type is compared, so a class derived from TDVFieldDef falls through to AppendSQL,
  // which appends to the writer's text.
  if (type == typeid(TDVFunctionDef))
    WriteNode(out);
  else if (type == typeid(TDVFieldDef))
    static_cast<const TDVFieldDef*>(this)->Write(out);
  else
    AppendSQL(out.Text());
}

void TDVFunctionDef::WriteNode(TDVTextOut& out) const {
  out.SetParser(Parser());
  // Any node with arguments is written as a call, whatever its kind.
  if (args_.Count() > 0) {
    out.PutFunctionName(text_);
    out.Put('(');
    args_.Write(out);
    out.Put(')');
    return;
  }
  switch (kind_) {
    case dvekFunction:
      out.PutFunctionName(text_);
      out.Put("()");
      break;
    case dvekField: {
      const TDVTableDef* table = OwningTable();
      // Without an owning table, the text is written as a path. With a table whose alias and name
      // are both empty, the bare name is written.
      if (!table) {
        out.PutPath(text_);
        break;
      }
      const std::string& qualifier = table->AliasOrName();
      if (!qualifier.empty()) {
        out.PutName(qualifier);
        out.Put('.');
      }
      out.PutName(text_);
      break;
    }
    case dvekString:
      WriteStringLiteral(text_, out);
      break;
    // With no query object, the subquery's text is written as it was read.
    case dvekSubquery:
      if (query_) {
        out.Put('(');
        query_->WriteNested(out);
        out.Put(')');
        break;
      }
      out.Put(text_);
      break;
    default:
      out.Put(text_);
      break;
  }
}

void TDVFunctionDef::GetSQL(std::string& s) const {
  s.clear();
  AppendSQL(s);
}

std::string TDVFunctionDef::GetSQL() const {
  std::string s;
  GetSQL(s);
  return s;
}

std::unique_ptr<TDVCollectionItem> TDVFunctionDefs::CreateItem() {
  return std::make_unique<TDVFunctionDef>();
}

void TDVFunctionDefs::TakeItems(TDVFunctionDefs& source) {
  // A list given itself is left as it is.
  if (&source == this) return;
  // The source keeps the room of its list for the items it is given next.
  items_.reserve(items_.size() + source.items_.size());
  for (auto& item : source.items_) Adopt(std::move(item));
  source.items_.clear();
}

void TDVFunctionDefs::GetSQL(std::string& s) const {
  s.clear();
  AppendSQL(s);
}

void TDVFunctionDefs::AppendSQL(std::string& s) const {
  TDVTextOut out(s, Parser());
  Write(out);
}

void TDVFunctionDefs::Write(TDVTextOut& out) const {
  for (int i = 0; i < Count(); ++i) {
    if (i) out.Put(", ");
    Items(i)->WriteItem(out);
  }
}

}  // namespace dravel
