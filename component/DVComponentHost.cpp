/*
 * Passes the host's requests on to the owning component: styling, options, dialogs, change steps,
 * and the bookkeeping of tables and links all go to component_. The event hooks run only when the
 * component has a handler set, and they pass the component itself as sender. Work-area queries
 * give an empty result when the component has no work area.
 */
#include "DVComponentHost.h"

#include "DVCustomDravel.h"
#include "DVTable.h"
#include "DVWorkArea.h"

namespace dravel {

const TDVPalette& TDVComponentHost::Palette() const { return component_.Palette(); }

const TDVStyle& TDVComponentHost::Style() const { return component_.Style(); }

TDVOptions TDVComponentHost::Options() const { return component_.Options(); }

TDVDialogs& TDVComponentHost::Dialogs() const { return component_.Dialogs(); }

// Only the component's own diagram: a field of another designer names a table this query does
// not hold.
std::optional<TDVFieldRef> TDVComponentHost::DraggedField(const QMimeData* data) const {
  const TDVWorkArea* area = component_.WorkArea();
  // Nothing is returned when there is no work area or the data is not a field drag from this area;
  // only then is the area's dragged field read.
  if (!area || !area->IsOwnFieldDrag(data)) return std::nullopt;
  return area->DraggedField();
}

void TDVComponentHost::ApplyChange(const QString& stepName, const std::function<void()>& change,
                                   const QString& mergeKey) {
  // The step name and merge key go through unchanged, so the component alone decides how changes
  // are recorded and merged.
  component_.ApplyChange(stepName, change, mergeKey);
}

void TDVComponentHost::ApplyLayoutChange(const QString& stepName,
                                         const std::function<void()>& change,
                                         const QString& mergeKey) {
  component_.ApplyLayoutChange(stepName, change, mergeKey);
}

bool TDVComponentHost::DoAddRemoveTable(TDVTable* table, TDVAction action) {
  return component_.DoAddRemoveTable(table, action);
}

bool TDVComponentHost::DoAddRemoveLink(TDVLink* link, TDVAction action) {
  return component_.DoAddRemoveLink(link, action);
}

TDVTableDef* TDVComponentHost::TableDefOf(const TDVTable* table) const {
  return component_.TableDefOf(table);
}

TDVJoinDef* TDVComponentHost::JoinDefOf(const TDVLink* link) const {
  return component_.JoinDefOf(link);
}

QStringList TDVComponentHost::JoinConditionsOf(const TDVLink* link) const {
  return component_.JoinConditionsOf(link);
}

void TDVComponentHost::EnterProcParameter(TDVTable* table, TDVListItem* item) {
  // The handler is optional, and without one entering a parameter does nothing.
  if (component_.OnEnterProcParameter) component_.OnEnterProcParameter(&component_, table, item);
}

void TDVComponentHost::DoStartDrag(const TDVFieldRef& field) {
  if (component_.OnStartDrag) component_.OnStartDrag(&component_, field);
}

void TDVComponentHost::DoEndDrag(const TDVFieldRef& field, QWidget* target, QPoint point) {
  if (component_.OnEndDrag) component_.OnEndDrag(&component_, field, target, point);
}

std::vector<TDVTableFields> TDVComponentHost::TablesAndFields() const {
  std::vector<TDVTableFields> tables;
  const TDVWorkArea* area = component_.WorkArea();
  if (!area) return tables;
  // One entry per table in the work area's order, named by alias or name, listing only the items
  // of field kind by caption.
  for (const auto& table : area->Tables()) {
    TDVTableFields entry{table->GetAliasOrName(), {}};
    for (const auto& item : table->Items())
      if (item->Kind == dvikField) entry.Fields.append(item->Caption);
    tables.push_back(std::move(entry));
  }
  return tables;
}

// Popups are parented to the component widget itself.
QWidget* TDVComponentHost::PopupParent() const { return &component_; }

}  // namespace dravel
