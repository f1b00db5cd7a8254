// The "Sorting" tab: the fields that may be sorted on the left, the ORDER BY list with each
// field's direction on the right, and buttons that move, reorder and flip them. Every command
// rewrites the model's ORDER BY list at once.
#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>

#include "DVViewContext.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QMimeData;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace dravel {

class TDVOrderPanel;
class TDVSelectParser;

using TDVGetCandidatesEvent = std::function<void(TDVOrderPanel* sender, QStringList& list)>;

class TDVOrderPanel : public QWidget {
  Q_OBJECT
 public:
  // The owner must be a widget; the panel becomes its child and fills it.
  explicit TDVOrderPanel(QWidget* owner,
                         TDVViewContext& context = TDVDefaultViewContext::Instance());
  ~TDVOrderPanel() override;

  QLabel* OutputLabel() const { return outputLabel_; }
  QListWidget* AvailableList() const { return availableList_; }
  QTreeWidget* SortedList() const { return sortedList_; }
  QToolButton* AddButton() const { return addButton_; }
  QToolButton* AddAllButton() const { return addAllButton_; }
  QToolButton* RemoveButton() const { return removeButton_; }
  QToolButton* RemoveAllButton() const { return removeAllButton_; }
  QPushButton* OrderButton() const { return orderButton_; }
  QPushButton* UpButton() const { return upButton_; }
  QPushButton* DownButton() const { return downButton_; }
  TDVSelectParser* Parser() const { return parser_; }

  void SetParser(TDVSelectParser* parser) { parser_ = parser; }
  // Shows the candidates, the model's ORDER BY items among them on the right.
  void LoadOrder();
  void ClearOrder();
  // Writes the right list into the model's ORDER BY list.
  void SaveOrder();
  void UpdateButtons();
  const QStringList& GetCandidates();

  void AddSelected();
  void AddAll();
  void RemoveSelected();
  void RemoveAll();
  void ToggleOrder();
  void MoveUp();
  void MoveDown();

  // The data a drag out of one of the two lists carries.
  static const char* ItemMimeType() { return "application/x-dravel-order-item"; }

  QStringList CandidateList;
  TDVGetCandidatesEvent OnGetCandidates;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The keys of the two lists: Enter or Insert adds the chosen field (Ctrl adds all); in the
  // sorted list Enter or Delete removes it (Ctrl+Delete all), Space turns its order, Ctrl+Up
  // and Ctrl+Down move it. True when the key was one of them.
  bool ListKey(QObject* watched, QEvent* event);
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QToolButton* SpeedButton(int top, int glyph, void (TDVOrderPanel::*command)());
  // The arrows in black, or in the palette's button text where the buttons are too dark.
  void InkSpeedButtons();
  QPushButton* PushButton(const QString& caption, int width, void (TDVOrderPanel::*command)());
  QListWidgetItem* SelectedAvailable() const;
  QTreeWidgetItem* SelectedSorted() const;
  // A sorted item; `flags` are what the model's item holds beyond its direction (an expression,
  // NULLS FIRST or LAST), which every command writes back with it.
  void AppendSorted(const QString& text, const QString& order, unsigned char flags = 0);
  // The item goes to the end of the other list and is destroyed.
  void TakeIntoSorted(QListWidgetItem* item);
  void TakeIntoAvailable(QTreeWidgetItem* item);
  void MoveSorted(int from, int to);
  bool DragFromList(const QMimeData* data, const QWidget* list) const;

  QLabel* outputLabel_ = nullptr;
  QListWidget* availableList_ = nullptr;
  QTreeWidget* sortedList_ = nullptr;
  QToolButton* addButton_ = nullptr;
  QToolButton* addAllButton_ = nullptr;
  QToolButton* removeButton_ = nullptr;
  QToolButton* removeAllButton_ = nullptr;
  QPushButton* orderButton_ = nullptr;
  QPushButton* upButton_ = nullptr;
  QPushButton* downButton_ = nullptr;
  TDVSelectParser* parser_ = nullptr;
  TDVViewContext& context_;
};

}  // namespace dravel
