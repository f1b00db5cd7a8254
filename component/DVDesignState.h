// One moment of the designer's history: the query as the designer writes it, its condition
// trees, and the diagram's tables as the user placed them. The SQL text holds the model's
// tables, aliases, joins and their kinds, columns, grouping, sorting and DISTINCT. The condition
// trees are kept as they are, since a condition holds its field and values as the user typed
// them (which reading the text back would spell anew) and conditions still being filled in
// write no text. The tables add what the text cannot: their place, size and fields.
#pragma once

#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "DVCriteria.h"
#include "DVFieldList.h"

namespace dravel {

struct TDVTableState {
  QString TableName;
  QString AliasOrName;
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  bool Expanded = true;
  // The table's own list: states share it for as long as the table stands.
  std::shared_ptr<const TDVFieldList> Fields;

  bool operator==(const TDVTableState& other) const {
    return TableName == other.TableName && AliasOrName == other.AliasOrName &&
           Left == other.Left && Top == other.Top && Width == other.Width &&
           Height == other.Height && Expanded == other.Expanded;
  }
};

// The query part of a state: what the model holds.
struct TDVQueryState {
  std::string Sql;
  // The statement without its conditions, which is what is read back when the state is put
  // back; the kept trees then take their place.
  std::string SqlWithoutConditions;
  std::shared_ptr<const TDVWhereItems> Where;
  std::shared_ptr<const TDVHavingItems> Having;
};

struct TDVDesignState {
  // Shared with the state before when a step only placed, sized or folded tables.
  std::shared_ptr<const TDVQueryState> Query;
  // Front-most first, as the work area keeps them.
  std::vector<TDVTableState> Tables;

  // Field lists are left out: a table's fields come from the database and do not change
  // between two steps. The condition trees count through the text they write.
  bool operator==(const TDVDesignState& other) const {
    const bool sameQuery =
        Query == other.Query || (Query && other.Query && Query->Sql == other.Query->Sql);
    return sameQuery && Tables == other.Tables;
  }
  bool operator!=(const TDVDesignState& other) const { return !(*this == other); }
};

}  // namespace dravel
