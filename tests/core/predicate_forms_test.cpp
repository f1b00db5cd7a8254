// The comparisons a statement may use beyond the designer's operators, postfix NULL tests,
// patterns with ESCAPE, and USING: each read, kept and written as it means, or refused where
// its dialect does not take it.
#include <gtest/gtest.h>

#include <string>

#include "DVSelectParser.h"
#include "dialect_cases.h"

namespace dravel {
namespace {

// One statement read in the given dialect, with the test's name, which the instantiation below
// turns into the case's name.
struct FormCase {
  const char* name;
  TDVDialect dialect;
  const char* sql;
  const char* where;  // the WHERE clause or the FROM clause written, from its keyword on
};

class PredicateForms : public ::testing::TestWithParam<FormCase> {};

// The written text must hold the first line of `where` and, from there to its very end, equal
// `where`, so nothing may follow the expected clause; in UsingAfterAnOn the search is for "FROM"
// and the rest must run through the WHERE item.
TEST_P(PredicateForms, AreKeptAsTheyMean) {
  const FormCase& c = GetParam();
  const std::string written = WrittenStably(c.sql, c.dialect);
  const std::string wanted = c.where;
  // Only the first line is searched for, since the keyword alone marks where the clause begins;
  // with no line break find gives npos and substr takes the whole text.
  const size_t at = written.find(wanted.substr(0, wanted.find('\n')));
  ASSERT_NE(at, std::string::npos) << written;
  EXPECT_EQ(written.substr(at), wanted);
}

// The expected texts show what is rewritten: JOIN becomes INNER JOIN, LEFT JOIN becomes LEFT OUTER
// JOIN, ISNULL and NOTNULL become IS NULL and IS NOT NULL, each condition and each NOT gets its
// own parentheses, and the ON read as b.k = a.k is written with the table before first.
INSTANTIATE_TEST_SUITE_P(
    Cases, PredicateForms,
    ::testing::Values(
        FormCase{"IsBetweenTwoValues", dvdSQLite, "SELECT a FROM t WHERE a IS b AND c IS NOT d + 1",
                 "WHERE\n  (a IS b) AND \n  (c IS NOT d + 1)\n"},
        FormCase{"IsDistinctFrom", dvdPostgreSQL,
                 "SELECT a FROM t WHERE a IS DISTINCT FROM b OR a IS NOT DISTINCT FROM NULL",
                 "WHERE\n  (a IS DISTINCT FROM b) OR \n  (a IS NOT DISTINCT FROM NULL)\n"},
        FormCase{"IsNullStaysTheDesignersOperator", dvdStandard,
                 "SELECT a FROM t WHERE a IS NULL AND b IS NOT NULL",
                 "WHERE\n  (a IS NULL) AND \n  (b IS NOT NULL)\n"},
        FormCase{"PostfixNullTests", dvdSQLite,
                 "SELECT a FROM t WHERE a ISNULL OR b NOTNULL OR c NOT NULL",
                 "WHERE\n  (a IS NULL) OR \n  (b IS NOT NULL) OR \n  (c IS NOT NULL)\n"},
        FormCase{"LikeWithEscape", dvdStandard,
                 "SELECT a FROM t WHERE a LIKE '5!%' ESCAPE '!' AND b NOT LIKE c || '%' ESCAPE '\\'",
                 "WHERE\n  (a LIKE '5!%' ESCAPE '!') AND \n  (b NOT LIKE c || '%' ESCAPE '\\')\n"},
        FormCase{"SQLitePatterns", dvdSQLite,
                 "SELECT a FROM t WHERE a GLOB 'x*' AND b NOT REGEXP '^y' AND c MATCH 'z'",
                 "WHERE\n  (a GLOB 'x*') AND \n  (b NOT REGEXP '^y') AND \n  (c MATCH 'z')\n"},
        FormCase{"PostgreSQLPatterns", dvdPostgreSQL,
                 "SELECT a FROM t WHERE a ILIKE 'x%' ESCAPE '#' OR b NOT ILIKE 'y'",
                 "WHERE\n  (a ILIKE 'x%' ESCAPE '#') OR \n  (b NOT ILIKE 'y')\n"},
        FormCase{"NotBeforeAnyCondition", dvdStandard,
                 "SELECT a FROM t WHERE NOT (a = 1 OR b = 2) AND NOT c GLOB 'x'",
                 "WHERE\n  (NOT ((a = 1) OR \n  (b = 2))) AND \n  (NOT ((c GLOB 'x')))\n"},
        FormCase{"BetweenExpressions", dvdStandard,
                 "SELECT a FROM t WHERE a BETWEEN b + 1 AND abs(c) * 2",
                 "WHERE\n  (a BETWEEN b + 1 AND abs(c) * 2)\n"},
        FormCase{"Using", dvdStandard, "SELECT * FROM a JOIN b USING (x, \"y z\") LEFT JOIN c USING (w)",
                 "FROM\n  a \n  INNER JOIN b USING (x, \"y z\") \n  LEFT OUTER JOIN c USING (w)\n"},
        FormCase{"UsingAfterAnOn", dvdStandard,
                 "SELECT * FROM a JOIN b ON b.k = a.k JOIN c USING (x) WHERE x > 1",
                 "FROM\n  a \n  INNER JOIN b ON (a.k = b.k) \n  INNER JOIN c USING (x)\nWHERE\n  "
                 "(x > 1)\n"}),
    [](const ::testing::TestParamInfo<FormCase>& info) { return std::string(info.param.name); });

// A USING is held as one join for each of its columns, from the table before to the table it
// joins, so that the diagram links them.
TEST(PredicateForms, UsingJoinsLinkTheTableBefore) {
  // c follows b, so both columns of USING (x, y) are held on b, the table before c, and a keeps
  // only its ON join to b; each USING join names the same field on both sides.
  TDVSelectParser parser;
  Read(parser, "SELECT * FROM a JOIN b ON a.k = b.k JOIN c USING (x, y)");
  const TDVJoinDefs& joins = parser.TableDefs().FindByAlias("b")->Joins();
  ASSERT_EQ(joins.Count(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(joins.Items(i)->Using);
    EXPECT_EQ(joins.Items(i)->RightTable, "c");
    EXPECT_EQ(joins.Items(i)->LeftField, joins.Items(i)->RightField);
  }
  EXPECT_EQ(joins.Items(1)->LeftField, "y");
  EXPECT_FALSE(parser.TableDefs().FindByAlias("a")->Joins().Items(0)->Using);
}

// A link the designer adds to a JOIN read from USING makes it an ON: USING holds equal names
// only.
TEST(PredicateForms, UsingWithAnotherLinkBecomesOn) {
  TDVSelectParser parser;
  // Plain names let the search below match a.x without quotes.
  parser.Scanner()->QuoteIdentifiers = false;
  Read(parser, "SELECT a.k FROM a JOIN b USING (x)");
  // a is the table before b, so the added link goes with the USING join on a; since k and m differ
  // it cannot be a USING column, and both links are written as one ON.
  TDVJoinDef* link = parser.TableDefs().FindByAlias("a")->Joins().Add();
  link->LeftField = "k";
  link->RightTable = "b";
  link->RightField = "m";
  EXPECT_NE(Written(parser).find("INNER JOIN b ON (a.x = b.x) AND (a.k = b.m)"), std::string::npos)
      << Written(parser);
}

class PredicateRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(PredicateRefusals, NameTheFirstTokenNotTaken) { ExpectRefused(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Cases, PredicateRefusals,
    ::testing::Values(
        RefusalCase{"GlobOnPostgreSQL", dvdPostgreSQL, "SELECT a FROM t WHERE a GLOB 'x'", "GLOB", 1,
                    25},
        RefusalCase{"ILikeOnSQLite", dvdSQLite, "SELECT a FROM t\r\nWHERE a ILIKE 'x'", "ILIKE", 2,
                    9},
        RefusalCase{"EscapeAfterGlob", dvdSQLite, "SELECT a FROM t WHERE a GLOB 'x' ESCAPE 'y'",
                    "ESCAPE", 1, 34},
        RefusalCase{"NaturalJoin", dvdStandard, "SELECT * FROM a NATURAL JOIN b", "NATURAL", 1, 17},
        RefusalCase{"UsingAfterAComma", dvdStandard, "SELECT * FROM t, a JOIN b USING (x)", "USING",
                    1, 27},
        RefusalCase{"UsingOfAnExpression", dvdStandard, "SELECT * FROM a JOIN b USING (a.x)", ".",
                    1, 32},
        RefusalCase{"UsingWithoutParentheses", dvdStandard, "SELECT * FROM a JOIN b USING x", "x",
                    1, 30},
        RefusalCase{"UsingAmongLooseJoins", dvdStandard,
                    "SELECT * FROM a JOIN b JOIN c USING (x)", "JOIN", 1, 24},
        RefusalCase{"UsingAnEmptyName", dvdStandard, "SELECT * FROM a JOIN b USING (\"\")", "", 1,
                    31}),
    RefusalName);

}  // namespace
}  // namespace dravel
