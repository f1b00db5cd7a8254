// The joins of the query model, each stored at the table it starts from.
#pragma once

#include <memory>
#include <string>

#include "DVCollection.h"

namespace dravel {

enum TDVJoinKind : unsigned char {
  dvjkInner = 0,
  dvjkLeftOuter = 1,
  dvjkRightOuter = 2,
  dvjkFullOuter = 3,
};

const char* JoinKindText(int kind);  // "INNER", "LEFT OUTER", ...; empty above 3

class TDVTableDef;
class TDVTextOut;

// One join, stored at its left table.
class TDVJoinDef : public TDVCollectionItem {
 public:
  std::string Operator = "=";
  TDVJoinKind JoinKind = dvjkInner;
  std::string RightField;
  std::string RightTable;
  std::string LeftField;
  // Written as a column of USING (...): the two fields have one name, and the two columns are
  // one in the columns of *. The joins of one JOIN are written with USING when all of them
  // are such equal comparisons.
  bool Using = false;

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
  // True when the join names no field of its target table: its right field is empty or blank.
  bool LacksRightField() const;
  // The checks of IsWritten; `right` is the target table, none when the owner stands in no
  // table list.
  bool Writable(const TDVTableDef*& right) const;
  // AppendSQL, through the writer of the whole statement.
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
  // AppendSQL, through the writer of the whole statement.
  void Write(TDVTextOut& out) const;

 protected:
  std::unique_ptr<TDVCollectionItem> CreateItem() override;
  void ItemAdded(TDVCollectionItem* item) override;

 private:
  TDVTableDef* owner_;
};

}  // namespace dravel
