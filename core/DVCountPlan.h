// The statements that tell what the query's tables and joins do to the number of rows, written
// by the designer's own writer from its model: each table alone, the tables of each FROM item
// up to and with each of its joins, in the order the FROM clause brings them in, and each FROM
// item whole. Each statement is the designer's SELECT * over those tables, without WHERE,
// grouping, sorting or limit, for a host to count with count(*) around it. Names are written
// as the designer writes them, quoted by its dialect; no text of the host goes into them.
#pragma once

#include <string>
#include <vector>

namespace dravel {

class TDVSelectParser;

struct TDVCountTable {
  std::string Alias;  // the name the query knows the table by
  std::string Schema;
  std::string OwnName;  // without its schema
  std::string Rows;     // SELECT * FROM the table
};

struct TDVCountJoin {
  std::string FromAlias;   // the table the JOIN joins to, brought in before
  std::string TableAlias;  // the table the JOIN brings in
  int Item = 0;            // the FROM item it belongs to
  std::string RowsBefore;  // the item's tables before this JOIN
  std::string RowsAfter;   // and with it
};

struct TDVCountItem {
  std::vector<std::string> Aliases;
  std::string Rows;
};

class TDVCountPlan {
 public:
  // An empty plan for a model without tables or one the writer cannot write.
  void Make(const TDVSelectParser& parser);

  const std::vector<TDVCountTable>& Tables() const { return tables_; }
  const std::vector<TDVCountJoin>& Joins() const { return joins_; }
  // More than one: the items are paired row by row (a cross join).
  const std::vector<TDVCountItem>& Items() const { return items_; }
  // Whether a column sums over the rows (SUM, COUNT, AVG), whose result a join that multiplies
  // the rows multiplies too; MIN and MAX stay.
  bool Sums() const { return sums_; }

 private:
  std::vector<TDVCountTable> tables_;
  std::vector<TDVCountJoin> joins_;
  std::vector<TDVCountItem> items_;
  bool sums_ = false;
};

}  // namespace dravel
