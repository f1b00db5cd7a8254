// Each dialect's own syntax: read where the dialect (or the standard one, whose host does not
// say) has it, written back with the same meaning, and refused elsewhere at its first token.
#include <gtest/gtest.h>

#include <string>

#include "DVSelectParser.h"
#include "dialect_cases.h"

namespace dravel {
namespace {

// The name becomes the test's name; written is the expected text in the parser's layout, one
// clause or column per line, with LF breaks.
struct SyntaxCase {
  const char* name;
  TDVDialect dialect;
  const char* sql;
  const char* written;
};

class DialectSyntax : public ::testing::TestWithParam<SyntaxCase> {};

// WrittenStably also reads the written text again and checks it writes back unchanged.
TEST_P(DialectSyntax, IsKeptAsItMeans) {
  EXPECT_EQ(WrittenStably(GetParam().sql, GetParam().dialect), GetParam().written);
}

// Some cases change the text but keep the meaning. A doubled backtick inside backticks becomes one
// backtick in double quotes. A double quote inside brackets is doubled. FETCH NEXT becomes FETCH
// FIRST, and ROW ONLY becomes 1 ROWS ONLY.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialectSyntax,
    ::testing::Values(
        SyntaxCase{"BackticksAndBrackets", dvdSQLite,
                   "SELECT `my col`, [b c], `a``b`.x FROM `my table` AS [t t]",
                   "SELECT \n  \"t t\".\"my col\",\n  \"t t\".\"b c\",\n  \"a`b\".x\nFROM\n  \"my table\" "
                   "\"t t\"\n"},
        SyntaxCase{"BracketsHoldQuotes", dvdSQLite, "SELECT [a\"b] FROM t",
                   "SELECT \n  t.\"a\"\"b\"\nFROM\n  t\n"},
        SyntaxCase{"BackticksInTheStandardDialect", dvdStandard, "SELECT `a b` FROM t",
                   "SELECT \n  t.\"a b\"\nFROM\n  t\n"},
        SyntaxCase{"Casts", dvdPostgreSQL,
                   "SELECT a::int AS i, (a + b)::numeric(10, 2) AS n, y::text[] AS y, "
                   "z::timestamp with time zone AS z FROM t WHERE a::text <> '1'",
                   "SELECT \n  a::int AS i,\n  (a + b)::numeric(10, 2) AS n,\n  y::text[] AS y,\n"
                   "  z::timestamp with time zone AS z\nFROM\n  t\nWHERE\n  (a::text <> '1')\n"},
        SyntaxCase{"EscapeAndDollarStrings", dvdPostgreSQL,
                   "SELECT E'it\\'s' AS e, $$a 'b'$$ AS d, $x$$$ $x$ AS x FROM t WHERE a <> E'\\\\'",
                   "SELECT \n  E'it\\'s' AS e,\n  $$a 'b'$$ AS d,\n  $x$$$ $x$ AS x\nFROM\n  t\nWHERE\n"
                   "  (a <> E'\\\\')\n"},
        SyntaxCase{"ParametersStay", dvdPostgreSQL, "SELECT a FROM t WHERE a = $1 AND b = $2",
                   "SELECT \n  t.a\nFROM\n  t\nWHERE\n  (a = $1) AND \n  (b = $2)\n"},
        SyntaxCase{"DistinctOn", dvdPostgreSQL,
                   "SELECT DISTINCT ON (a, lower(b)) a, b FROM t ORDER BY a, lower(b)",
                   "SELECT DISTINCT ON (a, lower(b)) \n  t.a,\n  t.b\nFROM\n  t\nORDER BY\n  a,\n"
                   "  lower(b)\n"},
        SyntaxCase{"FetchFirst", dvdPostgreSQL,
                   "SELECT a FROM t ORDER BY a OFFSET 2 ROWS FETCH NEXT 5 ROWS ONLY",
                   "SELECT \n  t.a\nFROM\n  t\nORDER BY\n  a\nOFFSET 2 ROWS FETCH FIRST 5 ROWS ONLY\n"},
        SyntaxCase{"FetchOneRow", dvdStandard, "SELECT a FROM t FETCH FIRST ROW ONLY",
                   "SELECT \n  t.a\nFROM\n  t\nFETCH FIRST 1 ROWS ONLY\n"},
        SyntaxCase{"OffsetRowsAlone", dvdPostgreSQL, "SELECT a FROM t ORDER BY a OFFSET 3 ROWS",
                   "SELECT \n  t.a\nFROM\n  t\nORDER BY\n  a\nOFFSET 3 ROWS\n"}),
    [](const ::testing::TestParamInfo<SyntaxCase>& info) { return std::string(info.param.name); });

// Each case gives the token text and its one-based line and column where reading stops.
class DialectSyntaxRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(DialectSyntaxRefusals, NameTheFirstTokenNotTaken) { ExpectRefused(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Cases, DialectSyntaxRefusals,
    ::testing::Values(
        // Brackets hold array subscripts outside SQLite.
        RefusalCase{"BracketsOutsideSQLite", dvdStandard, "SELECT a[1] FROM t", "[", 1, 9},
        RefusalCase{"CastOnSQLite", dvdSQLite, "SELECT a::int FROM t", ":", 1, 9},
        RefusalCase{"CastWithoutType", dvdPostgreSQL, "SELECT a:: FROM t", "FROM", 1, 12},
        RefusalCase{"DistinctOnOnSQLite", dvdSQLite, "SELECT DISTINCT ON (a) a FROM t", "ON", 1,
                    17},
        RefusalCase{"DistinctOnWithoutParentheses", dvdPostgreSQL, "SELECT DISTINCT ON a FROM t",
                    "a", 1, 20},
        RefusalCase{"FetchOnSQLite", dvdSQLite, "SELECT a FROM t\r\nFETCH FIRST 1 ROWS ONLY",
                    "FETCH", 2, 1},
        RefusalCase{"FetchWithTies", dvdPostgreSQL,
                    "SELECT a FROM t ORDER BY a FETCH FIRST 3 ROWS WITH TIES", "WITH", 1, 47},
        // Errors name the text of a name in backticks or brackets, as of a name in quotes.
        RefusalCase{"NameInBackticksWhereNoneGoes", dvdSQLite, "SELECT a FROM t `b c` `d`", "d",
                    1, 24},
        RefusalCase{"EmptyNameInBrackets", dvdSQLite, "SELECT a FROM []", "", 1, 15},
        RefusalCase{"OffsetRowsOnSQLite", dvdSQLite, "SELECT a FROM t LIMIT 1 OFFSET 3 ROWS",
                    "ROWS", 1, 34}),
    RefusalName);

// A name in backticks or a string kept as written that is not closed is an error at its start.
TEST(DialectSyntax, UnclosedQuotesOfADialectAreErrors) {
  // pos is the column of the quote, bracket or E or $ that opens the unclosed text, not where
  // reading ran out.
  struct Case {
    TDVDialect dialect;
    const char* sql;
    int pos;
  };
  // In E'a\' the backslash escapes the last quote, so the string never closes. $q$a has no closing
  // $q$. In "WHERE b = `x" the backtick is at column 27.
  const Case cases[] = {{dvdSQLite, "SELECT `a FROM t", 8},
                        {dvdSQLite, "SELECT a FROM t WHERE b = `x", 27},
                        {dvdSQLite, "SELECT [a FROM t", 8},
                        {dvdPostgreSQL, "SELECT E'a\\' FROM t", 8},
                        {dvdPostgreSQL, "SELECT $q$a FROM t", 8}};
  for (const Case& c : cases) {
    TDVSelectParser parser;
    parser.SetDialect(c.dialect);
    // SetSQL reports the error by throwing EDVParserError, so ADD_FAILURE is reached only when the
    // statement is accepted.
    try {
      parser.SetSQL(c.sql);
      ADD_FAILURE() << c.sql << ": no error";
    } catch (const EDVParserError& e) {
      EXPECT_EQ(e.ErrorCode, dvecUnterminatedString) << c.sql;
      EXPECT_EQ(e.LineNo, 1) << c.sql;
      EXPECT_EQ(e.LinePos, c.pos) << c.sql;
    }
  }
}

}  // namespace
}  // namespace dravel
