// Field-type names, type families and which fields a link may join.
#include <gtest/gtest.h>

#include "DVFieldList.h"
#include "QtPrinters.h"

namespace dravel::test {
namespace {

// One member of the field-type enumeration with the name GetTypeName must give and the family
// TypeFamily must place it in.
struct TTypeCase {
  TDVFieldType type;
  const char* name;
  TDVTypeFamily family;
};

// Several types share a name, such as the five reported as "Integer", so the value's number is
// printed with it to tell the cases apart.
void PrintTo(const TTypeCase& c, std::ostream* os) {
  *os << c.name << " #" << int(c.type);
}

class FieldType : public ::testing::TestWithParam<TTypeCase> {};

// Both lookups are checked for the same member, so a member missing from either table fails here.
TEST_P(FieldType, NameAndFamily) {
  EXPECT_EQ(GetTypeName(GetParam().type), QLatin1String(GetParam().name));
  EXPECT_EQ(TypeFamily(GetParam().type), GetParam().family);
}

// Every member of the enumeration, in its order.
INSTANTIATE_TEST_SUITE_P(
    DVFieldList, FieldType,
    ::testing::Values(
        TTypeCase{ftUnknown, "String", dvtfOther}, TTypeCase{ftString, "String", dvtfString},
        TTypeCase{ftSmallint, "Integer", dvtfInteger}, TTypeCase{ftInteger, "Integer", dvtfInteger},
        TTypeCase{ftWord, "Integer", dvtfInteger}, TTypeCase{ftBoolean, "Boolean", dvtfOther},
        TTypeCase{ftFloat, "Float", dvtfFloat}, TTypeCase{ftCurrency, "Float", dvtfFloat},
        TTypeCase{ftBCD, "BCD", dvtfOther}, TTypeCase{ftDate, "Date", dvtfOther},
        TTypeCase{ftTime, "Time", dvtfOther}, TTypeCase{ftDateTime, "DateTime", dvtfOther},
        TTypeCase{ftBytes, "Bytes", dvtfOther}, TTypeCase{ftVarBytes, "VarBytes", dvtfOther},
        TTypeCase{ftAutoInc, "Integer", dvtfInteger}, TTypeCase{ftBlob, "Blob", dvtfOther},
        TTypeCase{ftMemo, "String", dvtfString}, TTypeCase{ftGraphic, "Graphic", dvtfOther},
        TTypeCase{ftFmtMemo, "String", dvtfString},
        TTypeCase{ftParadoxOle, "ParadoxOle", dvtfOther},
        TTypeCase{ftDBaseOle, "DBaseOle", dvtfOther},
        TTypeCase{ftTypedBinary, "Typed binary", dvtfOther},
        TTypeCase{ftCursor, "Cursor", dvtfOther}, TTypeCase{ftFixedChar, "String", dvtfString},
        TTypeCase{ftWideString, "String", dvtfString},
        TTypeCase{ftLargeint, "Integer", dvtfInteger}, TTypeCase{ftADT, "ADT", dvtfOther},
        TTypeCase{ftArray, "Array", dvtfOther}, TTypeCase{ftReference, "Reference", dvtfOther},
        TTypeCase{ftDataSet, "Data set", dvtfOther}, TTypeCase{ftOraBlob, "Ora blob", dvtfOther},
        TTypeCase{ftOraClob, "Ora clob", dvtfOther}, TTypeCase{ftVariant, "Variant", dvtfOther},
        TTypeCase{ftInterface, "Interface", dvtfOther},
        TTypeCase{ftIDispatch, "IDispatch", dvtfOther}, TTypeCase{ftGuid, "Guid", dvtfOther}));

// One past ftGuid, the last member, lies outside the enumeration: it has an empty name and falls
// into the catch-all family.
TEST(FieldTypeName, AValueOutsideTheEnumerationHasNoName) {
  const auto beyond = static_cast<TDVFieldType>(ftGuid + 1);
  EXPECT_TRUE(GetTypeName(beyond).isEmpty());
  EXPECT_EQ(TypeFamily(beyond), dvtfOther);
}

// One link attempt: the type of the dragged field, the type of the field it is dropped on, and
// whether TypesFit must allow the join.
struct TFitCase {
  TDVFieldType dragged;
  TDVFieldType target;
  bool fits;
};

// The printed name joins each type's name and number with "_onto_", since names alone repeat
// across types.
void PrintTo(const TFitCase& c, std::ostream* os) {
  *os << GetTypeName(c.dragged).toStdString() << int(c.dragged) << "_onto_"
      << GetTypeName(c.target).toStdString() << int(c.target);
}

class LinkTypeFit : public ::testing::TestWithParam<TFitCase> {};

// The failure message repeats both numeric values so the pair is visible without the parameter
// name.
TEST_P(LinkTypeFit, FollowsTheFamilies) {
  EXPECT_EQ(TypesFit(GetParam().dragged, GetParam().target), GetParam().fits)
      << int(GetParam().dragged) << " onto " << int(GetParam().target);
}

// Integer types fit any other integer type and currency fits float, but integer does not fit float
// and BCD is outside the float family. The string family, memo and fixed char included, joins
// within itself only.
INSTANTIATE_TEST_SUITE_P(
    DVFieldList, LinkTypeFit,
    ::testing::Values(TFitCase{ftSmallint, ftLargeint, true}, TFitCase{ftAutoInc, ftWord, true},
                      TFitCase{ftInteger, ftFloat, false}, TFitCase{ftCurrency, ftFloat, true},
                      TFitCase{ftFloat, ftBCD, false}, TFitCase{ftMemo, ftFixedChar, true},
                      TFitCase{ftWideString, ftString, true}, TFitCase{ftString, ftInteger, false},
                      // Types outside the families join only themselves.
                      TFitCase{ftDate, ftDate, true}, TFitCase{ftDate, ftDateTime, false},
                      TFitCase{ftUnknown, ftUnknown, true}, TFitCase{ftUnknown, ftString, false},
                      TFitCase{ftString, ftUnknown, false}, TFitCase{ftBlob, ftMemo, false}));

}  // namespace
}  // namespace dravel::test
