/*
 * Builds the Selection tab as a vertical stack of the counts row, the grouping row and the
 * output-column grid, and loads that tab from a select parser. SetParser copies the parser's
 * aggregate names into the grid. LoadRows clears the tab and then refills rows and boxes from the
 * same parser, so SetParser has to come first. The DISTINCT box writes back to the parser as one
 * step through the view context.
 */
#include "DVSelectPanel.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include "DVPanelParent.h"
#include "DVSelectParser.h"

namespace dravel {

TDVSelectPanel::TDVSelectPanel(QWidget* owner, TDVViewContext& context)
    : QWidget(RequireOwner(owner, TDVText::InvalidSelectPanelParent)), context_(context) {
  setFocusPolicy(Qt::NoFocus);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(MakeCountsRow());
  layout->addWidget(MakeGroupingRow());
  grid_ = new TDVSelectGrid(this, context);
  FillParent(this);
}

void TDVSelectPanel::SetParser(TDVSelectParser* parser) {
  // Setting the same parser again leaves the aggregate list as it is.
  if (parser == parser_) return;
  grid_->AggregateList.clear();
  parser_ = parser;
  if (!parser) return;
  for (const std::string& name : parser->Aggregates().Items())
    grid_->AggregateList.append(QString::fromStdString(name));
}

void TDVSelectPanel::ClearRows() {
  // Two rows: the header and one empty row, whose cells from name to source are then blanked.
  grid_->SetRowCount(2);
  for (int col = TDVSelectGrid::dvscName; col <= TDVSelectGrid::dvscSource; ++col)
    grid_->SetCells(col, 1, QString());
  limitBox_->clear();
  skipBox_->clear();
  groupingText_->clear();
  groupingRow_->hide();
}

void TDVSelectPanel::LoadRows() {
  ClearRows();
  if (!parser_) return;
  // One walk over the columns: asking for each index in turn walks them all every time.
  grid_->AddOutputFields(parser_->TableDefs().FieldsInOrder());
  distinctBox_->setChecked(parser_->GetDistinct());
  LoadClauses();
}

void TDVSelectPanel::DistinctClick() {
  if (!parser_) return;
  const bool distinct = distinctBox_->isChecked();
  // The step text follows the box's new state; the parser itself changes only inside ApplyChange.
  context_.ApplyChange(TextOf(distinct ? TDVText::StepDistinct : TDVText::StepAllRecords),
                       [this, distinct] { parser_->SetDistinct(distinct); });
}

}  // namespace dravel
