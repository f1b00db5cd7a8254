/*
 * Builds a strip of five tool buttons that move a table view's current index to the first, prior,
 * next or last row, or ask the owner to run the statement again. Every move goes through GoTo,
 * which fetches one batch when the row lies past what is read, clamps it and scrolls there. For a
 * TResultModel with rows still to come, GoToLast asks for all of them and sets lastPending_, and
 * the MoreChanged handler ends the move once nothing more is coming. UpdateButtons runs after each
 * move, insert, reset and refresh.
 */
#include "DBNavigator.h"

#include <QAbstractItemModel>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

#include "ResultModel.h"

namespace dravel::demo {

TDBNavigator::TDBNavigator(QTableView* grid, QWidget* parent) : QWidget(parent), grid_(grid) {
  setFixedHeight(25);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  const struct {
    QStyle::StandardPixmap icon;
    const char* hint;
  } looks[] = {{QStyle::SP_MediaSkipBackward, "First record"},
               {QStyle::SP_MediaSeekBackward, "Prior record"},
               {QStyle::SP_MediaSeekForward, "Next record"},
               {QStyle::SP_MediaSkipForward, "Last record"},
               {QStyle::SP_BrowserReload, "Refresh data"}};
  // The loop fills buttons_ in the order of looks, which matches the Button enum, so
  // buttons_[nbNext] is the third button.
  for (int i = 0; i < 5; ++i) {
    auto* button = new QToolButton(this);
    button->setAutoRaise(true);
    button->setIcon(style()->standardIcon(looks[i].icon));
    button->setToolTip(looks[i].hint);
    button->setFixedSize(25, 25);
    layout->addWidget(button);
    buttons_[i] = button;
  }
  layout->addStretch();
  connect(buttons_[nbFirst], &QToolButton::clicked, this, [this] { GoTo(0); });
  connect(buttons_[nbPrior], &QToolButton::clicked, this,
          [this] { GoTo(grid_->currentIndex().row() - 1); });
  connect(buttons_[nbNext], &QToolButton::clicked, this,
          [this] { GoTo(grid_->currentIndex().row() + 1); });
  connect(buttons_[nbLast], &QToolButton::clicked, this, &TDBNavigator::GoToLast);
  connect(buttons_[nbRefresh], &QToolButton::clicked, this, [this] {
    if (OnRefresh) OnRefresh();
    UpdateButtons();
  });
  if (QAbstractItemModel* model = grid_->model()) {
    connect(model, &QAbstractItemModel::rowsInserted, this, &TDBNavigator::UpdateButtons);
    // A reset drops a pending move to the last row, as the rows it waited for are gone.
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
      lastPending_ = false;
      UpdateButtons();
    });
  }
  if (auto* result = qobject_cast<TResultModel*>(grid_->model())) {
    connect(result, &TResultModel::MoreChanged, this, [this](bool more) {
      // When reading ends with a move to the last row pending, GoToLast runs again; More() is now
      // false, so it goes straight to the last row.
      if (!more && lastPending_) GoToLast();
      UpdateButtons();
    });
  }
  UpdateButtons();
}

void TDBNavigator::GoToLast() {
  QAbstractItemModel* model = grid_->model();
  if (!model) return;
  // The last row is the last of all of them, not of those read so far.
  lastPending_ = false;
  if (auto* result = qobject_cast<TResultModel*>(model); result && result->More()) {
    lastPending_ = true;
    result->FetchAll();
    return;
  }
  while (model->canFetchMore(QModelIndex())) model->fetchMore(QModelIndex());
  GoTo(Rows() - 1);
}

int TDBNavigator::Rows() const {
  return grid_->model() ? grid_->model()->rowCount() : 0;
}

void TDBNavigator::GoTo(int row) {
  QAbstractItemModel* model = grid_->model();
  if (!model) return;
  // Only one batch is fetched: with 100 rows read and row 99 current, Next asks for 100, the fetch
  // brings more rows and the move lands on row 100.
  if (row >= Rows() && model->canFetchMore(QModelIndex())) model->fetchMore(QModelIndex());
  row = std::clamp(row, 0, Rows() - 1);
  if (row < 0) return;
  // Keeps the current column, or column 0 when there is no current index.
  const int column = std::max(0, grid_->currentIndex().column());
  const QModelIndex index = model->index(row, column);
  grid_->setCurrentIndex(index);
  grid_->scrollTo(index);
  UpdateButtons();
}

void TDBNavigator::UpdateButtons() {
  const int rows = Rows();
  const int row = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : -1;
  const bool more = grid_->model() && grid_->model()->canFetchMore(QModelIndex());
  buttons_[nbFirst]->setEnabled(rows > 0 && row > 0);
  buttons_[nbPrior]->setEnabled(rows > 0 && row > 0);
  // Next and Last stay enabled on the last row read while the model can still fetch more.
  buttons_[nbNext]->setEnabled(rows > 0 && (row < rows - 1 || more));
  buttons_[nbLast]->setEnabled(rows > 0 && (row < rows - 1 || more));
  buttons_[nbRefresh]->setEnabled(grid_->model() != nullptr);
}

}  // namespace dravel::demo
