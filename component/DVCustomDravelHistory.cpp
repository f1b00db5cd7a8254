// The designer's history: every change a user makes becomes a step between two states of the
// query and the diagram, which Undo and Redo put back.
#include <QAction>
#include <QHash>
#include <QSet>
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

}  // namespace

void TCustomDravel::ApplyChange(const QString& stepName, const std::function<void()>& change,
                                const QString& mergeKey) {
  RecordChange(stepName, change, mergeKey, false);
}

void TCustomDravel::ApplyLayoutChange(const QString& stepName, const std::function<void()>& change,
                                      const QString& mergeKey) {
  RecordChange(stepName, change, mergeKey, true);
}

void TCustomDravel::RecordChange(const QString& stepName, const std::function<void()>& change,
                                 const QString& mergeKey, bool layoutOnly) {
  // A change inside another, or one that putting back a state sets off, belongs to that one.
  if (changeDepth_ > 0 || restoring_) {
    if (!layoutOnly) queryTouched_ = true;
    change();
    return;
  }
  queryTouched_ = !layoutOnly;
  {
    TDVDepthGuard depth(changeDepth_);
    // The page showing is reloaded once the change is whole, not after each of its parts (each
    // field a "check all" checks), whatever way the change ends.
    ++tabsHeld_;
    try {
      change();
    } catch (...) {
      --tabsHeld_;
      RefreshHeldTab();
      throw;
    }
    --tabsHeld_;
  }
  RefreshHeldTab();
  TDVStatePtr before = lastState_;
  auto after = std::make_shared<const TDVDesignState>(
      CaptureState(queryTouched_ || !before ? nullptr : before->Query));
  lastState_ = after;
  if (!before || *before == *after) return;
  undoStack_->push(new TDVDesignCommand(stepName, before, after, mergeKey,
                                        [this](const TDVStatePtr& state) { PutBack(state); }));
  if (before->Query->Sql != after->Query->Sql) QueryStepped();
}

void TCustomDravel::PutBack(const TDVStatePtr& state) {
  const bool sameQuery = lastState_ && lastState_->Query->Sql == state->Query->Sql;
  if (!RestoreLayout(*state)) RestoreState(*state);
  lastState_ = state;
  if (!sameQuery) QueryStepped();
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
  QueryStepped();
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
  const auto restore = [this](const TDVStatePtr& state) { PutBack(state); };
  for (int i = first; i < done; ++i)
    undoStack_->push(new TDVDesignCommand(kept[i].name, kept[i].before, kept[i].after,
                                          QString(), restore));
}

TDVDesignState TCustomDravel::CaptureState(std::shared_ptr<const TDVQueryState> query) const {
  TDVDesignState state;
  if (!query) {
    auto written = std::make_shared<TDVQueryState>();
    written->Sql = parser_->GetSQL();
    auto where = std::make_shared<TDVWhereItems>();
    CopyCriterions(parser_->WhereItems(), *where, parser_.get());
    auto having = std::make_shared<TDVHavingItems>();
    CopyCriterions(parser_->HavingItems(), *having, parser_.get());
    written->SqlWithoutConditions = where->Count() > 0 || having->Count() > 0
                                        ? parser_->GetSQLWithoutConditions()
                                        : written->Sql;
    written->Where = std::move(where);
    written->Having = std::move(having);
    query = std::move(written);
  }
  state.Query = std::move(query);
  if (!workArea_) return state;
  state.Tables.reserve(workArea_->Tables().size());
  for (const auto& table : workArea_->Tables())
    state.Tables.push_back({table->TableName, table->GetAliasOrName(), table->Left(), table->Top(),
                            table->Width(), table->Height(), table->Expanded(),
                            table->FieldList()});
  return state;
}

bool TCustomDravel::RestoreLayout(const TDVDesignState& state) {
  // Only while the model holds the state's query and the diagram shows the tables the state
  // kept, each under its alias and with the very field list the state holds (a table is made
  // with a list of its own, or, when a state is put back, with the state's).
  if (!workArea_ || !lastState_ || lastState_->Query != state.Query) return false;
  const auto& tables = workArea_->Tables();
  if (tables.size() != state.Tables.size()) return false;
  std::vector<TDVTable*> shown;
  shown.reserve(state.Tables.size());
  QSet<const TDVTable*> seen;
  for (const TDVTableState& kept : state.Tables) {
    TDVTable* table = workArea_->FindTable(kept.AliasOrName);
    if (!table || !kept.Fields || table->FieldList() != kept.Fields || seen.contains(table))
      return false;
    seen.insert(table);
    shown.push_back(table);
  }
  TDVFlagGuard restoring(restoring_);
  PlaceAsKept(state, shown);
  return true;
}

void TCustomDravel::PlaceAsKept(const TDVDesignState& state, const std::vector<TDVTable*>& shown) {
  // The order front to back is put back only where it differs: each table brought to the front
  // is looked for among all of them.
  const auto& tables = workArea_->Tables();
  bool sameOrder = tables.size() == shown.size();
  for (size_t i = 0; sameOrder && i < shown.size(); ++i) sameOrder = tables[i].get() == shown[i];
  // Places, sizes and the order front to back as they were: the back-most first to the front.
  for (size_t i = state.Tables.size(); i-- > 0;) {
    TDVTable* table = shown[i];
    if (!table) continue;
    const TDVTableState& kept = state.Tables[i];
    table->SetLeft(kept.Left);
    table->SetTop(kept.Top);
    table->SetWidth(kept.Width);
    if (kept.Expanded) table->SetHeight(kept.Height);
    table->SetExpanded(kept.Expanded);
    if (!sameOrder) workArea_->BringToFront(table);
  }
}

void TCustomDravel::RestoreState(const TDVDesignState& state) {
  TDVFlagGuard restoring(restoring_);
  ClearQuery();
  if (const TDVQueryState* query = state.Query.get()) {
    try {
      parser_->SetSQL(query->SqlWithoutConditions);
    } catch (const EDVParserError&) {
      // The designer wrote this text itself; should it ever fail to read, the tables and
      // conditions below still come back.
    }
    if (query->Where) CopyCriterions(*query->Where, parser_->WhereItems(), parser_.get());
    if (query->Having) CopyCriterions(*query->Having, parser_->HavingItems(), parser_.get());
  }
  if (!workArea_) return;
  // The fields of the first table of each name, as the state kept them: the new diagram tables
  // share the kept lists, so that a later state still knows them for the same tables.
  QHash<QString, std::shared_ptr<const TDVFieldList>> kept;
  for (const TDVTableState& table : state.Tables)
    if (table.Fields && !kept.contains(table.TableName)) kept.insert(table.TableName, table.Fields);
  PlaceTables([this, &kept](const QString& tableName) -> std::shared_ptr<const TDVFieldList> {
    if (auto list = kept.value(tableName)) return list;
    auto fields = std::make_shared<TDVFieldList>();
    if (!OnGetTableFields || !OnGetTableFields(this, tableName, *fields)) return nullptr;
    return fields;
  });
  std::vector<TDVTable*> shown;
  shown.reserve(state.Tables.size());
  for (const TDVTableState& kept : state.Tables)
    shown.push_back(workArea_->FindTable(kept.AliasOrName));
  PlaceAsKept(state, shown);
  DrawLinks();
  LoadSelectionAndSorting();
  RefreshActiveTab();
}

}  // namespace dravel
