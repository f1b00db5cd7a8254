// The output columns of the select list.
#pragma once

#include <memory>
#include <string>

#include "DVFunctionDef.h"

namespace dravel {

class TDVTableDef;
class TDVTableDefs;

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
  // AppendSQL, through the writer of the whole select list.
  void Write(TDVTextOut& out) const;

 private:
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
  // The columns at the given places (ascending, each once) deleted at once: the positions of the
  // columns of every table are set right a single time, not once per deleted column.
  void Delete(const std::vector<int>& indexes) { DeleteItems(indexes); }
  using TDVFunctionDefs::Delete;
  void Clear() override;
  TDVFieldDefs* AsFieldDefs() override { return this; }

 protected:
  std::unique_ptr<TDVCollectionItem> CreateItem() override;
  void ItemAdded(TDVCollectionItem* item) override;
  void ItemDeleting(TDVCollectionItem* item) override;
  void ItemsDeleting(const std::vector<TDVCollectionItem*>& items) override;

 private:
  TDVTableDef* table_;
};

}  // namespace dravel
