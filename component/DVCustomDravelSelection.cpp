// The selection grid and the sorting panel as views of the model: the grid's row events change
// the model's columns and the diagram's check marks; both draw their field choices from the
// diagram.
#include "DVWorkArea.h"
#include "DVTable.h"
#include "DVOrderPanel.h"
#include "DVSelectGrid.h"
#include "DVSelectPanel.h"
#include "DVCustomDravel.h"

namespace dravel {

namespace {

// The parts of a Source text alias.field: the alias before the first point (empty without a
// point) and the field after it (the whole text without a point).
struct TDVSourceParts {
  QString alias;
  QString field;
};

TDVSourceParts SplitSource(const QString& source) {
  const int point = source.indexOf(QLatin1Char('.'));
  if (point < 0) return {QString(), source};
  return {source.left(point), source.mid(point + 1)};
}

// The diagram table and row a Source names; no row when either is not on the work area.
struct TDVSourceRow {
  TDVTable* table = nullptr;
  TDVListItem* row = nullptr;
};

TDVSourceRow FindSourceRow(const TDVWorkArea* workArea, const TDVSourceParts& parts) {
  TDVListItem* row = workArea ? workArea->FindRow(parts.alias, parts.field) : nullptr;
  return {row ? row->Table() : nullptr, row};
}

// Every field row of the diagram's tables as alias.field, in table order and row order.
void AppendFieldTexts(const TDVTableList& tables, bool withClosing, QStringList& list) {
  for (int i = 0; i < tables.Count(); ++i) {
    const TDVTable* table = tables.Items(i);
    if (!table || (table->Closing && !withClosing)) continue;
    for (const auto& item : table->Items())
      list.append(table->GetAliasOrName() + "." + item->Caption);
  }
}

}  // namespace

void TCustomDravel::RowChanged(const QString& source, const QString& aggregate,
                               const QString& outputName) {
  const auto replaced = std::exchange(changingColumn_, std::nullopt);
  const TDVSourceParts parts = SplitSource(source);
  const TDVSourceRow found = FindSourceRow(workArea_, parts);
  if (!found.row) {
    // No field of the diagram: the text is an expression of the select list.
    ColumnTextEdited(replaced, source, aggregate);
    return;
  }
  // An aggregated field is no plain column, so its diagram row shows no check mark.
  found.row->UpdateChecked(aggregate.isEmpty());
  TDVTableDefs& defs = parser_->TableDefs();
  TDVTableDef* def = defs.FindByAlias(parts.alias.toStdString());
  if (!def) {
    def = defs.Add();
    def->SetAlias(found.table->GetAliasOrName().toStdString());
    def->SetTableName(found.table->TableName.toStdString());
  }
  TDVFieldDef* column = def->Fields().FindByOutputName(outputName.toStdString());
  if (!column) column = def->Fields().Add();
  column->SetOutputName(outputName.toStdString());
  const std::string field = parts.field.toStdString();
  if (aggregate.isEmpty()) {
    column->SetText(field);
    column->SetKind(dvekField);
    column->Args().Clear();
  } else {
    column->SetText(aggregate.toStdString());
    column->SetKind(dvekFunction);
    column->Args().Clear();
    TDVFunctionDef* argument = column->Args().Add();
    argument->SetText(field);
    argument->SetKind(dvekField);
  }
  // A row that now names another column replaces the one it showed: that column's diagram row
  // has lost its check mark, so the column leaves the select list too.
  if (replaced) {
    TDVTableDef* oldDef = defs.FindByAlias(replaced->first);
    TDVFieldDef* old = oldDef ? oldDef->Fields().FindByOutputName(replaced->second) : nullptr;
    if (old && old != column) oldDef->Fields().Delete(old->Index());
  }
  // The model may have renamed the column along with its text.
  TDVSelectGrid* grid = selectPanel_->Grid();
  grid->SetCells(TDVSelectGrid::dvscName, grid->Row(),
                 QString::fromStdString(column->OutputName()));
}

void TCustomDravel::RowChanging(const QString& source, const QString& aggregate,
                                const QString& outputName) {
  changingColumn_.reset();
  const TDVSourceParts parts = SplitSource(source);
  const TDVSourceRow found = FindSourceRow(workArea_, parts);
  if (!found.row) {
    // A column written as an expression is known by its output name alone.
    if (const TDVFieldDef* column = ColumnNamed(outputName))
      changingColumn_.emplace(column->Table()->Alias(), column->OutputName());
    return;
  }
  found.row->UpdateChecked(false);
  TDVTableDef* def = parser_->TableDefs().FindByAlias(parts.alias.toStdString());
  TDVFieldDef* column = def ? def->Fields().FindByOutputName(outputName.toStdString()) : nullptr;
  if (!column) return;
  changingColumn_.emplace(parts.alias.toStdString(), outputName.toStdString());
  const std::string function = aggregate.toStdString();
  if (column->Kind() == dvekFunction && column->Text() != function) {
    column->SetText(function);
  } else if (column->Kind() == dvekField && !function.empty()) {
    // The plain column becomes the argument of the aggregate the grid shows.
    TDVFunctionDef copy;
    copy.Assign(*column);
    column->Args().Clear();
    column->SetText(function);
    column->SetKind(dvekFunction);
    column->Args().Add()->Assign(copy);
  }
}

void TCustomDravel::RowDeleted(const QString& source, const QString&, const QString& outputName) {
  const TDVSourceParts parts = SplitSource(source);
  const TDVSourceRow found = FindSourceRow(workArea_, parts);
  if (!found.row) {
    if (TDVFieldDef* column = ColumnNamed(outputName))
      column->Table()->Fields().Delete(column->Index());
    return;
  }
  found.row->UpdateChecked(false);
  TDVTableDef* def = parser_->TableDefs().FindByAlias(parts.alias.toStdString());
  if (!def) return;
  if (TDVFieldDef* column = def->Fields().FindByOutputName(outputName.toStdString()))
    def->Fields().Delete(column->Index());
}

void TCustomDravel::OutputNameEdited(const QString& source, const QString& oldName,
                                     QString& newName) {
  TDVTableDef* def = parser_->TableDefs().FindByAlias(SplitSource(source).alias.toStdString());
  TDVFieldDef* column = def ? def->Fields().FindByOutputName(oldName.toStdString()) : nullptr;
  // The row of an expression names no table.
  if (!column) column = ColumnNamed(oldName);
  if (column) column->SetOutputName(newName.toStdString());
}

void TCustomDravel::RefreshSourceFields() {
  QStringList& fields = selectPanel_->Grid()->SourceFieldList;
  fields.clear();
  AppendFieldTexts(*tableList_, true, fields);
}

void TCustomDravel::GetOrderCandidates(QStringList& list) const {
  list.clear();
  // A table being closed gives no field to sort on.
  AppendFieldTexts(*tableList_, false, list);
}

}  // namespace dravel
