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
#include "DVSelectParser.h"
#include "DVSettings.h"
#include "DVSettingsOwner.h"

class QDragMoveEvent;
class QDropEvent;
class QSplitter;
class QTabWidget;

namespace dravel {

class TDVCriterion;

class TCustomDravel;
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
  explicit TDVTableList(TDVWorkArea* workArea) : workArea_(workArea) {}
  int Count() const;
  TDVTable* Items(int index) const;
  // Creates, places and selects a table; none when the host refuses it.
  TDVTable* Add(const QString& tableName, const TDVFieldList& fields);
  TDVTable* FindByAlias(const QString& alias) const;

 private:
  TDVWorkArea* workArea_;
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
  virtual void SetSQL(const QString& text);
  void Clear();

  // The model's table of a diagram table: by its alias, then by its table name (two diagram
  // tables of one database table differ by alias only).
  TDVTableDef* TableDefOf(const TDVTable* table) const;
  // The model's join of a link, none when the model has none.
  TDVJoinDef* JoinDefOf(const TDVLink* link) const;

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

 protected:
  virtual std::unique_ptr<TDVSelectParser> CreateParser();
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Asked before the user moves to another page; a page keeps the user while it has a pop-up
  // open, which it closes instead.
  virtual void PageChanging(bool& allowChange);

 private:
  void TableAdded(TDVTable* table);
  void TableClosing(TDVTable* table);
  void AliasChanged(TDVTable* table, const QString& oldName);
  void ItemChecked(TDVTable* table, TDVListItem* item);
  void PlaceTables();
  void DrawLinks();
  void CreateTabPanels();
  // The selection grid's edits, drops and deletions, carried into the model and the diagram's
  // check marks; the texts are the row's Source, Aggregate and output name.
  void RowChanging(const QString& source, const QString& aggregate, const QString& outputName);
  void RowChanged(const QString& source, const QString& aggregate, const QString& outputName);
  void RowDeleted(const QString& source, const QString& aggregate, const QString& outputName);
  void OutputNameEdited(const QString& source, const QString& oldName, QString& newName);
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
};

}  // namespace dravel

// The component as the host places it, TSQLDravel, comes with this header as it always did.
#include "DVSQLDravel.h"
