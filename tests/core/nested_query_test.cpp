// Nested queries: subqueries in conditions and in the select list, each a query model of its
// own, read and written by the same code as the statement around it.
#include <gtest/gtest.h>

#include <string>

#include "case_name.h"
#include "DVSelectParser.h"
#include "dialect_cases.h"
#include "parse_seen.h"

namespace dravel {
namespace {

// ---------------------------------------------------------------------------------------------
// Statements that are read, written one level deeper, and read back to the same text

struct WrittenCase {
  // One statement and the exact text expected back from WrittenStably for it; each case is
  // compared whole, so any change in spacing, line breaks or indentation fails it.
  const char* sql;
  const char* written;  // LF line breaks
};

// googletest calls this overload to print a parameter, so a failing case is labelled by
// test::CaseName of its statement rather than by raw bytes.
void PrintTo(const WrittenCase& c, std::ostream* os) { *os << test::CaseName(c.sql); }

class NestedWritten : public ::testing::TestWithParam<WrittenCase> {};

TEST_P(NestedWritten, IsIndentedOneLevelDeeperAndReadsBack) {
  // Both sides are whole strings; the expected texts below put two more spaces before every line
  // of each subquery level, for example `SELECT` of a first-level subquery at four spaces and its
  // items at six.
  EXPECT_EQ(WrittenStably(GetParam().sql), GetParam().written);
}

// The expectations show the writer's habits: select-list columns get their table (`a` becomes
// `t.a`), while condition operands stay as typed; each condition sits in its own parentheses; a
// function or literal column without a name gets FIELD_n; and identifiers are written without
// quotes here.
INSTANTIATE_TEST_SUITE_P(
    Cases, NestedWritten,
    ::testing::Values(
        WrittenCase{"SELECT a FROM t WHERE a IN (SELECT b FROM u)",
                    "SELECT \n  t.a\nFROM\n  t\nWHERE\n  (a IN (\n    SELECT \n      u.b\n"
                    "    FROM\n      u\n  ))\n"},
        WrittenCase{"select a from t where a not in (select b from u where b is not null)",
                    "SELECT \n  t.a\nFROM\n  t\nWHERE\n  (a NOT IN (\n    SELECT \n      u.b\n"
                    "    FROM\n      u\n    WHERE\n      (b IS NOT NULL)\n  ))\n"},
        WrittenCase{"SELECT a FROM t WHERE NOT EXISTS (SELECT 1 FROM u WHERE u.b = t.a)",
                    "SELECT \n  t.a\nFROM\n  t\nWHERE\n  (NOT EXISTS (\n    SELECT \n"
                    "      1 AS FIELD_1\n    FROM\n      u\n    WHERE\n      (u.b = t.a)\n  ))\n"},
        WrittenCase{"SELECT a FROM t WHERE EXISTS (SELECT * FROM u) AND a > 1",
                    "SELECT \n  t.a\nFROM\n  t\nWHERE\n  (EXISTS (\n    SELECT *\n    FROM\n"
                    "      u\n  )) AND \n  (a > 1)\n"},
        // A subquery on either side of a comparison.
        WrittenCase{"SELECT a FROM t WHERE (SELECT max(b) FROM u) < a",
                    "SELECT \n  t.a\nFROM\n  t\nWHERE\n  ((\n    SELECT \n"
                    "      max(u.b) AS FIELD_1\n    FROM\n      u\n  ) < a)\n"},
        // Nested in each other: each level one deeper.
        WrittenCase{"SELECT a FROM t WHERE a IN (SELECT b FROM u WHERE b = (SELECT c FROM v))",
                    "SELECT \n  t.a\nFROM\n  t\nWHERE\n  (a IN (\n    SELECT \n      u.b\n"
                    "    FROM\n      u\n    WHERE\n      (b = (\n        SELECT \n"
                    "          v.c\n        FROM\n          v\n      ))\n  ))\n"},
        // HAVING, and a scalar subquery with its output name in the select list.
        WrittenCase{"SELECT a, (SELECT count(*) FROM u WHERE u.b = t.a) AS n FROM t GROUP BY a "
                    "HAVING count(*) > (SELECT 1)",
                    "SELECT \n  t.a,\n  (\n    SELECT \n      count(*) AS FIELD_1\n    FROM\n"
                    "      u\n    WHERE\n      (u.b = t.a)\n  ) AS n\nFROM\n  t\nGROUP BY\n"
                    "  a\nHAVING\n  (count(*) > (\n    SELECT \n      1 AS FIELD_1\n  ))\n"},
        // Comments inside a subquery stay with its items; those around it with the outer ones.
        WrittenCase{"SELECT a FROM t WHERE a IN (SELECT b /* the b */ FROM u -- last\r\n) -- end",
                    "SELECT \n  t.a\nFROM\n  t\nWHERE\n  (a IN (\n    SELECT \n"
                    "      u.b /* the b */\n    FROM\n      u -- last\n  )) -- end\n"},
        // Where the model holds no query, inside other expressions, the text is kept as
        // written; so is a list value in parentheses of its own, which is one value.
        WrittenCase{"SELECT CASE WHEN a IN (SELECT b FROM u) THEN 1 END AS k FROM t",
                    "SELECT \n  CASE WHEN a IN (SELECT b FROM u) THEN 1 END AS k\nFROM\n  t\n"},
        WrittenCase{"SELECT * FROM a JOIN b ON a.x = b.x AND b.t = (SELECT 1)",
                    "SELECT *\nFROM\n  a \n  INNER JOIN b ON (a.x = b.x) AND (b.t = (SELECT 1))\n"},
        WrittenCase{"SELECT a FROM t WHERE a IN ((SELECT b FROM u))",
                    "SELECT \n  t.a\nFROM\n  t\nWHERE\n  (a IN ((SELECT b FROM u)))\n"},
        WrittenCase{"SELECT a FROM t WHERE a IN ((SELECT b FROM u), 2)",
                    "SELECT \n  t.a\nFROM\n  t\nWHERE\n  (a IN ((SELECT b FROM u), 2))\n"},
        // Derived tables, alone and joined, nested in each other.
        WrittenCase{"SELECT t.c FROM (SELECT c FROM u WHERE c > 1) AS t",
                    "SELECT \n  t.c\nFROM\n  (\n    SELECT \n      u.c\n    FROM\n      u\n"
                    "    WHERE\n      (c > 1)\n  ) t\n"},
        WrittenCase{"SELECT a.x, d.n FROM a JOIN (SELECT y, count(*) AS n FROM b GROUP BY y) d "
                    "ON d.y = a.x",
                    "SELECT \n  a.x,\n  d.n\nFROM\n  a \n  INNER JOIN (\n    SELECT \n"
                    "      b.y,\n      count(*) AS n\n    FROM\n      b\n    GROUP BY\n"
                    "      b.y\n  ) d ON (a.x = d.y)\n"},
        WrittenCase{"SELECT * FROM (SELECT * FROM (SELECT a FROM t) x) y",
                    "SELECT *\nFROM\n  (\n    SELECT *\n    FROM\n      (\n        SELECT \n"
                    "          t.a\n        FROM\n          t\n      ) x\n  ) y\n"},
        WrittenCase{"SELECT a FROM t ORDER BY (SELECT b FROM u WHERE u.c = t.a) DESC",
                    "SELECT \n  t.a\nFROM\n  t\nORDER BY\n  (SELECT b FROM u WHERE u.c = t.a) DESC\n"}));

// ---------------------------------------------------------------------------------------------
// The model: a subquery is a query of its own, reached from its owner

TEST(SubqueryModel, ConditionValuesAndColumnsHoldQueriesOfTheirOwn) {
  TDVSelectParser parser;
  // One statement with three subqueries: a scalar one in the select list, an IN list and a
  // correlated NOT EXISTS, so each place a query can hang is checked on the same model.
  Read(parser,
       "SELECT a, (SELECT max(c) FROM v) AS m FROM t WHERE a IN (SELECT b FROM u) AND "
       "NOT EXISTS (SELECT 1 FROM w WHERE w.x = t.a)");
  TDVCriterions& where = parser.WhereItems();
  ASSERT_EQ(where.Count(), 2);
  // The two WHERE conditions joined by AND are read as two criteria, item 0 being the IN and item
  // 1 the NOT EXISTS.
  const TDVCriterion& in = *where.Items(0);
  EXPECT_EQ(in.OperatorName, "IN");
  ASSERT_EQ(in.Values().Count(), 1);
  const TDVFunctionDef& value = *in.Values().Items(0);
  // The single IN value is the subquery, not text: its kind is dvekSubquery and it owns a parser
  // of its own.
  EXPECT_EQ(value.Kind(), dvekSubquery);
  ASSERT_NE(value.Subquery(), nullptr);
  // At one level down the outer query and the root are the same parser.
  EXPECT_EQ(value.Subquery()->Outer(), &parser);
  EXPECT_EQ(value.Subquery()->Root(), &parser);
  EXPECT_EQ(value.Subquery()->TableDefs().Items(0)->TableName(), "u");

  const TDVCriterion& exists = *where.Items(1);
  EXPECT_EQ(exists.OperatorName, "NOT EXISTS");
  // EXISTS has no left operand, so the criterion's expression is empty and the whole subquery is
  // its only value.
  EXPECT_TRUE(exists.Expression().Text().empty());
  ASSERT_EQ(exists.Values().Count(), 1);
  // The inner WHERE is `w.x = t.a`, so the value of its first criterion is the outer table's
  // column.
  TDVSelectParser* correlated = exists.Values().Items(0)->Subquery();
  ASSERT_NE(correlated, nullptr);
  // The reference to the outer table is kept as such.
  EXPECT_EQ(correlated->WhereItems().Items(0)->Values().Items(0)->Text(), "\"t\".\"a\"");

  const TDVFieldDef* column = nullptr;
  // The subquery column is found by its output name; FieldsInOrder may hold null entries, so they
  // are skipped before the name is read.
  for (const TDVFieldDef* field : parser.TableDefs().FieldsInOrder())
    if (field && field->OutputName() == "m") column = field;
  ASSERT_NE(column, nullptr);
  ASSERT_NE(column->Subquery(), nullptr);
  EXPECT_EQ(column->Subquery()->Outer(), &parser);
}

TEST(SubqueryModel, ACopiedConditionHasAQueryOfItsOwn) {
  TDVSelectParser parser;
  Read(parser, "SELECT a FROM t WHERE a IN (SELECT b FROM u)");
  TDVCriterion* copy = parser.WhereItems().Add();
  // Assign copies the criterion, and the test expects its subquery to be copied deeply rather than
  // shared.
  copy->Assign(*parser.WhereItems().Items(0));
  TDVSelectParser* original = parser.WhereItems().Items(0)->Values().Items(0)->Subquery();
  TDVSelectParser* copied = copy->Values().Items(0)->Subquery();
  ASSERT_NE(copied, nullptr);
  // Distinct pointers show the copy made a new query, while its Outer still points at the parser
  // that holds both conditions.
  EXPECT_NE(copied, original);
  EXPECT_EQ(copied->Outer(), &parser);
  // Equal text right after the copy and different text after the alias change below prove the two
  // queries share no state.
  EXPECT_EQ(copied->GetSQL(), original->GetSQL());
  // The copy is its own: changing it leaves the original as it was.
  copied->TableDefs().Items(0)->SetAlias("x");
  EXPECT_NE(copied->GetSQL(), original->GetSQL());
}

TEST(SubqueryModel, ASubqueryMadeInTheModelIsWrittenInItsCondition) {
  TDVSelectParser parser;
  Read(parser, "SELECT a FROM t WHERE a IN (1)");
  TDVFunctionDef& value = *parser.WhereItems().Items(0)->Values().Items(0);
  // MakeSubquery turns the literal value `1` into an empty query that is then filled by reading a
  // statement into it.
  TDVSelectParser* query = value.MakeSubquery();
  ASSERT_NE(query, nullptr);
  Read(*query, "SELECT b FROM u");
  // No Unquoted call was made on this parser, so identifiers come out in double quotes, as in the
  // model tests with quoting on.
  EXPECT_EQ(Written(parser),
            "SELECT \n  \"t\".\"a\"\nFROM\n  \"t\"\nWHERE\n  (\"a\" IN (\n    SELECT \n"
            "      \"u\".\"b\"\n    FROM\n      \"u\"\n  ))\n");
}

TEST(SubqueryModel, ADerivedTableIsATableWhoseFieldsAreItsQuerysOutputNames) {
  TDVSelectParser parser;
  Read(parser,
       "SELECT d.n FROM a JOIN (SELECT b.y AS k, count(*) AS n, b.z FROM b GROUP BY b.y, b.z) d "
       "ON d.k = a.x");
  // The derived table is looked up by its alias `d`, since it has no table name of its own.
  TDVTableDef* derived = parser.TableDefs().FindByAlias("d");
  ASSERT_NE(derived, nullptr);
  ASSERT_NE(derived->Query(), nullptr);
  EXPECT_EQ(derived->Query()->Outer(), &parser);
  // The fields are the inner query's output names in select order: `k` and `n` from their AS
  // names, `z` from the bare column `b.z`.
  EXPECT_EQ(derived->QueryFields(), (std::vector<std::string>{"k", "n", "z"}));
  // Joined like any table.
  ASSERT_EQ(parser.TableDefs().FindByAlias("a")->Joins().Count(), 1);
  // The ON clause `d.k = a.x` is kept as a join from `a` whose target is the derived table.
  EXPECT_EQ(parser.TableDefs().FindByAlias("a")->Joins().Items(0)->TargetTable(), derived);
  // An ordinary table has no query, so its list of query fields is empty.
  EXPECT_EQ(parser.TableDefs().FindByAlias("a")->QueryFields(), std::vector<std::string>());
}

TEST(SubqueryModel, ADerivedTableWithoutAnAliasIsRefusedWhereTheAliasWouldStand) {
  for (const char* sql : {"SELECT * FROM (SELECT 1 AS x)", "SELECT * FROM (SELECT 1 AS x) WHERE 1 = 1",
                          "SELECT * FROM (SELECT 1 AS x) d(a)"}) {
    TDVSelectParser parser;
    const ErrorSeen seen = Parse(parser, sql);
    EXPECT_TRUE(seen.raised) << sql;
    // The first statement is 29 characters long, so a position of 30 or more places the error at
    // or after the closing parenthesis, where the alias belongs, not inside the subquery.
    EXPECT_GE(seen.pos, 30) << sql << ": " << seen.message;
  }
}

// The statement's queries in order, with the labels a navigator shows.
TEST(SubqueryModel, QueriesAreListedInTheirOrderWithPaths) {
  TDVSelectParser parser;
  Read(parser,
       "SELECT a, (SELECT 1) AS one FROM t JOIN (SELECT x FROM (SELECT x FROM w) i) d ON d.x = t.a "
       "WHERE a IN (SELECT b FROM u WHERE b IN (SELECT c FROM v)) AND a > (SELECT 2) GROUP BY a "
       "HAVING count(*) > (SELECT 3)");
  // Queries returns the root first and then every nested query depth first, each with its level
  // and a path label.
  const std::vector<TDVSelectParser::TDVQueryEntry> queries = parser.Queries();
  std::vector<std::string> paths;
  for (const auto& entry : queries)
    paths.push_back(std::to_string(entry.Level) + ":" + entry.Path);
  // Order follows the statement: the select-list column, the derived table `d` and the table `i`
  // inside it, the two WHERE subqueries, the one nested in the first, then HAVING; the WHERE items
  // are numbered 1 and 2 because two conditions hold queries, while the inner WHERE, holding one,
  // is not.
  const std::vector<std::string> expected = {
      "0:",         "1:SELECT one", "1:FROM d",  "2:FROM d / FROM i", "1:WHERE 1",
      "2:WHERE 1 / WHERE", "1:WHERE 2",    "1:HAVING"};
  EXPECT_EQ(paths, expected);
  // Entry 3 (`i`) lies inside entry 2 (`d`), and entry 5 inside entry 4, so Outer links each query
  // to the one listed as its parent.
  EXPECT_EQ(queries[3].Query->Outer(), queries[2].Query);
  EXPECT_EQ(queries[5].Query->Outer(), queries[4].Query);
}

// ---------------------------------------------------------------------------------------------
// Set operations: an ordered list of parts and the operator between each two

TEST(SetOperations, ThePartsFollowTheQuerysOwnWithTheirOperators) {
  TDVSelectParser parser;
  Read(parser,
       "SELECT a FROM t UNION ALL SELECT b FROM u WHERE b > 1 INTERSECT SELECT c FROM v EXCEPT "
       "SELECT d FROM w ORDER BY 1 LIMIT 3");
  // Four SELECTs make three parts: the first SELECT is the parser itself, and each later one is a
  // part with the operator written before it.
  ASSERT_EQ(parser.SetPartCount(), 3);
  const TDVSetOperator expected[] = {dvsoUnionAll, dvsoIntersect, dvsoExcept};
  const char* tables[] = {"u", "v", "w"};
  for (int i = 0; i < 3; ++i) {
    const TDVSetPart& part = parser.SetPart(i);
    EXPECT_EQ(part.Operator, expected[i]);
    // None of these parts stands in parentheses of its own, so none is marked Parenthesized.
    EXPECT_FALSE(part.Parenthesized);
    ASSERT_NE(part.Query, nullptr);
    EXPECT_EQ(part.Query->Outer(), &parser);
    EXPECT_EQ(part.Query->TableDefs().Items(0)->TableName(), tables[i]);
    // The ORDER BY and LIMIT are the whole result's, held by the first part.
    EXPECT_EQ(part.Query->OrderByItems().Count(), 0);
    EXPECT_TRUE(part.Query->Limit().empty());
  }
  EXPECT_EQ(parser.OrderByItems().Count(), 1);
  EXPECT_EQ(parser.Limit(), "3");
  // The labels number the parts from 2, the root being the first query, and name each by its
  // operator.
  std::vector<std::string> labels;
  for (const auto& entry : parser.Queries()) labels.push_back(entry.Path);
  EXPECT_EQ(labels, (std::vector<std::string>{"", "UNION ALL 2", "INTERSECT 3", "EXCEPT 4"}));
}

TEST(SetOperations, PartsAddedRemovedAndChangedInTheModelAreWritten) {
  TDVSelectParser parser;
  // The dialect is set to SQLite and quoting is expected off, so the written text below has no
  // quotes.
  Unquoted(parser, dvdSQLite);
  Read(parser, "SELECT a FROM t");
  Read(*parser.AddSetPart(dvsoUnion), "SELECT b FROM u");
  Read(*parser.AddSetPart(dvsoExcept), "SELECT c FROM v");
  // Part 0's operator is the one before its query, so changing it turns the UNION before `u` into
  // INTERSECT.
  parser.SetPart(0).Operator = dvsoIntersect;
  EXPECT_EQ(Written(parser),
            "SELECT \n  t.a\nFROM\n  t\nINTERSECT\nSELECT \n  u.b\nFROM\n  u\nEXCEPT\n"
            "SELECT \n  v.c\nFROM\n  v\n");
  // Deleting part 0 removes the `u` query with its operator; the `v` part keeps its own EXCEPT and
  // now follows the root.
  parser.DeleteSetPart(0);
  EXPECT_EQ(Written(parser), "SELECT \n  t.a\nFROM\n  t\nEXCEPT\nSELECT \n  v.c\nFROM\n  v\n");
}

// One case of set operations or WITH in a given dialect, either written back or refused.
struct PartCase {
  TDVDialect dialect;
  const char* sql;
  const char* written;  // empty: refused at `pos`, line 1
  int pos;
};

// The dialect's number is put before the statement, so the same statement in two dialects prints
// as two cases.
void PrintTo(const PartCase& c, std::ostream* os) {
  *os << test::CaseName(std::to_string(c.dialect) + c.sql);
}

class SetParts : public ::testing::TestWithParam<PartCase> {};

TEST_P(SetParts, AreWrittenAsTheyReadBack) {
  const PartCase& c = GetParam();
  // A non-empty expectation means the statement must be read and written; otherwise it must be
  // refused at the given column.
  if (*c.written) {
    EXPECT_EQ(WrittenStably(c.sql, c.dialect), c.written);
    return;
  }
  // The dialect is set before parsing because what is refused depends on it.
  TDVSelectParser parser;
  parser.SetDialect(c.dialect);
  const ErrorSeen seen = Parse(parser, c.sql);
  EXPECT_TRUE(seen.raised) << c.sql;
  EXPECT_EQ(seen.pos, c.pos) << c.sql << ": " << seen.message;
}

// Refusal columns count from 1: `SELECT a FROM t UNION ` takes 22 characters, so `(` in SQLite and
// `DISTINCT` both stand at 23; a statement cut short, such as one 35 characters long, is refused
// one past its end at 36.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetParts,
    ::testing::Values(
        PartCase{dvdStandard, "SELECT a FROM t UNION SELECT b FROM u ORDER BY 1 LIMIT 2",
                 "SELECT \n  t.a\nFROM\n  t\nUNION\nSELECT \n  u.b\nFROM\n  u\nORDER BY\n"
                 "  1\nLIMIT 2\n",
                 0},
        // A part in parentheses sorts and limits its own rows, where the dialect takes it.
        PartCase{dvdPostgreSQL, "SELECT a FROM t UNION (SELECT b FROM u ORDER BY b LIMIT 1)",
                 "SELECT \n  t.a\nFROM\n  t\nUNION (\n    SELECT \n      u.b\n    FROM\n"
                 "      u\n    ORDER BY\n      b\n    LIMIT 1\n  )\n",
                 0},
        PartCase{dvdSQLite, "SELECT a FROM t UNION (SELECT b FROM u)", "", 23},
        // Inside a subquery, with a subquery in a part.
        PartCase{dvdStandard,
                 "SELECT a FROM t WHERE a IN (SELECT b FROM u UNION SELECT c FROM v WHERE c IN "
                 "(SELECT 1 AS one))",
                 "SELECT \n  t.a\nFROM\n  t\nWHERE\n  (a IN (\n    SELECT \n      u.b\n"
                 "    FROM\n      u\n    UNION\n    SELECT \n      v.c\n    FROM\n      v\n"
                 "    WHERE\n      (c IN (\n        SELECT \n          1 AS one\n      ))\n"
                 "  ))\n",
                 0},
        // Comments stay on their side of the operator.
        PartCase{dvdStandard, "SELECT a FROM t /* one */ UNION /* two */ SELECT b FROM u -- end",
                 "SELECT \n  t.a\nFROM\n  t /* one */\nUNION\n/* two */\nSELECT \n  u.b\n"
                 "FROM\n  u -- end\n",
                 0},
        PartCase{dvdStandard, "SELECT a FROM t UNION SELECT b FROM", "", 36},
        PartCase{dvdStandard, "SELECT a FROM t UNION", "", 22},
        PartCase{dvdStandard, "SELECT a FROM t UNION DISTINCT SELECT b FROM u", "", 23},
        PartCase{dvdStandard, "SELECT a FROM t UNION SELECT b FROM u UNION VALUES (1)", "", 45},
        PartCase{dvdStandard, "SELECT a FROM t UNION SELECT b FROM u ORDER BY 1 UNION SELECT 1",
                 "", 50}));

// ---------------------------------------------------------------------------------------------
// WITH: named queries used like tables

TEST(WithClause, NamedQueriesAreModelsThatTheQueryUsesLikeTables) {
  TDVSelectParser parser;
  // Two named queries: `t` takes its field names from its select list, `v` from its column list,
  // and `v` reads from `t`.
  Read(parser,
       "WITH t AS (SELECT b, count(*) AS n FROM u GROUP BY b), v (x, y) AS (SELECT b, n FROM t) "
       "SELECT a.k, v.y FROM a JOIN v ON v.x = a.k WHERE a.k IN (SELECT t.b FROM t)");
  ASSERT_EQ(parser.WithQueryCount(), 2);
  EXPECT_EQ(parser.WithQuery(0).Name, "t");
  // Without a column list, the names are the query's output names: `b`, and `n` from its AS name.
  EXPECT_EQ(parser.WithQuery(0).FieldNames(), (std::vector<std::string>{"b", "n"}));
  EXPECT_EQ(parser.WithQuery(1).Name, "v");
  EXPECT_EQ(parser.WithQuery(1).FieldNames(), (std::vector<std::string>{"x", "y"}));
  for (int i = 0; i < 2; ++i) EXPECT_EQ(parser.WithQuery(i).Query->Outer(), &parser);
  // A table of the query, or of a subquery, finds the named query it stands for.
  EXPECT_EQ(parser.FindWithQuery("v"), &parser.WithQuery(1));
  // The IN subquery of the WHERE, one level below the WITH that names `t`.
  TDVSelectParser* inner = parser.WhereItems().Items(0)->Values().Items(0)->Subquery();
  ASSERT_NE(inner, nullptr);
  // The lookup climbs from the subquery to the outer query's WITH list; `a` is a real table, so
  // nothing is found for it.
  EXPECT_EQ(inner->FindWithQuery("t"), &parser.WithQuery(0));
  EXPECT_EQ(inner->FindWithQuery("a"), nullptr);
  // A named query finds an earlier sibling: `v`'s own query resolves `t` through the WITH list
  // that holds both.
  EXPECT_EQ(parser.WithQuery(1).Query->FindWithQuery("t"), &parser.WithQuery(0));
  std::vector<std::string> labels;
  for (const auto& entry : parser.Queries()) labels.push_back(entry.Path);
  // The named queries are listed in their order before the WHERE subquery; with one condition
  // holding a query, its label has no number.
  EXPECT_EQ(labels, (std::vector<std::string>{"", "WITH t", "WITH v", "WHERE"}));
}

TEST(WithClause, NamedQueriesAddedInTheModelAreWrittenBeforeTheQuery) {
  TDVSelectParser parser;
  Unquoted(parser, dvdSQLite);
  Read(parser, "SELECT t.b FROM t");
  TDVWithQuery& entry = parser.AddWithQuery("t");
  // The column list given here is written in parentheses after the name, as `t (b)`.
  entry.Columns = {"b"};
  Read(*entry.Query, "SELECT c FROM u");
  EXPECT_EQ(Written(parser),
            "WITH\n  t (b) AS (\n    SELECT \n      u.c\n    FROM\n      u\n  )\n"
            "SELECT \n  t.b\nFROM\n  t\n");
  // Deleting the only named query also drops the WITH keyword from the text.
  parser.DeleteWithQuery(0);
  EXPECT_EQ(Written(parser), "SELECT \n  t.b\nFROM\n  t\n");
}

// Refused WITH cases point at the offending token: `RECURSIVE` at 6, the second `x` at 23,
// `MATERIALIZED` at 11, `UPDATE` at 22 and the `)` after the trailing comma at 11.
INSTANTIATE_TEST_SUITE_P(
    With, SetParts,
    ::testing::Values(
        PartCase{dvdStandard, "with x as (select 1 as a) select a from x",
                 "WITH\n  x AS (\n    SELECT \n      1 AS a\n  )\nSELECT \n  x.a\nFROM\n  x\n",
                 0},
        // Inside a subquery, and with a set operation after it.
        PartCase{dvdStandard,
                 "SELECT * FROM (WITH x AS (SELECT 1 AS a) SELECT a FROM x UNION SELECT 2) y",
                 "SELECT *\nFROM\n  (\n    WITH\n      x AS (\n        SELECT \n"
                 "          1 AS a\n      )\n    SELECT \n      x.a\n    FROM\n      x\n"
                 "    UNION\n    SELECT \n      2 AS FIELD_1\n  ) y\n",
                 0},
        // Refused, never altered: a recursive query, a name given twice, MATERIALIZED.
        PartCase{dvdPostgreSQL, "WITH RECURSIVE r AS (SELECT 1) SELECT * FROM r", "", 6},
        PartCase{dvdStandard, "WITH x AS (SELECT 1), x AS (SELECT 2) SELECT * FROM x", "", 23},
        PartCase{dvdPostgreSQL, "WITH x AS MATERIALIZED (SELECT 1) SELECT * FROM x", "", 11},
        PartCase{dvdStandard, "WITH x AS (SELECT 1) UPDATE t SET a = 1", "", 22},
        PartCase{dvdStandard, "WITH x (a,) AS (SELECT 1) SELECT * FROM x", "", 11}));

// ---------------------------------------------------------------------------------------------
// Correlated subqueries follow the outer table's new alias

struct RenameCase {
  // A statement, the alias to rename with RenameAlias and the whole text expected afterwards.
  const char* sql;
  const char* oldAlias;
  const char* newAlias;
  const char* written;  // LF line breaks
};

void PrintTo(const RenameCase& c, std::ostream* os) { *os << test::CaseName(c.sql); }

class CorrelatedRename : public ::testing::TestWithParam<RenameCase> {};

// The rename is done once on the outer model and must reach every level whose text refers to that
// alias.
TEST_P(CorrelatedRename, ReachesTheSubqueriesThatReferToTheTable) {
  const RenameCase& c = GetParam();
  TDVSelectParser parser;
  Unquoted(parser, dvdStandard);
  Read(parser, c.sql);
  // Renaming the alias keeps the table name, so `FROM t` becomes `t x`, and qualified columns such
  // as `t.a` become `x.a`.
  parser.RenameAlias(c.oldAlias, c.newAlias);
  EXPECT_EQ(Written(parser), c.written);
}

// The third case checks scope: inside a subquery that has its own `t`, `t.a` means the inner table
// and must stay as it was.
INSTANTIATE_TEST_SUITE_P(
    Cases, CorrelatedRename,
    ::testing::Values(
        RenameCase{"SELECT a FROM t WHERE EXISTS (SELECT 1 AS one FROM u WHERE u.b = t.a)", "t",
                   "x",
                   "SELECT \n  x.a\nFROM\n  t x\nWHERE\n  (EXISTS (\n    SELECT \n"
                   "      1 AS one\n    FROM\n      u\n    WHERE\n      (u.b = x.a)\n  ))\n"},
        // Two levels down, and in a scalar subquery of the select list.
        RenameCase{"SELECT t.a, (SELECT max(u.b) FROM u WHERE u.c = t.a) AS m FROM t WHERE t.a IN "
                   "(SELECT v.a FROM v WHERE v.b IN (SELECT w.b FROM w WHERE w.c = t.c))",
                   "t", "x",
                   "SELECT \n  x.a,\n  (\n    SELECT \n      max(u.b) AS FIELD_1\n    FROM\n"
                   "      u\n    WHERE\n      (u.c = x.a)\n  ) AS m\nFROM\n  t x\nWHERE\n"
                   "  (x.a IN (\n    SELECT \n      v.a\n    FROM\n      v\n    WHERE\n"
                   "      (v.b IN (\n        SELECT \n          w.b\n        FROM\n"
                   "          w\n        WHERE\n          (w.c = x.c)\n      ))\n  ))\n"},
        // A subquery with a table of the same alias of its own means its own.
        RenameCase{"SELECT a FROM t WHERE a IN (SELECT t.a FROM t WHERE t.a > 1)", "t", "x",
                   "SELECT \n  x.a\nFROM\n  t x\nWHERE\n  (a IN (\n    SELECT \n      t.a\n"
                   "    FROM\n      t\n    WHERE\n      (t.a > 1)\n  ))\n"}));

// ---------------------------------------------------------------------------------------------
// Dialects: ANY, SOME and ALL

struct QuantifiedCase {
  TDVDialect dialect;
  const char* sql;
  const char* written;  // empty: refused at `token`
  const char* token;
  int pos;
};

void PrintTo(const QuantifiedCase& c, std::ostream* os) {
  *os << test::CaseName(std::to_string(c.dialect) + c.sql);
}

class Quantified : public ::testing::TestWithParam<QuantifiedCase> {};

TEST_P(Quantified, AreReadWhereTheDialectRunsThem) {
  const QuantifiedCase& c = GetParam();
  // A non-empty text means the quantified comparison is accepted in this dialect.
  if (*c.written) {
    EXPECT_EQ(WrittenStably(c.sql, c.dialect), c.written);
    return;
  }
  ExpectRefused(RefusalCase{"", c.dialect, c.sql, c.token, 1, c.pos});
}

// Refusal columns: in `WHERE a = ANY (1, 2)` the comma stands at 33; SQLite refuses at the
// keyword, `ANY` at 27 and `ALL` at 28.
INSTANTIATE_TEST_SUITE_P(
    Cases, Quantified,
    ::testing::Values(
        QuantifiedCase{dvdPostgreSQL, "SELECT a FROM t WHERE a > ALL (SELECT b FROM u)",
                       "SELECT \n  t.a\nFROM\n  t\nWHERE\n  (a > ALL (\n    SELECT \n      u.b\n"
                       "    FROM\n      u\n  ))\n",
                       "", 0},
        QuantifiedCase{dvdPostgreSQL, "SELECT a FROM t WHERE a = any (SELECT b FROM u)",
                       "SELECT \n  t.a\nFROM\n  t\nWHERE\n  (a = ANY (\n    SELECT \n      u.b\n"
                       "    FROM\n      u\n  ))\n",
                       "", 0},
        // An array, as PostgreSQL compares with one.
        QuantifiedCase{dvdPostgreSQL, "SELECT a FROM t WHERE a <> SOME (t.arr)",
                       "SELECT \n  t.a\nFROM\n  t\nWHERE\n  (a <> SOME (t.arr))\n", "", 0},
        QuantifiedCase{dvdPostgreSQL, "SELECT a FROM t WHERE a = ANY (1, 2)", "", ",", 33},
        QuantifiedCase{dvdSQLite, "SELECT a FROM t WHERE a = ANY (SELECT b FROM u)", "", "ANY",
                       27},
        QuantifiedCase{dvdSQLite, "SELECT a FROM t WHERE a >= ALL (SELECT b FROM u)", "", "ALL",
                       28}));

// ---------------------------------------------------------------------------------------------
// Bad input: errors inside a subquery, and nesting beyond the limit

struct NestedErrorCase {
  // The token, line, column and error code an error must be reported with, counted in the whole
  // statement rather than inside the subquery.
  const char* sql;
  const char* token;
  int line;
  int pos;
  TDVErrorCode code;
};

void PrintTo(const NestedErrorCase& c, std::ostream* os) { *os << test::CaseName(c.sql); }

class NestedErrors : public ::testing::TestWithParam<NestedErrorCase> {};

TEST_P(NestedErrors, AreReportedWhereTheyStandInTheWholeText) {
  const NestedErrorCase& c = GetParam();
  TDVSelectParser parser;
  // Parse reports the error through the event, so the position can be read without a throw.
  const ErrorSeen seen = Parse(parser, c.sql);
  ASSERT_TRUE(seen.raised) << c.sql;
  EXPECT_EQ(seen.token, c.token) << c.sql;
  EXPECT_EQ(seen.line, c.line) << c.sql;
  EXPECT_EQ(seen.pos, c.pos) << c.sql;
  // Without the event the same error is thrown, with its code.
  TDVSelectParser thrower;
  try {
    // SetSQL is expected to throw; reaching the next line means the statement was read.
    thrower.SetSQL(c.sql);
    ADD_FAILURE() << "no error: " << c.sql;
  } catch (const EDVParserError& error) {
    // The thrown error must carry the same code and column as the reported one.
    EXPECT_EQ(error.ErrorCode, c.code) << c.sql;
    EXPECT_EQ(error.LinePos, c.pos) << c.sql;
  }
  // A failed read leaves the model either empty or not marked as a success.
  EXPECT_TRUE(parser.TableDefs().Count() == 0 || !parser.Success());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NestedErrors,
    ::testing::Values(
        NestedErrorCase{"SELECT a FROM t WHERE a IN (SELECT b FROM)", ")", 1, 42,
                        dvecInvalidToken},
        NestedErrorCase{"SELECT a FROM t WHERE a IN (SELECT b FROM u", "", 1, 44,
                        dvecUnexpectedEnd},
        NestedErrorCase{"SELECT a FROM t\r\nWHERE a IN (SELECT b\r\n  FROM u WHERE b = = 1)", "=",
                        3, 20, dvecInvalidToken},
        NestedErrorCase{"SELECT a FROM t WHERE a IN (SELECT b FROM u WHERE c IN (SELECT FROM v))",
                        "FROM", 1, 64, dvecInvalidToken},
        // A subquery where the statement takes none: at its first word.
        NestedErrorCase{"SELECT a FROM t WHERE a IN (SELECT b FROM u) (SELECT 1)", "(", 1, 46,
                        dvecInvalidToken},
        NestedErrorCase{"SELECT a FROM t WHERE a = 1 ; (SELECT 1)", "(", 1, 31,
                        dvecAfterStatement}));

// A chain of subqueries `depth` deep, each in the WHERE of the one around it.
std::string Chain(int depth) {
  std::string sql;
  // Each level opens an IN subquery; Chain(2) is two openers, then `SELECT a FROM t` and `))`.
  for (int i = 0; i < depth; ++i) sql += "SELECT a FROM t WHERE a IN (";
  sql += "SELECT a FROM t";
  // One closing parenthesis per level opened, so every Chain is a complete statement.
  sql += std::string(static_cast<size_t>(depth), ')');
  return sql;
}

// Whether the statement is read; a refusal must be one of nesting, at a subquery's first word.
bool ReadWithinLimit(const std::string& sql) {
  TDVSelectParser parser;
  const ErrorSeen seen = Parse(parser, sql);
  // Read without error: within the limit.
  if (!seen.raised) return true;
  // Any refusal must be the nesting one, reported at the `SELECT` that opens the level too deep,
  // not some other error.
  EXPECT_EQ(seen.token, "SELECT") << seen.message;
  EXPECT_NE(seen.message.find("Nesting too deep"), std::string::npos) << seen.message;
  return false;
}

TEST(NestingLimit, TheDeepestChainReadIsWrittenAndReadBack) {
  // Starting well below the limit, the loop climbs while one level more is still read; the check
  // against kMaxNesting stops it even if no refusal ever comes.
  int deepest = kMaxNesting / 4;
  while (deepest <= kMaxNesting && ReadWithinLimit(Chain(deepest + 1))) ++deepest;
  // Each level of a chain nests three times as written: the condition, its list, the query.
  EXPECT_GE(deepest, kMaxNesting / 3);
  // The bounds follow from each chain level counting three times against kMaxNesting.
  EXPECT_LT(deepest, kMaxNesting / 2);
  TDVSelectParser parser;
  Read(parser, Chain(deepest));
  TDVSelectParser again;
  Read(again, parser.GetSQL());
  EXPECT_EQ(again.GetSQL(), parser.GetSQL());
  // The root plus one query per level, so a chain of depth `deepest` lists `deepest + 1` queries.
  EXPECT_EQ(static_cast<int>(parser.Queries().size()), deepest + 1);
}

TEST(NestingLimit, ParenthesesAndSubqueriesCountTogether) {
  // The same climb as above finds the deepest chain that is read.
  int deepest = kMaxNesting / 4;
  while (deepest <= kMaxNesting && ReadWithinLimit(Chain(deepest + 1))) ++deepest;
  // The same chain with parentheses around its innermost condition goes beyond the limit.
  std::string sql;
  for (int i = 0; i < deepest - 1; ++i) sql += "SELECT a FROM t WHERE a IN (";
  // The innermost level plus the `deepest - 1` above it make the same number of subqueries as
  // Chain(deepest), which is read; only the four extra parentheses differ, so they must count
  // toward the limit.
  sql += "SELECT a FROM t WHERE ((((a IN (SELECT a FROM t)))))";
  // Closes the `deepest - 1` outer levels; the innermost line closes its own parentheses.
  sql += std::string(static_cast<size_t>(deepest - 1), ')');
  EXPECT_FALSE(ReadWithinLimit(sql));
  // Derived tables and EXISTS nest too: a statement far deeper than the limit is refused
  // without exhausting the stack.
  std::string exists;
  // Four times the limit in EXISTS levels, far beyond any depth that could be read.
  for (int i = 0; i < 4 * kMaxNesting; ++i) exists += "SELECT 1 WHERE EXISTS (";
  exists += "SELECT 1" + std::string(static_cast<size_t>(4 * kMaxNesting), ')');
  // Must end in the nesting refusal rather than a crash, so the limit has to stop the read before
  // the depth is reached.
  EXPECT_FALSE(ReadWithinLimit(exists));
}

}  // namespace
}  // namespace dravel
