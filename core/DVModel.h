// The source side of the query model: expression nodes, output columns, tables and joins.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DVCollection.h"
#include "DVJoinPlan.h"
#include "DVNameMap.h"

namespace dravel {

enum TDVExprKind : unsigned char {
  dvekNone = 0,        // plain text, written unchanged
  dvekFunction = 1,    // function call
  dvekField = 2,       // field or other name
  dvekInteger = 3,     // integer constant
  dvekFloat = 4,       // decimal constant
  dvekString = 5,      // string constant
  dvekExpression = 6,  // raw expression text, written as read
};

enum TDVJoinKind : unsigned char {
  dvjkInner = 0,
  dvjkLeftOuter = 1,
  dvjkRightOuter = 2,
  dvjkFullOuter = 3,
};

const char* JoinKindText(int kind);  // "INNER", "LEFT OUTER", ...; empty above 3

namespace syntax {
class Builder;
}  // namespace syntax

class TDVFunctionDef;
class TDVFieldDefs;
class TDVTextOut;
class TDVTableDef;
class TDVTableDefs;
class TDVJoinDefs;

class TDVFunctionDefs : public TDVCollection {
 public:
  explicit TDVFunctionDefs(TDVCollectionItem* owner) : owner_(owner) {}
  TDVCollectionItem* Owner() const { return owner_; }
  inline TDVFunctionDef* Items(int index) const;
  inline TDVFunctionDef* Add();
  virtual void GetSQL(std::string& s) const;
  // The items joined by ", ", appended to `s`.
  void AppendSQL(std::string& s) const;
  // Moves every item of another list to the end of this one.
  void TakeItems(TDVFunctionDefs& source);
  TDVFunctionDefs* AsFunctionDefs() override { return this; }

 protected:
  std::unique_ptr<TDVCollectionItem> CreateItem() override;

 private:
  friend class TDVFunctionDef;
  friend class TDVCriterion;
  void Write(TDVTextOut& out) const;
  TDVCollectionItem* owner_;
};

// One expression node: a name, a constant, a call with arguments, or raw expression text.
class TDVFunctionDef : public TDVCollectionItem {
 public:
  TDVFunctionDef();
  ~TDVFunctionDef() override;

  const std::string& Text() const { return text_; }
  TDVExprKind Kind() const { return kind_; }
  TDVFunctionDefs& Args() const { return args_; }

  virtual void GetSQL(std::string& s) const;
  std::string GetSQL() const;
  // What GetSQL writes, appended to `s`: the writers of a statement write into one text.
  virtual void AppendSQL(std::string& s) const { AppendNodeSQL(s); }
  virtual void SetText(const std::string& s);
  virtual void SetKind(TDVExprKind k);
  virtual void Clear();
  void SetParser(TDVSelectParser* parser) override;
  void Assign(const TDVCollectionItem& source) override;
  void Reset() override;
  // What Assign does for a node of the same parser that is thrown away afterwards: its
  // arguments move over instead of being copied.
  void TakeNode(TDVFunctionDef& source);

  // The table whose columns hold this node, through the owners of the argument lists.
  TDVTableDef* OwningTable() const;

 protected:
  void AppendNodeSQL(std::string& s) const;
  void WriteNode(TDVTextOut& out) const;

 private:
  friend class TDVCriterion;
  friend class TDVFunctionDefs;
  // What AppendSQL writes, through the given writer.
  void WriteItem(TDVTextOut& out) const;
  friend class syntax::Builder;
  // What SetText and SetKind of a plain node do, with the text moved in: the nodes a statement
  // is read into are plain nodes.
  void Set(std::string text, TDVExprKind kind) {
    text_ = std::move(text);
    kind_ = kind;
  }

  std::string text_;
  mutable TDVFunctionDefs args_;
  TDVExprKind kind_ = dvekNone;
};

TDVFunctionDef* TDVFunctionDefs::Items(int index) const {
  return static_cast<TDVFunctionDef*>(Item(index));
}
TDVFunctionDef* TDVFunctionDefs::Add() {
  return static_cast<TDVFunctionDef*>(AddItem());
}

// The first field name of an expression, depth first: the node itself when it names a field,
// else the first one among its arguments in order; none when the expression names no field.
const TDVFunctionDef* FirstFieldArg(const TDVFunctionDef& node);

// One output column of the select list.
class TDVFieldDef : public TDVFunctionDef {
 public:
  TDVFieldDef() = default;
  ~TDVFieldDef() override;

  const std::string& OutputName() const { return outputName_; }
  void SetOutputName(const std::string& name);
  // True when the statement gave the output name (AS name, or a name after the column): it is
  // then written as given, also when it equals the column's own name.
  bool OutputNameGiven() const { return outputNameGiven_; }
  void SetOutputNameGiven(bool given) { outputNameGiven_ = given; }
  int FieldIndex() const { return fieldIndex_; }
  void SetFieldIndex(int index) { fieldIndex_ = index; }

  void GetSQL(std::string& s) const override;
  using TDVFunctionDef::GetSQL;
  void AppendSQL(std::string& s) const override;
  void SetText(const std::string& s) override;
  void SetKind(TDVExprKind k) override;
  void Clear() override;
  void Assign(const TDVCollectionItem& source) override;
  void Reset() override;
  virtual void MakeUniqueName(const std::string& base, bool forceNumber, std::string& r) const;

  void GetTableAlias(std::string& s) const;
  TDVTableDef* Table() const;             // the table whose Fields hold the column
  TDVTableDefs* TableCollection() const;  // the table list that holds that table

