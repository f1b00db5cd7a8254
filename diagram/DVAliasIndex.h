// The alias-or-name of every table shown on the work area, so that a new table finds a free
// alias, and a table is found by its alias, without comparing with every shown table.
#pragma once

#include <QHash>
#include <QString>
#include <vector>

namespace dravel {

class TDVTable;

class TDVAliasIndex {
 public:
  void Add(TDVTable* table, const QString& aliasOrName);
  void Remove(const TDVTable* table);
  // A shown table now answers to another alias or name; tables not shown are not counted.
  void Rename(const TDVTable* table, const QString& aliasOrName);
  void Clear();
  bool Holds(const TDVTable* table) const { return names_.contains(table); }
  bool Contains(const QString& aliasOrName) const { return holders_.contains(aliasOrName); }
  // The shown tables that answer to a name, in no particular order.
  const std::vector<TDVTable*>& HoldersOf(const QString& aliasOrName) const;

 private:
  QHash<const TDVTable*, QString> names_;
  // Two shown tables may answer to the same name: an alias given by the host is taken as it is.
  QHash<QString, std::vector<TDVTable*>> holders_;
};

}  // namespace dravel
