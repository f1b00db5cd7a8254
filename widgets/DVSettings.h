// The designer's settings: colour palette, styles, option set and visible-tab set. The
// component owns one object of each and never replaces it; writing a setting copies values into
// it (Assign), and every setter repaints only the views that draw with the changed value.
//
// Assign takes only an object of its own type: copying a palette into a style, which the
// settings framework rejects at run time elsewhere, does not compile here.
#pragma once

#include "DVColor.h"
#include "DVFlagSet.h"

namespace dravel {

class TDVSettingsOwner;

enum TDVOption : unsigned char {
  dvoRowSelect = 0,       // criteria editors show the whole current condition row selected
  dvoDragFieldName = 1,   // the drag cursor of a field shows alias "." field name
  dvoHideSelection = 2,   // the current-row highlight shows on the selected table only
  dvoShowFieldTypes = 3,  // field rows show their type after the name
};
using TDVOptions = TDVFlagSet<TDVOption, 4>;
constexpr TDVOptions DefaultOptions() {
  return TDVOptions{dvoRowSelect};
}

enum TDVVisibleTab : unsigned char {
  dvtCriterions = 0,       // page 0, "Criterions"
  dvtSelection = 1,        // page 1, "Selection"
  dvtGroupCriterions = 2,  // page 2, "Grouping criterions"
  dvtSorting = 3,          // page 3, "Sorting"
};
using TDVVisibleTabs = TDVFlagSet<TDVVisibleTab, 4>;
constexpr TDVVisibleTabs DefaultVisibleTabs() {
  return TDVVisibleTabs::All();
}

// What the host is asked to agree to in its add/remove events.
enum TDVAction : unsigned char { dvaAdd = 0, dvaRemove = 1 };

// The outer edge of a diagram table.
enum TDVBorderKind : unsigned char { dvkBump = 0, dvkEtched = 1, dvkRaised = 2, dvkSunken = 3 };

// The look of the criteria editors' number buttons.
enum TDVButtonStyle : unsigned char { dvsFlat = 0, dvs3DLook = 1, dvsRaise = 2 };

class TDVPalette {
 public:
  explicit TDVPalette(TDVSettingsOwner* owner = nullptr) : owner_(owner) {}
  TDVPalette(const TDVPalette&) = delete;
  TDVPalette& operator=(const TDVPalette&) = delete;

  TDVSettingsOwner* Owner() const { return owner_; }
  // Copies the nine colours through the setters, so each changed colour repaints its view once.
  void Assign(const TDVPalette& source);

  // Criteria editors.
  TDVColor ActiveCondition() const { return activeCondition_; }
  void SetActiveCondition(TDVColor value);
  TDVColor ConditionText() const { return conditionText_; }
  void SetConditionText(TDVColor value);
  TDVColor ConditionItemText() const { return conditionItemText_; }
  void SetConditionItemText(TDVColor value);
  // Work area.
  TDVColor ProcClient() const { return procClient_; }
  void SetProcClient(TDVColor value);
  TDVColor TableClient() const { return tableClient_; }
  void SetTableClient(TDVColor value);
  TDVColor ItemText() const { return itemText_; }
  void SetItemText(TDVColor value);
  TDVColor SelectedItemText() const { return selectedItemText_; }
  void SetSelectedItemText(TDVColor value);
  TDVColor ActiveCaption() const { return activeCaption_; }
  void SetActiveCaption(TDVColor value);
  TDVColor InactiveCaption() const { return inactiveCaption_; }
  void SetInactiveCaption(TDVColor value);

 private:
  void SetCriteriaColor(TDVColor& field, TDVColor value);
  void SetWorkAreaColor(TDVColor& field, TDVColor value);

  TDVColor activeCondition_ = TDVColor::FromRgb(0xFF, 0xFF, 0xFF);
  TDVColor procClient_ = TDVColor::FromSystem(dvscInfoBackground);
  TDVColor tableClient_ = TDVColor::FromRgb(0xFF, 0xFF, 0xFF);
  TDVSettingsOwner* owner_;
  TDVColor conditionItemText_ = TDVColor::FromRgb(0x00, 0x00, 0x80);
  TDVColor conditionText_ = TDVColor::FromRgb(0x00, 0x00, 0x00);
  TDVColor itemText_ = TDVColor::FromRgb(0x00, 0x00, 0x00);
  TDVColor selectedItemText_ = TDVColor::FromRgb(0xFF, 0xFF, 0xFF);
  TDVColor inactiveCaption_ = TDVColor::FromSystem(dvscButtonFace);
  TDVColor activeCaption_ = TDVColor::FromRgb(0xC0, 0xC0, 0xC0);
};

// How diagram tables are drawn; every change repaints the work area.
class TDVObjectStyle {
 public:
  explicit TDVObjectStyle(TDVSettingsOwner* owner = nullptr) : owner_(owner) {}
  TDVObjectStyle(const TDVObjectStyle&) = delete;
  TDVObjectStyle& operator=(const TDVObjectStyle&) = delete;

  TDVSettingsOwner* Owner() const { return owner_; }
  // Copies BorderKind, Flat and FlatButtons, in that order, through the setters.
  void Assign(const TDVObjectStyle& source);

  bool Flat() const { return flat_; }
  void SetFlat(bool value);
  bool FlatButtons() const { return flatButtons_; }
  void SetFlatButtons(bool value);
  TDVBorderKind BorderKind() const { return borderKind_; }
  void SetBorderKind(TDVBorderKind value);

 private:
  bool flat_ = true;
  bool flatButtons_ = true;
  TDVBorderKind borderKind_ = dvkRaised;
  TDVSettingsOwner* owner_;
};

class TDVStyle {
 public:
  // The object style is made with the same owner and lives exactly as long as the style.
  explicit TDVStyle(TDVSettingsOwner* owner = nullptr) : owner_(owner), objectStyle_(owner) {}
  TDVStyle(const TDVStyle&) = delete;
  TDVStyle& operator=(const TDVStyle&) = delete;

  TDVSettingsOwner* Owner() const { return owner_; }
  // Sets ButtonStyle through its setter, then assigns the object style.
  void Assign(const TDVStyle& source);

  TDVButtonStyle ButtonStyle() const { return buttonStyle_; }
  // Repaints both criteria editors.
  void SetButtonStyle(TDVButtonStyle value);

  TDVObjectStyle& ObjectStyle() { return objectStyle_; }
  const TDVObjectStyle& ObjectStyle() const { return objectStyle_; }
  // The own object is never replaced: another one is assigned into it, after which the work
  // area is repainted once more as a whole. Passing the own object does nothing.
  void SetObjectStyle(const TDVObjectStyle& value);

 private:
  TDVSettingsOwner* owner_;
  TDVButtonStyle buttonStyle_ = dvsFlat;
  TDVObjectStyle objectStyle_;
};

}  // namespace dravel
