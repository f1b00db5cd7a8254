// The tabs under the diagram: the criteria editors on pages 0 and 2, kept in step with the model.
#include <QEvent>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>

#include "DVWherePanel.h"
#include "DVWindow.h"

namespace dravel {

// The two editors share the component's parser and live on pages 0 and 2, so the tab widget must
// already hold at least three pages. Filtering the tab bar lets eventFilter veto clicks through
// PageChanging, and each page change reloads the page now shown.
void TCustomDravel::CreateTabPanels() {
  whereEditor_ = new TDVWherePanel(pageCtrl_->widget(0));
  whereEditor_->SetParser(parser_.get());
  whereEditor_->InitRows();
  havingEditor_ = new TDVHavingPanel(pageCtrl_->widget(2));
  havingEditor_->SetParser(parser_.get());
  havingEditor_->InitRows();
  pageCtrl_->tabBar()->installEventFilter(this);
  connect(pageCtrl_, &QTabWidget::currentChanged, this, [this] { RefreshActiveTab(); });
}

void TCustomDravel::RepaintCriteriaEditors() {
  // The braced list needs a common base type, hence the casts; a missing editor is null and is
  // skipped.
  for (TDVCriterionPanel* panel : {static_cast<TDVCriterionPanel*>(whereEditor_),
                                   static_cast<TDVCriterionPanel*>(havingEditor_)})
    if (panel) panel->viewport()->update();
}

void TCustomDravel::ClearTabs() {
  if (whereEditor_) whereEditor_->ClearRows();
  if (havingEditor_) havingEditor_->ClearRows();
}

void TCustomDravel::RefreshActiveTab() {
  const int page = pageCtrl_->currentIndex();
  // currentIndex() is -1 when there are no pages; a hidden current tab is left unloaded.
  if (page < 0 || !pageCtrl_->isTabVisible(page)) return;
  if (page == 0 && whereEditor_) whereEditor_->LoadRows();
  if (page == 2 && havingEditor_) havingEditor_->LoadRows();
}

void TCustomDravel::RenameInTabs(const QString& newName, const QString& oldName) {
  const TDVSQLScanner* scanner = parser_->Scanner();
  // Both names are turned into the scanner's quoted form before the editors search their texts for
  // them.
  const QString quotedNew = QString::fromStdString(scanner->QuoteName(newName.toStdString()));
  const QString quotedOld = QString::fromStdString(scanner->QuoteName(oldName.toStdString()));
  if (whereEditor_) whereEditor_->RenameTable(quotedNew, quotedOld);
  if (havingEditor_) havingEditor_->RenameTable(quotedNew, quotedOld);
}

void TCustomDravel::OperatorsChanging() {
  if (whereEditor_) whereEditor_->OperatorsChanging();
  if (havingEditor_) havingEditor_->OperatorsChanging();
}

void TCustomDravel::OperatorsChanged() {
  if (whereEditor_) whereEditor_->OperatorsChanged();
  if (havingEditor_) havingEditor_->OperatorsChanged();
}

void TCustomDravel::PageChanging(bool& allowChange) {
  if (whereEditor_) whereEditor_->CloseFieldList(allowChange);
  // The HAVING editor is asked only when the WHERE editor allowed the change, so one click closes
  // at most one pop-up.
  if (allowChange && havingEditor_) havingEditor_->CloseFieldList(allowChange);
}

bool TCustomDravel::eventFilter(QObject* watched, QEvent* event) {
  // A click on another tab asks first; a refused change swallows the click.
  if (watched == pageCtrl_->tabBar() && event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const int tab = pageCtrl_->tabBar()->tabAt(mouse->position().toPoint());
    // tabAt gives -1 off any tab. A click on the current tab or with another button never asks
    // PageChanging.
    if (mouse->button() == Qt::LeftButton && tab >= 0 && tab != pageCtrl_->currentIndex()) {
      bool allowChange = true;
      PageChanging(allowChange);
      // Returning true consumes the press, so the tab bar never sees it and the page stays.
      if (!allowChange) return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace dravel
