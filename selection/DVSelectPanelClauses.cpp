// The Selection page's clauses beside its columns: the "Limit" and "Skip" boxes, and the
// statement's own GROUP BY with the command that gives it up.
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "DVDialogs.h"
#include "DVResourceTexts.h"
#include "DVRowCount.h"
#include "DVSelectPanel.h"
#include "DVSelectParser.h"

namespace dravel {

namespace {

constexpr int kCountBoxWidth = 60;

// A row above the grid takes no more height than the DISTINCT box did alone, and leaves the
// panel as narrow as the grid may be: what does not fit is cut at the right.
QHBoxLayout* RowLayout(QWidget* row) {
  row->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 4, 0);
  return layout;
}

QLineEdit* CountBox(QWidget* row, QHBoxLayout* layout, TDVText caption, int height) {
  auto* label = new QLabel(TextOf(caption), row);
  auto* box = new QLineEdit(row);
  box->setObjectName(TextOf(caption));
  box->setFixedSize(kCountBoxWidth, height);
  label->setBuddy(box);
  layout->addWidget(label);
  layout->addWidget(box);
  return box;
}

}  // namespace

QWidget* TDVSelectPanel::MakeCountsRow() {
  auto* row = new QWidget(this);
  QHBoxLayout* layout = RowLayout(row);
  distinctBox_ = new QCheckBox(TextOf(TDVText::SelectOnlyUniqueRecords), row);
  connect(distinctBox_, &QCheckBox::clicked, this, &TDVSelectPanel::DistinctClick);
  layout->addWidget(distinctBox_);
  layout->addStretch(1);
  const int height = distinctBox_->sizeHint().height();
  limitBox_ = CountBox(row, layout, TDVText::Limit, height);
  layout->addSpacing(8);
  skipBox_ = CountBox(row, layout, TDVText::Skip, height);
  // Enter or leaving the box commits it; a text that did not change since is no new step.
  connect(limitBox_, &QLineEdit::editingFinished, this,
          [this] { CommitRowCount(TDVRowCount::Limit); });
  connect(skipBox_, &QLineEdit::editingFinished, this,
          [this] { CommitRowCount(TDVRowCount::Skip); });
  return row;
}

QWidget* TDVSelectPanel::MakeGroupingRow() {
  groupingRow_ = new QWidget(this);
  QHBoxLayout* layout = RowLayout(groupingRow_);
  auto* label = new QLabel(TextOf(TDVText::StatementGrouping), groupingRow_);
  groupingText_ = new QLineEdit(groupingRow_);
  groupingText_->setReadOnly(true);
  label->setBuddy(groupingText_);
  groupByOutputButton_ = new QPushButton(TextOf(TDVText::GroupByOutputColumns), groupingRow_);
  connect(groupByOutputButton_, &QPushButton::clicked, this,
          &TDVSelectPanel::GroupByOutputColumns);
  layout->addWidget(label);
  layout->addWidget(groupingText_, 1);
  layout->addWidget(groupByOutputButton_);
  groupingRow_->hide();
  return groupingRow_;
}

void TDVSelectPanel::LoadClauses() {
  limitBox_->setText(QString::fromStdString(parser_->Limit()));
  skipBox_->setText(QString::fromStdString(parser_->Offset()));
  const TDVGroupByItems& grouping = parser_->GroupByItems();
  if (!grouping.ReadGrouping()) return;
  QStringList items;
  for (const std::string& item : grouping.Strings) items << QString::fromStdString(item);
  groupingText_->setText(items.isEmpty() ? TextOf(TDVText::NoGroupBy) : items.join(", "));
  groupingText_->setCursorPosition(0);
  groupingRow_->show();
}

void TDVSelectPanel::CommitRowCount(TDVRowCount which) {
  if (!parser_) return;
  const bool skip = which == TDVRowCount::Skip;
  QLineEdit* box = skip ? skipBox_ : limitBox_;
  const std::string held = skip ? parser_->Offset() : parser_->Limit();
  const QString typed = box->text();
  // What the statement holds stays, also when it is more than the box would take from a user.
  if (typed.trimmed().toStdString() == held) return;
  const std::optional<std::string> read = ReadRowCount(*parser_, typed.toStdString(), which);
  if (!read) {
    box->setText(QString::fromStdString(held));
    context_.Dialogs().ShowError(this, ErrorCaptionOf(this),
                                 TextOf(skip ? TDVText::InvalidSkip : TDVText::InvalidLimit)
                                     .arg(typed.trimmed()));
    return;
  }
  box->setText(QString::fromStdString(*read));
  if (*read == held) return;
  context_.ApplyChange(TextOf(skip ? TDVText::StepEditSkip : TDVText::StepEditLimit),
                       [this, skip, &read] {
                         if (skip)
                           parser_->SetOffset(*read);
                         else
                           parser_->SetLimit(*read);
                       });
}

void TDVSelectPanel::GroupByOutputColumns() {
  if (!parser_ || !parser_->GroupByItems().ReadGrouping()) return;
  context_.ApplyChange(TextOf(TDVText::StepGroupByOutputColumns), [this] {
    TDVGroupByItems& grouping = parser_->GroupByItems();
    grouping.SetReadGrouping(false);
    grouping.Recompute();
  });
  groupingRow_->hide();
}

}  // namespace dravel
