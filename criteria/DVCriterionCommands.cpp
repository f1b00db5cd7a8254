// The row commands of a criteria editor: adding, composing, deleting and opening or closing
// conditions. Each acts on the active button and changes rows and model together.
#include <QScrollBar>

#include "DVDialogs.h"
#include "DVResourceTexts.h"
#include "DVCriterionPanel.h"

namespace dravel {

namespace {

[[noreturn]] void Refuse(TDVText message) {
  throw EDVCommandError(TextOf(message).toStdString());
}

}  // namespace

void TDVCriterionPanel::Run(const std::function<void()>& command) {
  ApplyChange([&] {
    try {
      command();
    } catch (const EDVCommandError& error) {
      Dialogs().ShowError(this, ErrorCaptionOf(this), QString::fromStdString(error.what()));
    }
  });
}

void TDVCriterionPanel::ApplyChange(const std::function<void()>& change) {
  host_.ApplyChange(
      TextOf(isHaving_ ? TDVText::StepEditGroupingCriterions : TDVText::StepEditCriterions),
      change);
}

TDVCriterionRow* TDVCriterionPanel::CheckedActiveRow() const {
  if (!activeButton_) Refuse(TDVText::NoActiveButton);
  return activeButton_->Row();
}

// Where the conditions of a group row live in the model: its condition's sub-group, or for the
// root row the panel's own WHERE (HAVING) collection.
TDVCriterions* TDVCriterionPanel::CollectionOf(const TDVCriterionRow* group) const {
  if (group->Criterion()) return &group->Criterion()->Criterions();
  if (group->IsRoot() && parser_) return &OwnItems();
  return nullptr;
}

void TDVCriterionPanel::AddCondition() {
  TDVCriterionRow* row = CheckedActiveRow();
  if (row->IsGroup()) {
    TDVCriterionRow* added = row->Rows().Add();
    if (TDVCriterions* criterions = CollectionOf(row)) added->SetCriterion(criterions->Add());
  } else {
    // At the end of the row's group, not right after the row.
    TDVCriterionRow* added = row->Collection()->Add();
    if (TDVCriterion* c = row->Criterion())
      added->SetCriterion(static_cast<TDVCriterions*>(c->Collection())->Add());
  }
  UpdateScrollRanges();
  viewport()->update();
}

void TDVCriterionPanel::MakeCompose() {
  TDVCriterionRow* row = CheckedActiveRow();
  if (row->IsGroup()) Refuse(TDVText::AlreadyComposed);
  TDVCriterionRow* copy = row->Rows().Add();
  if (TDVCriterion* c = row->Criterion()) {
    TDVCriterion* moved = c->Criterions().Add();
    moved->Expression().Assign(c->Expression());
    for (int i = 0; i < c->Values().Count(); ++i)
      moved->Values().Add()->Assign(*c->Values().Items(i));
    copy->SetCriterion(moved);
    // Linking wrote the new row's own operator; the condition keeps the one it was copied with.
    moved->OperatorName = c->OperatorName;
  } else if (parser_) {
    copy->SetCriterion(OwnItems().Add());
  }
  copy->Assign(*row);
  row->SetGroupCaption(GroupKindCaption(dvgkAll));
  UpdateScrollRanges();
  viewport()->update();
}

void TDVCriterionPanel::DeleteCondition() {
  TDVCriterionRow* row = CheckedActiveRow();
  if (row->IsRoot()) Refuse(TDVText::CantDeleteFirstRow);
  if (!Dialogs().Ask(this, TextOf(TDVText::Confirmation), TextOf(TDVText::DeleteConditionQuestion)))
    return;
  if (currentButton_ && currentButton_->Row()->IsWithin(row))
    currentButton_ = rootRow_->Button(dvbLeftAggregate);
  if (dropButton_ && dropButton_->Row()->IsWithin(row)) dropButton_ = nullptr;
  if (lookButton_ && lookButton_->Row()->IsWithin(row)) lookButton_ = nullptr;
  if (TDVCriterion* c = row->Criterion()) c->Collection()->Delete(c->Index());
  row->Collection()->Delete(row->Index());
  UpdateScrollRanges();
  activeButton_ = nullptr;
  viewport()->update();
}

void TDVCriterionPanel::ToggleExpanded() {
  TDVCriterionRow* row = CheckedActiveRow();
  if (!row->IsGroup()) Refuse(TDVText::CantExpandSimple);
  if (row->IsRoot()) Refuse(TDVText::CantCollapseFirst);
  row->SetExpanded(!row->Expanded());
  // The keyboard selection must stay on a row that is shown.
  if (!row->Expanded() && currentButton_ && currentButton_->Row() != row &&
      currentButton_->Row()->IsWithin(row))
    currentButton_ = row->Button(dvbLeftAggregate);
  UpdateScrollRanges();
  viewport()->update();
}

}  // namespace dravel
