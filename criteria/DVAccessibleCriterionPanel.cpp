/*
 * Shows the criteria panel's drawn rows to Qt accessibility. Install registers PanelFactory once,
 * and the factory gives each TDVCriterionPanel a TDVAccessibleCriterionPanel. That interface
 * reports the visible rows as its children. The first time a position is asked for, it creates a
 * TDVAccessibleCriterionRow, registers it with QAccessible and keeps the id in ids_. A row
 * interface holds only its panel and position, and it looks up the rows again on every question. A
 * position past the current rows therefore reads as invalid, not as a stale row.
 */
#include "DVAccessibleCriterionPanel.h"

#include <QPointer>
#include <QScrollBar>

#include "DVCriterionPanel.h"
#include "DVQtText.h"
#include "DVResourceTexts.h"

namespace dravel {

namespace {

// The row at a place of the display order; it reads the panel anew on every question, so rows
// built again from the model never leave it pointing at a row that went.
class TDVAccessibleCriterionRow : public QAccessibleInterface {
 public:
  // panel_ is a QPointer, so it turns null once the panel is destroyed, and every method checks
  // for that.
  TDVAccessibleCriterionRow(TDVCriterionPanel* panel, int index) : panel_(panel), index_(index) {}
  // Valid only while the panel lives and the position falls within its visible rows.
  bool isValid() const override { return Row() != nullptr; }
  // A row is no QObject, so there is no object to return.
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return panel_ ? panel_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(panel_.data());
  }
  // Rows are leaves: the panel's interface lists them, groups included, flat in display order.
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  void setText(QAccessible::Text, const QString&) override {}
  QString text(QAccessible::Text t) const override {
    const TDVCriterionRow* row = Row();
    if (!row || t != QAccessible::Name) return {};
    return TDVAccessibleCriterionPanel::RowText(row);
  }
  QRect rect() const override {
    const TDVCriterionRow* row = Row();
    if (!row) return {};
    // RowTop is in content coordinates; subtracting the scroll offset gives the place in the
    // viewport. A row at 200, scrolled by 150, sits 50 down.
    const int top = row->RowTop() - panel_->verticalScrollBar()->value();
    QWidget* surface = panel_->viewport();
    // The rectangle spans the viewport's whole width, with a fixed height of 20.
    return QRect(surface->mapToGlobal(QPoint(0, top)), QSize(surface->width(), 20));
  }
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  QAccessible::State state() const override {
    QAccessible::State state;
    const TDVCriterionRow* row = Row();
    if (!row) {
      state.invalid = true;
      return state;
    }
    state.focusable = true;
    const TDVControl* current = panel_->CurrentButton();
    // Focused only while the panel has focus and its current button lies on this row.
    state.focused = current && current->Row() == row && panel_->hasFocus();
    // The root row is never reported as expandable.
    if (row->IsGroup() && !row->IsRoot()) {
      state.expandable = true;
      state.expanded = row->Expanded();
      state.collapsed = !row->Expanded();
    }
    return state;
  }

 private:
  TDVCriterionRow* Row() const {
    if (!panel_) return nullptr;
    // When the panel's interface is not this class, the cast gives null and the row sees no rows.
    auto* self = dynamic_cast<TDVAccessibleCriterionPanel*>(
        QAccessible::queryAccessibleInterface(panel_.data()));
    const std::vector<TDVCriterionRow*> rows =
        self ? self->VisibleRows() : std::vector<TDVCriterionRow*>();
    // An index past the end yields null, which makes the row invalid.
    return index_ < static_cast<int>(rows.size()) ? rows[index_] : nullptr;
  }
  QPointer<TDVCriterionPanel> panel_;
  int index_;
};

QAccessibleInterface* PanelFactory(const QString& className, QObject* object) {
  // Only the panel's own class name is answered; for any other class the factory returns null.
  if (className != QLatin1String(TDVCriterionPanel::staticMetaObject.className())) return nullptr;
  auto* panel = qobject_cast<TDVCriterionPanel*>(object);
  return panel ? new TDVAccessibleCriterionPanel(panel) : nullptr;
}

}  // namespace

