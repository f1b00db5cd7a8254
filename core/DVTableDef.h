// One table of the FROM list.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "DVFieldDef.h"
#include "DVJoinDef.h"

namespace dravel {

class TDVTableDefs;
class TDVTextOut;

// One table of the FROM list with its output columns and the joins it starts.
class TDVTableDef : public TDVCollectionItem {
 public:
  TDVTableDef();
  ~TDVTableDef() override;

  const std::string& Alias() const { return alias_; }
  const std::string& TableName() const { return tableName_; }
  // The schema that holds the table, when FROM names one: the table name is then the schema,
  // a point and the table's own name, as a host lists it, and the table is known in the
  // statement by its own name unless an alias is given.
  const std::string& Schema() const { return schema_; }
  void SetSchema(const std::string& schema) { schema_ = schema; }
  // The table's own name: without its schema.
  std::string_view OwnName() const;
  // The alias, or the table name when the alias is empty.
  const std::string& AliasOrName() const { return alias_.empty() ? tableName_ : alias_; }
  TDVFieldDefs& Fields() const { return fields_; }
  TDVJoinDefs& Joins() const { return joins_; }
  // The conditions of the ON of the JOIN that brings the table in that are no comparison of
  // two fields (a constant, OR, a function ...), each as written; they stand after its
  // comparisons, joined by AND.
  std::vector<std::string>& JoinConditions() const { return joinConditions_; }

  // The query of a derived table, FROM (SELECT ...) alias, owned by the table; none for a
  // table of the database. Its Outer() is the table's query; the table is named by its alias
  // and its fields are the query's output names (OutputNames).
  TDVSelectParser* Query() const { return query_.get(); }
  void SetQuery(std::unique_ptr<TDVSelectParser> query);
  // The output names of the derived table's query, in their order ("*" where it takes every
  // column of a table, which only the database knows); none for a table of the database.
  std::vector<std::string> QueryFields() const;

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
  // Two blanks, the name and the alias where it differs, through the writer of the statement.
  void WriteName(TDVTextOut& out) const;
  // The name as FROM or JOIN writes it, in its schema when it has one, and the alias where it
  // differs from the name the table is known by.
  void WriteNameAndAlias(TDVTextOut& out) const;

 private:
  // Add of the table list names a new table without the bookkeeping of SetTableName and
  // SetAlias, which it does itself.
  friend class TDVTableDefs;
  void WriteFromItem(TDVTextOut& out, std::vector<const TDVTableDef*>& visited) const;
  // The query in its parentheses and the alias.
  void WriteDerived(TDVTextOut& out) const;
  // Assign of another table's query: a copy of its own.
  void CopyQuery(const TDVTableDef& source);
  std::string alias_;
  mutable TDVFieldDefs fields_;
  mutable TDVJoinDefs joins_;
  mutable std::vector<std::string> joinConditions_;
  std::string tableName_;
  std::string schema_;
  std::unique_ptr<TDVSelectParser> query_;
};

}  // namespace dravel
