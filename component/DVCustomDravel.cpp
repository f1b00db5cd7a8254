#include "DVCustomDravel.h"

#include <algorithm>

#include <QAction>
#include <QFrame>
#include <QHash>
#include <QSplitter>
#include <QTabWidget>
#include <QUndoStack>
#include <QVBoxLayout>

#include "DVComponentHost.h"
#include "DVDepthGuard.h"
#include "DVDesignState.h"
#include "DVWorkArea.h"
#include "DVTable.h"
#include "DVLink.h"
#include "DVQtText.h"
#include "DVResourceTexts.h"
#include "DVOrderPanel.h"
#include "DVSelectGrid.h"
#include "DVSelectPanel.h"
#include "DVCriterionPanel.h"

namespace dravel {

// --- TDVTableList ----------------------------------------------------------------------------

int TDVTableList::Count() const {
  return static_cast<int>(workArea_->Tables().size());
}

TDVTable* TDVTableList::Items(int index) const {
  return workArea_->Tables()[index].get();
}

TDVTable* TDVTableList::Add(const QString& tableName, const TDVFieldList& fields) {
  TDVTable* table = nullptr;
  owner_->ApplyChange(StepText(TDVText::StepAddTable, tableName),
                      [&] { table = workArea_->AddTable(tableName, fields); });
  return table;
}

TDVTable* TDVTableList::FindByAlias(const QString& alias) const {
  for (const auto& table : workArea_->Tables())
    if (table && table->GetAliasOrName() == alias) return table.get();
  return nullptr;
}

// --- TCustomDravel ---------------------------------------------------------------------------

TCustomDravel::TCustomDravel(QWidget* parent, bool designMode)
    : QWidget(parent),
      designMode_(designMode),
      parser_(CreateParser()),
      palette_(this),
      style_(this),
      dialogs_(std::make_unique<TDVDialogs>()),
      host_(std::make_unique<TDVComponentHost>(*this)) {
  resize(300, 340);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  splitter_ = new QSplitter(Qt::Vertical, this);
  splitter_->setHandleWidth(5);
  splitter_->setChildrenCollapsible(false);
  layout->addWidget(splitter_);

  pageCtrl_ = new QTabWidget(this);
  pageCtrl_->setObjectName(QStringLiteral("PageCtrl"));
  for (TDVText caption :
       {TDVText::Criterions, TDVText::Selection, TDVText::GroupingCriterions, TDVText::Sorting})
    pageCtrl_->addTab(new QWidget(pageCtrl_), TextOf(caption));

  if (!designMode_) {
    workArea_ = new TDVWorkArea(this, *host_);
    workArea_->OnTableAdded = [this](TDVWorkArea*, TDVTable* table) { TableAdded(table); };
    workArea_->OnTableClose = [this](TDVWorkArea*, TDVTable* table) { TableClosing(table); };
    workArea_->OnAliasChanged = [this](TDVTable* table, const QString& old) {
      AliasChanged(table, old);
    };
    workArea_->OnItemChecked = [this](TDVTable* table, TDVListItem* item) {
      ItemChecked(table, item);
    };
    workArea_->OnLinkRemoved = [this](TDVWorkArea*, TDVLink*) { ForgetUnwrittenJoinConditions(); };
    workArea_->OnForeignDragOver = [this](QDragMoveEvent* event, QPoint point) {
      return OnDragOver && OnDragOver(event, point);
    };
    workArea_->OnForeignDragDrop = [this](QDropEvent* event, QPoint point) {
      if (OnDragDrop) OnDragDrop(event, point);
    };
    tableList_ = std::make_unique<TDVTableList>(this, workArea_);
    splitter_->addWidget(workArea_);
    CreateTabPanels();
  } else {
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    splitter_->addWidget(frame);
  }
  splitter_->addWidget(pageCtrl_);
  splitter_->setStretchFactor(0, 1);
  splitter_->setStretchFactor(1, 0);
  splitter_->setSizes({height() - 170 - 5, 170});
  pageCtrl_->setCurrentIndex(0);

  undoStack_ = new QUndoStack(this);
  undoStack_->setUndoLimit(kDefaultUndoLimit);
  undoAction_ = undoStack_->createUndoAction(this, TextOf(TDVText::Undo));
  redoAction_ = undoStack_->createRedoAction(this, TextOf(TDVText::Redo));
  for (QAction* action : {undoAction_, redoAction_}) {
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(action);
  }
  SetUndoShortcuts(true);
  lastState_ = std::make_shared<const TDVDesignState>(CaptureState());
}

TCustomDravel::~TCustomDravel() {
  // The history goes with the component and says nothing more to those who watch it.
  undoStack_->blockSignals(true);
  // The editors write into the parser's model, which goes before the child widgets do.
  delete whereEditor_;
  delete havingEditor_;
  delete selectPanel_;
  delete orderPanel_;
  // The work area frees its objects without events; nothing may reach the model afterwards.
  if (workArea_) {
    workArea_->OnTableAdded = nullptr;
    workArea_->OnTableClose = nullptr;
    workArea_->OnAliasChanged = nullptr;
    workArea_->OnItemChecked = nullptr;
    workArea_->OnLinkRemoved = nullptr;
    workArea_->Clear();
  }
}

std::unique_ptr<TDVSelectParser> TCustomDravel::CreateParser() {
  return std::make_unique<TDVSelectParser>();
}

void TCustomDravel::RepaintWorkArea() {
  if (workArea_) workArea_->viewport()->update();
}

QString TCustomDravel::GetSQL() const {
  return FromStd(parser_->GetSQL());
}

TDVTableDef* TCustomDravel::TableDefOf(const TDVTable* table) const {
  TDVTableDefs& defs = parser_->TableDefs();
  TDVTableDef* def = defs.FindByAlias(Std(table->GetAliasOrName()));
  return def ? def : defs.FindByName(Std(table->TableName));
}

TDVJoinDef* TCustomDravel::JoinDefOf(const TDVLink* link) const {
  TDVTableDef* def = TableDefOf(link->Join->Table1);
  if (!def) return nullptr;
  return def->Joins().Find(Std(link->Item1->Caption), Std(link->Join->Table2->GetAliasOrName()),
                           Std(link->Item2->Caption));
}

bool TCustomDravel::DoAddRemoveTable(TDVTable* table, TDVAction action) {
  bool accept = true;
  if (OnAddRemoveTable) OnAddRemoveTable(this, table, action, accept);
  return accept;
}

bool TCustomDravel::DoAddRemoveLink(TDVLink* link, TDVAction action) {
  bool accept = true;
  if (OnAddRemoveLink) OnAddRemoveLink(this, link, action, accept);
  return accept;
}

void TCustomDravel::ClearQuery() {
  parser_->Clear();
  if (workArea_) workArea_->Clear();
  ClearTabs();
  RefreshActiveTab();
  RepaintWorkArea();
}

void TCustomDravel::Clear() {
  ClearQuery();
  StartNewHistory();
}

void TCustomDravel::SetSQL(const QString& text) {
  ApplyChange(TextOf(TDVText::StepEditSql), [this, &text] {
    ClearQuery();
    parser_->SetSQL(Std(text));
    if (!workArea_) return;
    PlaceTables([this](const QString& tableName) -> std::shared_ptr<const TDVFieldList> {
      auto fields = std::make_shared<TDVFieldList>();
      if (!OnGetTableFields || !OnGetTableFields(this, tableName, *fields)) return nullptr;
      return fields;
    });
    DrawLinks();
    LoadSelectionAndSorting();
    RefreshActiveTab();
  });
}

void TCustomDravel::PlaceTables(const TDVFieldsOf& fieldsOf) {
  // The tabs are reloaded once the whole statement stands, not for every table placed.
  const TDVDepthGuard holdTabs(tabsHeld_);
  TDVTableDefs& defs = parser_->TableDefs();
  const int count = defs.Count();
  for (int i = 0; i < count && i < defs.Count(); ++i) {
    TDVTableDef* def = defs.Items(i);
    // A derived table or a table that names a WITH query has the fields of its query, whatever
    // table of the database has its name; with fields only the database knows (SELECT *) it
    // gets no diagram table, and its definition stays in the model.
    const TDVWithQuery* named = def->Query() ? nullptr : parser_->FindWithQuery(def->TableName());
    std::shared_ptr<const TDVFieldList> fields;
    if (def->Query() || named) {
      const std::vector<std::string> names = def->Query() ? def->QueryFields() : named->FieldNames();
      if (names.empty() || std::find(names.begin(), names.end(), "*") != names.end()) continue;
      auto list = std::make_shared<TDVFieldList>();
      for (const std::string& name : names) list->push_back({FromStd(name), ftUnknown});
      fields = std::move(list);
    } else {
      fields = fieldsOf(FromStd(def->TableName()));
    }
    if (!fields) return;
    placingDef_ = def;
    // Inside the change that places the statement: no step of its own.
    TDVTable* table = workArea_->AddTableSharing(FromStd(def->TableName()), std::move(fields));
    placingDef_ = nullptr;
    // A table the host refuses gets no diagram table; its definition stays in the model.
    if (!table) continue;
    if (def->Alias() != def->TableName()) table->SetAlias(FromStd(def->Alias()));
    CheckColumnRows(*def, *table);
    // Only this table's columns changed; the others were repaired when they were placed.
    defs.MakeUniqueFieldNames(def);
  }
}

void TCustomDravel::CheckColumnRows(TDVTableDef& def, TDVTable& table) {
  // The rows by their captions in any letter case, made at the first column that names no row
  // as written; the last row of a caption wins.
  std::optional<QHash<QString, TDVListItem*>> anyCase;
  const auto findAnyCase = [&](const QString& text) -> TDVListItem* {
    if (!anyCase) {
      anyCase.emplace();
      for (const auto& item : table.Items())
        anyCase->insert(item->Caption.toCaseFolded(), item.get());
    }
    return anyCase->value(text.toCaseFolded(), nullptr);
  };
  // The columns are the model's already: their rows take the mark without telling the model.
  // The columns that name no row go first, all at once; the others then check their rows, and
  // a column that names its row in another letter case takes the row's spelling.
  struct TDVColumnRow {
    TDVListItem* row;
    bool respell;
  };
  TDVFieldDefs& columns = def.Fields();
  std::vector<TDVColumnRow> rows;
  std::vector<int> dropped;
  rows.reserve(static_cast<size_t>(columns.Count()));
  for (int j = 0; j < columns.Count(); ++j) {
    const TDVFieldDef* column = columns.Items(j);
    const QString text = FromStd(column->Text());
    TDVColumnRow found{table.FindItem(text), false};
    if (!found.row && column->Kind() == dvekField) found = {findAnyCase(text), true};
    if (!found.row && column->Kind() == dvekField && column->Text() != "*")
      dropped.push_back(j);
    else
      rows.push_back(found);
  }
  columns.Delete(dropped);
  for (int j = 0; j < columns.Count(); ++j) {
    const TDVColumnRow& found = rows[static_cast<size_t>(j)];
    if (!found.row) continue;
    if (found.respell) columns.Items(j)->SetText(Std(found.row->Caption));
    found.row->Checked = true;
  }
  table.UpdateCheckState();
}

void TCustomDravel::DrawLinks() {
  // The first table of each alias, as TableList.FindByAlias finds it, looked up once.
  QHash<QString, TDVTable*> byAlias;
  for (const auto& table : workArea_->Tables())
    if (!byAlias.contains(table->GetAliasOrName()))
      byAlias.insert(table->GetAliasOrName(), table.get());
  TDVTableDefs& defs = parser_->TableDefs();
  const int count = defs.Count();
  for (int i = 0; i < count; ++i) {
    TDVTableDef* def = defs.Items(i);
    const int joinCount = def->Joins().Count();
    for (int j = 0; j < joinCount && j < def->Joins().Count(); ++j) {
      const TDVJoinDef* joinDef = def->Joins().Items(j);
      TDVTable* table1 = byAlias.value(FromStd(def->Alias()));
      TDVTable* table2 = byAlias.value(FromStd(joinDef->RightTable));
      if (!table1 || !table2 || joinDef->LeftField.empty()) continue;
      TDVListItem* row1 = table1->FindItem(FromStd(joinDef->LeftField));
      TDVListItem* row2 = table2->FindItem(FromStd(joinDef->RightField));
      if (!row1 || !row2) continue;
      const unsigned char kind = joinDef->JoinKind;
      const std::string op = joinDef->Operator;
      TDVLink* link = workArea_->AddLink(table1, table2, row1, row2);
      if (!link) continue;
      link->Join->JoinKind = kind;
      // Each comparison is a link of its own with its own operator, read from the side the
      // link starts at.
      link->OperatorIndex =
          LinkOperatorIndex(FromStd(link->Item1 == row1 ? op : MirroredOperator(op)));
    }
  }
}

void TCustomDravel::TableAdded(TDVTable* table) {
  TDVTableDefs& defs = parser_->TableDefs();
  const std::string aliasOrName = Std(table->GetAliasOrName());
  // While a statement is read its definitions come first, and the diagram's tables take their
  // aliases only after they stand.
  TDVTableDef* def = placingDef_ ? placingDef_ : defs.FindByAlias(aliasOrName);
  if (!def) {
    // A definition that another diagram table already shows is not this table's (a second copy
    // of a table whose first copy has an alias).
    TDVTableDef* byName = defs.FindByName(aliasOrName);
    const TDVTable* shown = byName ? workArea_->FindTable(FromStd(byName->Alias())) : nullptr;
    if (byName && (!shown || shown == table)) def = byName;
  }
  if (!def) {
    def = defs.Add();
    def->SetTableName(Std(table->TableName));
    def->SetAlias(aliasOrName);
  }
  def->SetTableName(Std(table->TableName));
  RefreshActiveTab();
}

void TCustomDravel::TableClosing(TDVTable* table) {
  TDVTableDefs& defs = parser_->TableDefs();
  if (TDVTableDef* def = defs.FindByAlias(Std(table->GetAliasOrName()))) defs.Delete(def->Index());
  RefreshActiveTab();
}

void TCustomDravel::AliasChanged(TDVTable* table, const QString& oldName) {
  TDVTableDefs& defs = parser_->TableDefs();
  TDVTableDef* def = oldName != table->TableName ? defs.FindByAlias(Std(oldName))
                                                 : defs.FindByName(Std(table->TableName));
  if (def) def->SetAlias(Std(table->GetAliasOrName()));
  RenameInTabs(table->GetAliasOrName(), oldName);
  RefreshActiveTab();
}

void TCustomDravel::ItemChecked(TDVTable* table, TDVListItem* item) {
  TDVTableDefs& defs = parser_->TableDefs();
  TDVTableDef* def = defs.FindByAlias(Std(table->GetAliasOrName()));
  const std::string caption = Std(item->Caption);
  if (def) {
    TDVFieldDef* column = def->Fields().FindByText(caption);
    if (item->Checked && !column) {
      column = def->Fields().Add();
      column->SetText(caption);
      column->SetKind(dvekField);
    } else if (!item->Checked && column) {
      def->Fields().Delete(column->Index());
    }
  }
  RefreshActiveTab();
}

}  // namespace dravel
