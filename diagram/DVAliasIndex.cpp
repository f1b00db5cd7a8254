#include "DVAliasIndex.h"

namespace dravel {

void TDVAliasIndex::Add(const TDVTable* table, const QString& aliasOrName) {
  names_.insert(table, aliasOrName);
  Count(aliasOrName, 1);
}

void TDVAliasIndex::Remove(const TDVTable* table) {
  auto it = names_.find(table);
  if (it == names_.end()) return;
  Count(it.value(), -1);
  names_.erase(it);
}

void TDVAliasIndex::Rename(const TDVTable* table, const QString& aliasOrName) {
  auto it = names_.find(table);
  if (it == names_.end() || it.value() == aliasOrName) return;
  Count(it.value(), -1);
  it.value() = aliasOrName;
  Count(aliasOrName, 1);
}

void TDVAliasIndex::Clear() {
  names_.clear();
  counts_.clear();
}

void TDVAliasIndex::Count(const QString& aliasOrName, int delta) {
  int& count = counts_[aliasOrName];
  count += delta;
  if (count <= 0) counts_.remove(aliasOrName);
}

}  // namespace dravel
