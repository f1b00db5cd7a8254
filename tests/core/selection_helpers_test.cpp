// Helpers the selection grid builds on: the source field of a column and renaming the table
// qualifier in a text.
#include <gtest/gtest.h>

#include "case_name.h"
#include "DVSelectParser.h"

namespace dravel {
namespace {

// One ReplaceQualifier case: the input text, the qualifier to replace, its replacement and the
// text expected back.
struct TQualifierCase {
  const char* text;
  const char* oldName;
  const char* newName;
  const char* expected;
};

// GoogleTest prints a parameter through this overload, so a failing case is named by its text and
// both names rather than by raw bytes.
void PrintTo(const TQualifierCase& c, std::ostream* os) {
  *os << test::CaseName(std::string(c.text) + " " + c.oldName + " " + c.newName);
}

class ReplaceQualifierTest : public ::testing::TestWithParam<TQualifierCase> {};

TEST_P(ReplaceQualifierTest, ReplacesEveryQualifierOnce) {
  const TQualifierCase& c = GetParam();
  EXPECT_EQ(ReplaceQualifier(c.text, c.oldName, c.newName), c.expected);
}

// A match needs the old name directly before a dot and in the same letter case, so "t.F", "F.T"
// and a bare "T" stay as they are. An empty new name leaves ".F", and an empty old name changes
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReplaceQualifierTest,
    ::testing::Values(TQualifierCase{"T.F", "T", "XT", "XT.F"},
                      // The end of a longer alias matches too.
                      TQualifierCase{"MYT.F", "T", "XT", "MYXT.F"},
                      TQualifierCase{"T.F + T.G", "T", "U", "U.F + U.G"},
                      // A new name holding the old one is not searched again.
                      TQualifierCase{"T.F", "T", "T.T", "T.T.F"},
                      TQualifierCase{"T.T.F", "T", "U", "U.U.F"},
                      TQualifierCase{"t.F", "T", "U", "t.F"}, TQualifierCase{"T", "T", "U", "T"},
                      TQualifierCase{"F.T", "T", "U", "F.T"}, TQualifierCase{"", "T", "U", ""},
                      TQualifierCase{"T.F", "T", "", ".F"}, TQualifierCase{"T.F", "", "U", "T.F"}));

// Each test parses a statement into parser, then asks FirstFieldArg about one column of its select
// list by zero-based position.
class FirstFieldArgTest : public ::testing::Test {
 protected:
  const TDVFunctionDef* FirstOf(int column) {
    return FirstFieldArg(*parser.TableDefs().FieldByIndex(column));
  }
  TDVSelectParser parser;
};

TEST_F(FirstFieldArgTest, FindsTheFirstFieldDepthFirst) {
  parser.SetSQL(
      "SELECT o.Qty, SUM(o.Qty), MAX(ROUND(o.Price, 2)), UPPER(TRIM(o.Code), o.Name), 42 "
      "FROM Orders o");
  ASSERT_TRUE(parser.Success());
  // For a column that is a plain field, the field found is the column's own definition, the same
  // pointer.
  const TDVFunctionDef* own = FirstOf(0);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own, parser.TableDefs().FieldByIndex(0));
  struct {
    int column;
    const char* text;
  } const cases[] = {{1, "Qty"}, {2, "Price"}, {3, "Code"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    const TDVFunctionDef* found = FirstOf(c.column);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Kind(), dvekField);
    EXPECT_EQ(found->Text(), c.text);
  }
  // The literal 42 holds no field anywhere, so nothing is found.
  EXPECT_EQ(FirstOf(4), nullptr);
}

}  // namespace
}  // namespace dravel
