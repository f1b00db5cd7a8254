#include "DVTableDef.h"

#include "DVSelectParser.h"
#include "DVTableDefs.h"
#include "DVTextOut.h"

namespace dravel {

TDVTableDef::TDVTableDef() : fields_(this), joins_(this) {}

TDVTableDef::~TDVTableDef() = default;

TDVTableDefs* TDVTableDef::TableDefs() const {
  return Collection() ? Collection()->AsTableDefs() : nullptr;
}

void TDVTableDef::SetParser(TDVSelectParser* parser) {
  TDVCollectionItem::SetParser(parser);
  fields_.SetParser(parser);
  joins_.SetParser(parser);
}

void TDVTableDef::Reset() {
  TDVCollectionItem::Reset();
  alias_.clear();
  tableName_.clear();
  schema_.clear();
  // Out of its table list, the table's columns leave without the list's bookkeeping.
  fields_.Clear();
  joins_.Clear();
  joinConditions_.clear();
  query_.reset();
}

void TDVTableDef::Assign(const TDVCollectionItem& source) {
  TDVCollectionItem::Assign(source);
  const auto* table = dynamic_cast<const TDVTableDef*>(&source);
  if (!table) return;
  SetAlias(table->alias_);
  schema_ = table->schema_;
  fields_.Clear();
  for (int i = 0; i < table->Fields().Count(); ++i)
    fields_.Add()->Assign(*table->Fields().Items(i));
  joinConditions_ = table->joinConditions_;
  CopyQuery(*table);
  const std::string oldName = tableName_;
  tableName_ = table->tableName_;
  if (TDVTableDefs* tables = TableDefs()) tables->NameChanged(this, oldName);
}

void TDVTableDef::SetTableName(const std::string& s) {
  if (s == tableName_) return;
  const std::string old = tableName_;
  tableName_ = s;
  if (TDVTableDefs* tables = TableDefs()) tables->NameChanged(this, old);
  if (alias_ == old) SetAlias(s);
}

void TDVTableDef::SetAlias(const std::string& s) {
  if (s == alias_) return;
  const std::string old = alias_;
  TDVTableDefs* tables = TableDefs();
  // A join with an empty target leads nowhere yet; a table that gets its first alias does not
  // claim it. The joins follow only the table they lead to: a table that shares its old alias
  // with an earlier table (as a new table does for a moment when it takes its name as alias)
  // leaves them to that table.
  if (tables && !old.empty() && tables->FindByAlias(old) == this) tables->RenameJoinTarget(old, s);
  alias_ = s;
  if (tables) tables->AliasChanged(this, old);
}

void TDVTableDef::GetSQL(std::string& s) const {
  s.clear();
  std::vector<const TDVTableDef*> visited;
  AppendFromItem(s, visited);
}

void TDVTableDef::AppendFromItem(std::string& s, std::vector<const TDVTableDef*>& visited) const {
  TDVTextOut out(s, Parser());
  WriteFromItem(out, visited);
}

std::string_view TDVTableDef::OwnName() const {
  const std::string_view name(tableName_);
  if (schema_.empty() || name.size() <= schema_.size() + 1 ||
      name.compare(0, schema_.size(), schema_) != 0 || name[schema_.size()] != '.')
    return name;
  return name.substr(schema_.size() + 1);
}

void TDVTableDef::WriteName(TDVTextOut& out) const {
  out.SetParser(Parser());
  out.Put("  ");
  WriteNameAndAlias(out);
}

void TDVTableDef::WriteNameAndAlias(TDVTextOut& out) const {
  if (query_) {
    WriteDerived(out);
    return;
  }
  const std::string_view own = OwnName();
  if (own.size() != tableName_.size()) {
    out.PutName(schema_);
    out.Put('.');
  }
  out.PutName(own);
  if (!alias_.empty() && alias_ != tableName_ && alias_ != own) {
    out.Put(' ');
    out.PutName(alias_);
  }
}

void TDVTableDef::WriteFromItem(TDVTextOut& out, std::vector<const TDVTableDef*>& visited) const {
  if (tableName_.empty()) return;
  WriteName(out);
  visited.push_back(this);
  const TDVTableDefs* tables = TableDefs();
  if (!tables) return;
  TDVJoinPlan plan;
  plan.MakeItem(*tables, this);
  std::vector<const TDVComments*> after;
  for (const TDVFromItemPlan& item : plan.Items()) tables->WriteSteps(out, plan, item, visited, after);
}

std::string TDVTableDef::GetSQL() const {
  std::string s;
  GetSQL(s);
  return s;
}

}  // namespace dravel
