// All tables of the query, with the indexes that keep reading and writing a statement linear in
// its size.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "DVJoinPlan.h"
#include "DVNameMap.h"
#include "DVTableDef.h"

namespace dravel {

class TDVTextOut;

// All tables of the query. Keeps the column count, indexes of aliases and table names and an
// index of output names so that building and writing a statement stays linear in its size.
class TDVTableDefs : public TDVCollection {
 public:
  TDVTableDefs() = default;
  ~TDVTableDefs() override;

  TDVTableDef* Items(int index) const { return static_cast<TDVTableDef*>(Item(index)); }
  TDVTableDef* Add() { return static_cast<TDVTableDef*>(AddItem()); }
  // A new table of that name under that alias: what Add, SetTableName and SetAlias give, in one
  // step.
  TDVTableDef* Add(const std::string& tableName, const std::string& alias);
  TDVTableDef* FindByAlias(const std::string& s) const;
  TDVTableDef* FindByName(const std::string& s) const;
  bool IsJoined(const TDVTableDef* table) const;
  int FieldCount() const { return fieldCount_; }
  TDVFieldDef* FieldByIndex(int index) const;
  // Every column, at the place its FieldIndex gives (none where a position has no column).
  std::vector<TDVFieldDef*> FieldsInOrder() const;
  // The same in `order`, whose room serves again.
  void FieldsInOrder(std::vector<TDVFieldDef*>& order) const;
  void RemoveBrokenJoins();
  void MakeUniqueFieldNames();
  // The same repair for the columns of one table.
  void MakeUniqueFieldNames(TDVTableDef* table);
  std::string MakeUniqueName(const std::string& base, bool forceNumber) const;
  bool OutputNameUsed(const std::string& name) const;
  void RenameJoinTarget(const std::string& oldAlias, const std::string& newAlias);
  void BeginUpdate() { ++updateCount_; }
  void EndUpdate();
  virtual void GetSQL(std::string& s) const;
  std::string GetSQL() const;
  void Clear() override;
  void Delete(int index) override;
  void MoveFields(TDVTableDef* source, TDVTableDef* target);
  // Puts the given tables first, in the given order; the others follow in their order.
  void Reorder(const std::vector<TDVTableDef*>& first);

 protected:
  std::unique_ptr<TDVCollectionItem> CreateItem() override;
  void ItemAdded(TDVCollectionItem* item) override;
  void ItemDeleting(TDVCollectionItem* item) override;
  void ItemsMoved() override { ForgetNames(); }
  TDVTableDefs* AsTableDefs() override { return this; }

 public:
  // GetSQL, appended: the select list and the FROM clause.
  void Write(TDVTextOut& out) const;
  // The columns of the select list in their order, as the last Write wrote them.
  const std::vector<TDVFieldDef*>& WrittenColumns() const { return columnRoom_; }

 private:
  // The items of the list and their lists tell it of every change to its indexes.
  friend class TDVFieldDef;
  friend class TDVFieldDefs;
  friend class TDVTableDef;
  friend class TDVJoinDefs;
  void FieldAdded(TDVFieldDef* field);
  void FieldsRemoved(const std::vector<TDVFieldDef*>& fields);
  // A column took or gave up an output name; nothing to do while the names are not counted.
  void NameAdded(const std::string& name) {
    if (namesCounted_) ++outputNames_[name];
  }
  void NameRemoved(const std::string& name) {
    if (namesCounted_) Uncount(name);
  }
  void Uncount(const std::string& name);
  void CountNames() const;
  void AliasChanged(TDVTableDef* table, const std::string& oldAlias);
  // A table of the list gave up `alias` (it left the list or took another alias).
  void ReindexAlias(const std::string& alias);
  void NameChanged(TDVTableDef* table, const std::string& oldName);
  void ForgetNames();
  bool IsLast(const TDVTableDef* table) const;
  // The JOINs of a planned FROM item; the tables they bring in are added to visited.
  // `after`: the comments after what was written last, which end its line before the next
  // JOIN; the comments after the last JOIN take their place, to follow the next separator.
  void WriteSteps(TDVTextOut& out, const TDVJoinPlan& plan, const TDVFromItemPlan& item,
                  std::vector<const TDVTableDef*>& visited,
                  std::vector<const TDVComments*>& after) const;
  // The USING (...) of a JOIN whose conditions were all read from one; false, with nothing
  // written, for any other.
  bool WriteUsing(TDVTextOut& out, const TDVJoinPlan& plan, const TDVJoinStep& step,
                  std::vector<const TDVComments*>& after) const;
  // Writes the comments `after` holds on the line written last, and empties it; true when
  // any was written.
  static bool PutCommentsAfter(TDVTextOut& out, std::vector<const TDVComments*>& after);
  static void WriteComparison(TDVTextOut& out, const TDVTableDef& left,
                              const std::string& leftField, const std::string& op,
                              const TDVTableDef& right, const std::string& rightField);

  // The tables of one alias: the first of them in the list, and how many there are, so that a
  // table that gives up an alias shared with no other needs no search for the next one.
  struct AliasEntry {
    TDVTableDef* first = nullptr;
    int count = 0;
  };

  int fieldCount_ = 0;
  int updateCount_ = 0;
  TDVNameMap<AliasEntry> aliasIndex_;
  // Whether a table of the list may hold a join: set by every join that enters the list, so
  // that renaming an alias and dropping broken joins look at the joins only when there can be
  // one.
  bool mayHoldJoins_ = false;
  // The first table of each name, made when first asked for. Appending keeps it up to date;
  // whatever else may change which table of a name comes first drops it.
  mutable TDVNameMap<TDVTableDef*> nameIndex_;
  mutable bool namesKnown_ = false;
  // How many columns bear each output name, counted when first asked for: reading a statement
  // mostly asks for none. Clear forgets the count; whatever changes a name keeps a made one up
  // to date.
  mutable TDVNameMap<int> outputNames_;
  mutable bool namesCounted_ = false;
  // Per base of generated names: every number below the hint is known to be taken.
  mutable TDVNameMap<int> numberHints_;
  // The output names of one table's columns while MakeUniqueFieldNames goes over them.
  TDVNameMap<char> earlierRoom_;
  // Lists of GetSQL, kept for their room.
  mutable std::vector<TDVFieldDef*> columnRoom_;
  mutable std::vector<const TDVTableDef*> visitedRoom_;
  mutable std::vector<const TDVComments*> afterRoom_;
  mutable TDVJoinPlan planRoom_;
};

}  // namespace dravel
