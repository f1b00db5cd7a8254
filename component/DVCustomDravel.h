// The designer component: a diagram work area above four tabs, one query model behind both.
#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "DVDialogs.h"
#include "DVFieldList.h"
#include "DVNote.h"
#include "DVSelectParser.h"
#include "DVSettings.h"
#include "DVSettingsOwner.h"
#include "DVViewContext.h"

class QDragMoveEvent;
class QDropEvent;
class QSplitter;
class QTabWidget;
class QAction;
class QMenu;
class QUndoStack;

namespace dravel {

class TDVCriterion;

class TCustomDravel;
class TDVComponentHost;
struct TDVDesignState;
struct TDVQueryState;
class TDVHavingPanel;
class TDVLink;
class TDVListItem;
class TDVOrderPanel;
class TDVSelectPanel;
class TDVTable;
class TDVWherePanel;
class TDVWorkArea;

// The host's view onto the diagram's tables.
class TDVTableList {
 public:
  TDVTableList(TCustomDravel* owner, TDVWorkArea* workArea) : owner_(owner), workArea_(workArea) {}
  int Count() const;
  TDVTable* Items(int index) const;
  // Creates, places and selects a table, as one step of the history; none when the host
  // refuses it.
  TDVTable* Add(const QString& tableName, const TDVFieldList& fields);
  TDVTable* FindByAlias(const QString& alias) const;

 private:
  TCustomDravel* owner_;
  TDVWorkArea* workArea_;
};

// A diagram table as the host sees it: names and field rows.
struct TDVDiagramTable {
  QString TableName;
  QString AliasOrName;
  TDVFieldList Fields;
};

using TDVGetTableFieldsEvent =
    std::function<bool(TCustomDravel* sender, const QString& tableName, TDVFieldList& fields)>;
using TDVAddRemoveTableEvent =
    std::function<void(TCustomDravel* sender, TDVTable* table, TDVAction action, bool& accept)>;
using TDVAddRemoveLinkEvent =
    std::function<void(TCustomDravel* sender, TDVLink* link, TDVAction action, bool& accept)>;
using TDVEnterProcParameterEvent =
    std::function<void(TCustomDravel* sender, TDVTable* table, TDVListItem* item)>;

class TCustomDravel : public QWidget, public TDVSettingsOwner {
  Q_OBJECT
 public:
  explicit TCustomDravel(QWidget* parent = nullptr, bool designMode = false);
  ~TCustomDravel() override;

  bool IsDesignMode() const override { return designMode_; }
  void RepaintWorkArea() override;
  void RepaintCriteriaEditors() override;

  TDVSelectParser& Parser() const { return *parser_; }
  TDVWorkArea* WorkArea() const { return workArea_; }
  TDVTableList* TableList() const { return tableList_.get(); }
  QTabWidget* PageCtrl() const { return pageCtrl_; }
  // The panels of pages 0 to 3; none in design mode.
  TDVWherePanel* WhereEditor() const { return whereEditor_; }
  TDVSelectPanel* SelectPanel() const { return selectPanel_; }
  TDVHavingPanel* HavingEditor() const { return havingEditor_; }
  TDVOrderPanel* OrderPanel() const { return orderPanel_; }
  QSplitter* Splitter() const { return splitter_; }
  TDVPalette& Palette() { return palette_; }
  const TDVPalette& Palette() const { return palette_; }
  TDVStyle& Style() { return style_; }
  const TDVStyle& Style() const { return style_; }
  TDVOptions Options() const { return options_; }
  void SetOptions(TDVOptions options) { options_ = options; }
  TDVDialogs& Dialogs() const { return *dialogs_; }
  void SetDialogs(std::unique_ptr<TDVDialogs> dialogs) { dialogs_ = std::move(dialogs); }

  virtual QString GetSQL() const;
  // Reads a statement into the model and the views, as one step of the history ("Edit SQL").
  virtual void SetSQL(const QString& text);
  // Empties the query and starts a new history.
  void Clear();

