/*
 * The grid keeps its data rows and its trailing empty row in a TDVSelectGridModel, but counts rows
 * with the header as row 0, so every accessor shifts by one between grid row and model row. The
 * constructor fixes row heights and header behaviour, leaves a single empty row, and creates two
 * hidden editors on the parent widget so they can be laid over a cell. EditCell shows the right
 * editor over a cell. EndEdit writes its text back, raising OnRowChanging and OnRowChanged or
 * OnNameEdited, and keeps an empty row last. AddOutputFields and RenameTable fill and rewrite the
 * model from column definitions.
 */
#include "DVSelectGrid.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <cctype>
#include <cmath>

#include "DVDialogs.h"
#include "DVSelectParser.h"
#include "DVPanelParent.h"
#include "DVResourceTexts.h"
#include "DVSelectGridModel.h"
#include "DVSelectPanel.h"

namespace dravel {

namespace {
// The height of every data row, of the header and of the name editor.
constexpr int kRowHeight = 20;
}  // namespace

TDVSelectGrid::TDVSelectGrid(QWidget* owner, TDVViewContext& context)
    : QTableView(RequireOwner(owner, TDVText::InvalidSelectGridParent)), context_(context) {
  // The header captions follow the TDVSelectColumn order: name, aggregate, source.
  rows_ = new TDVSelectGridModel({TextOf(TDVText::NameOfOutputField), TextOf(TDVText::Aggregate),
                                  TextOf(TDVText::SourceFieldName)},
                                 this);
  setModel(rows_);
  verticalHeader()->hide();
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setDefaultSectionSize(kRowHeight);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  QHeaderView* header = horizontalHeader();
  header->setFixedHeight(kRowHeight);
  // A zero minimum lets AdjustColumns shrink the source column to nothing on a narrow viewport.
  header->setMinimumSectionSize(0);
  header->setSectionResizeMode(QHeaderView::Fixed);
  header->setStretchLastSection(false);
  header->setSectionsClickable(false);
  header->setHighlightSections(false);
  header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // A drop on the header row is refused explicitly, so the refusal shows while dragging.
  header->viewport()->setAcceptDrops(true);
  header->viewport()->installEventFilter(this);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setTabKeyNavigation(false);
  setWordWrap(false);
  // The view's own item drags are off; the viewport still takes drops, which the drag overrides
  // handle for row moves and diagram fields.
  setDragDropMode(QAbstractItemView::NoDragDrop);
  viewport()->setAcceptDrops(true);
  // Two grid rows are the header and the empty row, which is one model row.
  SetRowCount(2);
  SetCurrentCell(dvscName, 1);

  // The editors are children of the parent widget, not of the view, so EditCell maps the cell
  // position into that widget; the event filter sees their keys and loss of focus.
  comboEditor_ = new QComboBox(parentWidget());
  comboEditor_->setEditable(true);
  comboEditor_->setInsertPolicy(QComboBox::NoInsert);
  comboEditor_->hide();
  comboEditor_->installEventFilter(this);
  nameEditor_ = new QLineEdit(parentWidget());
  nameEditor_->hide();
  nameEditor_->installEventFilter(this);

  gridMenu_ = new QMenu(this);
  connect(gridMenu_->addAction(TextOf(TDVText::DeleteCurrentRow)), &QAction::triggered, this,
          &TDVSelectGrid::DeleteCurrentRow);
  FillParent(this);
}

TDVSelectGrid::~TDVSelectGrid() = default;

int TDVSelectGrid::RowCount() const {
  // A model with n rows gives n + 1, so SetRowCount(2) leaves one model row.
  return rows_->rowCount() + 1;
}

void TDVSelectGrid::SetRowCount(int count) {
  rows_->SetRowCount(count - 1);
}

int TDVSelectGrid::Row() const {
  // With no current index the model row is -1, so Row() gives 0, which callers treat as no current
  // data row.
  return currentIndex().row() + 1;
}

int TDVSelectGrid::Col() const {
  return currentIndex().column();
}

void TDVSelectGrid::SetCurrentCell(int col, int row) {
  setCurrentIndex(rows_->index(row - 1, col));
}

QString TDVSelectGrid::Cells(int col, int row) const {
  return QString::fromStdString(rows_->Text(row - 1, col));
}

void TDVSelectGrid::SetCells(int col, int row, const QString& text) {
  rows_->SetText(row - 1, col, text.toStdString());
}

int TDVSelectGrid::RowAt(QPoint viewportPoint) const {
  const int row = rowAt(viewportPoint.y());
  return row < 0 ? -1 : row + 1;
}

int TDVSelectGrid::ColAt(QPoint viewportPoint) const {
  return columnAt(viewportPoint.x());
}

void TDVSelectGrid::AdjustColumns() {
  // Halves go to the even neighbour, the rounding mode in force by default.
  const int width = viewport()->width();
  // For a 305-pixel viewport: name 122, aggregate 30 (30.5 rounded to even), source 305 - 122 - 30
  // - 2 = 151.
  const int name = static_cast<int>(std::nearbyint(width * 4 / 10.0));
  const int aggregate = static_cast<int>(std::nearbyint(width / 10.0));
  setColumnWidth(dvscName, name);
  setColumnWidth(dvscAggregate, aggregate);
  setColumnWidth(dvscSource, std::max(width - name - aggregate - 2, 0));
}

void TDVSelectGrid::AppendEmptyRow() {
  // The model grows by one row at its end, which becomes the new empty row.
  SetRowCount(RowCount() + 1);
}

void TDVSelectGrid::RaiseRowEvent(const TDVRowEvent& handler, int row) const {
  // An unset handler is skipped.
  if (handler) handler(Cells(dvscSource, row), Cells(dvscAggregate, row), Cells(dvscName, row));
}

void TDVSelectGrid::EditCell(int col, int row) {
  // Rows 1 through RowCount() - 1 can be edited, the empty row included; the header and
  // out-of-range cells are ignored.
  if (col < dvscName || col > dvscSource || row < 1 || row >= RowCount()) return;
  // An edit still open is committed to its own cell before the current cell moves.
  if (activeEditor_) EndEdit(activeEditor_);
  SetCurrentCell(col, row);
  const QModelIndex index = model()->index(row - 1, col);
  scrollTo(index);
  const QPoint topLeft = viewport()->mapTo(parentWidget(), visualRect(index).topLeft());
  const int width = columnWidth(col) + 1;
  QWidget* editor;
  if (col == dvscName) {
    nameEditor_->setGeometry(topLeft.x(), topLeft.y(), width, kRowHeight);
    nameEditor_->setText(Cells(col, row));
    editor = nameEditor_;
  } else {
    // The combo is refilled at each edit, so changes to AggregateList or SourceFieldList show at
    // the next one; the cell's text is shown even when it is not among the choices.
    comboEditor_->clear();
    comboEditor_->addItems(col == dvscAggregate ? AggregateList : SourceFieldList);
    comboEditor_->setGeometry(topLeft.x(), topLeft.y(), width, comboEditor_->sizeHint().height());
    comboEditor_->setEditText(Cells(col, row));
    editor = comboEditor_;
  }
  // Set before the editor takes the focus, so only this editor's loss of focus commits.
  activeEditor_ = editor;
  editor->show();
  editor->raise();
  editor->setFocus(Qt::OtherFocusReason);
}

void TDVSelectGrid::EndEdit(QWidget* sender) {
  if (!sender || sender != activeEditor_) return;
  // Cleared before hiding, so the FocusOut that hiding causes, or a second call, finds no active
  // editor and returns without a second commit.
  activeEditor_ = nullptr;
  sender->hide();
  const int col = Col();
  const int row = Row();
  if (col >= dvscName && row >= 1 && row < RowCount()) {
    // Combo commits are bracketed by OnRowChanging with the old texts and OnRowChanged with the
    // new ones.
    if (sender == comboEditor_) {
      RaiseRowEvent(OnRowChanging, row);
      SetCells(col, row, comboEditor_->currentText());
      RaiseRowEvent(OnRowChanged, row);
    } else {
      QString newName = nameEditor_->text();
      // The handler sees the old name still in the cell and may change newName, which is what gets
      // stored.
      if (OnNameEdited) OnNameEdited(Cells(dvscSource, row), Cells(col, row), newName);
      SetCells(col, row, newName);
    }
    // A source entered into the empty row makes it a data row, and a new empty row is appended so
    // the empty row stays last.
    if (col == dvscSource && row == RowCount() - 1 && !Cells(col, row).isEmpty()) AppendEmptyRow();
  }
  setFocus(Qt::OtherFocusReason);
}

bool TDVSelectGrid::EditorKeyDown(QWidget* editor, int key) {
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // Hiding a focused editor takes its focus, which commits; the explicit call commits an
    // editor that never had the focus.
    editor->hide();
    EndEdit(editor);
    return true;
  }
  if (key == Qt::Key_Escape) {
    // Cleared before hiding, so the FocusOut that hiding causes commits nothing and the typed text
    // is dropped.
    activeEditor_ = nullptr;
    editor->hide();
    setFocus(Qt::OtherFocusReason);
    return true;
  }
  return false;
}

