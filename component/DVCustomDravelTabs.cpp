// The tabs under the diagram: the criteria editors on pages 0 and 2, the selection grid on
// page 1 and the sorting panel on page 3, each reloaded from the model when its page shows.
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <functional>

#include "DVOrderPanel.h"
#include "DVSelectGrid.h"
#include "DVSelectPanel.h"
#include "DVCriterionPanel.h"
#include "DVComponentHost.h"
#include "DVCustomDravel.h"
#include "DVResourceTexts.h"

namespace dravel {

void TCustomDravel::CreateTabPanels() {
  whereEditor_ = new TDVWherePanel(pageCtrl_->widget(0), *host_);
  whereEditor_->SetParser(parser_.get());
  whereEditor_->InitRows();

  selectPanel_ = new TDVSelectPanel(pageCtrl_->widget(1), *host_);
  selectPanel_->SetParser(parser_.get());
  TDVSelectGrid* grid = selectPanel_->Grid();
  grid->OnRowChanging = [this](const QString& source, const QString& aggregate,
                               const QString& name) { RowChanging(source, aggregate, name); };
  // A row's edit starts with OnRowChanging and ends with OnRowChanged: the step holds both.
  grid->OnRowChanged = [this](const QString& source, const QString& aggregate,
                              const QString& name) {
    ApplyChange(StepText(TDVText::StepEditColumn, source),
                [&] { RowChanged(source, aggregate, name); });
  };
  grid->OnRowDeleted = [this](const QString& source, const QString& aggregate,
                              const QString& name) {
    ApplyChange(StepText(TDVText::StepDeleteColumn, source),
                [&] { RowDeleted(source, aggregate, name); });
  };
  grid->OnNameEdited = [this](const QString& source, const QString& oldName, QString& newName) {
    ApplyChange(StepText(TDVText::StepEditColumn, source),
                [&] { OutputNameEdited(source, oldName, newName); });
  };

  havingEditor_ = new TDVHavingPanel(pageCtrl_->widget(2), *host_);
  havingEditor_->SetParser(parser_.get());
  havingEditor_->InitRows();

  orderPanel_ = new TDVOrderPanel(pageCtrl_->widget(3), *host_);
  orderPanel_->SetParser(parser_.get());
  orderPanel_->OnGetCandidates = [this](TDVOrderPanel*, QStringList& list) {
    GetOrderCandidates(list);
  };

  pageCtrl_->tabBar()->installEventFilter(this);
  pageCtrl_->installEventFilter(this);
  connect(pageCtrl_, &QTabWidget::currentChanged, this, [this] { RefreshActiveTab(); });
}

void TCustomDravel::RepaintCriteriaEditors() {
  for (TDVCriterionPanel* panel : {static_cast<TDVCriterionPanel*>(whereEditor_),
                                   static_cast<TDVCriterionPanel*>(havingEditor_)})
    if (panel) panel->viewport()->update();
}

void TCustomDravel::ClearTabs() {
  if (whereEditor_) whereEditor_->ClearRows();
  if (havingEditor_) havingEditor_->ClearRows();
  if (selectPanel_) selectPanel_->ClearRows();
  if (orderPanel_) orderPanel_->ClearOrder();
}

void TCustomDravel::RefreshActiveTab() {
  if (tabsHeld_ > 0) {
    refreshWanted_ = true;
    return;
  }
  refreshWanted_ = false;
  const int page = pageCtrl_->currentIndex();
  if (page < 0 || !pageCtrl_->isTabVisible(page)) return;
  switch (page) {
    case 0:
      if (whereEditor_) whereEditor_->LoadRows();
      break;
    case 1:
      if (!selectPanel_) break;
      RefreshSourceFields();
      selectPanel_->LoadRows();
      break;
    case 2:
      if (havingEditor_) havingEditor_->LoadRows();
      break;
    case 3:
      if (orderPanel_) orderPanel_->LoadOrder();
      break;
    default:
      break;
  }
}

void TCustomDravel::RefreshHeldTab() {
  if (refreshWanted_ && tabsHeld_ == 0) RefreshActiveTab();
}

void TCustomDravel::LoadSelectionAndSorting() {
  if (selectPanel_) selectPanel_->LoadRows();
  if (orderPanel_) orderPanel_->LoadOrder();
}

void TCustomDravel::RenameInTabs(const QString& newName, const QString& oldName) {
  if (newName == oldName) return;
  const TDVSQLScanner* scanner = parser_->Scanner();
  const QString quotedNew = QString::fromStdString(scanner->QuoteName(newName.toStdString()));
  const QString quotedOld = QString::fromStdString(scanner->QuoteName(oldName.toStdString()));
  // The editors write their renamed rows into the model; one whose page is not showing may
  // hold rows older than the model, so it takes the model's rows first.
  const int current = pageCtrl_->currentIndex();
  const int page = current >= 0 && pageCtrl_->isTabVisible(current) ? current : -1;
  if (whereEditor_) {
    if (page != 0) whereEditor_->LoadRows();
    whereEditor_->RenameTable(quotedNew, quotedOld);
  }
  if (havingEditor_) {
    if (page != 2) havingEditor_->LoadRows();
    havingEditor_->RenameTable(quotedNew, quotedOld);
  }
  if (selectPanel_) selectPanel_->Grid()->RenameTable(newName, oldName);
  // The rest of the model's texts, the sorted fields among them (alias.field as the candidates
  // name them), which the sorting panel shows renamed when it next loads; the editors show the
  // conditions as renamed there when they next load.
  parser_->RenameAlias(oldName.toStdString(), newName.toStdString());
}

namespace {

void ForEachCondition(const TDVCriterions& criterions,
                      const std::function<void(TDVCriterion*)>& visit) {
  for (int i = 0; i < criterions.Count(); ++i) {
    TDVCriterion* item = criterions.Items(i);
    if (item->Criterions().Count() > 0)
      ForEachCondition(item->Criterions(), visit);
    else
      visit(item);
  }
}

}  // namespace

void TCustomDravel::OperatorsChanging() {
  operatorNames_.clear();
  const TDVOperators& operators = parser_->Operators();
  for (const TDVCriterions* tree :
       {static_cast<const TDVCriterions*>(&parser_->WhereItems()),
        static_cast<const TDVCriterions*>(&parser_->HavingItems())})
    ForEachCondition(*tree, [&](TDVCriterion* condition) {
      const TDVOperator* op = operators.FindByCaption(condition->OperatorName);
      operatorNames_.emplace_back(condition, op ? op->Name : std::string());
    });
  if (whereEditor_) whereEditor_->OperatorsChanging();
  if (havingEditor_) havingEditor_->OperatorsChanging();
}

void TCustomDravel::OperatorsChanged() {
  // The operator of the same name, else the first one, as the editors' rows take theirs; a
  // condition left with a caption that no operator has would be written without its values.
  const TDVOperators& operators = parser_->Operators();
  for (const auto& [condition, name] : operatorNames_) {
    const TDVOperator* op = operators.FindByName(name);
    if (!op && operators.Count() > 0) op = operators.Items(0);
    condition->OperatorName = op ? op->Caption : std::string();
  }
  operatorNames_.clear();
  if (whereEditor_) whereEditor_->OperatorsChanged();
  if (havingEditor_) havingEditor_->OperatorsChanged();
}

void TCustomDravel::PageChanging(bool& allowChange) {
  if (whereEditor_) whereEditor_->CloseFieldList(allowChange);
  if (allowChange && havingEditor_) havingEditor_->CloseFieldList(allowChange);
}

namespace {

// Whether the event, about to reach the page control or its tab bar, moves to another page: a
// click on another tab, the tab bar's arrow keys and wheel, or the page control's Ctrl+Tab and
// Ctrl+Shift+Tab.
bool ChangesThePage(const QTabWidget* pages, const QObject* watched, const QEvent* event) {
  int visible = 0;
  for (int i = 0; i < pages->count(); ++i) visible += pages->isTabVisible(i) ? 1 : 0;
  if (visible < 2) return false;
  const QTabBar* bar = pages->tabBar();
  if (watched == bar && event->type() == QEvent::MouseButtonPress) {
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    const int tab = bar->tabAt(mouse->position().toPoint());
    return mouse->button() == Qt::LeftButton && tab >= 0 && tab != pages->currentIndex();
  }
  if (watched == bar && event->type() == QEvent::Wheel) return true;
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<const QKeyEvent*>(event);
  if (watched == bar) {
    switch (key->key()) {
      case Qt::Key_Left:
      case Qt::Key_Right:
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_Home:
      case Qt::Key_End:
        return true;
      default:
        return false;
    }
  }
  return watched == pages && (key->modifiers() & Qt::ControlModifier) &&
         (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab);
}

}  // namespace

bool TCustomDravel::eventFilter(QObject* watched, QEvent* event) {
  // Every way to another page asks first; a refused change swallows the click or key.
  if (ChangesThePage(pageCtrl_, watched, event)) {
    bool allowChange = true;
    PageChanging(allowChange);
    if (!allowChange) return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace dravel