  // --- History ---------------------------------------------------------------------------------
  // Every change a user makes goes through here: `change` runs, and the states before and after
  // it become one step named `stepName`, which Undo and Redo go back and forth over. A change
  // made while another runs is part of that one; one that changes nothing is no step. Steps
  // with the same non-empty merge key that follow each other become one.
  void ApplyChange(const QString& stepName, const std::function<void()>& change,
                   const QString& mergeKey = QString());
  // A change that only places, sizes or folds diagram tables: its state keeps the query of the
  // state before instead of writing the statement anew, and undoing or redoing it moves the
  // tables back without reading the query again.
  void ApplyLayoutChange(const QString& stepName, const std::function<void()>& change,
                         const QString& mergeKey = QString());
  QUndoStack* UndoStack() const { return undoStack_; }
  // Undo and Redo named after their steps, with Ctrl+Z, and Ctrl+Y or Ctrl+Shift+Z, while the
  // focus is inside the component. A host whose own menu carries these keys for the whole
  // window turns the component's off, so that no key has two meanings.
  QAction* UndoAction() const { return undoAction_; }
  QAction* RedoAction() const { return redoAction_; }
  void SetUndoShortcuts(bool on);
  // Forgets every step: for a new query, a loaded file, another database.
  void StartNewHistory();
  // The number of steps kept; 0 keeps all.
  static constexpr int kDefaultUndoLimit = 100;
  int UndoLimit() const;
  void SetUndoLimit(int steps);
  // ---------------------------------------------------------------------------------------------

  // --- The arrangement the user gave the diagram ------------------------------------------------
  // A small versioned JSON text of it: each table's alias, place, size, collapsed state and
  // first row showing, the bend points of links, the work area's scroll position and the page
  // showing. It is no part of the statement: GetSQL never holds it.
  QString LayoutJson() const;
  // Arranges the diagram by such a text, as one step, table by table by alias: a table the text
  // does not name stays where it stands, one it names that the diagram lacks is passed over. A
  // text that cannot be used (too large, damaged, foreign, of a newer version) changes nothing.
  // Empty when all of it was used, else a sentence for the host to show saying what was not.
  QString ApplyLayoutJson(const QString& json);
  // -------------------------------------------------------------------------------------------

  // --- The diagram as the host reaches it ---------------------------------------------------
  std::vector<TDVDiagramTable> DiagramTables() const;
  // Adds a table as one step, at `place` in diagram coordinates when given (a free place
  // otherwise), selected; its alias, or an empty text when the host refuses it. `during` runs
  // inside the same step once the table stands (links the host makes for it). A table of a
  // `schema` is named "schema.name" and known in the query by its own name, as FROM
  // schema.name makes it.
  QString AddTable(const QString& tableName, const TDVFieldList& fields,
                   std::optional<QPoint> place = std::nullopt,
                   const std::function<void(const QString& alias)>& during = nullptr,
                   const QString& schema = QString());
  // Links two fields as a user's drag does (the host is asked): false when a table or field is
  // missing, the link exists, or the host refuses.
  bool LinkFields(const TDVFieldRef& from, const TDVFieldRef& to);
  bool LinkExists(const TDVFieldRef& from, const TDVFieldRef& to) const;
  // The tables and links as the diagram shows them, with `margin` pixels around; a null image
  // while the diagram holds no table.
  QImage DiagramImage(int margin) const;
  bool DiagramIsEmpty() const;
  // The commands of the diagram for its selected table or link, each with its key, for a host's
  // menu (the Menu key shows the same on the diagram); `menu` is emptied first.
  void FillDiagramMenu(QMenu* menu) const;
  // -------------------------------------------------------------------------------------------

  // --- Notes over the diagram -------------------------------------------------------------------
  // What the query will do, as a host that can ask its database shows it while the user builds:
  // a badge on a table (its number of rows), a label on the join between two tables (the rows
  // after it), and warnings. An empty text takes a badge or label away. The designer adds its
  // own warnings, which need no database, before the host's.
  void SetTableBadge(const QString& alias, const QString& text, const QString& hint = QString());
  void SetLinkLabel(const QString& alias1, const QString& alias2, const QString& text,
                    const QString& hint = QString());
  void SetHostWarnings(std::vector<TDVWarning> warnings);
  // Takes away every badge, label and warning of the host.
  void ClearHostNotes();
  std::optional<TDVNote> TableBadge(const QString& alias) const;
  std::optional<TDVNote> LinkLabel(const QString& alias1, const QString& alias2) const;
  // The warnings shown: the designer's own, then the host's.
  const std::vector<TDVWarning>& Warnings() const;
  // -------------------------------------------------------------------------------------------

