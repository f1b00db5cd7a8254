// The output-column grid of the "Selection" tab: one row per column of the select list with its
// output name, aggregate and source field, and an empty last row where a new column is entered.
// The grid is a view; its edits, drops and deletions are reported through four events.
#pragma once

#include <QStringList>
#include <QTableView>
#include <functional>
#include <optional>
#include <vector>

#include "DVViewContext.h"

class QComboBox;
class QLineEdit;
class QMenu;
class QMimeData;

namespace dravel {

class TDVDialogs;
class TDVFieldDef;
class TDVSelectGridModel;
class TDVSelectParser;

// A row's texts in the order Source (column 2), Aggregate (column 1), output name (column 0).
using TDVRowEvent =
    std::function<void(const QString& source, const QString& aggregate, const QString& outputName)>;
using TDVNameEditedEvent =
    std::function<void(const QString& source, const QString& oldName, QString& newName)>;

class TDVSelectGrid : public QTableView {
  Q_OBJECT
 public:
  enum TDVSelectColumn : int { dvscName = 0, dvscAggregate = 1, dvscSource = 2 };

  // The owner must be a widget; the grid becomes its child and fills it. The context must
  // outlive the grid.
  explicit TDVSelectGrid(QWidget* owner,
                         TDVViewContext& context = TDVDefaultViewContext::Instance());
  ~TDVSelectGrid() override;

  // The choices of column 1 and column 2.
  QStringList AggregateList;
  QStringList SourceFieldList;
  // The diagram field being dragged in.
  std::optional<TDVFieldRef> DragItem;

  QComboBox* ComboEditor() const { return comboEditor_; }
  QLineEdit* NameEditor() const { return nameEditor_; }
  QMenu* GridMenu() const { return gridMenu_; }

  // Rows are counted with the header as row 0: data rows are 1 and up, and the last row is
  // always the empty row.
  int RowCount() const;
  void SetRowCount(int count);
  int Row() const;
  int Col() const;
  void SetCurrentCell(int col, int row);
  QString Cells(int col, int row) const;
  void SetCells(int col, int row, const QString& text);
  // The cell (or -1) under a point of the viewport; a point on the header gives row 0.
  int RowAt(QPoint viewportPoint) const;
  int ColAt(QPoint viewportPoint) const;

  void EditCell(int col, int row);
  // An editor lost the focus: the edit is committed into the current cell.
  void EndEdit(QWidget* sender);
  // Enter commits, Escape cancels; true when the key was used.
  bool EditorKeyDown(QWidget* editor, int key);
  // Fails with "Can't delete last row!" on the empty row; true when a row was deleted.
  bool DeleteCurrentRow();
  // A row per column (none where there is no column) before the empty row, in the given order.
  void AddOutputFields(const std::vector<TDVFieldDef*>& columns);
  void RenameTable(const QString& newName, const QString& oldName);

  // Message boxes: the given seam, else the designer's around the grid, else plain ones.
  void SetDialogs(TDVDialogs* dialogs) { dialogs_ = dialogs; }
  TDVDialogs& Dialogs() const;

  // The data a row drag of this grid carries.
  static const char* RowMimeType() { return "application/x-dravel-select-row"; }
  QMimeData* CreateRowMimeData() const;

  TDVRowEvent OnRowChanged;
  TDVRowEvent OnRowChanging;
  TDVRowEvent OnRowDeleted;
  TDVNameEditedEvent OnNameEdited;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void AdjustColumns();
  void AppendEmptyRow();
  void RaiseRowEvent(const TDVRowEvent& handler, int row) const;
  bool GridDragOver(const QMimeData* data, int row);
  void GridDragDrop(const QMimeData* data, QPoint viewportPoint);
  bool FromThisGrid(const QMimeData* data) const;
  void StartRowDrag();
  void AskDeleteCurrentRow();

  TDVSelectGridModel* rows_ = nullptr;
  QComboBox* comboEditor_ = nullptr;
  QLineEdit* nameEditor_ = nullptr;
  QMenu* gridMenu_ = nullptr;
  TDVDialogs* dialogs_ = nullptr;
  TDVViewContext& context_;
  // The editor whose loss of focus commits; none while no edit is open or after Escape.
  QWidget* activeEditor_ = nullptr;
  QPoint pressPos_;
  bool rowDragArmed_ = false;
};

}  // namespace dravel
