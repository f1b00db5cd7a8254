/*
 * Carries out the setters of the palette, object style and style. Nearly every setter goes through
 * Change: it stores the new value only when it differs from the stored one, then asks the owner to
 * repaint the views that draw with it. Palette colours are split into criteria-editor colours and
 * work-area colours, each with its own repaint hook, and object-style settings repaint the work
 * area. Assign copies value by value through these setters. Repaints are skipped without an owner
 * or while the owner is in design mode.
 */
#include "DVSettings.h"

#include "DVSettingsOwner.h"

namespace dravel {

namespace {

using TRepaintHook = void (TDVSettingsOwner::*)();

// Views are redrawn only for a live component; without an owner there is nothing to redraw.
void Repaint(TDVSettingsOwner* owner, TRepaintHook hook) {
  // The hook is a pointer to a member of the owner and is called on it through ->*.
  if (owner != nullptr && !owner->IsDesignMode()) (owner->*hook)();
}

template <typename T>
void Change(TDVSettingsOwner* owner, T& field, T value, TRepaintHook hook) {
  // An equal value returns here, so nothing is repainted: SetFlat(true) while flat_ is already
  // true does nothing.
  if (field == value) return;
  field = value;
  Repaint(owner, hook);
}

}  // namespace

// ---- TDVPalette -------------------------------------------------------------------------------

void TDVPalette::SetCriteriaColor(TDVColor& field, TDVColor value) {
  Change(owner_, field, value, &TDVSettingsOwner::RepaintCriteriaEditors);
}

void TDVPalette::SetWorkAreaColor(TDVColor& field, TDVColor value) {
  Change(owner_, field, value, &TDVSettingsOwner::RepaintWorkArea);
}

void TDVPalette::SetActiveCondition(TDVColor value) {
  SetCriteriaColor(activeCondition_, value);
}
void TDVPalette::SetConditionText(TDVColor value) {
  SetCriteriaColor(conditionText_, value);
}
void TDVPalette::SetConditionItemText(TDVColor value) {
  SetCriteriaColor(conditionItemText_, value);
}
void TDVPalette::SetProcClient(TDVColor value) {
  SetWorkAreaColor(procClient_, value);
}
void TDVPalette::SetTableClient(TDVColor value) {
  SetWorkAreaColor(tableClient_, value);
}
void TDVPalette::SetItemText(TDVColor value) {
  SetWorkAreaColor(itemText_, value);
}
void TDVPalette::SetSelectedItemText(TDVColor value) {
  SetWorkAreaColor(selectedItemText_, value);
}
void TDVPalette::SetActiveCaption(TDVColor value) {
  SetWorkAreaColor(activeCaption_, value);
}
void TDVPalette::SetInactiveCaption(TDVColor value) {
  SetWorkAreaColor(inactiveCaption_, value);
}

// Each setter repaints on its own, so a source whose nine colours all differ causes nine repaints.
void TDVPalette::Assign(const TDVPalette& source) {
  SetActiveCondition(source.ActiveCondition());
  SetConditionText(source.ConditionText());
  SetConditionItemText(source.ConditionItemText());
  SetTableClient(source.TableClient());
  SetItemText(source.ItemText());
  SetSelectedItemText(source.SelectedItemText());
  SetProcClient(source.ProcClient());
  SetActiveCaption(source.ActiveCaption());
  SetInactiveCaption(source.InactiveCaption());
}

// ---- TDVObjectStyle ---------------------------------------------------------------------------

void TDVObjectStyle::SetFlat(bool value) {
  Change(owner_, flat_, value, &TDVSettingsOwner::RepaintWorkArea);
}

void TDVObjectStyle::SetFlatButtons(bool value) {
  Change(owner_, flatButtons_, value, &TDVSettingsOwner::RepaintWorkArea);
}

void TDVObjectStyle::SetBorderKind(TDVBorderKind value) {
  Change(owner_, borderKind_, value, &TDVSettingsOwner::RepaintWorkArea);
}

void TDVObjectStyle::Assign(const TDVObjectStyle& source) {
  SetBorderKind(source.BorderKind());
  SetFlat(source.Flat());
  SetFlatButtons(source.FlatButtons());
}

// ---- TDVStyle ---------------------------------------------------------------------------------

void TDVStyle::SetButtonStyle(TDVButtonStyle value) {
  Change(owner_, buttonStyle_, value, &TDVSettingsOwner::RepaintCriteriaEditors);
}

void TDVStyle::SetObjectStyle(const TDVObjectStyle& value) {
  if (&value == &objectStyle_) return;
  objectStyle_.Assign(value);
  // The work area is repainted even when Assign changed no value.
  Repaint(owner_, &TDVSettingsOwner::RepaintWorkArea);
}

void TDVStyle::Assign(const TDVStyle& source) {
  SetButtonStyle(source.ButtonStyle());
  // Uses Assign rather than SetObjectStyle, so only the nested setters of changed values repaint.
  objectStyle_.Assign(source.ObjectStyle());
}

}  // namespace dravel
