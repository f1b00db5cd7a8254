// The notes over the diagram: the host's numbers and warnings, and the designer's own warnings,
// which it finds in the model alone.
#include "DVCustomDravel.h"
#include "DVOuterJoinCheck.h"
#include "DVQtText.h"
#include "DVResourceTexts.h"
#include "DVTableDef.h"
#include "DVWorkArea.h"

namespace dravel {

// Has no effect when there is no work area. The same holds for the other setters here.
void TCustomDravel::SetTableBadge(const QString& alias, const QString& text, const QString& hint) {
  if (workArea_) workArea_->Notes().SetBadge(alias, {text, hint});
}

void TCustomDravel::SetLinkLabel(const QString& alias1, const QString& alias2, const QString& text,
                                 const QString& hint) {
  if (workArea_) workArea_->Notes().SetLinkLabel(alias1, alias2, {text, hint});
}

// The shown list is always rebuilt whole: the designer's own warnings first, then the host's.
void TCustomDravel::SetHostWarnings(std::vector<TDVWarning> warnings) {
  hostWarnings_ = std::move(warnings);
  warnings_ = ownWarnings_;
  warnings_.insert(warnings_.end(), hostWarnings_.begin(), hostWarnings_.end());
  if (workArea_) workArea_->Notes().SetWarnings(warnings_);
}

// Clears the numbers and the host's warnings. The designer's own warnings stay.
void TCustomDravel::ClearHostNotes() {
  if (workArea_) workArea_->Notes().ClearNumbers();
  SetHostWarnings({});
}

std::optional<TDVNote> TCustomDravel::TableBadge(const QString& alias) const {
  return workArea_ ? workArea_->Notes().Badge(alias) : std::nullopt;
}

std::optional<TDVNote> TCustomDravel::LinkLabel(const QString& alias1,
                                                const QString& alias2) const {
  return workArea_ ? workArea_->Notes().LinkLabel(alias1, alias2) : std::nullopt;
}

const std::vector<TDVWarning>& TCustomDravel::Warnings() const {
  return warnings_;
}

// Runs whenever the query text changes through a step, undo or redo, or a new history. It rebuilds
// the own warnings from the model alone. A warning gets a mend only when the condition has a
// joined table to move into.
void TCustomDravel::QueryStepped() {
  ownWarnings_.clear();
  for (const TDVOptionalSideCondition& found : FindOptionalSideConditions(*parser_)) {
    const std::string condition = found.Condition->GetSQL();
    TDVWarning warning;
    warning.Sentence = StepText(TDVText::OuterJoinUndone, FromStd(condition),
                                FromStd(found.Table->AliasOrName()));
    if (found.JoinedTable) {
      warning.MendCaption = TextOf(TDVText::MoveIntoJoin);
      const std::string joined = found.JoinedTable->AliasOrName();
      // The lambda captures the condition text and the alias by value, not the model's nodes,
      // because the model may change before the mend runs.
      warning.Mend = [this, condition, joined] { MoveIntoJoin(condition, joined); };
    }
    ownWarnings_.push_back(std::move(warning));
  }
  // The host's warnings are handed back unchanged, so the list is rebuilt with the new own
  // warnings and then announced.
  SetHostWarnings(std::move(hostWarnings_));
  emit QueryChanged();
}

// Runs as one history step. When no condition matches any longer, the model stays as it is, so the
// captured state equals the last one and no step is recorded.
void TCustomDravel::MoveIntoJoin(const std::string& condition, const std::string& joinedAlias) {
  ApplyChange(StepText(TDVText::StepMoveIntoJoin, FromStd(condition), FromStd(joinedAlias)), [&] {
    // Found again in the model as it is now: the warning may be older than the last step.
    for (const TDVOptionalSideCondition& found : FindOptionalSideConditions(*parser_)) {
      if (!found.JoinedTable || found.JoinedTable->AliasOrName() != joinedAlias ||
          found.Condition->GetSQL() != condition)
        continue;
      // The condition is added to the JOIN's own conditions before it is deleted from its WHERE or
      // HAVING collection. Only the first match moves.
      found.JoinedTable->JoinConditions().push_back(condition);
      TDVCollection* where = found.Condition->Collection();
      where->Delete(found.Condition->Index());
      RefreshActiveTab();
      return;
    }
  });
}

}  // namespace dravel
