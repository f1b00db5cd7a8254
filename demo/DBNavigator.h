// The navigator above the result grid: first, prior, next and last row, and refresh. Rows that
// the grid's model has not read yet are fetched on the way; a model that reads them on another
// thread (TResultModel) is asked for all of them, and "last" goes there when they have come.
#pragma once

#include <QWidget>
#include <functional>

class QTableView;
class QToolButton;

namespace dravel::demo {

class TDBNavigator : public QWidget {
  Q_OBJECT
 public:
  TDBNavigator(QTableView* grid, QWidget* parent = nullptr);

  enum Button { nbFirst, nbPrior, nbNext, nbLast, nbRefresh };
  QToolButton* ButtonOf(Button button) const { return buttons_[button]; }
  // Runs the statement again; set by the owner of the query.
  std::function<void()> OnRefresh;
  // Enables the buttons for the grid's current row and row count.
  void UpdateButtons();

 private:
  void GoTo(int row);
  void GoToLast();
  int Rows() const;

  QTableView* grid_;
  QToolButton* buttons_[5];
  bool lastPending_ = false;
};

}  // namespace dravel::demo
