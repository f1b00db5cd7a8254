// The "Selection" tab: the DISTINCT box and the "Limit" and "Skip" boxes above the output-column
// grid, and, while the statement's own GROUP BY stands, that grouping as text with the command
// that returns to the grouping the output columns imply.
#pragma once

#include <QWidget>

#include "DVSelectGrid.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace dravel {

class TDVSelectParser;
enum class TDVRowCount;

class TDVSelectPanel : public QWidget {
  Q_OBJECT
 public:
  // The owner must be a widget; the panel becomes its child and fills it. The context must
  // outlive the panel.
  explicit TDVSelectPanel(QWidget* owner,
                          TDVViewContext& context = TDVDefaultViewContext::Instance());

  TDVSelectGrid* Grid() const { return grid_; }
  QCheckBox* DistinctBox() const { return distinctBox_; }
  // The row limit and the rows skipped before it; empty for none.
  QLineEdit* LimitBox() const { return limitBox_; }
  QLineEdit* SkipBox() const { return skipBox_; }
  // Shown while the model writes the statement's own GROUP BY.
  QWidget* GroupingRow() const { return groupingRow_; }
  QLineEdit* GroupingText() const { return groupingText_; }
  QPushButton* GroupByOutputButton() const { return groupByOutputButton_; }
  TDVSelectParser* Parser() const { return parser_; }

  // The grid takes a copy of the parser's aggregates; later changes of them do not reach it.
  void SetParser(TDVSelectParser* parser);
  // The header and the empty row only, the boxes empty and no grouping shown.
  void ClearRows();
  // One row per column of the select list, in its order, the DISTINCT flag, the limit, the rows
  // skipped and the statement's own grouping.
  void LoadRows();

  // What the boxes hold into the model, as a step of the host's history; a text no statement
  // takes there is refused with a message and the box shows the model again.
  void CommitRowCount(TDVRowCount which);
  // Leaves the statement's own GROUP BY for the one the output columns imply.
  void GroupByOutputColumns();

 private:
  void DistinctClick();
  QWidget* MakeCountsRow();
  QWidget* MakeGroupingRow();
  void LoadClauses();

  TDVSelectGrid* grid_ = nullptr;
  QCheckBox* distinctBox_ = nullptr;
  QLineEdit* limitBox_ = nullptr;
  QLineEdit* skipBox_ = nullptr;
  QWidget* groupingRow_ = nullptr;
  QLineEdit* groupingText_ = nullptr;
  QPushButton* groupByOutputButton_ = nullptr;
  TDVSelectParser* parser_ = nullptr;
  TDVViewContext& context_;
};

}  // namespace dravel
