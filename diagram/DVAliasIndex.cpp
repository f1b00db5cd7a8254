/*
 * Keeps two hashes in step: each shown table's alias-or-name, and for each name the list of tables
 * holding it. Remove finds the table's holder list through its recorded name and drops the list
 * once it is empty, so Contains is true only while some table holds the name. Rename is Remove
 * followed by Add.
 */
#include "DVAliasIndex.h"

#include <algorithm>

namespace dravel {

namespace {

// HoldersOf returns this shared empty list for an unknown name, so it can always return a
// reference.
const std::vector<TDVTable*> kNoHolders;

}  // namespace

void TDVAliasIndex::Add(TDVTable* table, const QString& aliasOrName) {
  names_.insert(table, aliasOrName);
  holders_[aliasOrName].push_back(table);
}

void TDVAliasIndex::Remove(const TDVTable* table) {
  auto it = names_.find(table);
  if (it == names_.end()) return;
  auto holders = holders_.find(it.value());
  if (holders != holders_.end()) {
    std::vector<TDVTable*>& tables = holders.value();
    tables.erase(std::remove(tables.begin(), tables.end(), table), tables.end());
    // Dropping the empty list keeps Contains false for a name no table holds any more.
    if (tables.empty()) holders_.erase(holders);
  }
  names_.erase(it);
}

void TDVAliasIndex::Rename(const TDVTable* table, const QString& aliasOrName) {
  auto it = names_.find(table);
  // A table not in the index, or one keeping the same name, is left untouched.
  if (it == names_.end() || it.value() == aliasOrName) return;
  // The index holds the table as one it may hand out again.
  auto* held = const_cast<TDVTable*>(table);
  Remove(table);
  Add(held, aliasOrName);
}

void TDVAliasIndex::Clear() {
  names_.clear();
  holders_.clear();
}

const std::vector<TDVTable*>& TDVAliasIndex::HoldersOf(const QString& aliasOrName) const {
  auto it = holders_.find(aliasOrName);
  return it == holders_.end() ? kNoHolders : it.value();
}

}  // namespace dravel
