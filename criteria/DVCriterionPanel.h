// The criteria editors: the WHERE conditions on the "Criterions" tab and the HAVING conditions on
// the "Grouping criterions" tab, drawn as rows of clickable texts over the condition tree.
#pragma once

#include <QAbstractScrollArea>
#include <QFont>
#include <QPointer>
#include <functional>
#include <memory>
#include <stdexcept>

#include "DVCriteriaHost.h"
#include "DVCriterionRows.h"
#include "DVSettings.h"

class QAction;
class QMenu;
class QMimeData;

namespace dravel {

class TDVDialogs;
class TDVMemoEx;
class TDVTreeViewEx;

// A command that cannot run; the panel shows its message as an error and changes nothing.
class EDVCommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TDVCriterionPanel : public QAbstractScrollArea, public TDVRowHost {
  Q_OBJECT
 public:
  // The owner is the tab sheet the panel fills; the host must outlive the panel.
  TDVCriterionPanel(QWidget* owner, bool having,
                    TDVCriteriaHost& host = TDVDefaultCriteriaHost::Instance());
  ~TDVCriterionPanel() override;

  TDVSelectParser* Parser() const override { return parser_; }
  bool IsHaving() const override { return isHaving_; }
  // The one place where texts are measured, in the drawing font.
  int TextExtent(const std::string& text, bool bold) const override;
  TDVCriterionRows& Rows() override { return *rows_; }

  void SetParser(TDVSelectParser* parser) { parser_ = parser; }
  void InitRows();
  void ClearRows();
  // Rebuilds the rows from the model.
  void LoadRows();
  void RenameTable(const QString& newName, const QString& oldName);
  // An open field list is closed and the tab change it would have survived is refused.
  void CloseFieldList(bool& allowChange);
  void OperatorsChanging();
  void OperatorsChanged();

  // Commands on the active button; they throw EDVCommandError when they cannot run.
  void AddCondition();
  void MakeCompose();
  void DeleteCondition();
  void ToggleExpanded();
  // Menu choices on the active button.
  void GroupKindClick(QAction* item);
  void AggregateClick(QAction* item);
  void OperatorClick(QAction* item);
  // Opens what the button edits; rowTop in client coordinates.
  void ButtonClick(TDVControl* button, int rowTop);
  void InsertField();

  TDVCriterionRow* RootRow() const { return rootRow_; }
  TDVControl* CurrentButton() const { return currentButton_; }
  TDVControl* ActiveButton() const { return activeButton_; }
  TDVControl* DropButton() const { return dropButton_; }
  void SetActiveButton(TDVControl* button);
  QMenu* RowMenu() const { return rowMenu_; }
  QMenu* GroupKindMenu() const { return groupKindMenu_; }
  QMenu* AggregateMenu() const { return aggregateMenu_; }
  QMenu* OperatorMenu() const { return operatorMenu_; }
  QMenu* EditorMenu() const { return editorMenu_; }
  TDVMemoEx* Editor() const { return editor_; }
  TDVTreeViewEx* FieldList() const;
  const QFont& DrawingFont() const { return font_; }

  // Hit tests in content coordinates.
  TDVCriterionRow* RowAt(int y, int* top = nullptr) const;
  TDVControl* ButtonAt(const TDVCriterionRow* row, int x) const;
  void UpdateScrollRanges();
  TDVCriteriaHost& Host() const { return host_; }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Construction of the menus and the two pop-ups.
  void CreateMenus();
  void CreateEditors();
  // Settings of the hosting component, or the defaults without one.
  const TDVPalette& Palette() const;
  TDVOptions Options() const;
  int ButtonStyle() const;
  TDVDialogs& Dialogs() const;
  bool RowSelect() const;
  TDVCriterions& OwnItems() const;
  // Runs a command as one step of the host's history; a refusal is shown as an error.
  void Run(const std::function<void()>& command);
  void ApplyChange(const std::function<void()>& change);

  // Painting.
  QColor BackgroundColor() const;
  void PaintRow(QPainter& painter, const TDVCriterionRow* row, int y);
  void DrawNumberButton(QPainter& painter, const TDVCriterionRow* row, int y, int look);
  void DrawButtonFrame(QPainter& painter, const QRect& rect);
  void PaintFocusFrame();
  QRect ButtonRect(const TDVControl* button, int rowTop) const;
  void InvalidateButton(const TDVControl* button);
  void SetNumberLook(TDVControl* button, int look);

  // Input.
  void ShowRowMenu(TDVControl* button, int rowTop);
  TDVCriterionRow* CheckedActiveRow() const;
  TDVCriterions* CollectionOf(const TDVCriterionRow* group) const;
  bool MoveKey(int key);
  TDVControl* KeyTarget(const TDVControl* from, int key) const;
  void InvalidateMove(const TDVControl* from, const TDVControl* to);
  void ScrollIntoView(const TDVControl* start);
  void ResetButtonsIn(const TDVCriterionRow* row);
  QPoint MenuPoint(const TDVControl* button, int rowTop) const;

  // Editing.
  void FillFieldList();
  void EditorChange();
  bool EditorKeyDown(QKeyEvent* event);
  void CancelEdit();
  void EditorExit();
  void FieldListExit();
  bool FieldListKeyDown(QKeyEvent* event);
  std::string FieldNameOf(const QString& table, const QString& field) const;
  std::optional<TDVFieldRef> DraggedField(const QMimeData* data) const;
  void SetDropButton(TDVControl* button);

  std::unique_ptr<TDVCriterionRows> rows_;
  TDVCriterionRow* rootRow_ = nullptr;
  QMenu* rowMenu_ = nullptr;
  QMenu* groupKindMenu_ = nullptr;
  QMenu* aggregateMenu_ = nullptr;
  QMenu* operatorMenu_ = nullptr;
  QMenu* editorMenu_ = nullptr;
  // The list floats in the component and may be gone before the panel.
  QPointer<TDVTreeViewEx> fieldList_;
  TDVMemoEx* editor_ = nullptr;
  TDVControl* activeButton_ = nullptr;
  TDVControl* dropButton_ = nullptr;
  int activeRowTop_ = 0;
  bool dragField_ = false;
  QFont font_;
  QFont boldFont_;
  TDVControl* currentButton_ = nullptr;
  TDVSelectParser* parser_ = nullptr;
  bool isHaving_;
  TDVCriteriaHost& host_;
  // The number button drawn with a look of its own while hovered or pressed.
  TDVControl* lookButton_ = nullptr;
  int look_ = 0;
};

class TDVWherePanel : public TDVCriterionPanel {
  Q_OBJECT
 public:
  explicit TDVWherePanel(QWidget* owner, TDVCriteriaHost& host = TDVDefaultCriteriaHost::Instance())
      : TDVCriterionPanel(owner, false, host) {}
};

class TDVHavingPanel : public TDVCriterionPanel {
  Q_OBJECT
 public:
  explicit TDVHavingPanel(QWidget* owner, TDVCriteriaHost& host = TDVDefaultCriteriaHost::Instance())
      : TDVCriterionPanel(owner, true, host) {}
};

}  // namespace dravel
