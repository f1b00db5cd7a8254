// The diagram as the host reaches it: by table aliases and field names, never by the views'
// own objects.
#include <QImage>
#include <QMenu>

#include "DVCustomDravel.h"
#include "DVQtText.h"
#include "DVResourceTexts.h"
#include "DVTable.h"
#include "DVWorkArea.h"

namespace dravel {

namespace {

// A field row found by table alias and field name, together with the table that holds it; both
// pointers stay null when nothing is found, so callers need only test item.
struct TDVFoundField {
  TDVTable* table = nullptr;
  TDVListItem* item = nullptr;
};

// The result is empty when there is no work area, when no row matches, or when the matching row is
// not a field row.
TDVFoundField FindField(const TDVWorkArea* area, const TDVFieldRef& ref) {
  TDVListItem* item = area ? area->FindRow(ref.Table, ref.Field) : nullptr;
  if (!item || item->Kind != dvikField) return {};
  return {item->Table(), item};
}

}  // namespace

// Builds one entry per diagram table, in the work area's order, with its name and alias. Only
// field rows add a caption and data type to Fields. Without a work area the list is empty.
std::vector<TDVDiagramTable> TCustomDravel::DiagramTables() const {
  std::vector<TDVDiagramTable> tables;
  if (!workArea_) return tables;
  tables.reserve(workArea_->Tables().size());
  for (const auto& table : workArea_->Tables()) {
    TDVDiagramTable entry{table->TableName, table->GetAliasOrName(), {}};
    for (const auto& item : table->Items())
      if (item->Kind == dvikField) entry.Fields.push_back({item->Caption, item->DataType});
    tables.push_back(std::move(entry));
  }
  return tables;
}

// The whole addition is one history step, and `during` runs inside it, so its changes undo
// together with the table. The result is empty when there is no work area or when tableList_ adds
// no table.
QString TCustomDravel::AddTable(const QString& tableName, const TDVFieldList& fields,
                                std::optional<QPoint> place,
                                const std::function<void(const QString& alias)>& during,
                                const QString& schema) {
  if (!workArea_) return QString();
  QString alias;
  ApplyChange(StepText(TDVText::StepAddTable, tableName), [&] {
    TDVTable* table = tableList_->Add(tableName, fields);
    if (!table) return;
    // PlaceInSchema may change the alias, so it runs before the alias is read below.
    if (!schema.isEmpty()) PlaceInSchema(*table, schema);
    if (place) {
      table->SetLeft(place->x());
      table->SetTop(place->y());
    }
    alias = table->GetAliasOrName();
    if (during) during(alias);
  });
  return alias;
}

// Returns false when either field is not found or the two fields are already linked. Otherwise it
// returns what AddLink reports.
bool TCustomDravel::LinkFields(const TDVFieldRef& from, const TDVFieldRef& to) {
  const TDVFoundField first = FindField(workArea_, from);
  const TDVFoundField second = FindField(workArea_, to);
  if (!first.item || !second.item) return false;
  // The existing link is tested before ApplyChange, so asking for a duplicate link never enters
  // the history.
  if (workArea_->LinkExists(first.table, second.table, first.item, second.item)) return false;
  bool made = false;
  ApplyChange(StepText(TDVText::StepLink, first.item->QualifiedName(), second.item->QualifiedName()),
              [&] {
                made = workArea_->AddLink(first.table, second.table, first.item, second.item);
              });
  return made;
}

bool TCustomDravel::LinkExists(const TDVFieldRef& from, const TDVFieldRef& to) const {
  const TDVFoundField first = FindField(workArea_, from);
  const TDVFoundField second = FindField(workArea_, to);
  return first.item && second.item &&
         workArea_->LinkExists(first.table, second.table, first.item, second.item);
}

QImage TCustomDravel::DiagramImage(int margin) const {
  return workArea_ ? workArea_->DiagramImage(margin) : QImage();
}

// The menu must not be null. It is cleared even when there is no work area, so it then stays
// empty.
void TCustomDravel::FillDiagramMenu(QMenu* menu) const {
  menu->clear();
  if (workArea_) workArea_->FillCommandMenu(menu);
}

bool TCustomDravel::DiagramIsEmpty() const {
  // A missing work area counts as an empty diagram.
  return !workArea_ || workArea_->UsedRect().isEmpty();
}

// Example: with schema "sales" and TableName "sales.orders", ownName is "orders". If another table
// already holds "orders", the loop tries "orders1", then "orders2", and so on. It stops at the
// first alias that is free or that this table already holds.
void TCustomDravel::PlaceInSchema(TDVTable& table, const QString& schema) {
  // The diagram's table takes the table's own name as its alias (with a number when another
  // table has it), and the query's table writes its schema in FROM.
  const QString prefix = schema + '.';
  const QString ownName =
      table.TableName.startsWith(prefix) ? table.TableName.mid(prefix.size()) : table.TableName;
  QString alias = ownName;
  for (int n = 1;; ++n) {
    const TDVTable* holder = tableList_->FindByAlias(alias);
    if (!holder || holder == &table) break;
    alias = ownName + QString::number(n);
  }
  // When CommitAlias refuses the alias, the schema is left unset as well.
  if (!table.CommitAlias(alias)) return;
  // The query's table is looked up under the alias the table reports after the commit.
  TDVTableDef* def = Parser().TableDefs().FindByAlias(Std(table.GetAliasOrName()));
  if (def) def->SetSchema(Std(schema));
}

}  // namespace dravel