 private:
  friend class TDVTableDefs;
  friend class TDVFunctionDef;
  // AppendSQL, through the writer of the whole select list.
  void Write(TDVTextOut& out) const;
  std::string outputName_;
  bool outputNameGiven_ = false;
  int fieldIndex_ = 0;
};

class TDVFieldDefs : public TDVFunctionDefs {
 public:
  explicit TDVFieldDefs(TDVTableDef* owner);
  TDVTableDef* Table() const { return table_; }
  TDVFieldDef* Items(int index) const { return static_cast<TDVFieldDef*>(Item(index)); }
  TDVFieldDef* Add() { return static_cast<TDVFieldDef*>(AddItem()); }
  void GetSQL(std::string& s) const override;
  TDVFieldDef* FindByOutputName(const std::string& s) const;
  TDVFieldDef* FindByText(const std::string& s) const;
  void Clear() override;
  TDVFieldDefs* AsFieldDefs() override { return this; }

 protected:
  std::unique_ptr<TDVCollectionItem> CreateItem() override;
  void ItemAdded(TDVCollectionItem* item) override;
  void ItemDeleting(TDVCollectionItem* item) override;

 private:
  friend class TDVTableDefs;
  TDVTableDef* table_;
};

// One join, stored at its left table.
class TDVJoinDef : public TDVCollectionItem {
 public:
  std::string Operator = "=";
  TDVJoinKind JoinKind = dvjkInner;
  std::string RightField;
  std::string RightTable;
  std::string LeftField;

  virtual void GetSQL(std::string& s) const;
  std::string GetSQL() const;
  void AppendSQL(std::string& s) const;
  // True when GetSQL writes text: the join is complete and leads to a named table.
  bool IsWritten() const;
  void Assign(const TDVCollectionItem& source) override;
  void Reset() override;
  TDVTableDef* OwnerTable() const;
  // The table the join leads to: by alias, then by table name; none when missing.
  TDVTableDef* TargetTable() const;

 private:
  friend class TDVJoinDefs;
  friend class TDVJoinPlan;
  // The checks of IsWritten; `right` is the target table, none when the owner stands in no
  // table list.
  bool Writable(const TDVTableDef*& right) const;
  void Write(TDVTextOut& out) const;
};

class TDVJoinDefs : public TDVCollection {
 public:
  explicit TDVJoinDefs(TDVTableDef* owner) : owner_(owner) {}
  TDVTableDef* Owner() const { return owner_; }
  TDVJoinDef* Items(int index) const { return static_cast<TDVJoinDef*>(Item(index)); }
  TDVJoinDef* Add() { return static_cast<TDVJoinDef*>(AddItem()); }
  virtual void GetSQL(std::string& s) const;
  // The joins that are written, each on a line of its own, appended to `s`.
  void AppendSQL(std::string& s) const;
  TDVJoinDef* Find(const std::string& leftField, const std::string& rightTable,
                   const std::string& rightField) const;
  TDVJoinDefs* AsJoinDefs() override { return this; }

 protected:
  std::unique_ptr<TDVCollectionItem> CreateItem() override;
  void ItemAdded(TDVCollectionItem* item) override;

 private:
  friend class TDVTableDefs;
  void Write(TDVTextOut& out) const;
  TDVTableDef* owner_;
};

// One table of the FROM list with its output columns and the joins it starts.
class TDVTableDef : public TDVCollectionItem {
 public:
  TDVTableDef();
  ~TDVTableDef() override;

  const std::string& Alias() const { return alias_; }
  const std::string& TableName() const { return tableName_; }
  // The alias, or the table name when the alias is empty.
  const std::string& AliasOrName() const { return alias_.empty() ? tableName_ : alias_; }
  TDVFieldDefs& Fields() const { return fields_; }
  TDVJoinDefs& Joins() const { return joins_; }

  void SetTableName(const std::string& s);
  void SetAlias(const std::string& s);
  virtual void GetSQL(std::string& s) const;  // the FROM item with its join chain
  // Appends the FROM item; the tables its join chain reaches are added to visited.
  void AppendFromItem(std::string& s, std::vector<const TDVTableDef*>& visited) const;
  std::string GetSQL() const;
  void SetParser(TDVSelectParser* parser) override;
  void Assign(const TDVCollectionItem& source) override;
  void Reset() override;
  TDVTableDefs* TableDefs() const;
  TDVTableDef* AsTableDef() override { return this; }

 private:
  friend class TDVTableDefs;
  void WriteFromItem(TDVTextOut& out, std::vector<const TDVTableDef*>& visited) const;
  // Two blanks, the name and the alias where it differs.
  void WriteName(TDVTextOut& out) const;
  std::string alias_;
  mutable TDVFieldDefs fields_;
  mutable TDVJoinDefs joins_;
  std::string tableName_;
};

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

 private:
  friend class TDVFieldDef;
  friend class TDVFieldDefs;
  friend class TDVTableDef;
  friend class TDVSelectParser;
  // GetSQL, appended.
  void Write(TDVTextOut& out) const;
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
  void WriteSteps(TDVTextOut& out, const TDVJoinPlan& plan, const TDVFromItemPlan& item,
                  std::vector<const TDVTableDef*>& visited) const;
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
  // Lists of GetSQL, kept for their room.
  mutable std::vector<TDVFieldDef*> columnRoom_;
  mutable std::vector<const TDVTableDef*> visitedRoom_;
  mutable TDVJoinPlan planRoom_;
};

}  // namespace dravel