  // The model's table of a diagram table: by its alias, then by its table name (two diagram
  // tables of one database table differ by alias only).
  TDVTableDef* TableDefOf(const TDVTable* table) const;
  // The model's join of a link, none when the model has none.
  TDVJoinDef* JoinDefOf(const TDVLink* link) const;
  // The conditions of the ON that writes the link's comparison which are no comparison of two
  // fields, as the statement wrote them; none without.
  QStringList JoinConditionsOf(const TDVLink* link) const;

  // Ask the host; true when it agrees (or does not listen).
  bool DoAddRemoveTable(TDVTable* table, TDVAction action);
  bool DoAddRemoveLink(TDVLink* link, TDVAction action);

  // The tabs: empty them, reload the one showing, reload Selection and Sorting, carry a new
  // table alias into their texts.
  virtual void ClearTabs();
  virtual void RefreshActiveTab();
  virtual void LoadSelectionAndSorting();
  virtual void RenameInTabs(const QString& newName, const QString& oldName);

  // --- Replacing the operators ---------------------------------------------------------------
  // Called just before and just after the parser's operator collection is replaced as a whole:
  // views that refer to operators let go of them first and take the new ones by name after.
  virtual void OperatorsChanging();
  virtual void OperatorsChanged();
  // ---------------------------------------------------------------------------------------------

  TDVGetTableFieldsEvent OnGetTableFields;
  TDVAddRemoveTableEvent OnAddRemoveTable;
  TDVAddRemoveLinkEvent OnAddRemoveLink;
  TDVEnterProcParameterEvent OnEnterProcParameter;
  // Drags of other sources over the work area (tables from the host's list), with the point in
  // the component's own coordinates; OnDragOver answers whether the drop is accepted.
  std::function<bool(QDragMoveEvent* event, QPoint point)> OnDragOver;
  std::function<void(QDropEvent* event, QPoint point)> OnDragDrop;
  // A field dragged out of the diagram: where the drag starts, and where it ends: on the control
  // that took the drop (the work area for a link, a tab's editor, a host's own widget), or on
  // none when the drag ended outside any target. The point is in the component's coordinates.
  std::function<void(TCustomDravel* sender, const TDVFieldRef& field)> OnStartDrag;
  std::function<void(TCustomDravel* sender, const TDVFieldRef& field, QWidget* target,
                     QPoint point)>
      OnEndDrag;

 signals:
  // The query became another: a step, an undo or redo, a new history.
  void QueryChanged();

 protected:
  virtual std::unique_ptr<TDVSelectParser> CreateParser();
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Asked before the user moves to another page; a page keeps the user while it has a pop-up
  // open, which it closes instead.
  virtual void PageChanging(bool& allowChange);

