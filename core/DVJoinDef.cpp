/*
 * Describes and writes joins. Each join lives in the list of the table it starts from and names
 * its right table, the two fields and the operator. It is written as "KIND JOIN table ON
 * (left.field op right.field)" only when Writable finds it complete. TargetTable looks up the
 * right table through the owner's table list. The join list writes each join on a line of its own
 * and marks the table list when a join is added.
 */
#include "DVJoinDef.h"

#include "DVTableDefs.h"
#include "DVTextOut.h"

namespace dravel {

const char* JoinKindText(int kind) {
  // Kinds of 4 and above give an empty text; Writable refuses those kinds before any text is
  // written.
  switch (kind) {
    case dvjkInner:
      return "INNER";
    case dvjkLeftOuter:
      return "LEFT OUTER";
    case dvjkRightOuter:
      return "RIGHT OUTER";
    case dvjkFullOuter:
      return "FULL OUTER";
    default:
      return "";
  }
}

// From another join, the comments and join fields are taken. TDVCollectionItem::Assign runs only
// for a source of another class.
void TDVJoinDef::Assign(const TDVCollectionItem& source) {
  const auto* join = dynamic_cast<const TDVJoinDef*>(&source);
  if (!join) {
    TDVCollectionItem::Assign(source);
    return;
  }
  AssignComments(source);
  JoinKind = join->JoinKind;
  LeftField = join->LeftField;
  RightField = join->RightField;
  RightTable = join->RightTable;
  Operator = join->Operator;
  Using = join->Using;
}

void TDVJoinDef::Reset() {
  TDVCollectionItem::Reset();
  Operator = "=";
  JoinKind = dvjkInner;
  RightField.clear();
  RightTable.clear();
  LeftField.clear();
  Using = false;
}

TDVTableDef* TDVJoinDef::OwnerTable() const {
  TDVJoinDefs* list = Collection() ? Collection()->AsJoinDefs() : nullptr;
  return list ? list->Owner() : nullptr;
}

TDVTableDef* TDVJoinDef::TargetTable() const {
  TDVTableDef* owner = OwnerTable();
  TDVTableDefs* tables = owner ? owner->TableDefs() : nullptr;
  if (!tables) return nullptr;
  // The alias is tried first. If RightTable is "orders" and the orders table has the alias o, no
  // table is found.
  if (TDVTableDef* target = tables->FindByAlias(RightTable)) return target;
  // A table under an alias is not the table its name would be: only a table without alias is
  // found by its name.
  TDVTableDef* named = tables->FindByName(RightTable);
  return named && named->Alias().empty() ? named : nullptr;
}

bool TDVJoinDef::LacksRightField() const {
  // Only spaces and tabs count as blank, so "  " lacks a field and " x" does not.
  return RightField.find_first_not_of(" \t") == std::string::npos;
}

bool TDVJoinDef::Writable(const TDVTableDef*& right) const {
  right = nullptr;
  const TDVTableDef* owner = OwnerTable();
  // The checks run in order: the owner exists, the three names are not empty, and the kind is at
  // most 3. Next, when the owner stands in a table list, the target must be found and must have a
  // table name.
  if (!owner || LeftField.empty() || LacksRightField() || RightTable.empty() || JoinKind > 3)
    return false;
  if (owner->TableDefs()) {
    right = TargetTable();
    if (!right || right->TableName().empty()) return false;
  }
  // The right qualifier is the target's alias, or RightTable itself when there is no table list.
  const std::string& rightAlias = right ? right->Alias() : RightTable;
  return !owner->AliasOrName().empty() && !rightAlias.empty();
}

bool TDVJoinDef::IsWritten() const {
  const TDVTableDef* right = nullptr;
  return Writable(right);
}

void TDVJoinDef::GetSQL(std::string& s) const {
  s.clear();
  AppendSQL(s);
}

void TDVJoinDef::AppendSQL(std::string& s) const {
  TDVTextOut out(s, Parser());
  Write(out);
}

void TDVJoinDef::Write(TDVTextOut& out) const {
  const TDVTableDef* right = nullptr;
  if (!Writable(right)) return;
  out.SetParser(Parser());
  out.PutKeyword(JoinKindText(JoinKind));
  out.Put(' ');
  out.PutKeyword("JOIN");
  out.Put(' ');
  if (right) {
    right->WriteNameAndAlias(out);
  } else {
    out.PutName(RightTable);
  }
  out.Put(' ');
  out.PutKeyword("ON");
  // Both sides of the condition are qualified, and Operator is written exactly as stored.
  out.Put(" (");
  out.PutName(OwnerTable()->AliasOrName());
  out.Put('.');
  out.PutName(LeftField);
  out.Put(' ');
  out.Put(Operator);
  out.Put(' ');
  out.PutName(right ? right->Alias() : RightTable);
  out.Put('.');
  out.PutName(RightField);
  out.Put(')');
}

std::string TDVJoinDef::GetSQL() const {
  std::string s;
  GetSQL(s);
  return s;
}

std::unique_ptr<TDVCollectionItem> TDVJoinDefs::CreateItem() {
  return std::make_unique<TDVJoinDef>();
}

void TDVJoinDefs::ItemAdded(TDVCollectionItem*) {
  // The flag is set on every addition and is never cleared here.
  if (TDVTableDefs* tables = owner_ ? owner_->TableDefs() : nullptr) tables->mayHoldJoins_ = true;
}

void TDVJoinDefs::GetSQL(std::string& s) const {
  s.clear();
  AppendSQL(s);
}

void TDVJoinDefs::AppendSQL(std::string& s) const {
  TDVTextOut out(s, Parser());
  Write(out);
}

void TDVJoinDefs::Write(TDVTextOut& out) const {
  if (!owner_) return;
  for (int i = 0; i < Count(); ++i) {
    // The line goes again when the join writes nothing.
    const size_t lineStart = out.Size();
    out.Put("\r\n  ");
    const size_t joinStart = out.Size();
    Items(i)->Write(out);
    if (out.Size() == joinStart) out.Truncate(lineStart);
  }
}

TDVJoinDef* TDVJoinDefs::Find(const std::string& leftField, const std::string& rightTable,
                              const std::string& rightField) const {
  // Returns the first exact, case-sensitive match on the three names; the kind and the operator
  // are not compared.
  for (int i = 0; i < Count(); ++i) {
    TDVJoinDef* join = Items(i);
    if (join->LeftField == leftField && join->RightTable == rightTable &&
        join->RightField == rightField)
      return join;
  }
  return nullptr;
}

}  // namespace dravel
