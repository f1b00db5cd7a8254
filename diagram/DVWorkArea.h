// The work area: the scrolling 5000 x 5000 surface on which diagram tables float and links join
// their fields. It owns tables, links and joins, paints them, and keeps the links in step with
// the tables through its private messages.
#pragma once

#include <QAbstractScrollArea>
#include <QFont>
#include <QImage>
#include <QLineEdit>
#include <QPen>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "DVAliasIndex.h"
#include "DVFieldList.h"
#include "DVFloatObject.h"
#include "DVGlyphs.h"
#include "DVAreaEvent.h"
#include "DVDiagramNotes.h"
#include "DVDiagramHost.h"
#include "DVFieldDrag.h"
#include "DVPlacement.h"

class QDrag;
class QDragMoveEvent;
class QMimeData;
class QDropEvent;
class QMenu;
class QScrollBar;
class QTimer;

namespace dravel {

class TDVFloatObject;
class TDVJoin;
class TDVLink;
class TDVListItem;
class TDVTable;

// A single-line edit that always shows a thin one-pixel border.
class TDVEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit TDVEdit(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class TDVWorkArea : public QAbstractScrollArea {
  Q_OBJECT
 public:
  static constexpr int kAreaSize = 5000;

  // The area becomes a child of `parent`; the host must outlive it.
  TDVWorkArea(QWidget* parent, TDVDiagramHost& host);
  ~TDVWorkArea() override;

  TDVDiagramHost& Host() const { return host_; }
  const std::vector<std::unique_ptr<TDVJoin>>& Joins() const { return joins_; }
  const std::vector<std::unique_ptr<TDVLink>>& Links() const { return links_; }
  // Front-most first.
  const std::deque<std::unique_ptr<TDVTable>>& Tables() const { return tables_; }
  int IndexOfTable(const TDVTable* table) const;
  int IndexOfLink(const TDVLink* link) const;

  std::uint8_t HitCode = 0;
  TDVFloatObject* HotObject = nullptr;
  TDVFloatObject* SelectedObject = nullptr;
  TDVListItem* DropItem = nullptr;
  TDVTable* DropTable = nullptr;
  TDVListItem* HighlightItem = nullptr;
  QPoint DragOffset;
  QPoint LastMousePos;
  QPoint HintPos;
  QPen LinkPen{Qt::black};
  // The colour links are drawn in: LinkPen's, unless the desktop's palette makes the work area
  // too dark for it to be seen.
  QColor LinkColor() const;

  TDVTable* AddTable(const QString& tableName, const TDVFieldList& fields);
  // The same with a field list that others share (a state of the host's history).
  TDVTable* AddTableSharing(const QString& tableName, std::shared_ptr<const TDVFieldList> fields);
  TDVTable* FindTable(const QString& alias) const;
  // The row `field` of the table with that alias (or name); none when either is missing.
  TDVListItem* FindRow(const QString& alias, const QString& field) const;
  TDVLink* AddLink(TDVTable* table1, TDVTable* table2, TDVListItem* item1, TDVListItem* item2);
  void RemoveLink(TDVLink* link, int index, bool repaint);
  TDVJoin* FindJoin(const TDVTable* table1, const TDVTable* table2, bool& reversed) const;
  bool LinkExists(const TDVTable* table1, const TDVTable* table2, const TDVListItem* item1,
                  const TDVListItem* item2) const;
  void BringToFront(TDVTable* table);
  // Called by a table whose alias changed.
  void TableRenamed(const TDVTable* table);
  void UnselectAll();
  void Clear();

  // The part of the area that tables and links cover, in work-area coordinates; empty while
  // the diagram holds no table.
  QRect UsedRect() const;
  // The tables and links of the used part, as the surface shows them, with `margin` pixels of
  // background around them; a null image while the diagram holds no table.
  QImage DiagramImage(int margin);

  const QFont& TableFont() const { return tableFont_; }
  void SetTableFont(const QFont& font) { tableFont_ = font; }
  const TDVGlyphs& Glyphs() const { return glyphs_; }
  QWidget* Surface() const { return viewport(); }
  // The scroll positions: surface point + ScrollPos() is the work-area point.
  QPoint ScrollPos() const;
  QScrollBar* RowScrollBar() const { return rowScrollBar_; }
  QLineEdit* AliasEdit() const { return aliasEdit_; }
  TDVEdit* SearchEdit() const { return searchEdit_; }

  // Starts a field drag from the selected table's current row once the mouse has moved far
  // enough from where the button went down.
  void BeginFieldDrag(QPoint surfacePoint);
  // The table whose incremental search the search box serves.
  void SetSearchTable(TDVTable* table) { searchTable_ = table; }
  // The menu of the last right click (rebuilt each time), for the host and for tests.
  QMenu* PopupMenu() const { return popupMenu_; }
  QWidget* HintWindow() const { return hintWindow_; }
  // --- Commands of the keyboard, which the menu of the diagram's commands offers as well -------
  // How far one key press moves a table or moves the edge of one.
  static constexpr int kKeyStep = 10;
  // Tab: the next table (see keyPressEvent); with `back` the one behind the front-most.
  void SelectNextTable(bool back);
  // Ctrl+Down and Ctrl+Up: the next or previous link.
  void SelectNextLink(bool back);
  // The fields of other tables that the selected table's current field can be linked to (as a
  // drag could link it), those of the same name first, then in the order of the tables.
  std::vector<TDVListItem*> LinkCandidates() const;
  // "Link to...": asks the host's dialogs which candidate to link the current field to.
  void LinkCurrentField();
  // Alt+arrows and Alt+Shift+arrows on the selected table, each press one step of the history
  // (presses that follow each other on one table merge, as a drag of the mouse is one step).
  void MoveSelectedTable(int dx, int dy);
  void ResizeSelectedTable(int dw, int dh);
  // Delete: closes the selected table, or asks before the selected link goes.
  void DeleteSelected();
  // The commands that apply to the selected object, for a menu; the Menu key shows them.
  void FillCommandMenu(QMenu* menu);
  void ShowCommandMenu();
  // Makes an object (none for nothing) the selected one.
  void Select(TDVFloatObject* object);
  // ---------------------------------------------------------------------------------------------

  // The notes over the diagram: table badges, link labels and warnings.
  TDVDiagramNotes& Notes() { return notes_; }
  const TDVDiagramNotes& Notes() const { return notes_; }
  // Drag handling of fields dragged inside the work area; points in surface coordinates.
  bool FieldDragOver(QPoint surfacePoint, bool moving);
  void FieldDrop();
  void EndFieldDrag();
  // The data a field drag of this work area carries (see DVFieldDrag.h), and the field it stands
  // for now: the selected table's current row.
  QMimeData* CreateFieldMimeData() const;
  std::optional<TDVFieldRef> DraggedField() const;
  // Whether the data is that of a field drag of this work area.
  bool IsOwnFieldDrag(const QMimeData* data) const;

  // Private messages: sent at once, except the deletion of a link, which is posted.
  void SendMessage(TDVAreaEventType type, TDVFloatObject* first, TDVFloatObject* second);
  void PostDeleteLink(TDVLink* link);

  std::function<void(TDVWorkArea*, TDVLink*)> OnLinkAdded;
  std::function<void(TDVWorkArea*, TDVLink*)> OnLinkRemoved;
  std::function<void(TDVWorkArea*, TDVTable*, TDVTable*, TDVListItem*, TDVListItem*, bool)>
      OnLinkSelect;
  std::function<void(TDVTable*, TDVListItem*)> OnItemChecked;
  std::function<void(TDVWorkArea*, TDVTable*)> OnTableAdded;
  std::function<void(TDVWorkArea*, TDVTable*)> OnTableClose;
  std::function<void(TDVTable*, const QString& oldName)> OnAliasChanged;
  // Shows the link properties dialog for a link; true when it was closed with OK.
  std::function<bool(TDVLink*)> ShowLinkProperties;
  // Drags of other sources are handed on in the coordinates of the widget the area was made for.
  std::function<bool(QDragMoveEvent* event, QPoint componentPoint)> OnForeignDragOver;
  std::function<void(QDropEvent* event, QPoint componentPoint)> OnForeignDragDrop;
  // Runs a field drag to its end and answers the action the drop target took (IgnoreAction when
  // none took it): the platform's drag unless set. A platform without a pointer, such as the
  // offscreen one, ends every drag at once; a stand-in that delivers the drag's events lets the
  // whole way of a drag be run there.
  std::function<Qt::DropAction(QDrag* drag)> RunDrag;

 protected:
  bool event(QEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  // Tab and Shift+Tab go through the tables; Ctrl+Tab and Ctrl+Shift+Tab leave the diagram.
  bool focusNextPrevChild(bool) override { return false; }
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  // Tables, then the background around them, then the links, within `region` (surface
  // coordinates); `background` is the surface rectangle the background fills.
  void PaintDiagram(QPainter& painter, const QRegion& region, const QRect& background);
  void HandleMessage(TDVAreaEvent& message);
  void TableMoved(TDVTable* table);
  void TableChanged(TDVTable* table);
  void CloseTableMessage(TDVTable* table);
  void UnlinkTableMessage(TDVTable* table);
  void DeleteLinkMessage(TDVLink* link);
  void UpdateScrollRanges();
  // Where a new table of the given size goes.
  QPoint FreePlace(QSize size);
  void RowScrollBarChanged(int value);
  void FreeAll();
  void SetUpInput();
  void RegisterAsDragSource();
  void UnregisterAsDragSource();
  TDVFloatObject* ObjectAt(QPoint surfacePoint, std::uint8_t& code) const;
  void SetCursorFor(std::uint8_t code);
  void MoveOrResize(TDVTable* table, QPoint surfacePoint);
  // A table the mouse moved or sized since the button went down becomes a step; the moves of
  // one table that follow each other are one step.
  void RecordMoveOrResize();
  // Links two rows as a drop of `from` on `to` does, as one step of the history.
  void LinkRows(TDVListItem* from, TDVListItem* to);
  // A key of the commands above; false when the key is not one of them.
  bool CommandKey(const QKeyEvent* event);
  void ScrollIntoView(const TDVTable* table);
  void ShowHint();
  void HideHint();
  void AutoScrollRows(int direction);
  void SetHighlight(TDVListItem* item);
  void DragOver(QDragMoveEvent* event, bool moving);
  QPixmap DragImage() const;
  void ShowPopup(QPoint surfacePoint);
  void HandleDoubleClick(const TDVMouseMessage& message);
  TDVMouseMessage Message(QMouseEvent* event) const;

  // The widget the area was made for, whose coordinates foreign drags are handed in, wherever
  // a layout later puts the area.
  QWidget* owner_;
  TDVDiagramHost& host_;
  std::vector<std::unique_ptr<TDVJoin>> joins_;
  // Joins by their ordered table pair, for FindJoin.
  std::map<std::pair<const TDVTable*, const TDVTable*>, TDVJoin*> joinIndex_;
  std::vector<std::unique_ptr<TDVLink>> links_;
  std::deque<std::unique_ptr<TDVTable>> tables_;  // new tables go in front of the others
  TDVAliasIndex aliases_;
  TDVPlacement placement_{kAreaSize};
  TDVDiagramNotes notes_{*this};
  QFont tableFont_;
  TDVGlyphs glyphs_;
  QScrollBar* rowScrollBar_ = nullptr;
  QLineEdit* aliasEdit_ = nullptr;
  TDVEdit* searchEdit_ = nullptr;
  TDVTable* searchTable_ = nullptr;
  QMenu* popupMenu_ = nullptr;
  QWidget* hintWindow_ = nullptr;
  QTimer* hintDelayTimer_ = nullptr;   // 10: 500 ms
  QTimer* hintHideTimer_ = nullptr;    // 11: 2000 ms
  QTimer* scrollUpTimer_ = nullptr;    // 1: 200 ms
  QTimer* scrollDownTimer_ = nullptr;  // 2: 200 ms
  QPoint dragStart_;
  bool dragArmed_ = false;
  bool dragging_ = false;
  // While a field drag runs: the control that took its drop and where, in global coordinates.
  QWidget* dropTarget_ = nullptr;
  QPoint dropPoint_;
  bool movingTable_ = false;
  // Where the table under the mouse stood when the button went down.
  std::optional<QRect> pressBounds_;
};

}  // namespace dravel
