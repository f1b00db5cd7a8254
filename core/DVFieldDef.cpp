#include "DVFieldDef.h"

#include "DVSelectParser.h"
#include "DVTableDefs.h"
#include "DVTextOut.h"

namespace dravel {

TDVFieldDef::~TDVFieldDef() = default;

TDVTableDef* TDVFieldDef::Table() const {
  TDVFieldDefs* list = Collection() ? Collection()->AsFieldDefs() : nullptr;
  return list ? list->Table() : nullptr;
}

TDVTableDefs* TDVFieldDef::TableCollection() const {
  TDVTableDef* table = Table();
  return table ? table->TableDefs() : nullptr;
}

void TDVFieldDef::SetOutputName(const std::string& name) {
  if (name == outputName_) return;
  TDVTableDefs* tables = TableCollection();
  if (tables) tables->NameRemoved(outputName_);
  outputName_ = name;
  if (tables) tables->NameAdded(outputName_);
}

void TDVFieldDef::MakeUniqueName(const std::string& base, bool forceNumber, std::string& r) const {
  if (TDVTableDefs* tables = TableCollection())
    r = tables->MakeUniqueName(base, forceNumber);
  else
    r = forceNumber ? base + "1" : base;
}

void TDVFieldDef::SetText(const std::string& s) {
  if (s == Text()) return;
  if (outputName_ == Text() && !outputNameGiven_) {
    // The old name leaves the index first, so that the column does not collide with itself.
    SetOutputName(std::string());
    std::string unique;
    MakeUniqueName(s, false, unique);
    SetOutputName(unique);
  }
  TDVFunctionDef::SetText(s);
}

void TDVFieldDef::SetKind(TDVExprKind k) {
  TDVFunctionDef::SetKind(k);
  if (outputName_ == Text() && !outputNameGiven_ && k != dvekNone && k != dvekField) {
    std::string unique;
    MakeUniqueName("FIELD_", true, unique);
    SetOutputName(unique);
  }
}

void TDVFieldDef::Clear() {
  TDVFunctionDef::Clear();
  SetOutputName(Text());
  outputNameGiven_ = false;
}

void TDVFieldDef::Reset() {
  TDVFunctionDef::Reset();
  outputName_.clear();
  outputNameGiven_ = false;
  fieldIndex_ = 0;
}

void TDVFieldDef::Assign(const TDVCollectionItem& source) {
  TDVFunctionDef::Assign(source);
  if (const auto* field = dynamic_cast<const TDVFieldDef*>(&source)) {
    SetOutputName(field->outputName_);
    outputNameGiven_ = field->outputNameGiven_;
  }
}

void TDVFieldDef::GetTableAlias(std::string& s) const {
  if (const TDVTableDef* table = Table()) s = table->Alias();
}

void TDVFieldDef::GetSQL(std::string& s) const {
  s.clear();
  AppendSQL(s);
}

void TDVFieldDef::AppendSQL(std::string& s) const {
  TDVTextOut out(s, Parser());
  Write(out);
}

void TDVFieldDef::Write(TDVTextOut& out) const {
  WriteNode(out);
  // A field or plain text whose output name is its own text needs no AS. A call, constant or
  // expression without AS would read back with a generated name, so it keeps its AS.
  // A name the select list gave is written even when it is the column's own: in ORDER BY it
  // names the output column, where the bare column name could name a column of another table.
  const bool named = Kind() == dvekField || Kind() == dvekNone
                         ? outputName_ != Text() || outputNameGiven_
                         : true;
  if (!outputName_.empty() && named && Text() != "*") {
    out.SetParser(Parser());
    out.Put(' ');
    out.PutKeyword("AS");
    out.Put(' ');
    // Output names are written without quotes, unless a name would not read back without them.
    // An output name is a name as it reads, never an already quoted text: quotes inside it are
    // part of the name and get doubled.
    const TDVSQLScanner* scanner = out.Scanner();
    if (scanner && (scanner->QuoteAliases() || !scanner->IsPlainName(outputName_)))
      out.PutQuoted(outputName_);
    else
      out.Put(outputName_);
  }
}

TDVFieldDefs::TDVFieldDefs(TDVTableDef* owner) : TDVFunctionDefs(owner), table_(owner) {}

std::unique_ptr<TDVCollectionItem> TDVFieldDefs::CreateItem() {
  return std::make_unique<TDVFieldDef>();
}

void TDVFieldDefs::ItemAdded(TDVCollectionItem* item) {
  auto* field = static_cast<TDVFieldDef*>(item);
  TDVTableDef* table = Table();
  if (TDVTableDefs* tables = table ? table->TableDefs() : nullptr)
    tables->FieldAdded(field);
  else
    field->SetFieldIndex(Count() - 1);
}

void TDVFieldDefs::ItemDeleting(TDVCollectionItem* item) {
  auto* field = static_cast<TDVFieldDef*>(item);
  TDVTableDef* table = Table();
  if (TDVTableDefs* tables = table ? table->TableDefs() : nullptr) {
    tables->FieldsRemoved({field});
    return;
  }
  for (int i = 0; i < Count(); ++i) {
    TDVFieldDef* other = Items(i);
    if (other->FieldIndex() > field->FieldIndex()) other->SetFieldIndex(other->FieldIndex() - 1);
  }
}

void TDVFieldDefs::ItemsDeleting(const std::vector<TDVCollectionItem*>& items) {
  TDVTableDef* table = Table();
  TDVTableDefs* tables = table ? table->TableDefs() : nullptr;
  if (!tables) {
    TDVFunctionDefs::ItemsDeleting(items);
    return;
  }
  std::vector<TDVFieldDef*> fields;
  fields.reserve(items.size());
  for (TDVCollectionItem* item : items) fields.push_back(static_cast<TDVFieldDef*>(item));
  tables->FieldsRemoved(fields);
}

void TDVFieldDefs::Clear() {
  if (Count() == 0) return;
  TDVTableDef* table = Table();
  if (TDVTableDefs* tables = table ? table->TableDefs() : nullptr) {
    std::vector<TDVFieldDef*> fields;
    for (int i = 0; i < Count(); ++i) fields.push_back(Items(i));
    tables->FieldsRemoved(fields);
  }
  ClearItems();
}

void TDVFieldDefs::GetSQL(std::string& s) const {
  s.clear();
  for (int i = 0; i < Count(); ++i) {
    if (i) {
      s += ',';
      s += kCrLf;
    }
    s += "  ";
    Items(i)->AppendSQL(s);
  }
}

TDVFieldDef* TDVFieldDefs::FindByOutputName(const std::string& s) const {
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->OutputName() == s) return Items(i);
  return nullptr;
}

TDVFieldDef* TDVFieldDefs::FindByText(const std::string& s) const {
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->Text() == s) return Items(i);
  return nullptr;
}

}  // namespace dravel
