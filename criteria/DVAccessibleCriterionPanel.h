// A criteria editor as assistive technology sees it: its rows are drawn, not widgets, so each
// visible row, in the order the panel paints them, gets an interface that reads the row's texts
// ("1. CustNo = 5", "2. All of following are met") whenever it is asked.
#pragma once

#include <QAccessibleWidget>
#include <vector>

namespace dravel {

class TDVCriterionPanel;
class TDVCriterionRow;

class TDVAccessibleCriterionPanel : public QAccessibleWidget {
 public:
  explicit TDVAccessibleCriterionPanel(TDVCriterionPanel* panel);
  ~TDVAccessibleCriterionPanel() override;

  // Makes Qt ask this class for every criteria editor; installs once.
  static void Install();

  TDVCriterionPanel* Panel() const;
  // The visible rows in display order.
  std::vector<TDVCriterionRow*> VisibleRows() const;
  // A row's words as the panel shows them: its shown buttons' captions.
  static QString RowText(const TDVCriterionRow* row);

  QString text(QAccessible::Text t) const override;
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* focusChild() const override;

 private:
  mutable std::vector<QAccessible::Id> ids_;
};

}  // namespace dravel
