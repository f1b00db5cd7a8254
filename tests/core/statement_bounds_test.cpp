// Where a statement begins and ends: comments and blanks around it, one statement only, NUL
// bytes, and messages that show the text the user wrote, bytes that are not UTF-8 escaped.
#include <gtest/gtest.h>

#include <string>

#include "case_name.h"
#include "DVResource.h"
#include "DVSelectParser.h"
#include "parse_seen.h"

namespace dravel {
namespace {

struct BoundCase {
  const char* name;
  std::string sql;
  const char* message;
  std::string token;
  int line;
  int pos;
};

void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.name; }

class StatementBounds : public ::testing::TestWithParam<BoundCase> {};

// The error names the first token that is not blank space after the statement (or the NUL
// byte), where it stands in the text, through the event and as the exception.
TEST_P(StatementBounds, RefuseWhatFollowsTheStatement) {
  const BoundCase& c = GetParam();
  TDVSelectParser parser;
  const ErrorSeen seen = Parse(parser, c.sql);
  ASSERT_TRUE(seen.raised);
  EXPECT_EQ(seen.message, c.message);
  EXPECT_EQ(seen.token, c.token);
  EXPECT_EQ(seen.line, c.line);
  EXPECT_EQ(seen.pos, c.pos);

  TDVSelectParser raising;
  try {
    raising.SetSQL(c.sql);
    ADD_FAILURE() << "no exception";
  } catch (const EDVParserError& e) {
    EXPECT_EQ(std::string(e.what()), c.message);
    EXPECT_EQ(e.LineNo, c.line);
    EXPECT_EQ(e.LinePos, c.pos);
  }
  EXPECT_FALSE(raising.Success());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StatementBounds,
    ::testing::Values(
        BoundCase{"SecondStatement", "SELECT a FROM t; SELECT b FROM u",
                  "Only one statement can be read: 'SELECT' at position 18 of line 1 follows it.",
                  "SELECT", 1, 18},
        BoundCase{"SecondSemicolon", "SELECT a FROM t;;",
                  "Only one statement can be read: ';' at position 17 of line 1 follows it.", ";", 1,
                  17},
        BoundCase{"AfterCommentsOnTheNextLine",
                  "SELECT a FROM t ORDER BY a; -- a note\r\n/* more */ x",
                  "Only one statement can be read: 'x' at position 12 of line 2 follows it.", "x", 2,
                  12},
        BoundCase{"UnterminatedStringAfterTheStatement", "SELECT a FROM t; garbage 'unterminated",
                  "Only one statement can be read: 'garbage' at position 18 of line 1 follows it.",
                  "garbage", 1, 18},
        BoundCase{"StatementAfterALoneSemicolon", " ; SELECT a FROM t",
                  "Only one statement can be read: 'SELECT' at position 4 of line 1 follows it.",
                  "SELECT", 1, 4},
        BoundCase{"NulInAString", std::string("SELECT 'a\0b' FROM t", 19),
                  "Invalid token '\\x00' at position 10 of line 1.", std::string(1, '\0'), 1,
                  10},
        BoundCase{"NulOnTheThirdLine", std::string("SELECT a\r\nFROM t\r\n\0WHERE", 23),
                  "Invalid token '\\x00' at position 1 of line 3.", std::string(1, '\0'), 3,
                  1},
        BoundCase{"NulAfterTheStatement", std::string("SELECT a FROM t; --\0", 20),
                  "Invalid token '\\x00' at position 20 of line 1.", std::string(1, '\0'), 1,
                  20},
        BoundCase{"NotUtf8", "SELECT a FROM t \xff\xfe",
                  "Invalid token '\\xFF\\xFE' at position 17 of line 1.", "\xff\xfe", 1, 17},
        BoundCase{"CommentsKeepPositions", "SELECT a /* one\r\ntwo */ FROM t -- x\r\nWHERE a = = 1",
                  "Invalid token '=' at position 11 of line 3.", "=", 3, 11}),
    [](const ::testing::TestParamInfo<BoundCase>& info) { return std::string(info.param.name); });

// The token of a NUL byte is the byte itself, for a host that selects it in the text.
TEST(StatementBounds, NulTokenIsTheByte) {
  TDVSelectParser parser;
  const ErrorSeen seen = Parse(parser, std::string("SELECT \0", 8));
  EXPECT_EQ(seen.token, std::string(1, '\0'));
}

// Blanks and one ";" around a statement read as the statement alone; blank text (comments
// included) holds no statement and clears the model.
TEST(StatementBounds, OneSemicolonAndBlankTextHoldNothingMore) {
  const char* const plain = "SELECT a, b FROM t WHERE b > 1";
  TDVSelectParser reference;
  ASSERT_FALSE(Parse(reference, plain).raised);
  const std::string expected = reference.GetSQL();
  const char* const noisy[] = {
      "SELECT a, b FROM t WHERE b > 1;",
      "  SELECT a,b FROM t\r\nWHERE b>1 ; ",
  };
  for (const char* sql : noisy) {
    TDVSelectParser parser;
    EXPECT_FALSE(Parse(parser, sql).raised) << sql;
    EXPECT_FALSE(parser.NoStatement()) << sql;
    EXPECT_EQ(parser.GetSQL(), expected) << sql;
  }
  const char* const blank[] = {"", "  \t", "-- only a note", "/* a\r\nnote */", ";", " ; -- x"};
  for (const char* sql : blank) {
    TDVSelectParser parser;
    ASSERT_FALSE(Parse(parser, plain).raised);
    EXPECT_FALSE(Parse(parser, sql).raised) << sql;
    EXPECT_TRUE(parser.NoStatement()) << sql;
    EXPECT_EQ(parser.TableDefs().Count(), 0) << sql;
  }
}

// Comment marks inside strings and quoted names are text, and a minus sign stays one.
TEST(StatementBounds, CommentMarksInQuotesAreText) {
  TDVSelectParser parser;
  ASSERT_FALSE(
      Parse(parser, "SELECT \"a--b\" FROM t WHERE c = '/* x */' AND d = '--' AND e > 2 - 1").raised);
  EXPECT_EQ(parser.GetSQL(),
            "SELECT \r\n  \"t\".\"a--b\"\r\nFROM\r\n  \"t\"\r\nWHERE\r\n  (\"c\" = '/* x */') AND "
            "\r\n  (\"d\" = '--') AND \r\n  (\"e\" > 2 - 1)\r\n");
}

// A text cut from a larger one counts lines from its first line's number there.
TEST(StatementBounds, FirstLineNumberCountsOn) {
  TDVSelectParser parser;
  parser.Scanner()->FirstLineNo = 7;
  ErrorSeen seen = Parse(parser, "SELECT a FROM t WHERE x = 1 blah");
  EXPECT_EQ(seen.message, "Invalid token 'blah' at position 29 of line 7.");
  EXPECT_EQ(seen.line, 7);
  seen = Parse(parser, "SELECT a\r\nFROM t; x");
  EXPECT_EQ(seen.message, "Only one statement can be read: 'x' at position 9 of line 8 follows it.");
  seen = Parse(parser, std::string("SELECT \0", 8));
  EXPECT_EQ(seen.line, 7);
}

TEST(EscapedText, ShowsWhatIsNotUtf8AsHex) {
  const struct {
    std::string text;
    const char* shown;
  } cases[] = {
      {"plain", "plain"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
      {"\xff", "\\xFF"},
      {"a\xc3", "a\\xC3"},                              // cut short at the end
      {"\xc3(", "\\xC3("},                              // cut short before ASCII
      {"\xc0\xaf", "\\xC0\\xAF"},                        // overlong
      {"\xe0\x80\xaf", "\\xE0\\x80\\xAF"},                // overlong, three bytes
      {"\xed\xa0\x80", "\\xED\\xA0\\x80"},                // a surrogate
      {"\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},        // above U+10FFFF
      {std::string("a\0b", 3), "a\\x00b"},
      {"tab\there\x7f", "tab\\x09here\\x7F"},
  };
  for (const auto& c : cases) EXPECT_EQ(EscapedText(c.text), c.shown) << c.shown;
}

}  // namespace
}  // namespace dravel
