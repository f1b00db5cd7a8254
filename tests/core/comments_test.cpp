// Comments of a statement: each comes back beside the item it stood next to, survives edits of
// the model that leave its item, and goes with its item only.
#include <gtest/gtest.h>

#include <string>

#include "DVSelectParser.h"
#include "dialect_cases.h"

namespace dravel {
namespace {

// One statement read under the default dialect, and the exact text expected from WrittenStably.
struct PlaceCase {
  const char* name;
  const char* sql;
  const char* written;
};

class CommentPlaces : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(CommentPlaces, BesideTheirItem) {
  EXPECT_EQ(WrittenStably(GetParam().sql), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommentPlaces,
    ::testing::Values(
        PlaceCase{"AfterAColumnBeforeItsComma", "SELECT a /* col a */, b FROM t",
                  "SELECT \n  t.a, /* col a */\n  t.b\nFROM\n  t\n"},
        PlaceCase{"LineCommentAfterAComma", "SELECT a, -- after a\r\nb FROM t",
                  "SELECT \n  t.a, -- after a\n  t.b\nFROM\n  t\n"},
        PlaceCase{"BeforeAColumnAndAfterATable",
                  "SELECT /* first */ a FROM t /* the table */ WHERE a > 1",
                  "SELECT \n  /* first */ t.a\nFROM\n  t /* the table */\nWHERE\n  (a > 1)\n"},
        PlaceCase{"LineCommentOnALineOfItsOwn", "SELECT a,\r\n  -- the second\r\n  b FROM t",
                  "SELECT \n  t.a,\n  -- the second\n  t.b\nFROM\n  t\n"},
        PlaceCase{"InsideAColumnAfterIt", "SELECT count(/* all */ *) AS n FROM t",
                  "SELECT \n  count(*) AS n /* all */\nFROM\n  t\n"},
        PlaceCase{"TablesJoinsAndKeptConditions",
                  "SELECT c.Name FROM customers c -- the customers\r\nJOIN orders o ON o.CustNo = "
                  "c.CustNo -- the link\r\n  AND o.Amount > 10 -- big ones\r\nWHERE c.City = 'Paris'",
                  "SELECT \n  c.Name\nFROM\n  customers c -- the customers\n  INNER JOIN orders o ON "
                  "(c.CustNo = o.CustNo) -- the link\n  AND (o.Amount > 10) -- big ones\nWHERE\n  "
                  "(c.City = 'Paris')\n"},
        PlaceCase{"AfterATableBeforeAJoin", "SELECT a.x FROM a /* a */ JOIN b ON a.id = b.id",
                  "SELECT \n  a.x\nFROM\n  a /* a */\n  INNER JOIN b ON (a.id = b.id)\n"},
        PlaceCase{"BeforeAJoin", "SELECT a.x FROM a\r\n/* then b */ JOIN b ON a.id = b.id",
                  "SELECT \n  a.x\nFROM\n  a \n  /* then b */ INNER JOIN b ON (a.id = b.id)\n"},
        PlaceCase{"BetweenTwoItemsOnALine", "SELECT a FROM t WHERE a = 1 /* one */ AND b = 2",
                  "SELECT \n  t.a\nFROM\n  t\nWHERE\n  (a = 1) AND /* one */\n  (b = 2)\n"},
        PlaceCase{"AfterAJoinThatIsFollowedByAComma",
                  "SELECT a.x FROM a JOIN b ON a.id = b.id /* ab */, c",
                  "SELECT \n  a.x\nFROM\n  a \n  INNER JOIN b ON (a.id = b.id), /* ab */\n  c\n"},
        PlaceCase{"ConditionsAndGroups",
                  "SELECT a FROM t WHERE (a = 1 /* one */ OR a = 2) -- either\r\n  AND b = 3 /* three */",
                  "SELECT \n  t.a\nFROM\n  t\nWHERE\n  ((a = 1) OR /* one */\n  (a = 2)) AND -- either\n"
                  "  (b = 3) /* three */\n"},
        PlaceCase{"LastConditionOfAGroup", "SELECT a FROM t WHERE (a = 1 OR a = 2 /* two */) AND b = 3",
                  "SELECT \n  t.a\nFROM\n  t\nWHERE\n  ((a = 1) OR \n  (a = 2) /* two */\n  ) AND \n"
                  "  (b = 3)\n"},
        PlaceCase{"NegatedGroup", "SELECT a FROM t WHERE NOT (a = 1 /* one */ OR a = 2)",
                  "SELECT \n  t.a\nFROM\n  t\nWHERE\n  NOT ((a = 1) OR /* one */\n  (a = 2))\n"},
        PlaceCase{"DerivedGroupSortingAndLimit",
                  "SELECT a, count(*) FROM t GROUP BY a -- by a\r\nORDER BY 2 DESC -- most first\r\n"
                  "LIMIT 3 /* three */",
                  "SELECT \n  t.a,\n  count(*) AS FIELD_1\nFROM\n  t\nGROUP BY\n  t.a -- by a\nORDER BY\n"
                  "  2 DESC -- most first\nLIMIT 3 /* three */\n"},
        PlaceCase{"OwnGroupBy", "SELECT a, b FROM t GROUP BY b /* not selected */, a",
                  "SELECT \n  t.a,\n  t.b\nFROM\n  t\nGROUP BY\n  b, /* not selected */\n  a\n"},
        PlaceCase{"BeforeTheLimit", "SELECT a FROM t ORDER BY a\r\n/* only three */ LIMIT 3",
                  "SELECT \n  t.a\nFROM\n  t\nORDER BY\n  a\n/* only three */ LIMIT 3\n"},
        PlaceCase{"BeforeAndAfterTheStatement", "/* head */ SELECT a FROM t; /* tail */",
                  "/* head */\nSELECT \n  t.a\nFROM\n  t\n/* tail */\n"},
        PlaceCase{"AfterTheSemicolonOnItsLine", "SELECT a FROM t WHERE b > 1 ; -- done",
                  "SELECT \n  t.a\nFROM\n  t\nWHERE\n  (b > 1)\n-- done\n"},
        PlaceCase{"NextToClauseWords",
                  "SELECT a FROM t WHERE -- the filter\r\n b > 1 /* before ORDER */ ORDER /* mid */ BY a",
                  "SELECT \n  t.a\nFROM\n  t\nWHERE\n  -- the filter\n  (b > 1) /* before ORDER */\n"
                  "ORDER BY\n  /* mid */ a\n"},
        PlaceCase{"OnlyTheLastToTheEndOfTheLine",
                  "SELECT a.x FROM a JOIN b /* b */ ON a.id = b.id -- on */ x\r\n, c -- c",
                  "SELECT \n  a.x\nFROM\n  a \n  INNER JOIN b ON (a.id = b.id), /* on * / x */ /* b */\n"
                  "  c -- c\n"},
        // A line break inside a comment ends no line of the statement.
        PlaceCase{"LineBreakInsideAComment", "SELECT a FROM t u /* one\r\ntwo */ -- three",
                  "SELECT \n  u.a\nFROM\n  t u /* one\ntwo */ -- three\n"},
        PlaceCase{"CommentMarksInAComment", "SELECT a /* it's -- not \"a\" ( */ FROM t",
                  "SELECT \n  t.a /* it's -- not \"a\" ( */\nFROM\n  t\n"}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

// PostgreSQL nests comments in /* */; the other dialects end one at the first */.
TEST(Comments, NestOnPostgreSQLOnly) {
  EXPECT_EQ(WrittenStably("SELECT a /* x /* inner */ y */ FROM t", dvdPostgreSQL),
            "SELECT \n  t.a /* x /* inner */ y */\nFROM\n  t\n");
  TDVSelectParser parser;
  EXPECT_TRUE(Parse(parser, "SELECT a /* x /* inner */ y */ FROM t").raised);
}

struct UnterminatedCase {
  const char* name;
  const char* sql;
  TDVDialect dialect;
  int line;
  int pos;
};

// Each case checks the code, token, position and message of the thrown error.
class UnterminatedComments : public ::testing::TestWithParam<UnterminatedCase> {};

// A /* without its */ would hide the rest of the text: an error at the /*, by line and column.
TEST_P(UnterminatedComments, AreErrorsWhereTheyStart) {
  const UnterminatedCase& c = GetParam();
  TDVSelectParser parser;
  parser.SetDialect(c.dialect);
  try {
    parser.SetSQL(c.sql);
    // Reaching this line means SetSQL did not throw.
    ADD_FAILURE() << "no error";
  } catch (const EDVParserError& e) {
    EXPECT_EQ(e.ErrorCode, dvecUnterminatedComment);
    EXPECT_EQ(e.Token, "/*");
    EXPECT_EQ(e.LineNo, c.line);
    EXPECT_EQ(e.LinePos, c.pos);
    // The message gives the column before the line.
    EXPECT_EQ(std::string(e.what()), "Unterminated comment at position " + std::to_string(c.pos) +
                                         " of line " + std::to_string(c.line) + ".");
  }
  // After the error the parser reports no success.
  EXPECT_FALSE(parser.Success());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnterminatedComments,
    ::testing::Values(
        UnterminatedCase{"AtTheEnd", "SELECT a FROM t /* open", dvdStandard, 1, 17},
        UnterminatedCase{"BeforeTheStatement", "/* open\r\nSELECT a FROM t", dvdStandard, 1, 1},
        UnterminatedCase{"OnALaterLine", "SELECT a\r\nFROM t\r\nWHERE a > 1 /* x", dvdSQLite, 3,
                         13},
        UnterminatedCase{"AfterTheSemicolon", "SELECT a FROM t; /* x", dvdStandard, 1, 18},
        UnterminatedCase{"NestedOneLevelShort", "SELECT a /* x /* y */ FROM t", dvdPostgreSQL, 1,
                         10}),
    [](const ::testing::TestParamInfo<UnterminatedCase>& info) {
      return std::string(info.param.name);
    });

// The comments are reached through the items they stand with.
TEST(Comments, ReachedThroughTheirItems) {
  TDVSelectParser parser;
  Read(parser,
       "-- head\r\nSELECT c.Name /* name */, o.Total FROM customers c /* c */ JOIN orders o ON "
       "c.Id = o.CustId /* link */ WHERE o.Total > 5 /* big */ ORDER BY c.Name /* sort */ "
       "LIMIT 2 /* two */");
  // A comment before SELECT belongs to the statement, not to the first column.
  EXPECT_EQ(parser.StatementComments().Before, std::vector<std::string>{"-- head"});
  TDVTableDef* c = parser.TableDefs().FindByAlias("c");
  ASSERT_NE(c, nullptr);
  // CommentsIfAny gives null for an item without comments; asserting first keeps the next line
  // from dereferencing null.
  ASSERT_NE(c->Fields().Items(0)->CommentsIfAny(), nullptr);
  EXPECT_EQ(c->Fields().Items(0)->CommentsIfAny()->After, std::vector<std::string>{"/* name */"});
  ASSERT_NE(c->CommentsIfAny(), nullptr);
  EXPECT_EQ(c->CommentsIfAny()->After, std::vector<std::string>{"/* c */"});
  // The join hangs on table c and holds the comment after its ON condition.
  ASSERT_EQ(c->Joins().Count(), 1);
  ASSERT_NE(c->Joins().Items(0)->CommentsIfAny(), nullptr);
  EXPECT_EQ(c->Joins().Items(0)->CommentsIfAny()->After, std::vector<std::string>{"/* link */"});
  ASSERT_NE(parser.WhereItems().Items(0)->CommentsIfAny(), nullptr);
  EXPECT_EQ(parser.WhereItems().Items(0)->CommentsIfAny()->After,
            std::vector<std::string>{"/* big */"});
  // Sorting items give their comments by position through CommentsOf, not through an item object.
  ASSERT_NE(parser.OrderByItems().CommentsOf(0), nullptr);
  EXPECT_EQ(parser.OrderByItems().CommentsOf(0)->After, std::vector<std::string>{"/* sort */"});
  EXPECT_EQ(parser.LimitComments().After, std::vector<std::string>{"/* two */"});
  EXPECT_EQ(parser.TableDefs().FindByAlias("o")->Fields().Items(0)->CommentsIfAny(), nullptr);
}

// Whether each comment stands in the written statement, and how often.
int Count(const std::string& text, const std::string& what) {
  // The search resumes one past each match, so overlapping copies count too. 0 means the comment
  // is gone, and 2 or more that it was written twice.
  int count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

// Nine comments, one per item: three columns, the table, the join, two conditions and two sorting
// items. The GROUP BY has none.
const char* const kCommented =
    "SELECT c.Name /* name */, c.City /* city */, count(*) /* orders */ FROM customers c "
    "/* customers */ LEFT JOIN orders o ON c.Id = o.CustId /* link */ WHERE c.City <> 'Rome' "
    "/* not Rome */ AND c.Id > 3 /* id */ GROUP BY c.Name, c.City ORDER BY c.Name /* by name */, "
    "3 DESC /* most */";

// Edits of the model that leave an item keep its comments; deleting an item takes its own.
TEST(Comments, SurviveEditsOfOtherItems) {
  // Each edit names the one comment that must leave with its item, or nullptr when all nine stay.
  struct Edit {
    const char* name;
    void (*apply)(TDVSelectParser&);
    const char* gone;  // the comment that goes with its item, or none
  };
  // Fields().Delete(1) takes c.City, WhereItems().Delete(1) takes c.Id > 3,
  // OrderByItems().Delete(1) takes 3 DESC, and TableDefs().Delete(1) takes orders with its join,
  // so each removes exactly the comment named beside it.
  const Edit edits[] = {
      {"remove another output column",
       [](TDVSelectParser& p) { p.TableDefs().FindByAlias("c")->Fields().Delete(1); }, "/* city */"},
      {"add a table", [](TDVSelectParser& p) { p.TableDefs().Add("regions", "r"); }, nullptr},
      {"change the join kind",
       [](TDVSelectParser& p) {
         // Only the join kind changes, from LEFT to INNER; the link comment stays.
         p.TableDefs().FindByAlias("c")->Joins().Items(0)->JoinKind = dvjkInner;
       },
       nullptr},
      {"rename an alias", [](TDVSelectParser& p) { p.TableDefs().FindByAlias("o")->SetAlias("x"); },
       nullptr},
      {"remove another condition", [](TDVSelectParser& p) { p.WhereItems().Delete(1); }, "/* id */"},
      {"write the sorting list anew",
       [](TDVSelectParser& p) {
         // The list is cleared and rebuilt in swapped order with 3 now ascending, and both sorting
         // comments are still expected once each.
         TDVOrderByItems& order = p.OrderByItems();
         const std::string first = order[0];
         order.Clear();
         order.AddOrder("3", true);
         order.AddOrder(first, false);
       },
       nullptr},
      {"remove a sorting item", [](TDVSelectParser& p) { p.OrderByItems().Delete(1); },
       "/* most */"},
      {"remove the joined table", [](TDVSelectParser& p) { p.TableDefs().Delete(1); },
       "/* link */"},
  };
  // Every comment of kCommented, checked after each edit.
  const char* const all[] = {"/* name */",    "/* city */", "/* orders */", "/* customers */",
                             "/* link */",    "/* not Rome */", "/* id */", "/* by name */",
                             "/* most */"};
  // Each edit starts from a fresh read of kCommented, so edits never pile up.
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.name);
    TDVSelectParser parser;
    Read(parser, kCommented);
    edit.apply(parser);
    const std::string written = parser.GetSQL();
    for (const char* comment : all)
      EXPECT_EQ(Count(written, comment), edit.gone && std::string(edit.gone) == comment ? 0 : 1)
          << comment << "\n" << written;
    // What is written reads back with the same comments.
    TDVSelectParser again;
    // Reading the written text again and writing it must give the same text, so the comments parse
    // back to the same places.
    Read(again, written);
    EXPECT_EQ(again.GetSQL(), written);
  }
}

// The derived GROUP BY is made anew from the columns: an item keeps its comment while its
// column stays, whatever else changes.
TEST(Comments, DerivedGroupByItemsKeepTheirsByColumn) {
  TDVSelectParser parser;
  Read(parser, "SELECT a, b, count(*) FROM t GROUP BY b /* by b */, a /* by a */");
  // Though written b then a, this GROUP BY is not kept as the statement's own grouping; it is
  // derived from the columns.
  EXPECT_FALSE(parser.GroupByItems().ReadGrouping());
  TDVFieldDefs& fields = parser.TableDefs().Items(0)->Fields();
  fields.Delete(0);  // a
  const std::string written = parser.GetSQL();
  EXPECT_EQ(Count(written, "/* by b */"), 1) << written;
  EXPECT_EQ(Count(written, "/* by a */"), 0) << written;
}

// A statement that is to stand on one line writes its comments to the end of the line in /* */.
TEST(Comments, BlockFormForOneLine) {
  TDVSelectParser parser;
  // Unquoted names keep the expected text free of quotes.
  parser.Scanner()->QuoteIdentifiers = false;
  parser.ScriptFormat()->BlockComments = true;
  Read(parser, "-- head\r\nSELECT a, count(*) FROM t -- a */ b /* c\r\n");
  // Both the head comment and the trailing one come back in block form.
  EXPECT_EQ(Written(parser),
            "/* head */\nSELECT \n  t.a,\n  count(*) AS FIELD_1\nFROM\n  t /* a * / b / * c */\n");
}

}  // namespace
}  // namespace dravel