bool TDVSelectGrid::DeleteCurrentRow() {
  const int row = Row();
  if (row < 1) return false;
  // With RowCount() 4, rows 1 and 2 are data and row 3 is the empty row, which is refused.
  if (row >= RowCount() - 1) {
    Dialogs().ShowError(this, ErrorCaptionOf(this), TextOf(TDVText::CantDeleteLastRow));
    return false;
  }
  // The texts are read first, since the row is gone when OnRowDeleted fires.
  const QString source = Cells(dvscSource, row);
  const QString aggregate = Cells(dvscAggregate, row);
  const QString name = Cells(dvscName, row);
  rows_->removeRows(row - 1, 1);
  if (OnRowDeleted) OnRowDeleted(source, aggregate, name);
  return true;
}

void TDVSelectGrid::AskDeleteCurrentRow() {
  if (Dialogs().Ask(this, TextOf(TDVText::Confirmation), TextOf(TDVText::DeleteCurrentRowQuestion)))
    DeleteCurrentRow();
}

namespace {

// An empty text counts as blank.
bool IsBlank(const std::string& text) {
  for (const char c : text) {
    // Beyond ASCII, the toolkit knows what counts as a blank.
    if (static_cast<unsigned char>(c) >= 0x80)
      return QString::fromStdString(text).trimmed().isEmpty();
    if (!std::isspace(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// A column's row: output name, aggregate, source as alias.field.
void FillOutputRow(TDVSelectGridModel::TDVRow& row, const TDVFieldDef& column,
                   const TDVSelectParser* parser) {
  std::string prefix;
  column.GetTableAlias(prefix);
  // A blank alias gives no prefix; otherwise the alias and a dot, so "c" gives "c.".
  if (IsBlank(prefix))
    prefix.clear();
  else
    prefix += '.';
  std::string& name = row[TDVSelectGrid::dvscName];
  std::string& aggregate = row[TDVSelectGrid::dvscAggregate];
  std::string& source = row[TDVSelectGrid::dvscSource];
  // Only functions the parser lists as aggregates split into aggregate and field; without a parser
  // a function falls through and its whole SQL becomes the source.
  if (column.Kind() == dvekFunction && parser && parser->Aggregates().Contains(column.Text())) {
    aggregate = column.Text();
    if (const TDVFunctionDef* field = FirstFieldArg(column)) source = prefix + field->Text();
  } else if (column.Kind() == dvekField) {
    source = prefix + column.Text();
  } else {
    source = column.GetSQL();
  }
  // Without an output name the source is used, so field "id" under alias "c" is named "c.id".
  name = column.OutputName().empty() ? source : column.OutputName();
}

}  // namespace

void TDVSelectGrid::AddOutputFields(const std::vector<TDVFieldDef*>& columns) {
  const auto* panel = qobject_cast<const TDVSelectPanel*>(parentWidget());
  const TDVSelectParser* parser = panel ? panel->Parser() : nullptr;
  int count = 0;
  // Null columns are left out of the count, so each inserted row gets a column.
  for (const TDVFieldDef* column : columns) count += column ? 1 : 0;
  // The new data rows take the empty row's place, the empty row moves down with its texts.
  auto next = columns.begin();
  // Model index RowCount() - 2 is the empty row's, so with RowCount() 3 the new rows go in at
  // model row 1, ahead of it; the callback skips null entries.
  rows_->InsertRows(RowCount() - 2, count, [&](TDVSelectGridModel::TDVRow& row) {
    while (!*next) ++next;
    FillOutputRow(row, **next++, parser);
  });
}

void TDVSelectGrid::RenameTable(const QString& newName, const QString& oldName) {
  if (newName == oldName) return;
  const std::string from = oldName.toStdString();
  const std::string to = newName.toStdString();
  // The qualifier of each source cell is replaced from the old table name to the new one.
  rows_->ReplaceTexts(
      dvscSource, [&](const std::string& source) { return ReplaceQualifier(source, from, to); });
  viewport()->update();
}

TDVDialogs& TDVSelectGrid::Dialogs() const {
  // The SetDialogs seam first, else the context's dialogs.
  return dialogs_ ? *dialogs_ : context_.Dialogs();
}

}  // namespace dravel
