#include "DVTableDefs.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "DVCriteria.h"
#include "DVSelectParser.h"
#include "DVTextOut.h"

namespace dravel {

TDVTableDefs::~TDVTableDefs() {
  TDVTableDefs::Clear();
}

std::unique_ptr<TDVCollectionItem> TDVTableDefs::CreateItem() {
  return std::make_unique<TDVTableDef>();
}

void TDVTableDefs::ItemAdded(TDVCollectionItem* item) {
  auto* table = static_cast<TDVTableDef*>(item);
  if (!table->Alias().empty()) ++aliasIndex_.Emplace(table->Alias(), {table, 0}).first->count;
  if (table->Joins().Count() > 0) mayHoldJoins_ = true;
  if (!IsLast(table))
    ForgetNames();
  else if (namesKnown_)
    nameIndex_.Emplace(table->TableName(), table);
  for (int i = 0; i < table->Fields().Count(); ++i) FieldAdded(table->Fields().Items(i));
}

void TDVTableDefs::ItemDeleting(TDVCollectionItem* item) {
  auto* table = static_cast<TDVTableDef*>(item);
  TDVTableDef* const* named = nameIndex_.Find(table->TableName());
  if (named && *named == table) ForgetNames();
  if (table->Fields().Count() == 0) return;
  std::vector<TDVFieldDef*> fields;
  for (int i = 0; i < table->Fields().Count(); ++i) fields.push_back(table->Fields().Items(i));
  FieldsRemoved(fields);
}

void TDVTableDefs::Delete(int index) {
  TDVTableDef* table = Items(index);
  const std::string alias = table->Alias();
  const std::string name = table->TableName();
  TDVSelectParser* parser = table->Parser();
  TDVCollection::Delete(index);
  ReindexAlias(alias);
  RemoveBrokenJoins();
  if (!parser) return;
  // Sort items that name the table go with it. A table under an alias is named by that alias
  // only: items that qualify by its table name belong to another table of that name.
  const std::string& qualifier = alias.empty() ? name : alias;
  TDVOrderByItems& order = parser->OrderByItems();
  for (int i = order.Count() - 1; i >= 0; --i) {
    const std::string& item = order[i];
    if (!qualifier.empty() && item.compare(0, qualifier.size() + 1, qualifier + ".") == 0)
      order.Delete(i);
  }
}

void TDVTableDefs::Clear() {
  TDVCollection::Clear();
  fieldCount_ = 0;
  aliasIndex_.Clear();
  mayHoldJoins_ = false;
  ForgetNames();
  outputNames_.Clear();
  namesCounted_ = false;
  // The hints only save steps of a search, which a new count starts without.
  numberHints_.Clear();
}

TDVTableDef* TDVTableDefs::Add(const std::string& tableName, const std::string& alias) {
  TDVTableDef* table = Add();
  if (alias.empty() || !table->tableName_.empty() || !table->alias_.empty()) {
    table->SetTableName(tableName);
    table->SetAlias(alias);
    return table;
  }
  // The new table is the last one: it never goes first among the tables of its alias, and the
  // alias it has on the way, its name, ends where it began.
  if (!tableName.empty()) {
    table->tableName_ = tableName;
    NameChanged(table, std::string());
  }
  // The joins that lead to another table under this table's name stay with that table: a
  // new table claims no join.
  table->alias_ = alias;
  ++aliasIndex_.Emplace(alias, {table, 0}).first->count;
  return table;
}

TDVTableDef* TDVTableDefs::FindByAlias(const std::string& s) const {
  // Tables without alias are rare and short-lived; they are looked for one by one.
  if (s.empty()) {
    for (int i = 0; i < Count(); ++i)
      if (Items(i)->Alias().empty()) return Items(i);
    return nullptr;
  }
  const AliasEntry* entry = aliasIndex_.Find(s);
  return entry ? entry->first : nullptr;
}

TDVTableDef* TDVTableDefs::FindByName(const std::string& s) const {
  if (!namesKnown_) {
    for (int i = 0; i < Count(); ++i) nameIndex_.Emplace(Items(i)->TableName(), Items(i));
    namesKnown_ = true;
  }
  TDVTableDef* const* table = nameIndex_.Find(s);
  return table ? *table : nullptr;
}

void TDVTableDefs::NameChanged(TDVTableDef* table, const std::string& oldName) {
  if (!namesKnown_) return;
  // Only the last table can take a name's first place, or give it up, without a search.
  if (!IsLast(table)) {
    ForgetNames();
    return;
  }
  TDVTableDef* const* old = nameIndex_.Find(oldName);
  if (old && *old == table) nameIndex_.Erase(oldName);
  nameIndex_.Emplace(table->TableName(), table);
}

void TDVTableDefs::ForgetNames() {
  nameIndex_.Clear();
  namesKnown_ = false;
}

bool TDVTableDefs::IsLast(const TDVTableDef* table) const {
  return !items_.empty() && items_.back().get() == table;
}

void TDVTableDefs::AliasChanged(TDVTableDef* table, const std::string& oldAlias) {
  if (AliasEntry* old = oldAlias.empty() ? nullptr : aliasIndex_.Find(oldAlias)) {
    if (old->first == table)
      ReindexAlias(oldAlias);
    else
      --old->count;
  }
  if (table->Alias().empty()) return;
  const auto entry = aliasIndex_.Emplace(table->Alias(), {table, 0});
  AliasEntry& shared = *entry.first;
  ++shared.count;
  // The table goes first when it stands before the first one; the last table of the list, where
  // new tables go, never does.
  if (!entry.second && shared.first != table && !IsLast(table) &&
      IndexOf(table) < IndexOf(shared.first))
    shared.first = table;
}

void TDVTableDefs::ReindexAlias(const std::string& alias) {
  AliasEntry* entry = alias.empty() ? nullptr : aliasIndex_.Find(alias);
  if (!entry) return;
  if (--entry->count > 0) {
    for (int i = 0; i < Count(); ++i) {
      if (Items(i)->Alias() == alias) {
        entry->first = Items(i);
        return;
      }
    }
  }
  aliasIndex_.Erase(alias);
}

bool TDVTableDefs::IsJoined(const TDVTableDef* table) const {
  if (!table) return false;
  for (int i = 0; i < Count(); ++i) {
    const TDVJoinDefs& joins = Items(i)->Joins();
    for (int j = 0; j < joins.Count(); ++j)
      if (joins.Items(j)->RightTable == table->Alias()) return true;
  }
  return false;
}

TDVFieldDef* TDVTableDefs::FieldByIndex(int index) const {
  for (int i = 0; i < Count(); ++i) {
    const TDVFieldDefs& fields = Items(i)->Fields();
    for (int j = 0; j < fields.Count(); ++j)
      if (fields.Items(j)->FieldIndex() == index) return fields.Items(j);
  }
  return nullptr;
}

std::vector<TDVFieldDef*> TDVTableDefs::FieldsInOrder() const {
  std::vector<TDVFieldDef*> order;
  FieldsInOrder(order);
  return order;
}

void TDVTableDefs::FieldsInOrder(std::vector<TDVFieldDef*>& order) const {
  order.assign(fieldCount_, nullptr);
  for (int i = 0; i < Count(); ++i) {
    const TDVFieldDefs& fields = Items(i)->Fields();
    for (int j = 0; j < fields.Count(); ++j) {
      const int index = fields.Items(j)->FieldIndex();
      if (index >= 0 && index < fieldCount_ && !order[index]) order[index] = fields.Items(j);
    }
  }
}

void TDVTableDefs::FieldAdded(TDVFieldDef* field) {
  ++fieldCount_;
  field->SetFieldIndex(fieldCount_ - 1);
  NameAdded(field->OutputName());
}

void TDVTableDefs::FieldsRemoved(const std::vector<TDVFieldDef*>& fields) {
  if (fields.empty()) return;
  std::vector<int> removed;
  for (TDVFieldDef* field : fields) {
    removed.push_back(field->FieldIndex());
    NameRemoved(field->OutputName());
  }
  std::sort(removed.begin(), removed.end());
  std::unordered_set<const TDVFieldDef*> leaving(fields.begin(), fields.end());
  for (int i = 0; i < Count(); ++i) {
    const TDVFieldDefs& list = Items(i)->Fields();
    for (int j = 0; j < list.Count(); ++j) {
      TDVFieldDef* field = list.Items(j);
      if (leaving.count(field)) continue;
      const int below = static_cast<int>(
          std::lower_bound(removed.begin(), removed.end(), field->FieldIndex()) - removed.begin());
      field->SetFieldIndex(field->FieldIndex() - below);
    }
  }
  fieldCount_ -= static_cast<int>(fields.size());
}

void TDVTableDefs::MoveFields(TDVTableDef* source, TDVTableDef* target) {
  target->Fields().TakeItems(source->Fields());
}

void TDVTableDefs::Reorder(const std::vector<TDVTableDef*>& first) {
  // Mostly the tables already stand in that order.
  bool inOrder = first.size() <= items_.size();
  for (size_t i = 0; inOrder && i < first.size(); ++i) inOrder = items_[i].get() == first[i];
  if (inOrder) return;
  std::unordered_set<const TDVCollectionItem*> placed(first.begin(), first.end());
  std::vector<std::unique_ptr<TDVCollectionItem>> order;
  order.reserve(items_.size());
  std::unordered_map<const TDVCollectionItem*, size_t> index;
  for (size_t i = 0; i < items_.size(); ++i) index.emplace(items_[i].get(), i);
  for (TDVTableDef* table : first) {
    auto it = index.find(table);
    if (it != index.end() && items_[it->second]) order.push_back(std::move(items_[it->second]));
  }
  for (auto& item : items_)
    if (item) order.push_back(std::move(item));
  items_.swap(order);
  ForgetNames();
}

void TDVTableDefs::CountNames() const {
  namesCounted_ = true;
  for (int i = 0; i < Count(); ++i) {
    const TDVFieldDefs& fields = Items(i)->Fields();
    for (int j = 0; j < fields.Count(); ++j) ++outputNames_[fields.Items(j)->OutputName()];
  }
}

void TDVTableDefs::Uncount(const std::string& name) {
  int* count = outputNames_.Find(name);
  if (!count || *count == 0) return;
  if (--*count > 0) return;
  // The empty name, which every new column has for a moment, keeps its entry at zero.
  if (name.empty()) return;
  outputNames_.Erase(name);
  // A freed generated name lowers the hint of its base.
  numberHints_.ForEach([&name](std::string_view base, int& hint) {
    if (name.size() <= base.size() || name.compare(0, base.size(), base) != 0) return;
    const std::string digits = name.substr(base.size());
    if (digits[0] == '0' || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != std::string::npos)
      return;
    const int number = std::stoi(digits);
    if (number < hint) hint = number;
  });
}

bool TDVTableDefs::OutputNameUsed(const std::string& name) const {
  if (!namesCounted_) CountNames();
  const int* count = outputNames_.Find(name);
  return count && *count > 0;
}

std::string TDVTableDefs::MakeUniqueName(const std::string& base, bool forceNumber) const {
  if (!forceNumber && !OutputNameUsed(base)) return base;
  int& hint = *numberHints_.Emplace(base, 1).first;
  int n = hint;
  std::string r = base + std::to_string(n);
  while (OutputNameUsed(r)) r = base + std::to_string(++n);
  hint = n;
  return r;
}

void TDVTableDefs::MakeUniqueFieldNames() {
  for (int i = 0; i < Count(); ++i) MakeUniqueFieldNames(Items(i));
}

void TDVTableDefs::MakeUniqueFieldNames(TDVTableDef* table) {
  const TDVFieldDefs& fields = table->Fields();
  // The names of the table's columns so far; the index keeps its room for the next table.
  TDVNameMap<char>& earlier = earlierRoom_;
  earlier.Clear();
  for (int j = 0; j < fields.Count(); ++j) {
    TDVFieldDef* field = fields.Items(j);
    if (field->OutputName() == field->Text() && !field->OutputNameGiven() &&
        earlier.Find(field->Text())) {
      field->SetOutputName(std::string());
      const bool isField = field->Kind() == dvekField;
      field->SetOutputName(MakeUniqueName(isField ? field->Text() : "FIELD_", true));
    }
    earlier.Emplace(field->OutputName(), 1);
  }
}

void TDVTableDefs::RemoveBrokenJoins() {
  if (!mayHoldJoins_) return;
  // A join goes when it can mean no column: its target table is gone, or it names no field
  // there. A join to a field that is not in the select list is still a join, which the diagram
  // draws and by which the statement joins its rows, so the select list does not decide.
  for (int i = 0; i < Count(); ++i) {
    TDVJoinDefs& joins = Items(i)->Joins();
    for (int j = joins.Count() - 1; j >= 0; --j)
      if (!joins.Items(j)->TargetTable() || joins.Items(j)->LacksRightField()) joins.Delete(j);
  }
}

void TDVTableDefs::RenameJoinTarget(const std::string& oldAlias, const std::string& newAlias) {
  if (!mayHoldJoins_) return;
  for (int i = 0; i < Count(); ++i) {
    TDVJoinDefs& joins = Items(i)->Joins();
    for (int j = 0; j < joins.Count(); ++j)
      if (joins.Items(j)->RightTable == oldAlias) joins.Items(j)->RightTable = newAlias;
  }
}

void TDVTableDefs::EndUpdate() {
  if (updateCount_ > 0) --updateCount_;
  MakeUniqueFieldNames();
}

void TDVTableDefs::WriteComparison(TDVTextOut& out, const TDVTableDef& left,
                                   const std::string& leftField, const std::string& op,
                                   const TDVTableDef& right, const std::string& rightField) {
  out.Put('(');
  out.PutName(left.AliasOrName());
  out.Put('.');
  out.PutName(leftField);
  out.Put(' ');
  out.Put(op);
  out.Put(' ');
  out.PutName(right.AliasOrName());
  out.Put('.');
  out.PutName(rightField);
  out.Put(')');
}

void TDVTableDefs::WriteSteps(TDVTextOut& out, const TDVJoinPlan& plan, const TDVFromItemPlan& item,
                              std::vector<const TDVTableDef*>& visited,
                              std::vector<const TDVComments*>& after) const {
  const std::vector<TDVJoinStep>& steps = plan.Steps();
  for (size_t k = item.FirstStep; k < item.FirstStep + item.StepCount; ++k) {
    const TDVJoinStep& step = steps[k];
    const TDVJoinDef& join = *step.Join;
    visited.push_back(step.Table);
    // The joins to the tables one table brings in follow a blank, each on a line of its own.
    if (k == item.FirstStep || steps[k - 1].From != step.From) out.Put(' ');
    PutCommentsAfter(out, after);
    out.Put("\r\n  ");
    const TDVComments* tableComments = step.Table->CommentsIfAny();
    out.PutCommentsBefore(tableComments);
    out.SetParser(Parser());
    out.PutKeyword(JoinKindText(step.TurnedRound ? TurnedRoundKind(join.JoinKind) : join.JoinKind));
    out.Put(' ');
    out.PutKeyword("JOIN");
    out.Put(' ');
    step.Table->WriteNameAndAlias(out);
    out.Put(' ');
    if (WriteUsing(out, plan, step, after)) continue;
    out.PutKeyword("ON");
    out.Put(' ');
    // The comments after a condition end its line, so the next one starts a new line; those
    // of the last condition go after the table's, at the end of the JOIN.
    const TDVComments* conditionComments = join.CommentsIfAny();
    out.PutCommentsBefore(conditionComments);
    // The table already in comes first, as a join written by hand has it.
    if (step.TurnedRound)
      WriteComparison(out, *step.From, join.RightField, MirroredOperator(join.Operator),
                      *step.Table, join.LeftField);
    else
      WriteComparison(out, *step.From, join.LeftField, join.Operator, *step.Table,
                      join.RightField);
    const auto nextCondition = [&](const TDVComments* comments) {
      const bool lineEnded = out.PutCommentsAfter(conditionComments);
      out.SetParser(Parser());
      if (lineEnded) {
        out.Put("\r\n  ");
        out.PutKeyword("AND ");
      } else {
        out.PutKeyword(" AND ");
      }
      out.PutCommentsBefore(comments);
      conditionComments = comments;
    };
    for (size_t c = step.FirstCondition; c < step.FirstCondition + step.ConditionCount; ++c) {
      const TDVJoinDef& further = *plan.Conditions()[c];
      const TDVTableDef& owner = *further.OwnerTable();
      const TDVTableDef& target = *further.TargetTable();
      nextCondition(further.CommentsIfAny());
      // The table joined before first here too.
      if (&owner == step.Table && &target != step.Table)
        WriteComparison(out, target, further.RightField, MirroredOperator(further.Operator),
                        owner, further.LeftField);
      else
        WriteComparison(out, owner, further.LeftField, further.Operator, target,
                        further.RightField);
    }
    for (const std::string& condition : step.Table->JoinConditions()) {
      nextCondition(nullptr);
      out.Put('(');
      out.Put(condition);
      out.Put(')');
    }
    after.clear();
    if (conditionComments) after.push_back(conditionComments);
    if (tableComments) after.push_back(tableComments);
  }
}

bool TDVTableDefs::WriteUsing(TDVTextOut& out, const TDVJoinPlan& plan, const TDVJoinStep& step,
                             std::vector<const TDVComments*>& after) const {
  // USING when every condition of the JOIN is a comparison read from USING, as the reader
  // made it; a link added to such a JOIN in the designer turns it into ON.
  const auto usable = [](const TDVJoinDef& join) {
    return join.Using && join.Operator == "=" && join.LeftField == join.RightField;
  };
  if (step.TurnedRound || !usable(*step.Join) || !step.Table->JoinConditions().empty())
    return false;
  for (size_t c = step.FirstCondition; c < step.FirstCondition + step.ConditionCount; ++c)
    if (!usable(*plan.Conditions()[c])) return false;
  out.SetParser(Parser());
  out.PutKeyword("USING");
  out.Put(" (");
  after.clear();
  const auto column = [&](const TDVJoinDef& join) {
    const TDVComments* comments = join.CommentsIfAny();
    out.PutCommentsBefore(comments);
    out.PutName(join.LeftField);
    // Comments after a column follow the list.
    if (comments) after.push_back(comments);
  };
  column(*step.Join);
  for (size_t c = step.FirstCondition; c < step.FirstCondition + step.ConditionCount; ++c) {
    out.Put(", ");
    column(*plan.Conditions()[c]);
  }
  out.Put(')');
  if (const TDVComments* comments = step.Table->CommentsIfAny()) after.push_back(comments);
  return true;
}

bool TDVTableDefs::PutCommentsAfter(TDVTextOut& out, std::vector<const TDVComments*>& after) {
  bool any = false;
  for (const TDVComments* comments : after) any = out.PutCommentsAfter(comments) || any;
  after.clear();
  return any;
}

void TDVTableDefs::GetSQL(std::string& s) const {
  s.clear();
  TDVTextOut out(s, Parser());
  Write(out);
}

void TDVTableDefs::Write(TDVTextOut& out) const {
  out.SetParser(Parser());
  const size_t start = out.Size();
  // The columns follow a line break, which stays only when there are columns.
  out.Put(kCrLf);
  bool anyColumn = false;
  FieldsInOrder(columnRoom_);
  // The comments after a column follow its comma: they wait for the next column written.
  std::vector<const TDVComments*>& after = afterRoom_;
  after.clear();
  for (const TDVFieldDef* field : columnRoom_) {
    if (!field) continue;
    // The separator goes again when the column writes nothing.
    const size_t itemStart = out.Size();
    if (anyColumn) {
      out.Put(',');
      PutCommentsAfter(out, after);
      out.Put("\r\n  ");
    } else {
      out.Put("  ");
    }
    const TDVComments* comments = field->CommentsIfAny();
    out.PutCommentsBefore(comments);
    const size_t textStart = out.Size();
    // The columns of a table are all of this class (its list makes them, and takes them only
    // from other tables): what AppendSQL writes is written without a writer of its own.
    field->Write(out);
    if (out.Size() == textStart) {
      out.Truncate(itemStart);
      continue;
    }
    anyColumn = true;
    after.clear();
    if (comments) after.push_back(comments);
  }
  PutCommentsAfter(out, after);

  // The FROM clause follows in place; it goes again when it has no table.
  const size_t columnsEnd = out.Size();
  out.SetParser(Parser());
  out.Put(kCrLf);
  out.PutKeyword("FROM");
  out.Put(kCrLf);
  const size_t fromStart = out.Size();
  std::vector<const TDVTableDef*>& visited = visitedRoom_;
  const auto writeName = [&](const TDVTableDef* table) {
    if (out.Size() > fromStart) {
      out.Put(',');
      PutCommentsAfter(out, after);
      out.Put(kCrLf);
    }
    const TDVComments* comments = table->CommentsIfAny();
    out.Put("  ");
    out.PutCommentsBefore(comments);
    table->WriteNameAndAlias(out);
    if (comments) after.push_back(comments);
  };
  if (!mayHoldJoins_) {
    // Without joins every table is a FROM item of its own.
    for (int i = 0; i < Count(); ++i)
      if (!Items(i)->TableName().empty()) writeName(Items(i));
  } else {
    TDVJoinPlan& plan = planRoom_;
    plan.Make(*this);
    for (const TDVFromItemPlan& item : plan.Items()) {
      writeName(item.First);
      WriteSteps(out, plan, item, visited, after);
    }
  }
  PutCommentsAfter(out, after);
  const bool anyTable = out.Size() > fromStart;
  if (anyTable)
    out.Put(kCrLf);
  else
    out.Truncate(columnsEnd);

  if (!anyColumn) {
    if (anyTable)
      out.Text().replace(start, 2 + out.Indent(), "*");  // the line break before the columns
    else
      out.Truncate(start);
  } else if (!anyTable) {
    out.Put(kCrLf);
  }
}

std::string TDVTableDefs::GetSQL() const {
  std::string s;
  GetSQL(s);
  return s;
}

}  // namespace dravel