 private:
  // The designer's own warnings anew, and the host told that the query changed.
  void QueryStepped();
  // Moves a WHERE condition that undoes an outer join into the ON of that join, as one step.
  void MoveIntoJoin(const std::string& condition, const std::string& joinedAlias);
  // Empties model and views, leaving the history alone.
  void ClearQuery();
  void RecordChange(const QString& stepName, const std::function<void()>& change,
                    const QString& mergeKey, bool layoutOnly);
  // The state now; `query`, when given, stands for the model's part.
  TDVDesignState CaptureState(std::shared_ptr<const TDVQueryState> query = nullptr) const;
  // Undo and redo: the state becomes the current one.
  void PutBack(const std::shared_ptr<const TDVDesignState>& state);
  // Puts back only the tables' places, sizes and order when nothing else differs; false when
  // the whole state has to be put back.
  bool RestoreLayout(const TDVDesignState& state);
  void RestoreState(const TDVDesignState& state);
  // The state's places, sizes and order for the diagram tables `shown`, one per kept table
  // (none where the diagram lacks it).
  void PlaceAsKept(const TDVDesignState& state, const std::vector<TDVTable*>& shown);
  void TableAdded(TDVTable* table);
  void TableClosing(TDVTable* table);
  void AliasChanged(TDVTable* table, const QString& oldName);
  void PlaceInSchema(TDVTable& table, const QString& schema);
  void ItemChecked(TDVTable* table, TDVListItem* item);
  // The diagram tables of the model's tables, with the fields `fieldsOf` gives for each.
  using TDVFieldsOf = std::function<std::shared_ptr<const TDVFieldList>(const QString& tableName)>;
  void PlaceTables(const TDVFieldsOf& fieldsOf);
  // Marks the rows of a placed table that the columns of its definition name, and drops the
  // columns that name no row.
  void CheckColumnRows(TDVTableDef& def, TDVTable& table);
  void DrawLinks();
  // The conditions kept with a JOIN go with it: a table no JOIN brings in any more keeps none.
  void ForgetUnwrittenJoinConditions();
  void CreateTabPanels();
  // Reloads the page showing when a reload was asked for while the tabs were held.
  void RefreshHeldTab();
  // The selection grid's edits, drops and deletions, carried into the model and the diagram's
  // check marks; the texts are the row's Source, Aggregate and output name.
  void RowChanging(const QString& source, const QString& aggregate, const QString& outputName);
  void RowChanged(const QString& source, const QString& aggregate, const QString& outputName);
  void RowDeleted(const QString& source, const QString& aggregate, const QString& outputName);
  void OutputNameEdited(const QString& source, const QString& oldName, QString& newName);
  // The column of that output name, in whichever table; none for an empty name.
  TDVFieldDef* ColumnNamed(const QString& outputName) const;
  // A row's Source that names no diagram field is the text of an expression: it becomes the text
  // of the column the row showed (`shown`: its table's alias and its output name). Text that the
  // statement cannot take as one output column of its tables is refused with a message; either
  // way the grid shows the model afterwards. A row that showed no column changes the grid only.
  void ColumnTextEdited(const std::optional<std::pair<std::string, std::string>>& shown,
                        const QString& source, const QString& aggregate);
  // Every field row of the diagram as alias.field: all tables for the grid's choices, the
  // tables that stay for the sorting candidates.
  void RefreshSourceFields();
  void GetOrderCandidates(QStringList& list) const;

  bool designMode_;
  std::unique_ptr<TDVSelectParser> parser_;
  TDVPalette palette_;
  TDVStyle style_;
  TDVOptions options_ = DefaultOptions();
  std::unique_ptr<TDVDialogs> dialogs_;
  // What the views are given to reach the component; made before them, freed after them.
  std::unique_ptr<TDVComponentHost> host_;
  QUndoStack* undoStack_ = nullptr;
  QAction* undoAction_ = nullptr;
  QAction* redoAction_ = nullptr;
  // The state after the last step (or the last new history): the state before the next one.
  std::shared_ptr<const TDVDesignState> lastState_;
  // The definition whose diagram table PlaceTables is adding.
  TDVTableDef* placingDef_ = nullptr;
  int changeDepth_ = 0;
  // Whether the change under way may have changed the model (any change but a layout one).
  bool queryTouched_ = false;
  // While raised, RefreshActiveTab only notes that it was asked for; whoever raised it reloads
  // the page showing when done (RefreshHeldTab).
  int tabsHeld_ = 0;
  bool refreshWanted_ = false;
  bool restoring_ = false;
  QSplitter* splitter_ = nullptr;
  QTabWidget* pageCtrl_ = nullptr;
  TDVWherePanel* whereEditor_ = nullptr;
  TDVSelectPanel* selectPanel_ = nullptr;
  TDVHavingPanel* havingEditor_ = nullptr;
  TDVOrderPanel* orderPanel_ = nullptr;
  // The alias and output name of the column a grid row showed before its edit, while the edit
  // is under way.
  std::optional<std::pair<std::string, std::string>> changingColumn_;
  TDVWorkArea* workArea_ = nullptr;
  std::unique_ptr<TDVTableList> tableList_;
  // Each condition's operator by name while the operators are replaced: the model's conditions
  // take the new operator of that name whether or not an editor shows their rows.
  std::vector<std::pair<TDVCriterion*, std::string>> operatorNames_;
  std::vector<TDVWarning> ownWarnings_;
  std::vector<TDVWarning> hostWarnings_;
  std::vector<TDVWarning> warnings_;
};

}  // namespace dravel

