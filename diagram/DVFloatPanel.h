// The work area: the scrolling 5000 x 5000 surface on which diagram tables float and links join
// their fields. It owns tables, links and joins, paints them, and keeps the links in step with
// the tables through its private messages.
#pragma once

#include <QAbstractScrollArea>
#include <QFont>
#include <QLineEdit>
#include <QPen>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "DVFieldList.h"
#include "DVGlyphs.h"
#include "DVMessages.h"

class QScrollBar;

namespace dravel {

class TCustomDravel;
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
};

class TDVWorkArea : public QAbstractScrollArea {
  Q_OBJECT
 public:
  static constexpr int kAreaSize = 5000;

  // The owner must be the designer component.
  explicit TDVWorkArea(TCustomDravel* owner);
  ~TDVWorkArea() override;

  TCustomDravel* Component() const { return owner_; }
  const std::vector<std::unique_ptr<TDVJoin>>& Joins() const { return joins_; }
  const std::vector<std::unique_ptr<TDVLink>>& Links() const { return links_; }
  // Front-most first.
  const std::vector<std::unique_ptr<TDVTable>>& Tables() const { return tables_; }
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

  TDVTable* AddTable(const QString& tableName, const TDVFieldList& fields);
  TDVTable* FindTable(const QString& alias) const;
  TDVLink* AddLink(TDVTable* table1, TDVTable* table2, TDVListItem* item1, TDVListItem* item2);
  void RemoveLink(TDVLink* link, int index, bool repaint);
  TDVJoin* FindJoin(const TDVTable* table1, const TDVTable* table2, bool& reversed) const;
  bool LinkExists(const TDVTable* table1, const TDVTable* table2, const TDVListItem* item1,
                  const TDVListItem* item2) const;
  void BringToFront(TDVTable* table);
  void UnselectAll();
  void Clear();

  const QFont& TableFont() const { return tableFont_; }
  void SetTableFont(const QFont& font) { tableFont_ = font; }
  const TDVGlyphs& Glyphs() const { return glyphs_; }
  QWidget* Surface() const { return viewport(); }
  // The scroll positions: surface point + ScrollPos() is the work-area point.
  QPoint ScrollPos() const;
  QScrollBar* RowScrollBar() const { return rowScrollBar_; }
  QLineEdit* AliasEdit() const { return aliasEdit_; }
  TDVEdit* SearchEdit() const { return searchEdit_; }

  // Private messages: sent at once, except the deletion of a link, which is posted.
  void SendMessage(TDVMessageType type, TDVFloatObject* first, TDVFloatObject* second);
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

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void HandleMessage(TDVMessage& message);
  void TableMoved(TDVTable* table);
  void TableChanged(TDVTable* table);
  void CloseTableMessage(TDVTable* table);
  void UnlinkTableMessage(TDVTable* table);
  void DeleteLinkMessage(TDVLink* link);
  void UpdateScrollRanges();
  // Where a new table of the given size goes.
  QPoint FreePlace(QSize size) const;
  void RowScrollBarChanged(int value);
  void FreeAll();

  TCustomDravel* owner_;
  std::vector<std::unique_ptr<TDVJoin>> joins_;
  // Joins by their ordered table pair, for FindJoin.
  std::map<std::pair<const TDVTable*, const TDVTable*>, TDVJoin*> joinIndex_;
  std::vector<std::unique_ptr<TDVLink>> links_;
  std::vector<std::unique_ptr<TDVTable>> tables_;
  QFont tableFont_;
  TDVGlyphs glyphs_;
  QScrollBar* rowScrollBar_ = nullptr;
  QLineEdit* aliasEdit_ = nullptr;
  TDVEdit* searchEdit_ = nullptr;
};

}  // namespace dravel
