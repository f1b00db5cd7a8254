// The designer's history: every change a user makes becomes a step between two states of the
// query and the diagram, which Undo and Redo put back.
#include <QAction>
#include <QUndoStack>
#include <algorithm>

#include "DVCustomDravel.h"
#include "DVDepthGuard.h"
#include "DVDesignCommand.h"
#include "DVTable.h"
#include "DVWorkArea.h"

namespace dravel {

namespace {

class TDVFlagGuard {
 public:
  explicit TDVFlagGuard(bool& flag) : flag_(flag) { flag_ = true; }
  ~TDVFlagGuard() { flag_ = false; }
  TDVFlagGuard(const TDVFlagGuard&) = delete;
  TDVFlagGuard& operator=(const TDVFlagGuard&) = delete;

 private:
  bool& flag_;
};

// A whole condition tree into another, for a state to keep or to put back.
void CopyCriterions(const TDVCriterions& from, TDVCriterions& to, TDVSelectParser* parser) {
  to.SetParser(parser);
  to.Clear();
  to.GroupKind = from.GroupKind;
  for (int i = 0; i < from.Count(); ++i) to.Add()->Assign(*from.Items(i));
  to.SetParser(parser);
}

TDVFieldList FieldsOf(const TDVTable& table) {
  TDVFieldList fields;
  fields.reserve(table.Items().size());
  for (const auto& item : table.Items()) fields.push_back({item->Caption, item->DataType});
  return fields;
}

}  // namespace

void TCustomDravel::ApplyChange(const QString& stepName, const std::function<void()>& change,
                                const QString& mergeKey) {
  // A change inside another, or one that putting back a state sets off, belongs to that one.
  if (changeDepth_ > 0 || restoring_) {
    change();
    return;
  }
  {
    TDVDepthGuard depth(changeDepth_);
    change();
  }
  auto after = std::make_shared<const TDVDesignState>(CaptureState());
  TDVStatePtr before = lastState_;
  lastState_ = after;
  if (!before || *before == *after) return;
  undoStack_->push(new TDVDesignCommand(stepName, before, after, mergeKey,
                                        [this](const TDVStatePtr& state) {
                                          RestoreState(*state);
                                          lastState_ = state;
                                        }));
}

void TCustomDravel::SetUndoShortcuts(bool on) {
  undoAction_->setShortcuts(on ? QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Z)}
                               : QList<QKeySequence>{});
  redoAction_->setShortcuts(on ? QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Y),
                                                     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}
                               : QList<QKeySequence>{});
}

void TCustomDravel::StartNewHistory() {
  undoStack_->clear();
  lastState_ = std::make_shared<const TDVDesignState>(CaptureState());
}

int TCustomDravel::UndoLimit() const {
  return undoStack_->undoLimit();
}

void TCustomDravel::SetUndoLimit(int steps) {
  steps = std::max(steps, 0);
  if (steps == undoStack_->undoLimit()) return;
  // The stack takes a new limit only while it is empty: its steps are taken out, the limit set,
  // and the newest steps to undo put back. Steps that were undone are let go, as after any new
  // change.
  struct TDVKeptStep {
    QString name;
    TDVStatePtr before;
    TDVStatePtr after;
    QString mergeKey;
  };
  std::vector<TDVKeptStep> kept;
  const int done = undoStack_->index();
  for (int i = 0; i < done; ++i) {
    const auto* step = static_cast<const TDVDesignCommand*>(undoStack_->command(i));
    kept.push_back({step->text(), step->Before(), step->After(), step->MergeKey()});
  }
  undoStack_->clear();
  undoStack_->setUndoLimit(steps);
  const int first = steps > 0 ? std::max(0, done - steps) : 0;
  const auto restore = [this](const TDVStatePtr& state) {
    RestoreState(*state);
    lastState_ = state;
  };
  for (int i = first; i < done; ++i)
    undoStack_->push(new TDVDesignCommand(kept[i].name, kept[i].before, kept[i].after,
                                          QString(), restore));
}

TDVDesignState TCustomDravel::CaptureState() const {
  TDVDesignState state;
  state.Sql = parser_->GetSQL();
  auto where = std::make_shared<TDVWhereItems>();
  CopyCriterions(parser_->WhereItems(), *where, parser_.get());
  auto having = std::make_shared<TDVHavingItems>();
  CopyCriterions(parser_->HavingItems(), *having, parser_.get());
  state.SqlWithoutConditions = where->Count() > 0 || having->Count() > 0
                                   ? parser_->GetSQLWithoutConditions()
                                   : state.Sql;
  state.Where = std::move(where);
  state.Having = std::move(having);
  if (!workArea_) return state;
  state.Tables.reserve(workArea_->Tables().size());
  for (const auto& table : workArea_->Tables())
    state.Tables.push_back({table->TableName, table->GetAliasOrName(), table->Left(), table->Top(),
                            table->Width(), table->Height(), table->Expanded(), FieldsOf(*table)});
  return state;
}

void TCustomDravel::RestoreState(const TDVDesignState& state) {
  TDVFlagGuard restoring(restoring_);
  ClearQuery();
  try {
    parser_->SetSQL(state.SqlWithoutConditions);
  } catch (const EDVParserError&) {
    // The designer wrote this text itself; should it ever fail to read, the tables and
    // conditions below still come back.
  }
  if (state.Where) CopyCriterions(*state.Where, parser_->WhereItems(), parser_.get());
  if (state.Having) CopyCriterions(*state.Having, parser_->HavingItems(), parser_.get());
  if (!workArea_) return;
  PlaceTables([this, &state](const QString& tableName, TDVFieldList& fields) {
    for (const TDVTableState& table : state.Tables) {
      if (table.TableName != tableName) continue;
      fields = table.Fields;
      return true;
    }
    return OnGetTableFields && OnGetTableFields(this, tableName, fields);
  });
  // Places, sizes and the order front to back as they were: the back-most first to the front.
  for (auto it = state.Tables.rbegin(); it != state.Tables.rend(); ++it) {
    TDVTable* table = workArea_->FindTable(it->AliasOrName);
    if (!table) continue;
    table->SetLeft(it->Left);
    table->SetTop(it->Top);
    table->SetWidth(it->Width);
    if (it->Expanded) table->SetHeight(it->Height);
    table->SetExpanded(it->Expanded);
    workArea_->BringToFront(table);
  }
  DrawLinks();
  LoadSelectionAndSorting();
  RefreshActiveTab();
}

}  // namespace dravel
