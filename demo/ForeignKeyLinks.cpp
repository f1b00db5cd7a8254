#include "ForeignKeyLinks.h"

#include <algorithm>
#include <utility>

#include "DVFloatPanel.h"
#include "DVFloatTable.h"

namespace dravel::demo {

namespace {

bool SameName(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

TDVListItem* FieldOf(const TDVTable& table, const QString& name) {
  TDVListItem* item = table.FindItem(name);
  for (const auto& row : table.Items()) {
    if (item) break;
    if (SameName(row->Caption, name)) item = row.get();
  }
  return item && item->Kind == dvikField ? item : nullptr;
}

// The one table of the diagram, other than `added`, that is named `name`; none when there is
// no such table or more than one.
TDVTable* OnlyTableNamed(const TDVWorkArea& area, const TDVTable& added, const QString& name) {
  TDVTable* found = nullptr;
  for (const auto& table : area.Tables()) {
    if (table.get() == &added || !SameName(table->TableName, name)) continue;
    if (found) return nullptr;
    found = table.get();
  }
  return found;
}

struct TKeyLink {
  TDVTable* Partner = nullptr;
  const TDemoForeignKey* Key = nullptr;
  TDVTable* Declaring = nullptr;
  TDVTable* Referred = nullptr;
  int Keys = 0;  // keys found between the pair
};

// The field pairs of a key between two diagram tables; empty when one of them cannot be linked.
std::vector<std::pair<TDVListItem*, TDVListItem*>> FieldPairs(const TKeyLink& link) {
  const TDemoForeignKey& key = *link.Key;
  std::vector<std::pair<TDVListItem*, TDVListItem*>> pairs;
  if (key.Fields.isEmpty() || key.Fields.size() != key.RefFields.size()) return pairs;
  for (int i = 0; i < key.Fields.size(); ++i) {
    TDVListItem* from = FieldOf(*link.Declaring, key.Fields[i]);
    TDVListItem* to = FieldOf(*link.Referred, key.RefFields[i]);
    // Linking part of a key would join on less than the key says.
    if (!from || !to || !TypesFit(from->DataType, to->DataType)) return {};
    pairs.emplace_back(from, to);
  }
  return pairs;
}

}  // namespace

int LinkByForeignKeys(TDVWorkArea& area, TDVTable& added,
                      const std::vector<TDemoForeignKey>& keys) {
  // In the order of the keys, so that the joins, and the statement, come out the same each time.
  std::vector<TKeyLink> partners;
  for (const TDemoForeignKey& key : keys) {
    const bool declares = SameName(key.Table, added.TableName);
    const bool referred = SameName(key.RefTable, added.TableName);
    if (declares == referred) continue;
    TDVTable* partner = OnlyTableNamed(area, added, declares ? key.RefTable : key.Table);
    if (!partner) continue;
    auto known = std::find_if(partners.begin(), partners.end(),
                              [partner](const TKeyLink& link) { return link.Partner == partner; });
    TKeyLink& link = known != partners.end() ? *known : partners.emplace_back();
    link.Partner = partner;
    link.Key = &key;
    link.Declaring = declares ? &added : partner;
    link.Referred = declares ? partner : &added;
    ++link.Keys;
  }
  int made = 0;
  for (const TKeyLink& link : partners) {
    if (link.Keys != 1) continue;
    for (const auto& [from, to] : FieldPairs(link)) {
      if (area.LinkExists(link.Declaring, link.Referred, from, to)) continue;
      if (area.AddLink(link.Declaring, link.Referred, from, to)) ++made;
    }
  }
  return made;
}

}  // namespace dravel::demo
