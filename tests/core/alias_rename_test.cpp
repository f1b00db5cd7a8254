// Renaming a table's alias renames it wherever the model names it, also inside the texts it
// keeps as written, and nowhere else.
#include <gtest/gtest.h>

#include <string>

#include "DVSelectParser.h"
#include "dialect_cases.h"

namespace dravel {
namespace {

// One rename: the statement read under a dialect, the alias renamed from oldAlias to newAlias, and
// the exact text expected from WrittenStably afterwards.
struct RenameCase {
  const char* name;
  TDVDialect dialect;
  const char* sql;
  const char* oldAlias;
  const char* newAlias;
  const char* written;
};

class AliasRename : public ::testing::TestWithParam<RenameCase> {};

TEST_P(AliasRename, ReachesKeptTexts) {
  const RenameCase& c = GetParam();
  TDVSelectParser parser;
  Unquoted(parser, c.dialect);
  Read(parser, c.sql);
  // The alias changes in the FROM item and in each qualifier naming it, also inside texts kept as
  // written such as CASE, CAST, the extra join condition, ORDER BY expressions and LIMIT.
  parser.RenameAlias(c.oldAlias, c.newAlias);
  // The renamed statement reads back as it is written.
  EXPECT_EQ(WrittenStably(parser.GetSQL(), c.dialect), c.written);
}

// Strings that look like qualified names ('c.x', 'C.NAME', 'C.') stay, and so does the longer
// alias cc. Under PostgreSQL, unquoted C and quoted "c" both name c, and a new alias with a space
// comes out quoted. SQLite matches C to c without case. In s.c.a the c follows a point and stays.
// Each case is named by its name field.
INSTANTIATE_TEST_SUITE_P(
    Cases, AliasRename,
    ::testing::Values(
        RenameCase{"EveryKeptText", dvdStandard,
                   "SELECT c.Name, CASE WHEN c.Credit > 10 THEN 'c.x' ELSE cc.y END AS k, "
                   "CAST(c.City AS TEXT) FROM customers c JOIN orders o ON o.CustNo = c.CustNo AND "
                   "(o.Total > c.Credit OR c.Name IS NULL) JOIN customers cc ON cc.CustNo = c.CustNo "
                   "WHERE upper(c.Name) = 'C.NAME' AND o.Total > c.Credit * 2 ORDER BY lower(c.Name), "
                   "c.City LIMIT c.Credit",
                   "c", "cust",
                   "SELECT \n  cust.Name,\n  CASE WHEN cust.Credit > 10 THEN 'c.x' ELSE cc.y END AS "
                   "k,\n  CAST(cust.City AS TEXT) AS FIELD_1\nFROM\n  customers cust \n  INNER JOIN "
                   "orders o ON (cust.CustNo = o.CustNo) AND (o.Total > cust.Credit OR cust.Name IS "
                   "NULL)\n  INNER JOIN customers cc ON (cust.CustNo = cc.CustNo)\nWHERE\n  "
                   "(upper(cust.Name) = 'C.NAME') AND \n  (o.Total > cust.Credit * 2)\nORDER BY\n  "
                   "lower(cust.Name),\n  cust.City\nLIMIT cust.Credit\n"},
        RenameCase{"QuotedAndNeedingQuotes", dvdPostgreSQL,
                   "SELECT \"c\".a + C.b AS s FROM t C WHERE (C.a || 'C.') = \"c\".b GROUP BY "
                   "C.a + 1",
                   "c", "New c",
                   "SELECT \n  \"New c\".a + \"New c\".b AS s\nFROM\n  t \"New c\"\nWHERE\n  "
                   "((\"New c\".a || 'C.') = \"New c\".b)\nGROUP BY\n  \"New c\".a + 1\n"},
        RenameCase{"SQLiteComparesWithoutCase", dvdSQLite,
                   "SELECT C.a * 2 AS d FROM t c ORDER BY C.a * 2 DESC", "c", "x",
                   "SELECT \n  x.a * 2 AS d\nFROM\n  t x\nORDER BY\n  x.a * 2 DESC\n"},
        RenameCase{"NamesAfterAPointStay", dvdStandard,
                   "SELECT s.c.a, c.a + 1 AS b FROM s.t c", "c", "z",
                   "SELECT \n  \"s\".\"c\".\"a\",\n  z.a + 1 AS b\nFROM\n  s.t z\n"}),
    [](const ::testing::TestParamInfo<RenameCase>& info) { return std::string(info.param.name); });

// Strings, dollar-quoted and E'' strings included, are no names.
TEST(AliasRename, LeavesStringsAlone) {
  TDVSQLScanner scanner;
  scanner.Dialect = dvdPostgreSQL;
  // Only a c that starts a qualifier changes. Plain strings, an E'' string with an escaped quote,
  // and $$ and $t$ strings all keep their c.
  EXPECT_EQ(RenameQualifier(scanner, "c.a || 'c.b' || E'\\'c.d' || $$c.e$$ || $t$c.f$t$ || c.g",
                            "c", "k"),
            "k.a || 'c.b' || E'\\'c.d' || $$c.e$$ || $t$c.f$t$ || k.g");
  // cc and c1 are other names and 1.5 is a number. In "c"."c".x only the first part qualifies by
  // alias c, and it keeps its quotes.
  EXPECT_EQ(RenameQualifier(scanner, "cc.a + c1.b + 1.5 + \"c\".\"c\".x", "c", "k"),
            "cc.a + c1.b + 1.5 + \"k\".\"c\".x");
}

// The comments of the derived GROUP BY follow the table to its new alias.
TEST(AliasRename, GroupingCommentsFollow) {
  TDVSelectParser parser;
  Read(parser, "SELECT c.a, count(*) FROM t c GROUP BY c.a /* by a */");
  parser.RenameAlias("c", "d");
  // The derived grouping writes quoted names, so the comment is looked for right after "d"."a".
  EXPECT_NE(parser.GetSQL().find("\"d\".\"a\" /* by a */"), std::string::npos) << parser.GetSQL();
}

}  // namespace
}  // namespace dravel