TDVAccessibleCriterionPanel::TDVAccessibleCriterionPanel(TDVCriterionPanel* panel)
    : QAccessibleWidget(panel, QAccessible::List) {}

TDVAccessibleCriterionPanel::~TDVAccessibleCriterionPanel() {
  // The row interfaces were registered in child(), so they are deleted here by their ids.
  for (QAccessible::Id id : ids_) QAccessible::deleteAccessibleInterface(id);
}

void TDVAccessibleCriterionPanel::Install() {
  // The function-local static is initialised once, so later calls do not install the factory
  // again.
  static const bool installed = [] {
    QAccessible::installFactory(PanelFactory);
    return true;
  }();
  (void)installed;
}

TDVCriterionPanel* TDVAccessibleCriterionPanel::Panel() const {
  return static_cast<TDVCriterionPanel*>(widget());
}

std::vector<TDVCriterionRow*> TDVAccessibleCriterionPanel::VisibleRows() const {
  std::vector<TDVCriterionRow*> rows;
  ForEachVisibleRow(Panel()->Rows(), [&](TDVCriterionRow* row) { rows.push_back(row); });
  return rows;
}

QString TDVAccessibleCriterionPanel::RowText(const TDVCriterionRow* row) {
  QStringList words;
  auto add = [&](int index) {
    const TDVControl* button = row->Button(index);
    // Hidden buttons and blank captions add no word, so the join never doubles a space.
    const QString caption = button->IsHidden() ? QString() : FromStd(button->Caption).trimmed();
    if (!caption.isEmpty()) words << caption;
  };
  if (row->IsGroup()) {
    // A group row shows its number and its kind ("All", "Any" ...), and, while it is open, the
    // words after the kind, which are drawn and are no button.
    add(dvbNumber);
    add(dvbLeftAggregate);
    QString text = words.join(QLatin1Char(' '));
    if (row->Expanded()) text += TextOf(TDVText::OfFollowingAreMet);
    return text;
  }
  for (int i = 0; i < row->ButtonCount(); ++i) add(i);
  return words.join(QLatin1Char(' '));
}

QString TDVAccessibleCriterionPanel::text(QAccessible::Text t) const {
  // The default name is used only when the widget has no accessible name of its own.
  if (t == QAccessible::Name && Panel()->accessibleName().isEmpty())
    return TextOf(Panel()->IsHaving() ? TDVText::GroupingCriterions : TDVText::Criterions);
  return QAccessibleWidget::text(t);
}

int TDVAccessibleCriterionPanel::childCount() const {
  return static_cast<int>(VisibleRows().size());
}

QAccessibleInterface* TDVAccessibleCriterionPanel::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  // Interfaces are made in order up to the asked index, so ids_[i] always belongs to position i.
  // They are kept for the panel interface's lifetime.
  while (static_cast<int>(ids_.size()) <= index)
    ids_.push_back(QAccessible::registerAccessibleInterface(
        new TDVAccessibleCriterionRow(Panel(), static_cast<int>(ids_.size()))));
  return QAccessible::accessibleInterface(ids_[index]);
}

int TDVAccessibleCriterionPanel::indexOfChild(const QAccessibleInterface* child) const {
  // Compares by identity, since child() returns the one registered interface for each position.
  for (int i = 0, n = childCount(); i < n; ++i)
    if (this->child(i) == child) return i;
  return -1;
}

QAccessibleInterface* TDVAccessibleCriterionPanel::focusChild() const {
  const TDVControl* current = Panel()->CurrentButton();
  if (!current) return nullptr;
  const std::vector<TDVCriterionRow*> rows = VisibleRows();
  // The focus child is the position of the row that holds the current button.
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i] == current->Row()) return child(static_cast<int>(i));
  return nullptr;
}

}  // namespace dravel
