// What a statement read means stays what it meant: its grouping, which calls aggregate, the
// tables behind names and aliases, and the output names, given or made up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DVSelectParser.h"
#include "parse_seen.h"

namespace dravel {
namespace {

// The GROUP BY clause of the written statement, or "" when it has none.
std::string WrittenGroupBy(const TDVSelectParser& parser) {
  const std::string sql = parser.GetSQL();
  const size_t start = sql.find("GROUP BY");
  if (start == std::string::npos) return "";
  // Up to the next line that is not an item (items start with two blanks).
  size_t end = start;
  do end = sql.find("\r\n", end + 2);
  while (end != std::string::npos && sql.compare(end + 2, 2, "  ") == 0);
  std::string clause = sql.substr(start, end - start);
  for (size_t at; (at = clause.find("\r\n")) != std::string::npos;) clause.replace(at, 2, " ");
  return clause;
}

TEST(ReadGrouping, KeptWhereItDiffersFromTheDerivedOne) {
  const struct {
    const char* sql;
    bool read;            // ReadGrouping() after reading
    const char* written;  // the GROUP BY written
  } cases[] = {
      {"SELECT sum(t.a), t.b FROM t", true, ""},
      {"SELECT t.b, sum(t.a) FROM t GROUP BY t.b", false, "GROUP BY   \"t\".\"b\""},
      {"SELECT t.b, sum(t.a) FROM t GROUP BY 1", false, "GROUP BY   \"t\".\"b\""},
      {"SELECT t.b, count(*) FROM t GROUP BY t.b, t.c", true, "GROUP BY   \"t\".\"b\",   \"t\".\"c\""},
      {"SELECT t.b, t.c, count(*) FROM t GROUP BY t.c", true, "GROUP BY   \"t\".\"c\""},
      {"SELECT t.b FROM t GROUP BY t.b", true, "GROUP BY   \"t\".\"b\""},
      {"SELECT count(*) FROM t GROUP BY t.b", true, "GROUP BY   \"t\".\"b\""},
      {"SELECT t.b, count(*) FROM t GROUP BY 2", true, "GROUP BY   2"},
      {"SELECT min(t.a, 1), t.b FROM t", false, ""},
      {"SELECT t.b, max(max(t.a), 0) FROM t", true, ""},
      {"SELECT t.b FROM t", false, ""},
  };
  for (const auto& c : cases) {
    TDVSelectParser parser;
    Read(parser, c.sql);
    EXPECT_EQ(parser.GroupByItems().ReadGrouping(), c.read) << c.sql;
    EXPECT_EQ(WrittenGroupBy(parser), c.written) << c.sql;
    // The written text reads back into the same grouping.
    TDVSelectParser again;
    Read(again, parser.GetSQL());
    EXPECT_EQ(again.GetSQL(), parser.GetSQL()) << c.sql;
  }
}

// The designer can see the read grouping and give it up for the derived one; a new statement
// starts from the derived one.
TEST(ReadGrouping, CanBeGivenUp) {
  TDVSelectParser parser;
  Read(parser, "SELECT sum(t.a), t.b FROM t");
  ASSERT_TRUE(parser.GroupByItems().ReadGrouping());
  parser.GroupByItems().SetReadGrouping(false);
  EXPECT_EQ(WrittenGroupBy(parser), "GROUP BY   \"t\".\"b\"");
  Read(parser, "SELECT t.b FROM t GROUP BY t.b");
  ASSERT_TRUE(parser.GroupByItems().ReadGrouping());
  parser.Clear();
  EXPECT_FALSE(parser.GroupByItems().ReadGrouping());
}

TEST(Aggregates, DependOnTheArgumentCount) {
  const struct {
    const char* column;
    bool aggregate;
  } cases[] = {
      {"sum(t.a)", true},
      {"count(*)", true},
      {"min(t.a)", true},
      {"MAX(t.a)", true},
      {"min(t.a, 1)", false},
      {"Max(t.a, t.b, 3)", false},
      {"max(sum(t.a), 1)", true},
      {"upper(max(t.a))", true},
      {"min(t.a, 1) + 1", false},
      {"min(t.a) + 1", true},
      {"1 + max(t.a, ',', t.b)", false},
      {"max(t.a, 'x)') * 2", false},
      {"sum(t.a) + min(t.b, 2)", true},
      {"min(t.a, 2) + min(t.b)", true},
      {"max(min(t.a, 2))", true},
      {"upper(t.a)", false},
  };
  for (const auto& c : cases) {
    TDVSelectParser parser;
    Read(parser, std::string("SELECT ") + c.column + " FROM t");
    const std::vector<TDVFieldDef*> columns = parser.TableDefs().FieldsInOrder();
    ASSERT_EQ(columns.size(), 1u) << c.column;
    EXPECT_EQ(IsAggregateColumn(*columns[0], parser.Aggregates()), c.aggregate) << c.column;
  }
  TDVSelectParser parser;
  EXPECT_TRUE(IsAggregateCall("MIN", 1, parser.Aggregates()));
  EXPECT_FALSE(IsAggregateCall("min", 2, parser.Aggregates()));
  EXPECT_TRUE(IsAggregateCall("count", 0, parser.Aggregates()));
  EXPECT_TRUE(IsAggregateCall("SUM", 2, parser.Aggregates()));  // the engine's to refuse
  EXPECT_FALSE(IsAggregateCall("lower", 1, parser.Aggregates()));
}

// A table's own name and its aliases name different tables: a table added under an alias
// takes no join of the table of its name, and is not found by that name.
TEST(TableNames, AliasAndNameStayApart) {
  TDVSelectParser parser;
  Read(parser,
       "SELECT 1 FROM o INNER JOIN c ON o.k = c.k INNER JOIN c c2 ON o.k = c2.k ORDER BY c.x, "
       "c2.y");
  TDVTableDefs& tables = parser.TableDefs();
  ASSERT_EQ(tables.Count(), 3);
  const TDVJoinDefs& joins = tables.Items(0)->Joins();
  ASSERT_EQ(joins.Count(), 2);
  EXPECT_EQ(joins.Items(0)->RightTable, "c");
  EXPECT_EQ(joins.Items(1)->RightTable, "c2");
  EXPECT_EQ(joins.Items(0)->TargetTable(), tables.Items(1));
  EXPECT_EQ(joins.Items(1)->TargetTable(), tables.Items(2));

  // The table under the alias goes with its own join and sort item only.
  tables.Delete(2);
  ASSERT_EQ(joins.Count(), 1);
  EXPECT_EQ(joins.Items(0)->RightTable, "c");
  ASSERT_EQ(parser.OrderByItems().Count(), 1);
  EXPECT_EQ(parser.OrderByItems()[0], "c.x");

  // A join to a name that only an aliased table bears leads nowhere.
  TDVSelectParser other;
  Read(other, "SELECT 1 FROM o, c c2");
  TDVJoinDef* join = other.TableDefs().Items(0)->Joins().Add();
  join->LeftField = "k";
  join->RightTable = "c";
  join->RightField = "k";
  EXPECT_EQ(join->TargetTable(), nullptr);
  EXPECT_EQ(other.GetSQL().find("JOIN"), std::string::npos);
}

// Output names the statement gives are written, also when they equal the column's name; the
// names made up for the others take none of them, in any letter case, nor a name that ORDER BY
// uses alone.
TEST(OutputNames, GivenNamesStayAndMadeUpNamesKeepClear) {
  const struct {
    const char* sql;
    std::vector<std::string> names;
    std::vector<bool> given;
  } cases[] = {
      {"SELECT c.City City, c.Name FROM c", {"City", "Name"}, {true, false}},
      {"SELECT c.City AS \"City\" FROM c", {"City"}, {true}},
      {"SELECT t.a * 2, t.b AS FIELD_1 FROM t ORDER BY FIELD_1", {"FIELD_2", "FIELD_1"}, {false, true}},
      {"SELECT t.a * 2, t.b AS field_1 FROM t", {"FIELD_2", "field_1"}, {false, true}},
      {"SELECT t.a * 2, t.b FROM t ORDER BY FIELD_1, field_2", {"FIELD_3", "b"}, {false, false}},
      {"SELECT 1, 2, t.b AS FIELD_2 FROM t", {"FIELD_1", "FIELD_3", "FIELD_2"}, {false, false, true}},
  };
  for (const auto& c : cases) {
    TDVSelectParser parser;
    Read(parser, c.sql);
    std::vector<std::string> names;
    std::vector<bool> given;
    for (const TDVFieldDef* f : parser.TableDefs().FieldsInOrder()) {
      names.push_back(f->OutputName());
      given.push_back(f->OutputNameGiven());
    }
    EXPECT_EQ(names, c.names) << c.sql;
    EXPECT_EQ(given, c.given) << c.sql;
  }
  TDVSelectParser parser;
  Read(parser, "SELECT c.City City FROM c, p ORDER BY City");
  EXPECT_NE(parser.GetSQL().find("\"c\".\"City\" AS City"), std::string::npos) << parser.GetSQL();
}

}  // namespace
}  // namespace dravel
