// A diagram table: caption bar with check box, name and three buttons, and a scrollable list of
// field rows with check marks. It draws itself on the work area's surface.
#pragma once

#include <QColor>
#include <QHash>
#include <QRect>
#include <QString>
#include <memory>
#include <vector>

#include "DVFieldList.h"
#include "DVFloatObject.h"

namespace dravel {

class TDVTable;

enum TDVItemKind : unsigned char { dvikParameter = 1, dvikField = 2 };

// Row states for painting: bit 1 current row, bit 2 active table; 4 alone is a drop target.
enum : int { dvrsCurrent = 1, dvrsActive = 2, dvrsDropTarget = 4 };

class TDVListItem {
 public:
  TDVListItem(TDVTable* table, const QString& caption, TDVFieldType dataType,
              TDVItemKind kind = dvikField);

  TDVTable* Table() const { return table_; }
  QString Caption;
  TDVFieldType DataType;
  TDVItemKind Kind;
  bool Checked = false;
  bool Bold = false;
  bool Entering = false;
  QString FieldName;

  // A user change: notifies the work area (and the host for parameter rows).
  void SetChecked(bool value);
  // alias.field, as steps and drags name the row.
  QString QualifiedName() const;
  // Sets the mark without telling anybody.
  void UpdateChecked(bool value);
  void SetBold(bool value);
  QString GetTypeName() const { return dravel::GetTypeName(DataType); }
  void Paint(QPainter& painter, QRect rect, bool fillBackground, int state) const;

 private:
  void RepaintGlyph() const;
  friend class TDVTable;
  TDVTable* table_;
  // The row's place in its table, which its rows keep for good.
  int index_ = -1;
};

class TDVTable : public TDVFloatObject {
 public:
  TDVTable(TDVWorkArea* workArea, const QString& tableName, const TDVFieldList& fields);
  // A table made of a list that others share (a state of the host's history).
  TDVTable(TDVWorkArea* workArea, const QString& tableName,
           std::shared_ptr<const TDVFieldList> fields);
  ~TDVTable() override;

  const QString TableName;
  const QString& Alias() const { return alias_; }
  void SetAlias(const QString& alias);
  QString Hint;
  int CheckState() const { return checkState_; }
  int PressedButton = -1;
  int HotButton = -1;
  bool Expanded() const { return expanded_; }
  bool Closing = false;
  int CaptionHeight() const { return captionHeight_; }
  void SetCaptionHeight(int value);
  int ButtonsWidth = 40;
  int BorderWidth = 2;
  int Margin = 2;
  int ScrollBarWidth = 16;
  TDVListItem* CurrentItem = nullptr;
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int RowHeight() const { return rowHeight_; }
  void SetRowHeight(int value);
  int TopRow() const { return topRow_; }
  int VisibleRows() const { return visibleRows_; }
  const std::vector<std::unique_ptr<TDVListItem>>& Items() const { return items_; }
  TDVListItem* Item(int index) const { return items_[index].get(); }
  // The fields the table was made of, one per row: a history keeps them without a copy.
  const std::shared_ptr<const TDVFieldList>& FieldList() const { return fieldList_; }
  int ItemCount() const { return static_cast<int>(items_.size()); }
  int IndexOf(const TDVListItem* item) const;

  virtual QColor GetClientColor() const;
  // The caption bar's colour and the colour of what is drawn on it: black, unless the desktop's
  // palette makes the bar too dark for black to be read.
  QColor CaptionColor() const;
  QColor CaptionInkColor() const;
  virtual void DblClick(const TDVMouseMessage& message, std::uint8_t hitCode);

  QString GetCaption() const;
  QString GetAliasOrName() const;
  TDVListItem* FindItem(const QString& name) const;
  TDVListItem* ItemAt(int x, int y) const;
  QRect GetBounds() const;
  QRect GetRowRect(const TDVListItem* item) const;  // surface coordinates
  QRect GetLinkRowRect(const TDVListItem* item) const;
  QRect GetCaptionRect() const;
  QRect GetCaptionTextRect() const;
  QRect GetButtonsRect() const;
  QRect GetCheckBoxRect() const;  // where the box reacts to the mouse
  QRect GetRowsRect() const;
  int GetCaptionExtent(bool fit) const;

  void SetLeft(int value) { MoveBy(value - left_, 0); }
  void SetTop(int value) { MoveBy(0, value - top_); }
  void MoveBy(int dx, int dy);
  void SetWidth(int value);
  void SetHeight(int value);
  void MoveLeftEdge(int dx);
  void MoveTopEdge(int dy);
  void SetExpanded(bool value);
  void ScrollTo(int row);
  bool UpdateScrollBar();
  void SetCheckState(int state);
  // The caption's box from the field rows' marks: all checked, none, or some.
  void UpdateCheckState();
  // The user's changes: each is one step of the host's history.
  void CheckAll(int state);
  void CloseTable();
  void UnlinkTable();
  void DrawButton(QPainter& painter, int index, int state) const;

  void SetSelected(bool value) override;
  QString GetHint() override { return Hint; }
  void Paint(QPainter& painter) override;
  std::uint8_t HitTest(QPoint surfacePoint) override;

  // Interaction: mouse and keys as the work area routes them, menu, search and renaming.
  void MouseDown(const TDVMouseMessage& message, std::uint8_t hitCode) override;
  void MouseMove(const TDVMouseMessage& message, std::uint8_t hitCode) override;
  void MouseUp(const TDVMouseMessage& message, std::uint8_t hitCode) override;
  void MouseLeave(const TDVMouseMessage& message, std::uint8_t hitCode) override;
  void KeyDown(int& key, Qt::KeyboardModifiers modifiers) override;
  void FillPopupMenu(QMenu* menu, int x, int y, std::uint8_t hitCode) override;
  void StartRename();
  // The current row's check mark turned over (Space, Enter, a click on its box), as one step.
  void ToggleCurrent();
  // Collapses an expanded table and expands a collapsed one, as one step of the layout.
  void ToggleExpanded();
  void SearchKeyUp(int key);
  // Takes the text of the alias editor as the new alias; false when another table has it.
  bool CommitAlias(const QString& text);
  int ButtonAt(QPoint surfacePoint) const;

  // Shifts a work-area rectangle onto the surface.
  QRect ToSurface(const QRect& rect) const;
  void Invalidate(const QRect& workAreaRect) const;

 private:
  void LoadItems();
  void CheckAllRows(int state);
  void Close(TDVWorkArea* workArea);
  void MakeCurrent(int target);
  void RedrawButton(int index, int state);
  int buttonStates_[3] = {1, 1, 1};  // 0 pressed, 1 normal, 2 hot
  TDVListItem* RowAt(int y) const;
  int RowsFor(int height) const;
  void Changed();

  std::vector<std::unique_ptr<TDVListItem>> items_;
  std::shared_ptr<const TDVFieldList> fieldList_;
  // The first row of each caption: statements and links name rows by caption, one lookup per
  // column or link, and a table may have thousands of fields.
  QHash<QString, TDVListItem*> itemsByCaption_;
  QString alias_;
  int checkState_ = 0;
  bool expanded_ = true;
  int captionHeight_ = 20;
  int left_ = 0;
  int top_ = 0;
  int width_ = 100;
  int height_ = 0;
  int rowHeight_ = 16;
  int topRow_ = 0;
  int visibleRows_ = 0;
};

}  // namespace dravel
