// The statements that count a query's tables and joins give, on SQLite, the numbers of rows
// that statements written by hand give; a query of two unlinked parts has two FROM items.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "DVCountPlan.h"
#include "DVSelectParser.h"

namespace dravel {
namespace {

// Each test gets a new in-memory SQLite database. It holds customers with 3 rows and orders with 4
// rows, one of whose CustomerId 9 matches no customer. It also holds "order items" with 6 rows, a
// name with a space that must be quoted.
class CountPlanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // ":memory:" gives each test its own database, gone at TearDown, so no test sees another's
    // rows.
    ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
    // Items fall on order 1 (Qty 1, 2, 3), order 2 (Qty 1) and order 3 (Qty 1, 2); order 4 has
    // none.
    Exec("CREATE TABLE customers (Id INTEGER, Name TEXT);"
         "CREATE TABLE orders (Id INTEGER, CustomerId INTEGER, Total REAL);"
         "CREATE TABLE \"order items\" (OrderId INTEGER, Qty INTEGER);"
         "INSERT INTO customers VALUES (1, 'a'), (2, 'b'), (3, 'c');"
         "INSERT INTO orders VALUES (1, 1, 5), (2, 1, 6), (3, 2, 7), (4, 9, 8);"
         "INSERT INTO \"order items\" VALUES (1, 1), (1, 2), (1, 3), (2, 1), (3, 1), (3, 2);");
  }
  void TearDown() override { sqlite3_close(db_); }

  void Exec(const char* sql) {
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, &error), SQLITE_OK) << error;
  }
  // The rows of a statement; -1 when it fails.
  long long Count(const std::string& rows) {
    // Wrapping the statement as a subquery turns any statement that gives rows into one count. The
    // line breaks keep a trailing "--" comment in rows from hiding the closing parenthesis.
    const std::string sql = "SELECT count(*) FROM (\n" + rows + "\n) AS q";
    sqlite3_stmt* statement = nullptr;
    // A statement that does not prepare fails the test but lets it run on; -1 matches no expected
    // count.
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sqlite3_errmsg(db_) << "\n" << sql;
      return -1;
    }
    long long n = -1;
    // count(*) gives exactly one row, so one step is enough.
    if (sqlite3_step(statement) == SQLITE_ROW) n = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return n;
  }

  sqlite3* db_ = nullptr;
};

TEST_F(CountPlanTest, JoinsCountedInTheOrderTheFromClauseBringsThemIn) {
  TDVSelectParser parser;
  parser.SetSQL(
      "SELECT c.Name, sum(i.Qty) FROM customers c JOIN orders o ON c.Id = o.CustomerId "
      "LEFT JOIN \"order items\" i ON i.OrderId = o.Id AND i.Qty > 1 WHERE c.Name <> 'z' "
      "GROUP BY c.Name ORDER BY 1 LIMIT 1");
  ASSERT_TRUE(parser.Success());
  TDVCountPlan plan;
  // Sums is true here for sum(i.Qty); the next test shows it true for count(*) but false for max
  // and for no aggregate.
  plan.Make(parser);
  EXPECT_TRUE(plan.Sums());

  const struct {
    const char* alias;
    const char* ownName;
    long long rows;
  } tables[] = {{"c", "customers", 3}, {"o", "orders", 4}, {"i", "order items", 6}};
  // Each table's Rows counts the whole table, without the joins or WHERE, and OwnName is the bare
  // name even where it needs quotes.
  ASSERT_EQ(plan.Tables().size(), 3u);
  for (size_t t = 0; t < 3; ++t) {
    SCOPED_TRACE(tables[t].alias);
    EXPECT_EQ(plan.Tables()[t].Alias, tables[t].alias);
    EXPECT_EQ(plan.Tables()[t].OwnName, tables[t].ownName);
    EXPECT_EQ(Count(plan.Tables()[t].Rows), tables[t].rows);
  }

  const struct {
    const char* from;
    const char* table;
    const char* byHand;
  } joins[] = {
      {"c", "o", "SELECT 1 FROM customers c JOIN orders o ON c.Id = o.CustomerId"},
      {"o", "i",
       "SELECT 1 FROM customers c JOIN orders o ON c.Id = o.CustomerId "
       "LEFT JOIN \"order items\" i ON i.OrderId = o.Id AND i.Qty > 1"},
  };
  ASSERT_EQ(plan.Joins().size(), 2u);
  // Before the first join the count is the 3 rows of customers, the first table brought in.
  long long before = 3;
  for (size_t j = 0; j < 2; ++j) {
    SCOPED_TRACE(joins[j].table);
    const TDVCountJoin& join = plan.Joins()[j];
    EXPECT_EQ(join.FromAlias, joins[j].from);
    EXPECT_EQ(join.TableAlias, joins[j].table);
    // Each join's RowsBefore must give the rows the previous join left, so the counts chain.
    EXPECT_EQ(Count(join.RowsBefore), before);
    // c JOIN o keeps orders 1, 2 and 3 (order 4's customer 9 is missing), giving 3 rows. The LEFT
    // JOIN then keeps Qty 2 and 3 of order 1, a null row for order 2 and Qty 2 of order 3, giving
    // 4.
    before = Count(joins[j].byHand);
    EXPECT_EQ(Count(join.RowsAfter), before);
    // No condition of WHERE, no grouping and no limit: the rows of the joins alone.
    for (const char* word : {"WHERE", "GROUP", "ORDER", "LIMIT"})
      EXPECT_EQ(join.RowsAfter.find(word), std::string::npos) << join.RowsAfter;
  }
  EXPECT_EQ(before, 4);
  // All three tables are linked by ON conditions, so they form one item counting the 4 joined
  // rows.
  ASSERT_EQ(plan.Items().size(), 1u);
  EXPECT_EQ(Count(plan.Items()[0].Rows), 4);
}

TEST_F(CountPlanTest, UnlinkedTablesAreItemsOfTheirOwn) {
  const struct {
    const char* sql;
    size_t items;
    bool sums;
  } cases[] = {
      {"SELECT c.Name FROM customers c, orders o", 2, false},
      {"SELECT count(*) FROM customers c CROSS JOIN orders o", 2, true},
      {"SELECT max(o.Total) FROM customers c JOIN orders o ON c.Id = o.CustomerId", 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    TDVSelectParser parser;
    parser.SetSQL(c.sql);
    ASSERT_TRUE(parser.Success());
    TDVCountPlan plan;
    plan.Make(parser);
    EXPECT_EQ(plan.Items().size(), c.items);
    EXPECT_EQ(plan.Sums(), c.sums);
    long long product = 1;
    // Two unlinked items multiply: 3 customers times 4 orders gives the 12 rows of the cross
    // product, checked only for the two-item cases.
    for (const TDVCountItem& item : plan.Items()) product *= Count(item.Rows);
    if (c.items == 2) EXPECT_EQ(product, 12);
  }
}

}  // namespace
}  // namespace dravel
