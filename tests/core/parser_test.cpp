// Reading statements into the model, and the errors the reader reports.
#include <gtest/gtest.h>

#include "case_name.h"
#include "DVSelectParser.h"
#include "parse_seen.h"

namespace dravel {
namespace {

// One statement the reader must refuse, with the exact message the error event must carry;
// positions in the messages are 1-based columns within the line.
struct ErrorCase {
  const char* sql;
  const char* message;
};

// Googletest looks this overload up by argument-dependent lookup to print a parameter. Printing
// the name test::CaseName makes of the statement replaces the default byte dump of the struct in
// failure messages.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << test::CaseName(c.sql); }

class ParserErrors : public ::testing::TestWithParam<ErrorCase> {};

// Parse sets the error event before reading, so errors arrive through the event instead of as an
// exception. It also checks that Success() disagrees with whether the event fired. Here the event
// must fire, and its message must match the case's text exactly.
TEST_P(ParserErrors, ReportTheOffendingToken) {
  TDVSelectParser parser;
  const ErrorSeen seen = Parse(parser, GetParam().sql);
  EXPECT_TRUE(seen.raised) << GetParam().sql;
  EXPECT_EQ(seen.message, GetParam().message) << GetParam().sql;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParserErrors,
    ::testing::Values(
        ErrorCase{"SELECT", "Unexpected end of statement."},
        ErrorCase{"SELECT a FROM", "Unexpected end of statement."},
        ErrorCase{"UPDATE t", "Invalid token 'UPDATE' at position 1 of line 1."},
        ErrorCase{"SELECT a INTO b FROM t", "Invalid token 'INTO' at position 10 of line 1."},
        ErrorCase{"SELECT a FROM t ORDER a", "Invalid token 'ORDER' at position 17 of line 1."},
        ErrorCase{"SELECT - - b FROM t", "Invalid token '-' at position 10 of line 1."},
        ErrorCase{"SELECT a AS 5 FROM t", "Invalid token '5' at position 13 of line 1."},
        ErrorCase{"SELECT c.Name FROM customer c\r\n  INNER JOIN orders o ON c.CustNo",
                  "Unexpected end of statement."},
        ErrorCase{"SELECT a\r\nFROM t\r\nWHERE a = = 1",
                  "Invalid token '=' at position 11 of line 3."},
        // What the model cannot hold is refused where it starts.
        // Kept expressions are read token by token to their end.
        ErrorCase{"SELECT CASE WHEN a = 1 THEN 2 FROM t", "Unexpected end of statement."},
        ErrorCase{"SELECT CAST(a AS INTEGER FROM t", "Unexpected end of statement."},
        ErrorCase{"SELECT count(*) OVER 5 FROM t", "Invalid token '5' at position 22 of line 1."},
        ErrorCase{"SELECT a FROM t WHERE a = : x", "Invalid token ':' at position 27 of line 1."},
        ErrorCase{"SELECT a | b FROM t", "Invalid token '|' at position 10 of line 1."},
        ErrorCase{"SELECT a FROM t WHERE a IS", "Unexpected end of statement."},
        // A name in quotes that holds "*" alone would be written as the star.
        ErrorCase{"SELECT \"*\" FROM t", "Invalid token '*' at position 9 of line 1."},
        ErrorCase{"SELECT t.\"*\" FROM t", "Invalid token '*' at position 11 of line 1."},
        ErrorCase{"SELECT a AS \"*\" FROM t", "Invalid token '*' at position 14 of line 1."},
        ErrorCase{"SELECT a \"*\" FROM t", "Invalid token '*' at position 11 of line 1."},
        ErrorCase{"SELECT a FROM '*'", "Invalid token '*' at position 16 of line 1."},
        ErrorCase{"SELECT a FROM \"*\"", "Invalid token '*' at position 16 of line 1."},
        ErrorCase{"SELECT a FROM t \"*\"", "Invalid token '*' at position 18 of line 1."},
        ErrorCase{"SELECT a FROM t ORDER BY \"*\"", "Invalid token '*' at position 27 of line 1."},
        ErrorCase{"SELECT\"*\"*\"*\"*\"\"\"\"\"FR\"\"\"\"<M or\"",
                  "Invalid token '*' at position 8 of line 1."},
        // LIMIT comes last, once, with one value or two.
        ErrorCase{"SELECT a FROM t LIMIT 1 LIMIT 2",
                  "Invalid token 'LIMIT' at position 25 of line 1."},
        ErrorCase{"SELECT a FROM t LIMIT 5 WHERE a = 1",
                  "Invalid token 'WHERE' at position 25 of line 1."},
        ErrorCase{"SELECT a FROM t\r\nLIMIT 5 OFFSET 1, 2",
                  "Invalid token ',' at position 17 of line 2."},
        ErrorCase{"SELECT a FROM t LIMIT 5 OFFSET", "Unexpected end of statement."},
        ErrorCase{"SELECT a FROM t OFFSET 1 OFFSET 2",
                  "Invalid token 'OFFSET' at position 26 of line 1."},
        ErrorCase{"SELECT a FROM t LIMIT 2, 5 OFFSET 1",
                  "Invalid token 'OFFSET' at position 28 of line 1."},
        // Sorting and grouping items are values, not conditions.
        ErrorCase{"SELECT count(*) FROM t GROUP BY a > 1",
                  "Invalid token '>' at position 35 of line 1."},
        ErrorCase{"SELECT a FROM t ORDER BY 1 COLLATE NOCASE",
                  "Invalid token 'COLLATE' at position 28 of line 1."},
        ErrorCase{"SELECT a FROM t ORDER BY a NULLS LOW",
                  "Invalid token 'LOW' at position 34 of line 1."},
        ErrorCase{"SELECT a FROM t ORDER BY a COLLATE 5",
                  "Invalid token '5' at position 36 of line 1."},
        ErrorCase{"SELECT a FROM t NATURAL JOIN u",
                  "Invalid token 'NATURAL' at position 17 of line 1."},
        ErrorCase{"SELECT * FROM t, a JOIN b USING (x)",
                  "Invalid token 'USING' at position 27 of line 1."},
        // A join without a condition of its own keeps its rows only among inner joins.
        ErrorCase{"SELECT * FROM a JOIN b LEFT JOIN c ON (b.x = c.x)",
                  "Invalid token 'LEFT' at position 24 of line 1."},
        ErrorCase{"SELECT * FROM a LEFT JOIN b ON (a.x = b.x) LEFT JOIN c ON (a.y = b.y)",
                  "Invalid token 'a' at position 60 of line 1."},
        // A condition kept as written goes with its JOIN's comparison of two fields.
        ErrorCase{"SELECT * FROM a JOIN b ON a.x = a.y",
                  "Invalid token 'a' at position 27 of line 1."},
        ErrorCase{"SELECT * FROM a LEFT JOIN b ON b.t = 1 AND (b.u = 2)",
                  "Invalid token 'b' at position 32 of line 1."},
        ErrorCase{"SELECT * FROM a RIGHT JOIN b\r\nWHERE a.x = 1",
                  "Invalid token 'WHERE' at position 1 of line 2."},
        // A lone * lists the columns in the order of the FROM clause, which a table joined
        // elsewhere than it stands would change.
        ErrorCase{"SELECT * FROM a JOIN b JOIN c ON a.x = c.x AND b.y = c.y",
                  "Invalid token 'b' at position 22 of line 1."},
        ErrorCase{"SELECT a FROM t WHERE a === 1", "Invalid token '=' at position 27 of line 1."},
        ErrorCase{"SELECT x.a FROM t x, u x", "Invalid token 'x' at position 24 of line 1."},
        ErrorCase{"SELECT a FROM t x INNER JOIN u y ON (x.a = z.b)",
                  "Invalid token 'x' at position 38 of line 1."},
        // A join leads from a table of its own FROM item, however many items and joins came
        // before.
        ErrorCase{"SELECT * FROM a, b INNER JOIN c ON (a.x = c.y)",
                  "Invalid token 'a' at position 37 of line 1."},
        ErrorCase{"SELECT * FROM a INNER JOIN b ON (a.x = b.x), c INNER JOIN d ON (a.x = d.x)",
                  "Invalid token 'a' at position 65 of line 1."},
        ErrorCase{"SELECT * FROM a INNER JOIN b ON (a.x = b.x), c INNER JOIN d ON (c.x = d.x) "
                  "INNER JOIN e ON (b.x = e.x)",
                  "Invalid token 'b' at position 93 of line 1."},
        // Joins written in another order may not move past a right or full join.
        ErrorCase{"SELECT * FROM a INNER JOIN b ON (a.x = b.x) FULL JOIN c ON (b.y = c.y) "
                  "INNER JOIN d ON (a.z = d.z)",
                  "Invalid token 'FULL' at position 45 of line 1."}));

// The first statement is read without a handler. Reading text that holds only blanks must then
// drop its table, count as success and raise no event.
TEST(Parser, EmptyTextClears) {
  TDVSelectParser parser;
  parser.SetSQL("SELECT a FROM t");
  Parse(parser, "   ");
  EXPECT_EQ(parser.TableDefs().Count(), 0);
  EXPECT_TRUE(parser.Success());
}

TEST(Parser, RaisesWithoutHandler) {
  TDVSelectParser parser;
  try {
    parser.SetSQL("SELECT a\r\nFROM t\r\n  WHERE a = )");
    FAIL();
  } catch (const EDVParserError& e) {
    EXPECT_EQ(e.ErrorCode, 1);
    EXPECT_EQ(e.LineNo, 3);
    EXPECT_EQ(e.LinePos, 13);
    EXPECT_EQ(e.Token, ")");
  }
  EXPECT_FALSE(parser.Success());
}

// The handler is set and does nothing, yet an unterminated string still throws. That error is
// never passed to the event.
TEST(Parser, UnterminatedStringAlwaysRaises) {
  TDVSelectParser parser;
  parser.OnParserError = [](TDVSelectParser*, const std::string&, const std::string&, int, int) {};
  EXPECT_THROW(parser.SetSQL("SELECT a FROM t WHERE a = 'abc"), EDVParserError);
}

// A qualified column is filed under the table its prefix names. Its Text keeps only the bare field
// name, without the "c." prefix.
TEST(Parser, DistinctAndColumnPlacement) {
  TDVSelectParser parser;
  Parse(parser, "SELECT DISTINCT c.Name FROM customer c");
  EXPECT_TRUE(parser.GetDistinct());
  ASSERT_EQ(parser.TableDefs().Count(), 1);
  TDVTableDef* c = parser.TableDefs().Items(0);
  EXPECT_EQ(c->TableName(), "customer");
  EXPECT_EQ(c->Alias(), "c");
  ASSERT_EQ(c->Fields().Count(), 1);
  EXPECT_EQ(c->Fields().Items(0)->Text(), "Name");
}

// With a single table, an unqualified column is attached to it. The writer then spells it with
// that table's alias, and each clause keyword and item goes on its own CRLF-ended line with a
// two-space indent.
TEST(Parser, ColumnBeforeFromLandsInTheOnlyTable) {
  TDVSelectParser parser;
  Parse(parser, "SELECT Name FROM customer c");
  ASSERT_EQ(parser.TableDefs().Count(), 1);
  EXPECT_EQ(parser.TableDefs().Items(0)->Fields().Count(), 1);
  EXPECT_EQ(parser.GetSQL(), "SELECT \r\n  \"c\".\"Name\"\r\nFROM\r\n  \"customer\" \"c\"\r\n");
}

// The second table has no alias of its own, so Alias() returns its table name "b". The first
// table's alias "x" must not carry over to it.
TEST(Parser, TableWithoutAliasAfterAnAliasedOneKeepsItsName) {
  TDVSelectParser parser;
  Parse(parser, "SELECT x.a, b.c FROM a x, b");
  ASSERT_EQ(parser.TableDefs().Count(), 2);
  EXPECT_EQ(parser.TableDefs().Items(1)->TableName(), "b");
  EXPECT_EQ(parser.TableDefs().Items(1)->Alias(), "b");
  EXPECT_EQ(parser.TableDefs().Items(0)->Alias(), "x");
}

// With two tables the column cannot be placed. It stays one column and is written unqualified with
// an explicit AS naming it.
TEST(Parser, AmbiguousColumnIsKeptAsWritten) {
  TDVSelectParser parser;
  Parse(parser, "SELECT Name FROM customer, orders");
  EXPECT_EQ(parser.TableDefs().FieldCount(), 1);
  EXPECT_NE(parser.GetSQL().find("  \"Name\" AS Name\r\n"), std::string::npos) << parser.GetSQL();
}

// The join is stored on the table named first in FROM. LeftField is that table's field, and
// RightTable holds the joined table's alias, not its name.
TEST(Parser, Joins) {
  TDVSelectParser parser;
  Parse(parser, "SELECT c.Name FROM customer c LEFT OUTER JOIN orders o ON (c.CustNo = o.CustNo)");
  TDVTableDef* c = parser.TableDefs().FindByAlias("c");
  ASSERT_EQ(c->Joins().Count(), 1);
  const TDVJoinDef* join = c->Joins().Items(0);
  EXPECT_EQ(join->LeftField, "CustNo");
  EXPECT_EQ(join->Operator, "=");
  EXPECT_EQ(join->RightTable, "o");
  EXPECT_EQ(join->RightField, "CustNo");
  EXPECT_EQ(join->JoinKind, dvjkLeftOuter);
  // The joined table named first in the condition: the join still starts at c, and a
  // one-sided comparison turns around.
  Parse(parser, "SELECT c.Name FROM customer c RIGHT JOIN orders o ON o.Amount < c.Limit");
  // "o.Amount < c.Limit" is turned around so that c's field comes first, which also flips the
  // operator: c.Limit > o.Amount.
  join = parser.TableDefs().FindByAlias("c")->Joins().Items(0);
  EXPECT_EQ(join->LeftField, "Limit");
  EXPECT_EQ(join->Operator, ">");
  EXPECT_EQ(join->RightField, "Amount");
  EXPECT_EQ(join->JoinKind, dvjkRightOuter);
}

// A function keeps only its name in Text, with the call's arguments in Args; COUNT(*) counts one
// argument. Any other arithmetic becomes one expression whose Text is the whole written form,
// names quoted. "-1" is read as an integer, not as minus applied to 1. Unnamed columns get
// FIELD_1, and "o.Name n" takes n as its name without AS.
TEST(Parser, ExpressionsInTheSelectList) {
  struct Case {
    const char* column;
    TDVExprKind kind;
    const char* text;
    int args;
    const char* outputName;
  };
  const Case cases[] = {
      {"SUM(o.Amount) AS Total", dvekFunction, "SUM", 1, "Total"},
      {"COUNT(*)", dvekFunction, "COUNT", 1, "FIELD_1"},
      {"F(G(o.x), o.y)", dvekFunction, "F", 2, "FIELD_1"},
      {"o.Price * o.Qty", dvekExpression, "\"o\".\"Price\" * \"o\".\"Qty\"", 0, "FIELD_1"},
      {"COUNT(a) + 1", dvekExpression, "COUNT(\"a\") + 1", 0, "FIELD_1"},
      {"'abc'", dvekString, "'abc'", 0, "FIELD_1"},
      {"12.5", dvekFloat, "12.5", 0, "FIELD_1"},
      {"-1", dvekInteger, "-1", 0, "FIELD_1"},
      {"o.Name n", dvekField, "Name", 0, "n"},
  };
  // A new parser for each case, so no output names carry over between cases.
  for (const Case& c : cases) {
    TDVSelectParser parser;
    Parse(parser, std::string("SELECT ") + c.column + " FROM orders o");
    ASSERT_EQ(parser.TableDefs().FieldCount(), 1) << c.column;
    const TDVFieldDef* column = parser.TableDefs().FieldByIndex(0);
    EXPECT_EQ(column->Kind(), c.kind) << c.column;
    EXPECT_EQ(column->Text(), c.text) << c.column;
    EXPECT_EQ(column->Args().Count(), c.args) << c.column;
    EXPECT_EQ(column->OutputName(), c.outputName) << c.column;
  }
}

// COUNT and SUM take FIELD_1 and FIELD_2, and t.b claims FIELD_3 explicitly. MAX must therefore
// get FIELD_4, with no two output names the same.
TEST(Parser, GeneratedNamesDoNotCollide) {
  TDVSelectParser parser;
  Parse(parser, "SELECT COUNT(*), SUM(t.a), t.b AS FIELD_3, MAX(t.c) FROM t");
  std::vector<std::string> names;
  for (TDVFieldDef* f : parser.TableDefs().FieldsInOrder()) names.push_back(f->OutputName());
  EXPECT_EQ(names, (std::vector<std::string>{"FIELD_1", "FIELD_2", "FIELD_3", "FIELD_4"}));
}

// The output names of a statement read, also one read after another, are the names a column
// given a new text or a new column must not take.
TEST(Parser, NamesReadAreTakenForLaterColumns) {
  // The last statement's names are what count. In the case that reads x and then t.b, renaming to
  // x keeps x, so the earlier statement's x is no longer taken.
  struct Case {
    std::vector<const char*> statements;  // read in turn; the model holds the last one
    const char* retext;                   // new text of the last column, or a new call when none
    const char* name;                     // the output name the column gets
  };
  // Traced cases: renaming t.b to the taken "x" or "a" appends 1, giving x1 and a1, while a free
  // name "c" is kept as is. A new function column skips the FIELD_n names in use: with FIELD_2
  // taken it gets FIELD_1. When FIELD_1 is taken by a rename target, the result is FIELD_11.
  const Case cases[] = {
      {{"SELECT t.a AS x, t.b FROM t"}, "x", "x1"},
      {{"SELECT t.a, t.b FROM t"}, "a", "a1"},
      {{"SELECT t.a, t.b FROM t"}, "c", "c"},
      {{"SELECT COUNT(*), t.b FROM t"}, nullptr, "FIELD_2"},
      {{"SELECT t.a AS FIELD_1, t.b FROM t"}, nullptr, "FIELD_2"},
      {{"SELECT t.a AS x FROM t", "SELECT t.b FROM t"}, "x", "x"},
      {{"SELECT SUM(t.a), t.b AS x FROM t", "SELECT t.b AS FIELD_2, t.c FROM t"},
       nullptr,
       "FIELD_1"},
      {{"SELECT SUM(t.a), MAX(t.b) FROM t", "SELECT t.b AS FIELD_1, t.c FROM t"},
       "FIELD_1",
       "FIELD_11"},
  };
  for (const Case& c : cases) {
    TDVSelectParser parser;
    for (const char* statement : c.statements) Parse(parser, statement);
    const std::vector<TDVFieldDef*> columns = parser.TableDefs().FieldsInOrder();
    ASSERT_FALSE(columns.empty()) << c.statements.back();
    // The last column in select-list order, whose text is replaced or beside which a column is
    // added.
    TDVFieldDef* column = columns.back();
    if (c.retext) {
      column->SetText(c.retext);
    } else {
      // The new column is added to the same table as a function named MAX. Having no name of its
      // own, it gets a generated one.
      column = column->Table()->Fields().Add();
      column->SetText("MAX");
      column->SetKind(dvekFunction);
    }
    EXPECT_EQ(column->OutputName(), c.name) << c.statements.back();
  }
}

// AND binds tighter than OR, so the top group is an any-group of two items. The first item is an
// all-group of the City and Age conditions. The NOT over the parenthesised OR becomes a none-group
// of its two conditions. The IN list is held as three values, and "is null" is stored under the
// operator name "IS NULL".
TEST(Parser, ConditionTree) {
  TDVSelectParser parser;
  Parse(parser,
        "SELECT c.Name FROM customer c WHERE c.City = 'London' and c.Age >= 18 "
        "OR not (c.Tag IN (1, 2, 3) or c.Tag is null)");
  const TDVWhereItems& where = parser.WhereItems();
  ASSERT_EQ(where.GroupKind, dvgkAny);
  ASSERT_EQ(where.Count(), 2);
  const TDVCriterions& both = where.Items(0)->Criterions();
  EXPECT_EQ(both.GroupKind, dvgkAll);
  ASSERT_EQ(both.Count(), 2);
  EXPECT_EQ(both.Items(0)->Expression().Text(), "\"c\".\"City\"");
  EXPECT_EQ(both.Items(0)->OperatorName, "=");
  EXPECT_EQ(both.Items(0)->Values().Items(0)->Kind(), dvekString);
  EXPECT_EQ(both.Items(1)->OperatorName, ">=");
  const TDVCriterions& none = where.Items(1)->Criterions();
  EXPECT_EQ(none.GroupKind, dvgkNone);
  ASSERT_EQ(none.Count(), 2);
  EXPECT_EQ(none.Items(0)->OperatorName, "IN");
  EXPECT_EQ(none.Items(0)->Values().Count(), 3);
  EXPECT_EQ(none.Items(1)->OperatorName, "IS NULL");
}

// The reader keeps what it learned of the operators between statements; an operator added
// later, written in lower case, must still be recognised in any letter case.
TEST(Parser, OperatorAddedBetweenStatementsIsRead) {
  // The same parser reads all three statements, so the operator list it keeps between them is what
  // changes the outcome. SIMILAR TO is refused until an operator with caption "similar to" is
  // added. It is then matched despite the upper-case text, and the condition keeps the caption's
  // spelling as its operator name.
  TDVSelectParser parser;
  EXPECT_FALSE(Parse(parser, "SELECT t.a FROM t WHERE t.a = 1").raised);
  EXPECT_TRUE(Parse(parser, "SELECT t.a FROM t WHERE t.a SIMILAR TO 'x%'").raised);
  TDVOperator* similar = parser.Operators().Add();
  similar->Caption = "similar to";
  EXPECT_FALSE(Parse(parser, "SELECT t.a FROM t WHERE t.a SIMILAR TO 'x%'").raised);
  ASSERT_EQ(parser.WhereItems().Count(), 1);
  EXPECT_EQ(parser.WhereItems().Items(0)->OperatorName, "similar to");
}

TEST(Parser, GroupByHavingOrderBy) {
  TDVSelectParser parser;
  Parse(parser, "SELECT t.a, COUNT(*) FROM t GROUP BY t.a HAVING COUNT(t.a) > 1 ORDER BY t.a DESC");
  EXPECT_EQ(parser.GroupByItems().Count(), 1);
  ASSERT_EQ(parser.HavingItems().Count(), 1);
  EXPECT_EQ(parser.HavingItems().Items(0)->Expression().Kind(), dvekFunction);
  ASSERT_EQ(parser.OrderByItems().Count(), 1);
  EXPECT_EQ(parser.OrderByItems()[0], "t.a");
  EXPECT_TRUE(parser.OrderByItems().Descending(0));
}

// The statement ends at a semicolon; text after it is refused, not dropped.
TEST(Parser, TextAfterTheSemicolonIsRefused) {
  // A comment after the semicolon is accepted. In the second statement the error names "garbage"
  // and no exception escapes. An unterminated string always throws, so reading must stop at the
  // first token after the semicolon, before reaching the open quote.
  TDVSelectParser parser;
  EXPECT_FALSE(Parse(parser, "SELECT a FROM t; -- the end").raised);
  const ErrorSeen seen = Parse(parser, "SELECT a FROM t; garbage 'unterminated");
  EXPECT_TRUE(seen.raised);
  EXPECT_EQ(seen.token, "garbage");
}

// Each statement but one has a long tail after the fault, so the scanner could have read far
// ahead. For the bare WHERE the token is empty and the position must equal the column.
TEST(Parser, ErrorHandlerFindsTheScannerJustAfterTheOffendingToken) {
  // Long tails, so that the scanner has read well past the error before it is reported.
  std::string tail;
  for (int i = 0; i < 100; ++i) tail += " AND c" + std::to_string(i) + " = 'v'";
  // Position must equal column plus token length, so the scanner stands just past the offending
  // token. In "WHERE b = = 1" the second '=' is at column 27, so Position must be 28.
  struct Case {
    std::string sql;
    std::string token;
  };
  const Case kCases[] = {{"SELECT a FROM t WHERE b = = 1" + tail, "="},
                         {"SELECT a FROM t WHERE b = 'x' 'y'" + tail, "y"},
                         {"SELECT a b c FROM t WHERE d = 1" + tail, "c"},
                         {"SELECT a FROM t WHERE", ""},
                         {"SELECT a FROM t GROUP x" + tail, "GROUP"}};
  for (const Case& c : kCases) {
    TDVSelectParser parser;
    int position = -1;
    // Starts as "?" so that a handler that never runs fails the check, including the case whose
    // expected token is empty.
    std::string scannerToken = "?";
    std::string token;
    int column = 0;
    parser.OnParserError = [&](TDVSelectParser* sender, const std::string&, const std::string& t,
                               int, int pos) {
      position = sender->Scanner()->Position;
      scannerToken = sender->Scanner()->Token;
      token = t;
      column = pos;
    };
    parser.SetSQL(c.sql);
    EXPECT_EQ(token, c.token) << c.sql.substr(0, 30);
    EXPECT_EQ(scannerToken, c.token) << c.sql.substr(0, 30);
    EXPECT_EQ(position, column + static_cast<int>(c.token.size())) << c.sql.substr(0, 30);
  }
}

// Statements whose text must come back as it was written.
class StableText : public ::testing::TestWithParam<const char*> {};

// The written text is read again and written again, and the second writing must match the first.
// The original input need not come back exactly; the first writing only has to be non-empty and
// stable from then on.
TEST_P(StableText, ReadsBackIntoTheSameText) {
  TDVSelectParser parser;
  Parse(parser, GetParam());
  const std::string first = parser.GetSQL();
  ASSERT_FALSE(first.empty()) << GetParam();
  TDVSelectParser again;
  Parse(again, first);
  EXPECT_EQ(again.GetSQL(), first) << GetParam();
}

// Covers AND/OR precedence, repeated NOT, redundant parentheses, BETWEEN, joins and aggregates. It
// also covers quoted names with spaces, dots and doubled quotes, strings with doubled apostrophes,
// and names written next to values without AS.
INSTANTIATE_TEST_SUITE_P(
    Cases, StableText,
    ::testing::Values(
        "SELECT a FROM t WHERE a = 1 AND b = 2 OR c = 3",
        "SELECT a FROM t WHERE NOT (a = 1) AND NOT NOT b = 2",
        "SELECT a FROM t WHERE ((a = 1)) AND ((b = 2 OR c = 3))",
        "SELECT a FROM t WHERE (a + 1) * 2 > -3 AND upper(b) NOT LIKE 'A%'",
        "SELECT a FROM t WHERE a BETWEEN 1 AND 5 AND b NOT BETWEEN 'a' AND 'z'",
        "SELECT \"My Col\", \"odd.name\" AS \"My Total\" FROM \"order items\" oi",
        "SELECT t.\"a\"\"b\" FROM t WHERE t.\"x.y\" = 'it''s'",
        "SELECT COUNT(*) FROM t HAVING COUNT(*) > 1",
        "SELECT COUNT(DISTINCT c.City), c.Country FROM customer c GROUP BY c.Country ORDER BY 2",
        "SELECT c.*, o.Amount FROM customer c FULL JOIN orders o ON (c.id = o.cid)", "SELECT 1",
        "SELECT c.Country, SUM(c.Credit * 2) FROM customers c GROUP BY c.Country",
        "SELECT c.Country, SUM(c.a) + SUM(c.b) AS s FROM customers c GROUP BY c.Country",
        "SELECT NULL, TRUE FROM t WHERE t.a IS NOT NULL", "SELECT c\"\"\"\"\"",
        "SELECT MI, lLAAOM \"\"\"S\"\"\" FROM t", "SELECT MI(x) MI, N(t.x)N, 'a' \"'a'\" FROM t",
        "SELECT \"\"\"\"\"\" FROM t"));

// The string literal stays quoted in the written text. The comparison is written inside
// parentheses with its names quoted.
TEST(Parser, QuotedStringsStayStrings) {
  TDVSelectParser parser;
  Parse(parser, "SELECT c.Name FROM customer c WHERE c.City = 'London'");
  EXPECT_NE(parser.GetSQL().find("(\"c\".\"City\" = 'London')"), std::string::npos);
}

// "SELECT a FROM t WHERE " is 22 characters, so the first '(' is at column 23. The one that passes
// the limit, number kMaxNesting + 1, is at 23 + kMaxNesting. Forty levels must be within the
// limit.
TEST(Parser, NestingLimit) {
  TDVSelectParser parser;
  std::string deep = "SELECT a FROM t WHERE " + std::string(kMaxNesting + 1, '(') + "a = 1" +
                     std::string(kMaxNesting + 1, ')');
  ErrorSeen seen = Parse(parser, deep);
  EXPECT_TRUE(seen.raised);
  EXPECT_EQ(seen.token, "(");
  EXPECT_EQ(seen.pos, 23 + kMaxNesting);
  std::string shallow =
      "SELECT a FROM t WHERE " + std::string(40, '(') + "a = 1" + std::string(40, ')');
  EXPECT_FALSE(Parse(parser, shallow).raised);
  // Read within the limit, but written with a parenthesis per NOT: refused at WHERE, also
  // after a select list longer than the conditions and in HAVING.
  std::string nots;
  // 150 NOTs read within the limit, but the writer gives each NOT its own parenthesis. The
  // statement is therefore refused with the error token being the clause keyword itself.
  for (int i = 0; i < 150; ++i) nots += "NOT ";
  std::string columns;
  for (int i = 0; i < 300; ++i) columns += "c" + std::to_string(i) + ", ";
  struct DeepCase {
    std::string sql;
    std::string token;
  };
  // The second case puts 300 columns before WHERE, and the third puts the NOTs in HAVING. Either
  // way the error still lands on the clause that holds the NOTs.
  const DeepCase kDeep[] = {
      {"SELECT a FROM t WHERE " + nots + "a = 1", "WHERE"},
      {"SELECT " + columns + "a FROM t WHERE " + nots + "a = 1", "WHERE"},
      {"SELECT a, COUNT(*) FROM t GROUP BY a HAVING " + nots + "COUNT(*) > 1", "HAVING"}};
  for (const DeepCase& c : kDeep) {
    const ErrorSeen seen = Parse(parser, c.sql);
    EXPECT_TRUE(seen.raised) << c.sql.substr(0, 40);
    EXPECT_EQ(seen.token, c.token);
  }
  // The same 300 columns with only two NOTs read without error, so the length of the select list
  // does not count toward the limit.
  EXPECT_FALSE(Parse(parser, "SELECT " + columns + "a FROM t WHERE NOT NOT a = 1").raised);
}

}  // namespace
}  // namespace dravel
