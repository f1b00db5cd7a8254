#include "ForeignKeyLinks.h"

#include <algorithm>
#include <utility>

namespace dravel::demo {

namespace {

bool SameName(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The field row of that name: spelled as given, else without regard to letter case.
const TDVFieldInfo* FieldOf(const TDVDiagramTable& table, const QString& name) {
  for (const TDVFieldInfo& field : table.Fields)
    if (field.Name == name) return &field;
  for (const TDVFieldInfo& field : table.Fields)
    if (SameName(field.Name, name)) return &field;
  return nullptr;
}

// The one table of the diagram, other than `added`, that is named `name`; none when there is
// no such table or more than one.
const TDVDiagramTable* OnlyTableNamed(const std::vector<TDVDiagramTable>& tables,
                                      const TDVDiagramTable& added, const QString& name) {
  const TDVDiagramTable* found = nullptr;
  for (const TDVDiagramTable& table : tables) {
    if (&table == &added || !SameName(table.TableName, name)) continue;
    if (found) return nullptr;
    found = &table;
  }
  return found;
}

struct TKeyLink {
  const TDVDiagramTable* Partner = nullptr;
  const TDemoForeignKey* Key = nullptr;
  const TDVDiagramTable* Declaring = nullptr;
  const TDVDiagramTable* Referred = nullptr;
  int Keys = 0;  // keys found between the pair
};

// The field pairs of a key between two diagram tables; empty when one of them cannot be linked.
std::vector<std::pair<TDVFieldRef, TDVFieldRef>> FieldPairs(const TKeyLink& link) {
  const TDemoForeignKey& key = *link.Key;
  std::vector<std::pair<TDVFieldRef, TDVFieldRef>> pairs;
  if (key.Fields.isEmpty() || key.Fields.size() != key.RefFields.size()) return pairs;
  for (int i = 0; i < key.Fields.size(); ++i) {
    const TDVFieldInfo* from = FieldOf(*link.Declaring, key.Fields[i]);
    const TDVFieldInfo* to = FieldOf(*link.Referred, key.RefFields[i]);
    // Linking part of a key would join on less than the key says.
    if (!from || !to || !TypesFit(from->DataType, to->DataType)) return {};
    pairs.emplace_back(TDVFieldRef{link.Declaring->AliasOrName, from->Name},
                       TDVFieldRef{link.Referred->AliasOrName, to->Name});
  }
  return pairs;
}

}  // namespace

int LinkByForeignKeys(TCustomDravel& designer, const QString& added,
                      const std::vector<TDemoForeignKey>& keys) {
  const std::vector<TDVDiagramTable> tables = designer.DiagramTables();
  const auto addedTable = std::find_if(tables.begin(), tables.end(), [&](const auto& table) {
    return table.AliasOrName == added;
  });
  if (addedTable == tables.end()) return 0;
  // In the order of the keys, so that the joins, and the statement, come out the same each time.
  std::vector<TKeyLink> partners;
  for (const TDemoForeignKey& key : keys) {
    const bool declares = SameName(key.Table, addedTable->TableName);
    const bool referred = SameName(key.RefTable, addedTable->TableName);
    if (declares == referred) continue;
    const TDVDiagramTable* partner =
        OnlyTableNamed(tables, *addedTable, declares ? key.RefTable : key.Table);
    if (!partner) continue;
    auto known = std::find_if(partners.begin(), partners.end(),
                              [partner](const TKeyLink& link) { return link.Partner == partner; });
    TKeyLink& link = known != partners.end() ? *known : partners.emplace_back();
    link.Partner = partner;
    link.Key = &key;
    link.Declaring = declares ? &*addedTable : partner;
    link.Referred = declares ? partner : &*addedTable;
    ++link.Keys;
  }
  int made = 0;
  for (const TKeyLink& link : partners) {
    if (link.Keys != 1) continue;
    for (const auto& [from, to] : FieldPairs(link)) {
      if (designer.LinkExists(from, to)) continue;
      if (designer.LinkFields(from, to)) ++made;
    }
  }
  return made;
}

}  // namespace dravel::demo
