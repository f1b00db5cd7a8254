// Output columns that the statement writes as expressions (CASE, CAST, window functions ...),
// edited as text in the selection grid. The text is taken only when the statement that holds it
// reads back with the same output columns, so that no text can reach beyond its column.
#include "DVCustomDravel.h"
#include "DVDesignState.h"
#include "DVQtText.h"
#include "DVResourceTexts.h"
#include "DVSelectPanel.h"
#include "DVTable.h"
#include "DVWorkArea.h"

namespace dravel {

namespace {

// The typed text without the AS and output name that the grid shows after an expression
// (a * 2 AS Twice): the name's cell holds the name.
std::string WithoutOwnName(QString text, const TDVFieldDef& column) {
  text = text.trimmed();
  const QString shown = FromStd(column.GetSQL());
  const int as = shown.lastIndexOf(" AS ", -1, Qt::CaseInsensitive);
  const QString suffix = as >= 0 ? shown.mid(as) : QString();
  if (!suffix.isEmpty() && text.endsWith(suffix, Qt::CaseInsensitive)) text.chop(suffix.size());
  return Std(text.trimmed());
}

// What the model held of a column before its text was edited: a refused text puts it back.
struct TDVColumnBefore {
  TDVFunctionDef node;
  std::string outputName;
  bool nameGiven = false;
};

}  // namespace

TDVFieldDef* TCustomDravel::ColumnNamed(const QString& outputName) const {
  if (outputName.isEmpty()) return nullptr;
  const TDVTableDefs& defs = parser_->TableDefs();
  const std::string name = Std(outputName);
  for (int i = 0; i < defs.Count(); ++i)
    if (TDVFieldDef* column = defs.Items(i)->Fields().FindByOutputName(name)) return column;
  return nullptr;
}

void TCustomDravel::ColumnTextEdited(
    const std::optional<std::pair<std::string, std::string>>& shown, const QString& source,
    const QString& aggregate) {
  TDVTableDefs& defs = parser_->TableDefs();
  TDVTableDef* def = shown ? defs.FindByAlias(shown->first) : nullptr;
  TDVFieldDef* column = def ? def->Fields().FindByOutputName(shown->second) : nullptr;
  // A row that showed no column (the empty row) is the grid's only: a column comes from the
  // diagram.
  if (!column) return;
  const std::string text = WithoutOwnName(source, *column);
  // An aggregate over an expression is written into its text, not chosen beside it; an empty
  // text is no column.
  if (text.empty() || !aggregate.isEmpty()) {
    selectPanel_->LoadRows();
    return;
  }
  TDVColumnBefore before;
  before.node.Assign(*column);
  before.outputName = column->OutputName();
  before.nameGiven = column->OutputNameGiven();
  column->Args().Clear();
  // The kind first: a column whose name followed its field's name takes a made-up one, as any
  // expression does, before its text changes.
  column->SetKind(dvekExpression);
  column->SetText(text);

  const std::string written = parser_->GetSQL();
  TDVSelectParser reader;
  reader.SetDialect(parser_->Dialect());
  reader.Operators().Assign(parser_->Operators());
  reader.Aggregates() = parser_->Aggregates();
  reader.OnParserError = [](TDVSelectParser*, const std::string&, const std::string&, int, int) {};
  reader.SetSQL(written);
  // The same output columns over the same tables: a text that names a table the query does not
  // hold would bring in a table of its own.
  const TDVTableDefs& readDefs = reader.TableDefs();
  const TDVFieldDef* read = reader.Success() && readDefs.FieldCount() == defs.FieldCount() &&
                                    readDefs.Count() == defs.Count()
                                ? readDefs.FieldByIndex(column->FieldIndex())
                                : nullptr;
  if (!read || read->OutputName() != column->OutputName()) {
    column->Assign(before.node);
    column->SetOutputName(before.outputName);
    column->SetOutputNameGiven(before.nameGiven);
    // A field's row lost its check mark when the edit began; the field is the column again.
    if (column->Kind() == dvekField && workArea_)
      if (TDVListItem* row = workArea_->FindRow(FromStd(column->Table()->AliasOrName()),
                                                FromStd(column->Text())))
        row->UpdateChecked(true);
    selectPanel_->LoadRows();
    Dialogs().ShowError(this, ErrorCaptionOf(this),
                        TextOf(TDVText::InvalidColumnExpression).arg(FromStd(text)));
    return;
  }
  // What the reader structures (a plain call, a field) the model holds as the reader does, so
  // that the statement reads back to the same text; the diagram stays as it stands.
  if (reader.GetSQL() != written)
    RestoreState(CaptureState());
  else
    selectPanel_->LoadRows();
}

}  // namespace dravel
