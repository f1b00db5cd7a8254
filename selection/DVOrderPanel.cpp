/*
 * Builds the sorting panel: a left list of candidate fields, a right two-column tree of sorted
 * fields with their direction, speed buttons between the lists and push buttons above the right
 * one. Key presses, drops and double clicks on both lists reach the panel's event filter.
 * LoadOrder fills the lists from the parser's ORDER BY items. SaveOrder rebuilds those items from
 * the right list through the view context's ApplyChange. Each sorted item keeps its remaining
 * flags in a data role, so a move or a flip does not lose them, and UpdateButtons enables the
 * controls from the current selection and counts.
 */
#include "DVOrderPanel.h"

#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <cmath>

#include "DVColor.h"
#include "DVGlyphs.h"
#include "DVPanelParent.h"
#include "DVResourceTexts.h"
#include "DVSelectParser.h"

namespace dravel {

namespace {

constexpr int kLabelHeight = 20;
// The lists start two pixels below the label row.
constexpr int kListTop = kLabelHeight + 2;
// Width of the column between the two lists that holds the speed buttons; resizeEvent splits the
// rest between the lists.
constexpr int kSpeedWidth = 23;
constexpr int kSpeedHeight = 22;
constexpr int kButtonHeight = 20;

// Both overloads give the field name, the first column for the tree, so the drag template below
// works with either item type.
QString ItemText(const QListWidgetItem* item) {
  return item->text();
}
QString ItemText(const QTreeWidgetItem* item) {
  return item->text(0);
}

// The two lists name themselves in the data of the drags they start, so that each knows a drag
// from the other.
template <typename List, typename Item>
class TDVDragList : public List {
 public:
  using List::List;

 protected:
  // The drag offers only the panel's own type, whose data is this list's address as a decimal
  // number; DragFromList compares it with the list a drop may come from.
  QStringList mimeTypes() const override { return {TDVOrderPanel::ItemMimeType()}; }
  QMimeData* mimeData(const QList<Item*>& items) const override {
    auto* data = new QMimeData;
    data->setData(TDVOrderPanel::ItemMimeType(),
                  QByteArray::number(reinterpret_cast<quintptr>(this)));
    // The text is the first dragged item's name, or empty when no item is dragged.
    data->setText(items.isEmpty() ? QString() : ItemText(items.first()));
    return data;
  }
};

}  // namespace

TDVOrderPanel::TDVOrderPanel(QWidget* owner, TDVViewContext& context)
    : QWidget(RequireOwner(owner, TDVText::InvalidOrderPanelParent)), context_(context) {
  setFocusPolicy(Qt::TabFocus);
  outputLabel_ = new QLabel(TextOf(TDVText::OutputFields), this);

  availableList_ = new TDVDragList<QListWidget, QListWidgetItem>(this);
  sortedList_ = new TDVDragList<QTreeWidget, QTreeWidgetItem>(this);
  sortedList_->setColumnCount(2);
  sortedList_->setHeaderLabels({TextOf(TDVText::SortedFields), TextOf(TDVText::SortOrder)});
  sortedList_->setRootIsDecorated(false);
  sortedList_->setSelectionBehavior(QAbstractItemView::SelectRows);
  sortedList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sortedList_->header()->setStretchLastSection(false);
  sortedList_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  sortedList_->header()->setSectionsClickable(false);
  for (QAbstractItemView* list : {static_cast<QAbstractItemView*>(availableList_),
                                  static_cast<QAbstractItemView*>(sortedList_)}) {
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setDragEnabled(true);
    // DragOnly keeps each view from taking drops itself. Drops are accepted on the viewport
    // instead, where the panel's filter decides who may drop.
    list->setDragDropMode(QAbstractItemView::DragOnly);
    list->viewport()->setAcceptDrops(true);
    // The filter sits on the viewport for drops and double clicks, and on the list itself for key
    // presses, since ListKey compares the watched object with the list.
    list->viewport()->installEventFilter(this);
    list->installEventFilter(this);
  }
  connect(availableList_, &QListWidget::itemSelectionChanged, this, &TDVOrderPanel::UpdateButtons);
  connect(sortedList_, &QTreeWidget::itemSelectionChanged, this, &TDVOrderPanel::UpdateButtons);

  // Speed buttons stand 25 pixels apart from y 30. All buttons start disabled until a selection
  // enables them.
  addButton_ = SpeedButton(30, dvgAdd, &TDVOrderPanel::AddSelected);
  addAllButton_ = SpeedButton(55, dvgAddAll, &TDVOrderPanel::AddAll);
  removeButton_ = SpeedButton(80, dvgRemove, &TDVOrderPanel::RemoveSelected);
  removeAllButton_ = SpeedButton(105, dvgRemoveAll, &TDVOrderPanel::RemoveAll);
  orderButton_ = PushButton(TextOf(TDVText::AToZ), 30, &TDVOrderPanel::ToggleOrder);
  upButton_ = PushButton(TextOf(TDVText::Up), 35, &TDVOrderPanel::MoveUp);
  downButton_ = PushButton(TextOf(TDVText::Down), 35, &TDVOrderPanel::MoveDown);
  InkSpeedButtons();
  FillParent(this);
}

void TDVOrderPanel::InkSpeedButtons() {
  const QPalette& look = palette();
  // The glyph ink is chosen from the palette's button colours, and changeEvent recomputes it
  // whenever the palette changes.
  const QColor ink =
      ReadableOn(look.color(QPalette::Button), Qt::black, look.color(QPalette::ButtonText));
  const std::pair<QToolButton*, TDVGlyph> buttons[] = {{addButton_, dvgAdd},
                                                       {addAllButton_, dvgAddAll},
                                                       {removeButton_, dvgRemove},
                                                       {removeAllButton_, dvgRemoveAll}};
  for (const auto& [button, glyph] : buttons) button->setIcon(TDVGlyphs::Icon(glyph, ink));
}

void TDVOrderPanel::changeEvent(QEvent* event) {
  // The base class runs first, so palette() already returns the new palette when the icons are
  // redrawn.
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) InkSpeedButtons();
}

