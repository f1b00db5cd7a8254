// The colour palette: defaults, the unchanged-value rule, which view each colour repaints, and
// Assign's order and repaints.
#include <gtest/gtest.h>

#include <QPalette>
#include <vector>

#include "DVSettings.h"
#include "QtPrinters.h"
#include "RecordingOwner.h"

namespace dravel {

// A system colour prints by its numeric identifier, a fixed colour by its hex name.
void PrintTo(const TDVColor& c, std::ostream* os) {
  if (c.IsSystem()) {
    *os << "system colour " << int(c.System());
  } else {
    *os << QColor(c.Rgb()).name().toStdString();
  }
}

namespace test {
namespace {

// One palette colour: its getter and setter as member pointers, its default, and the view a change
// to it must repaint.
struct TColourCase {
  const char* name;
  TDVColor (TDVPalette::*get)() const;
  void (TDVPalette::*set)(TDVColor);
  TDVColor defaultValue;
  TView view;
};

void PrintTo(const TColourCase& c, std::ostream* os) { *os << c.name; }

// In the order in which Assign copies the colours.
const std::vector<TColourCase>& ColourCases() {
  // The three criteria-editor colours come first, then the six work-area colours; the ordering
  // test depends on this order.
  static const std::vector<TColourCase> cases = {
      {"ActiveCondition", &TDVPalette::ActiveCondition, &TDVPalette::SetActiveCondition,
       TDVColor::FromRgb(0xFF, 0xFF, 0xFF), TView::CriteriaEditors},
      {"ConditionText", &TDVPalette::ConditionText, &TDVPalette::SetConditionText,
       TDVColor::FromRgb(0x00, 0x00, 0x00), TView::CriteriaEditors},
      {"ConditionItemText", &TDVPalette::ConditionItemText, &TDVPalette::SetConditionItemText,
       TDVColor::FromRgb(0x00, 0x00, 0x80), TView::CriteriaEditors},
      {"TableClient", &TDVPalette::TableClient, &TDVPalette::SetTableClient,
       TDVColor::FromRgb(0xFF, 0xFF, 0xFF), TView::WorkArea},
      {"ItemText", &TDVPalette::ItemText, &TDVPalette::SetItemText,
       TDVColor::FromRgb(0x00, 0x00, 0x00), TView::WorkArea},
      {"SelectedItemText", &TDVPalette::SelectedItemText, &TDVPalette::SetSelectedItemText,
       TDVColor::FromRgb(0xFF, 0xFF, 0xFF), TView::WorkArea},
      {"ProcClient", &TDVPalette::ProcClient, &TDVPalette::SetProcClient,
       TDVColor::FromSystem(dvscInfoBackground), TView::WorkArea},
      {"ActiveCaption", &TDVPalette::ActiveCaption, &TDVPalette::SetActiveCaption,
       TDVColor::FromRgb(0xC0, 0xC0, 0xC0), TView::WorkArea},
      {"InactiveCaption", &TDVPalette::InactiveCaption, &TDVPalette::SetInactiveCaption,
       TDVColor::FromSystem(dvscButtonFace), TView::WorkArea},
  };
  return cases;
}

// A colour that none of the defaults has.
const TDVColor kOther = TDVColor::FromRgb(0x12, 0x34, 0x56);

// The view a change must not repaint.
TView OtherView(TView view) {
  return view == TView::WorkArea ? TView::CriteriaEditors : TView::WorkArea;
}

// owner is declared before palette, so it is built first and destroyed last, outliving the palette
// that refers to it.
class PaletteColour : public ::testing::TestWithParam<TColourCase> {
 protected:
  TRecordingOwner owner;
  TDVPalette palette{&owner};
};

TEST_P(PaletteColour, StartsAtItsDefault) {
  EXPECT_EQ((palette.*GetParam().get)(), GetParam().defaultValue);
}

// Passing the getter's own result back to the setter must not count as a change.
TEST_P(PaletteColour, SettingTheCurrentValueRepaintsNothing) {
  const TColourCase& c = GetParam();
  (palette.*c.set)((palette.*c.get)());
  EXPECT_EQ(owner.AllRepaints(), 0);
}

// A change repaints only its own view, once; setting the same value again adds no repaint, so the
// total stays at 1.
TEST_P(PaletteColour, AChangeIsStoredAndRepaintsItsViewOnce) {
  const TColourCase& c = GetParam();
  (palette.*c.set)(kOther);
  EXPECT_EQ((palette.*c.get)(), kOther);
  EXPECT_EQ(owner.Repaints(c.view), 1);
  EXPECT_EQ(owner.Repaints(OtherView(c.view)), 0);
  (palette.*c.set)(kOther);
  EXPECT_EQ(owner.AllRepaints(), 1);
}

// The source has no owner; only the one colour that differs from the target's default makes the
// target repaint.
TEST_P(PaletteColour, AssignRepaintsOnlyForTheColourThatDiffers) {
  const TColourCase& c = GetParam();
  TDVPalette source;
  (source.*c.set)(kOther);
  palette.Assign(source);
  EXPECT_EQ((palette.*c.get)(), kOther);
  EXPECT_EQ(owner.Repaints(c.view), 1);
  EXPECT_EQ(owner.Repaints(OtherView(c.view)), 0);
}

// In design mode the value is still stored but neither view is repainted.
TEST_P(PaletteColour, DesignModeStoresWithoutRepainting) {
  const TColourCase& c = GetParam();
  owner.designMode = true;
  (palette.*c.set)(kOther);
  EXPECT_EQ((palette.*c.get)(), kOther);
  EXPECT_EQ(owner.AllRepaints(), 0);
}

INSTANTIATE_TEST_SUITE_P(Palette, PaletteColour, ::testing::ValuesIn(ColourCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// With no owner the setter has no view to repaint and still stores the value.
TEST(Palette, WithoutOwnerAChangeIsStored) {
  TDVPalette palette;
  palette.SetTableClient(kOther);
  EXPECT_EQ(palette.TableClient(), kOther);
}

// Each repaint must come after exactly the colours before it in the copy order, so a view that
// reads the palette while repainting sees the earlier colours already copied.
TEST(Palette, AssignCopiesTheColoursInOrderOneRepaintEach) {
  // Colour i becomes RGB (0x10, 0x20, i), which differs from every default, so all nine colours
  // change and each should cause one repaint.
  const auto& cases = ColourCases();
  TDVPalette source;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    (source.*cases[i].set)(TDVColor::FromRgb(0x10, 0x20, static_cast<int>(i)));
  }
  TRecordingOwner owner;
  TDVPalette target(&owner);
  std::vector<int> copiedAtRepaint;
  std::vector<TView> views;
  // At each repaint the callback counts how many leading colours already match the source and
  // checks that none after them does yet.
  owner.onRepaint = [&](TView view) {
    std::size_t copied = 0;
    while (copied < cases.size() &&
           (target.*cases[copied].get)() == (source.*cases[copied].get)()) {
      ++copied;
    }
    for (std::size_t rest = copied; rest < cases.size(); ++rest) {
      EXPECT_NE((target.*cases[rest].get)(), (source.*cases[rest].get)()) << cases[rest].name;
    }
    copiedAtRepaint.push_back(static_cast<int>(copied));
    views.push_back(view);
  };
  target.Assign(source);

  // The i-th repaint (from 0) must see i + 1 colours copied and be for the view of colour i, so
  // nine repaints in case order.
  std::vector<int> expectedCopied;
  std::vector<TView> expectedViews;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    expectedCopied.push_back(static_cast<int>(i) + 1);
    expectedViews.push_back(cases[i].view);
  }
  EXPECT_EQ(copiedAtRepaint, expectedCopied);
  EXPECT_EQ(views, expectedViews);
}

// Two default-made palettes are equal, so Assign changes nothing and repaints nothing.
TEST(Palette, AssigningAnEqualPaletteRepaintsNothing) {
  TRecordingOwner owner;
  TDVPalette target(&owner);
  TDVPalette source;
  target.Assign(source);
  EXPECT_EQ(owner.AllRepaints(), 0);
}

// ---- TDVColor ---------------------------------------------------------------------------------

TEST(Color, SystemColoursFollowThePaletteAndFixedColoursDoNot) {
  // System colours resolve from the Active group: info background from ToolTipBase, button face
  // from Button; a fixed colour resolves to itself.
  QPalette palette;
  palette.setColor(QPalette::Active, QPalette::ToolTipBase, QColor(1, 2, 3));
  palette.setColor(QPalette::Active, QPalette::Button, QColor(4, 5, 6));
  EXPECT_EQ(TDVColor::FromSystem(dvscInfoBackground).resolve(palette), QColor(1, 2, 3));
  EXPECT_EQ(TDVColor::FromSystem(dvscButtonFace).resolve(palette), QColor(4, 5, 6));
  EXPECT_EQ(TDVColor::FromRgb(7, 8, 9).resolve(palette), QColor(7, 8, 9));
}

// FromRgb drops the alpha, so a fully transparent input equals the opaque colour and resolves with
// alpha 255.
TEST(Color, AlphaIsNotPartOfTheSetting) {
  const TDVColor fromTransparent = TDVColor::FromRgb(qRgba(10, 20, 30, 0));
  EXPECT_EQ(fromTransparent, TDVColor::FromRgb(10, 20, 30));
  EXPECT_EQ(fromTransparent.resolve(QPalette()).alpha(), 255);
}

// Replacing a theme colour by the RGB value it happens to have now is still a change.
TEST(Color, ASystemColourIsNotEqualToItsCurrentValue) {
  QPalette palette;
  palette.setColor(QPalette::Active, QPalette::Button, QColor(4, 5, 6));
  const TDVColor system = TDVColor::FromSystem(dvscButtonFace);
  EXPECT_NE(system, TDVColor::FromColor(system.resolve(palette)));

  TRecordingOwner owner;
  TDVPalette settings(&owner);
  settings.SetInactiveCaption(TDVColor::FromColor(system.resolve(palette)));
  EXPECT_EQ(owner.workAreaRepaints, 1);
}

}  // namespace
}  // namespace test
}  // namespace dravel
