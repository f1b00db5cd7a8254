// Object style and style: defaults, the unchanged-value rule, repaints, Assign and
// SetObjectStyle.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "DVSettings.h"
#include "RecordingOwner.h"

namespace dravel::test {
namespace {

// A style made without an owner.
TEST(Style, Defaults) {
  const TDVStyle style;
  EXPECT_EQ(style.ButtonStyle(), dvsFlat);
  EXPECT_TRUE(style.ObjectStyle().Flat());
  EXPECT_TRUE(style.ObjectStyle().FlatButtons());
  EXPECT_EQ(style.ObjectStyle().BorderKind(), dvkRaised);
}

// One object style property: setCurrent writes the value it already has, change moves it off its
// default, and changed tells whether the change took.
struct TObjectStyleCase {
  const char* name;
  std::function<void(TDVObjectStyle&)> setCurrent;  // writes the value it already has
  std::function<void(TDVObjectStyle&)> change;
  std::function<bool(const TDVObjectStyle&)> changed;
};

void PrintTo(const TObjectStyleCase& c, std::ostream* os) { *os << c.name; }

// A function-local static, built once, so ValuesIn reads from a vector that lasts as long as the
// program.
const std::vector<TObjectStyleCase>& ObjectStyleCases() {
  static const std::vector<TObjectStyleCase> cases = {
      {"Flat", [](TDVObjectStyle& s) { s.SetFlat(s.Flat()); },
       [](TDVObjectStyle& s) { s.SetFlat(false); },
       [](const TDVObjectStyle& s) { return !s.Flat(); }},
      {"FlatButtons", [](TDVObjectStyle& s) { s.SetFlatButtons(s.FlatButtons()); },
       [](TDVObjectStyle& s) { s.SetFlatButtons(false); },
       [](const TDVObjectStyle& s) { return !s.FlatButtons(); }},
      {"BorderKind", [](TDVObjectStyle& s) { s.SetBorderKind(s.BorderKind()); },
       [](TDVObjectStyle& s) { s.SetBorderKind(dvkSunken); },
       [](const TDVObjectStyle& s) { return s.BorderKind() == dvkSunken; }},
  };
  return cases;
}

// The object style a style makes for itself has the style's owner, so its cases run through
// a style.
class ObjectStyleSetting : public ::testing::TestWithParam<TObjectStyleCase> {
 protected:
  // Declared before style, so the owner exists when the style takes its address and is destroyed
  // after the style.
  TRecordingOwner owner;
  TDVStyle style{&owner};
};

TEST_P(ObjectStyleSetting, SettingTheCurrentValueRepaintsNothing) {
  GetParam().setCurrent(style.ObjectStyle());
  EXPECT_EQ(owner.AllRepaints(), 0);
}

// The second identical change finds the value already set, so the count stays at the single
// work-area repaint.
TEST_P(ObjectStyleSetting, AChangeRepaintsTheWorkAreaOnce) {
  GetParam().change(style.ObjectStyle());
  EXPECT_TRUE(GetParam().changed(style.ObjectStyle()));
  EXPECT_EQ(owner.workAreaRepaints, 1);
  EXPECT_EQ(owner.criteriaRepaints, 0);
  GetParam().change(style.ObjectStyle());
  EXPECT_EQ(owner.AllRepaints(), 1);
}

// With the owner in design mode the value is stored, but no repaint of either kind is asked for.
TEST_P(ObjectStyleSetting, DesignModeStoresWithoutRepainting) {
  owner.designMode = true;
  GetParam().change(style.ObjectStyle());
  EXPECT_TRUE(GetParam().changed(style.ObjectStyle()));
  EXPECT_EQ(owner.AllRepaints(), 0);
}

// source has no owner, so changing it records nothing; the single work-area repaint comes from
// Assign writing into the owned object.
TEST_P(ObjectStyleSetting, AssignCopiesTheValueWithOneRepaint) {
  TDVObjectStyle source;
  GetParam().change(source);
  style.ObjectStyle().Assign(source);
  EXPECT_TRUE(GetParam().changed(style.ObjectStyle()));
  EXPECT_EQ(owner.workAreaRepaints, 1);
}

INSTANTIATE_TEST_SUITE_P(ObjectStyle, ObjectStyleSetting, ::testing::ValuesIn(ObjectStyleCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Each repaint records how many of the three values target already holds; 1, 2, 3 means one
// repaint per copied value, in the order BorderKind, Flat, FlatButtons.
TEST(ObjectStyle, AssignCopiesBorderKindThenFlatThenFlatButtons) {
  TRecordingOwner owner;
  TDVObjectStyle target(&owner);
  TDVObjectStyle source;
  source.SetBorderKind(dvkEtched);
  source.SetFlat(false);
  source.SetFlatButtons(false);
  std::vector<int> copied;
  owner.onRepaint = [&](TView) {
    // Each comparison yields a bool counted as 0 or 1, so the sum is the number of values copied
    // so far.
    copied.push_back((target.BorderKind() == dvkEtched) + !target.Flat() + !target.FlatButtons());
    // Nothing later in the order may have been copied yet.
    if (target.BorderKind() != dvkEtched) ADD_FAILURE() << "BorderKind comes first";
    if (target.Flat() && !target.FlatButtons()) ADD_FAILURE() << "Flat comes before FlatButtons";
  };
  target.Assign(source);
  EXPECT_EQ(copied, (std::vector<int>{1, 2, 3}));
}

TEST(Style, ButtonStyleRepaintsTheCriteriaEditorsOnlyWhenItChanges) {
  TRecordingOwner owner;
  TDVStyle style(&owner);
  // dvsFlat is already the default, so this call changes nothing and repaints nothing.
  style.SetButtonStyle(dvsFlat);
  EXPECT_EQ(owner.AllRepaints(), 0);
  style.SetButtonStyle(dvs3DLook);
  EXPECT_EQ(style.ButtonStyle(), dvs3DLook);
  EXPECT_EQ(owner.criteriaRepaints, 1);
  EXPECT_EQ(owner.workAreaRepaints, 0);
}

TEST(Style, SetObjectStyleWithTheOwnObjectDoesNothing) {
  TRecordingOwner owner;
  TDVStyle style(&owner);
  // Passing the style's own object style changes nothing and repaints nothing.
  style.SetObjectStyle(style.ObjectStyle());
  EXPECT_EQ(owner.AllRepaints(), 0);
}

// Another object is assigned value by value and the work area is then repainted once more,
// even when no value changed.
TEST(Style, SetObjectStyleAssignsThenRepaintsTheWorkArea) {
  TRecordingOwner owner;
  TDVStyle style(&owner);
  const TDVObjectStyle equal;
  // equal matches the defaults, so no value changes and the only repaint is the closing one.
  style.SetObjectStyle(equal);
  EXPECT_EQ(owner.workAreaRepaints, 1);

  TDVObjectStyle other;
  other.SetFlat(false);
  other.SetBorderKind(dvkBump);
  style.SetObjectStyle(other);
  EXPECT_FALSE(style.ObjectStyle().Flat());
  EXPECT_EQ(style.ObjectStyle().BorderKind(), dvkBump);
  // The one earlier repaint, one for each of the two changed values, Flat and BorderKind, and the
  // closing repaint.
  EXPECT_EQ(owner.workAreaRepaints, 1 + 2 + 1);
  EXPECT_EQ(owner.criteriaRepaints, 0);
}

TEST(Style, AssignCopiesButtonStyleAndObjectStyle) {
  TRecordingOwner owner;
  TDVStyle target(&owner);
  const TDVObjectStyle* ownObjectStyle = &target.ObjectStyle();
  TDVStyle source;
  source.SetButtonStyle(dvsRaise);
  source.ObjectStyle().SetFlatButtons(false);
  // Assign writes into the object style the target already has; the work area gets one repaint,
  // for FlatButtons, with no closing repaint like the one SetObjectStyle adds.
  target.Assign(source);
  EXPECT_EQ(target.ButtonStyle(), dvsRaise);
  EXPECT_FALSE(target.ObjectStyle().FlatButtons());
  EXPECT_EQ(&target.ObjectStyle(), ownObjectStyle);
  EXPECT_EQ(owner.criteriaRepaints, 1);
  EXPECT_EQ(owner.workAreaRepaints, 1);
}

}  // namespace
}  // namespace dravel::test