TDVOrderPanel::~TDVOrderPanel() = default;

QToolButton* TDVOrderPanel::SpeedButton(int top, int glyph, void (TDVOrderPanel::*command)()) {
  auto* button = new QToolButton(this);
  button->setAutoRaise(true);
  // Without focus a click leaves the focus on the list, and ListKey gives the keyboard route to
  // every command.
  button->setFocusPolicy(Qt::NoFocus);
  button->setIconSize(TDVGlyphs::Size(static_cast<TDVGlyph>(glyph)));
  button->setGeometry(0, top, kSpeedWidth, kSpeedHeight);
  button->setEnabled(false);
  connect(button, &QToolButton::clicked, this, command);
  return button;
}

QPushButton* TDVOrderPanel::PushButton(const QString& caption, int width,
                                       void (TDVOrderPanel::*command)()) {
  auto* button = new QPushButton(caption, this);
  button->setGeometry(0, 0, width, kButtonHeight);
  button->setEnabled(false);
  connect(button, &QPushButton::clicked, this, command);
  return button;
}

void TDVOrderPanel::resizeEvent(QResizeEvent*) {
  const int w = width();
  const int h = height();
  // Example: w = 423 gives labelWidth floor(400 / 2) = 200. The left list spans 0 to 198,
  // sortedLeft = 200 + 23 + 2 = 225, and the sorted list, 198 wide, ends at 423.
  const int labelWidth = static_cast<int>(std::floor((w - kSpeedWidth) / 2.0));
  outputLabel_->setGeometry(0, 0, labelWidth, kLabelHeight);
  // Both lists end at the panel's bottom edge, so their frames show whole.
  availableList_->setGeometry(0, kListTop, labelWidth - 2, h - kListTop);
  const int sortedLeft = labelWidth + kSpeedWidth + 2;
  sortedList_->setGeometry(sortedLeft, kListTop, labelWidth - 2, h - kListTop);
  for (QToolButton* button : {addButton_, addAllButton_, removeButton_, removeAllButton_})
    button->move(labelWidth, button->y());
  upButton_->move(sortedLeft, 0);
  downButton_->move(upButton_->x() + upButton_->width() + 2, 0);
  // The order button is right-aligned: with width 30 and w = 423 it sits at x 391. The down button
  // sits at 225 + 35 + 2 = 262.
  orderButton_->move(w - orderButton_->width() - 2, 0);
  update();
}

QListWidgetItem* TDVOrderPanel::SelectedAvailable() const {
  const QList<QListWidgetItem*> items = availableList_->selectedItems();
  // Single selection mode leaves at most one selected item; null means none.
  return items.isEmpty() ? nullptr : items.first();
}

QTreeWidgetItem* TDVOrderPanel::SelectedSorted() const {
  const QList<QTreeWidgetItem*> items = sortedList_->selectedItems();
  return items.isEmpty() ? nullptr : items.first();
}

namespace {

constexpr int kFlagsRole = Qt::UserRole;

}  // namespace

