// Option and visible-tab sets: member n is bit n of the stored byte.
#include <gtest/gtest.h>

#include "DVSettings.h"

namespace dravel::test {
namespace {

// An option member and the bit it must occupy in the byte form of the set.
struct TOptionCase {
  TDVOption member;
  int bit;
};

void PrintTo(const TOptionCase& c, std::ostream* os) { *os << "bit" << c.bit; }

class OptionBit : public ::testing::TestWithParam<TOptionCase> {};

// A set holding just one member gives the byte 1 << bit, and FromByte turns that byte back into
// the same set; for dvoShowFieldTypes at bit 3 the byte is 8.
TEST_P(OptionBit, MemberIsItsBit) {
  const TDVOptions set{GetParam().member};
  EXPECT_EQ(set.ToByte(), 1 << GetParam().bit);
  EXPECT_EQ(TDVOptions::FromByte(static_cast<std::uint8_t>(1 << GetParam().bit)), set);
}

INSTANTIATE_TEST_SUITE_P(Options, OptionBit,
                         ::testing::Values(TOptionCase{dvoRowSelect, 0},
                                           TOptionCase{dvoDragFieldName, 1},
                                           TOptionCase{dvoHideSelection, 2},
                                           TOptionCase{dvoShowFieldTypes, 3}));

// The same pairing for visible tabs: a tab member and the bit it must occupy.
struct TTabCase {
  TDVVisibleTab member;
  int bit;
};

void PrintTo(const TTabCase& c, std::ostream* os) { *os << "bit" << c.bit; }

class VisibleTabBit : public ::testing::TestWithParam<TTabCase> {};

TEST_P(VisibleTabBit, MemberIsItsBit) {
  const TDVVisibleTabs set{GetParam().member};
  EXPECT_EQ(set.ToByte(), 1 << GetParam().bit);
  EXPECT_EQ(TDVVisibleTabs::FromByte(static_cast<std::uint8_t>(1 << GetParam().bit)), set);
}

INSTANTIATE_TEST_SUITE_P(VisibleTabs, VisibleTabBit,
                         ::testing::Values(TTabCase{dvtCriterions, 0}, TTabCase{dvtSelection, 1},
                                           TTabCase{dvtGroupCriterions, 2},
                                           TTabCase{dvtSorting, 3}));

// The default options hold only row select (byte 1); the default tabs hold all four members (byte
// 0xF).
TEST(FlagSet, Defaults) {
  EXPECT_EQ(DefaultOptions(), TDVOptions{dvoRowSelect});
  EXPECT_EQ(DefaultVisibleTabs(),
            (TDVVisibleTabs{dvtCriterions, dvtSelection, dvtGroupCriterions, dvtSorting}));
}

// FromByte keeps only the four low member bits: 0xFF gives the full set, and 0xF0, which has none
// of them, gives an empty set whose byte is 0.
TEST(FlagSet, BitsBeyondTheMembersAreDropped) {
  EXPECT_EQ(TDVOptions::FromByte(0xFF), TDVOptions::All());
  EXPECT_EQ(TDVOptions::FromByte(0xF0).ToByte(), 0);
}

// Excluding dvoDragFieldName, which is not in the set, changes nothing; Set with false removes the
// member like Exclude, leaving the set empty.
TEST(FlagSet, IncludeAndExcludeTouchOnlyTheirMember) {
  TDVOptions set = DefaultOptions();
  set.Include(dvoShowFieldTypes);
  EXPECT_TRUE(set.Contains(dvoRowSelect));
  EXPECT_TRUE(set.Contains(dvoShowFieldTypes));
  set.Exclude(dvoRowSelect);
  set.Exclude(dvoDragFieldName);
  EXPECT_EQ(set, TDVOptions{dvoShowFieldTypes});
  set.Set(dvoShowFieldTypes, false);
  EXPECT_TRUE(set.IsEmpty());
}

}  // namespace
}  // namespace dravel::test