void TDVOrderPanel::AppendSorted(const QString& text, const QString& order, unsigned char flags) {
  auto* item = new QTreeWidgetItem(QStringList{text, order});
  // The descending bit is dropped because column 1's text holds the direction. For example,
  // Descending with NullsLast is stored as NullsLast alone, and SaveOrder ORs it back.
  item->setData(0, kFlagsRole, static_cast<int>(flags & ~dvifDescending));
  // What the two columns do not say shows when the mouse rests on them.
  if (flags & dvifKept) item->setToolTip(0, TextOf(TDVText::SortingExpression));
  if (flags & (dvifNullsFirst | dvifNullsLast))
    item->setToolTip(1, TextOf(flags & dvifNullsFirst ? TDVText::NullsFirst : TDVText::NullsLast));
  sortedList_->addTopLevelItem(item);
}

// Example: with 3 sorted items and index 2 selected, Up is enabled and Down is disabled (2 < 2
// fails). With no selection all five selection buttons are disabled.
void TDVOrderPanel::UpdateButtons() {
  addButton_->setEnabled(SelectedAvailable() != nullptr);
  addAllButton_->setEnabled(availableList_->count() > 0);
  QTreeWidgetItem* selected = SelectedSorted();
  const int count = sortedList_->topLevelItemCount();
  removeButton_->setEnabled(selected != nullptr);
  removeAllButton_->setEnabled(count > 0);
  for (QPushButton* button : {orderButton_, upButton_, downButton_})
    button->setEnabled(selected != nullptr);
  if (!selected) return;
  // The caption names the direction a click switches to.
  const bool ascending = selected->text(1) == TextOf(TDVText::Ascending);
  orderButton_->setText(TextOf(ascending ? TDVText::ZToA : TDVText::AToZ));
  const int index = sortedList_->indexOfTopLevelItem(selected);
  upButton_->setEnabled(index > 0);
  downButton_->setEnabled(index < count - 1);
}

void TDVOrderPanel::SaveOrder() {
  // Without a parser the lists change but no model is written.
  if (!parser_) return;
  context_.ApplyChange(TextOf(TDVText::StepEditSorting), [this] {
    TDVOrderByItems& items = parser_->OrderByItems();
    // The whole list is rebuilt from the tree each time, in its shown order. The direction is read
    // back from column 1's text compared with the Descending caption.
    items.Clear();
    const QString descending = TextOf(TDVText::Descending);
    for (int i = 0; i < sortedList_->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* item = sortedList_->topLevelItem(i);
      // The item's stored flags are ORed onto Flags.back(), the last entry after this AddOrder.
      items.AddOrder(item->text(0).toStdString(), item->text(1) == descending);
      // Moved or flipped, an item keeps where its NULLs go and that it is an expression.
      items.Flags.back() |= static_cast<unsigned char>(item->data(0, kFlagsRole).toInt());
    }
  });
}

const QStringList& TDVOrderPanel::GetCandidates() {
  // The list is cleared first, so without an OnGetCandidates callback the result is empty.
  CandidateList.clear();
  if (OnGetCandidates) OnGetCandidates(this, CandidateList);
  return CandidateList;
}

void TDVOrderPanel::LoadOrder() {
  const QStringList& candidates = GetCandidates();
  QStringList shown;
  for (int i = 0; i < availableList_->count(); ++i) shown.append(availableList_->item(i)->text());
  // Unchanged candidates with nothing sorted: the lists stand as they are. A sorted list beside
  // a left list that holds every candidate is left over from fields that are gone; it reloads.
  if (candidates == shown && sortedList_->topLevelItemCount() == 0) return;
  if (parser_) {
    availableList_->clear();
    availableList_->addItems(candidates);
    sortedList_->clear();
    // Every item of the model is shown, also an output name or an expression that names no
    // field: the next command writes the list as shown, so a hidden item would be lost.
    const TDVOrderByItems& order = parser_->OrderByItems();
    for (int i = 0; i < order.Count(); ++i) {
      const QString text = QString::fromStdString(order[i]);
      // MatchFixedString compares without regard to case, so a sorted field removes the first
      // candidate equal to it ignoring case. Example: candidates a, b, c with order b DESC leave a
      // and c on the left and b, Descending, on the right.
      const QList<QListWidgetItem*> same = availableList_->findItems(text, Qt::MatchFixedString);
      if (!same.isEmpty()) delete availableList_->takeItem(availableList_->row(same.first()));
      AppendSorted(text, TextOf(order.Descending(i) ? TDVText::Descending : TDVText::Ascending),
                   order.FlagsOf(i));
    }
  }
  UpdateButtons();
}

void TDVOrderPanel::ClearOrder() {
  availableList_->clear();
  sortedList_->clear();
  // The caption returns to its starting text. UpdateButtons then disables every button, because
  // both lists are empty.
  orderButton_->setText(TextOf(TDVText::AToZ));
  UpdateButtons();
}

}  // namespace dravel
