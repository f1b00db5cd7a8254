// Statements as people write them by hand: what the model holds of the clauses and forms the
// designer's own text does not use, and how it writes them back.
#include <gtest/gtest.h>

#include <string>

#include "DVSelectParser.h"
#include "parse_seen.h"

namespace dravel {
namespace {

// The statement as written, on one line: line breaks and the blanks after them become one blank.
std::string OneLine(const std::string& sql) {
  std::string out;
  for (size_t i = 0; i < sql.size(); ++i) {
    if (sql[i] == '\r' || sql[i] == '\n') {
      while (i + 1 < sql.size() && (sql[i + 1] == '\n' || sql[i + 1] == ' ')) ++i;
      if (!out.empty() && out.back() != ' ') out += ' ';
      continue;
    }
    out += sql[i];
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Reads `sql`, checks that the written text reads back to itself, and gives it on one line.
std::string Written(const std::string& sql, TDVSelectParser& parser) {
  parser.Scanner()->QuoteIdentifiers = false;
  Read(parser, sql);
  const std::string written = parser.GetSQL();
  TDVSelectParser again;
  again.Scanner()->QuoteIdentifiers = false;
  Read(again, written);
  EXPECT_EQ(again.GetSQL(), written) << sql;
  return OneLine(written);
}

TEST(Limit, HeldAsRowLimitAndOffset) {
  const struct {
    const char* sql;
    const char* limit;
    const char* offset;
    const char* written;  // from LIMIT on
  } cases[] = {
      {"SELECT a FROM t LIMIT 5", "5", "", "LIMIT 5"},
      {"SELECT a FROM t LIMIT 5 OFFSET 2", "5", "2", "LIMIT 5 OFFSET 2"},
      // SQLite's LIMIT m, n skips m rows and takes n.
      {"SELECT a FROM t LIMIT 2, 5", "5", "2", "LIMIT 5 OFFSET 2"},
      {"SELECT a FROM t ORDER BY a DESC limit 10 offset 20", "10", "20", "LIMIT 10 OFFSET 20"},
      {"SELECT a FROM t LIMIT 2 * 5", "2 * 5", "", "LIMIT 2 * 5"},
      {"SELECT a FROM t GROUP BY a HAVING count(*) > 1 LIMIT -1 OFFSET 3", "-1", "3",
       "LIMIT -1 OFFSET 3"},
      {"SELECT 1 LIMIT 1", "1", "", "LIMIT 1"},
      // PostgreSQL's forms: OFFSET alone or first, and LIMIT ALL for no limit.
      {"SELECT a FROM t OFFSET 3", "", "3", "LIMIT -1 OFFSET 3"},
      {"SELECT a FROM t ORDER BY a OFFSET 3 LIMIT 2", "2", "3", "LIMIT 2 OFFSET 3"},
      {"SELECT a FROM t LIMIT ALL OFFSET 2", "", "2", "LIMIT -1 OFFSET 2"},
      {"SELECT a FROM t LIMIT ALL", "", "", ""},
  };
  for (const auto& c : cases) {
    TDVSelectParser parser;
    const std::string written = Written(c.sql, parser);
    EXPECT_EQ(parser.Limit(), c.limit) << c.sql;
    EXPECT_EQ(parser.Offset(), c.offset) << c.sql;
    const size_t at = written.find("LIMIT");
    EXPECT_EQ(at == std::string::npos ? "" : written.substr(at), c.written) << c.sql;
  }
}

TEST(Limit, SetInTheModelIsWrittenAndClearedWithIt) {
  TDVSelectParser parser;
  parser.Scanner()->QuoteIdentifiers = false;
  Read(parser, "SELECT a FROM t");
  parser.SetOffset("4");
  // Rows are passed over only with a limit before them: a negative one takes all the rest.
  EXPECT_EQ(OneLine(parser.GetSQL()), "SELECT t.a FROM t LIMIT -1 OFFSET 4");
  parser.SetLimit("3");
  EXPECT_EQ(OneLine(parser.GetSQL()), "SELECT t.a FROM t LIMIT 3 OFFSET 4");
  // PostgreSQL refuses a negative limit and writes the offset alone.
  parser.SetDialect(dvdPostgreSQL);
  parser.SetLimit("");
  EXPECT_EQ(OneLine(parser.GetSQL()), "SELECT t.a FROM t OFFSET 4");
  Read(parser, "SELECT a FROM t");
  EXPECT_EQ(parser.Limit(), "");
  EXPECT_EQ(parser.Offset(), "");
}

TEST(SortingItems, ExpressionsAreKeptAsWritten) {
  const struct {
    const char* sql;
    const char* written;  // from ORDER BY on
    const char* kept;     // per item: k for an expression, n for a name or position
  } cases[] = {
      {"SELECT a, count(*) FROM t GROUP BY a ORDER BY count(*) DESC",
       "ORDER BY count(*) DESC", "k"},
      {"SELECT a FROM t ORDER BY 1, a, t.a DESC", "ORDER BY 1, a, t.a DESC", "nnn"},
      {"SELECT a FROM t ORDER BY a + 1, -a", "ORDER BY a + 1, -a", "kk"},
      {"SELECT a FROM t ORDER BY a COLLATE NOCASE DESC", "ORDER BY a COLLATE NOCASE DESC", "k"},
      {"SELECT a FROM t ORDER BY a NULLS FIRST, length(a) DESC NULLS LAST",
       "ORDER BY a NULLS FIRST, length(a) DESC NULLS LAST", "nk"},
      {"SELECT a AS x FROM t ORDER BY x", "ORDER BY x", "n"},
  };
  for (const auto& c : cases) {
    TDVSelectParser parser;
    const std::string written = Written(c.sql, parser);
    const size_t at = written.find("ORDER BY");
    EXPECT_EQ(at == std::string::npos ? "" : written.substr(at), c.written) << c.sql;
    std::string kept;
    for (int i = 0; i < parser.OrderByItems().Count(); ++i)
      kept += parser.OrderByItems().IsKept(i) ? 'k' : 'n';
    EXPECT_EQ(kept, c.kept) << c.sql;
  }
}

TEST(SortingItems, AnExpressionSortedAgainByTheDesignerStaysOne) {
  // The Sorting page writes its list back item by item; an expression read stays an
  // expression and is not quoted as a name.
  TDVSelectParser parser;
  parser.Scanner()->QuoteIdentifiers = false;
  Read(parser, "SELECT a, count(*) FROM t GROUP BY a ORDER BY count(*) DESC, a");
  TDVOrderByItems& order = parser.OrderByItems();
  order.Clear();
  order.AddOrder("t.a", false);
  order.AddOrder("count(*)", false);
  EXPECT_EQ(OneLine(parser.GetSQL()).substr(OneLine(parser.GetSQL()).find("ORDER")),
            "ORDER BY t.a, count(*)");
}

TEST(Grouping, TheStatementsOwnListIsKept) {
  const struct {
    const char* sql;
    const char* written;  // the GROUP BY written, up to what follows it
  } cases[] = {
      {"SELECT upper(a), count(*) FROM t GROUP BY upper(a)", "GROUP BY upper(a)"},
      {"SELECT a, count(*) FROM t GROUP BY a + 0", "GROUP BY a + 0"},
      {"SELECT a, count(*) FROM t GROUP BY a COLLATE NOCASE", "GROUP BY a COLLATE NOCASE"},
      // No GROUP BY next to an aggregate is one group: none is added.
      {"SELECT min(Version), type_code FROM templates", ""},
      {"SELECT a, count(*) FROM t GROUP BY a, b", "GROUP BY a, b"},
  };
  for (const auto& c : cases) {
    TDVSelectParser parser;
    const std::string written = Written(c.sql, parser);
    EXPECT_TRUE(parser.GroupByItems().ReadGrouping()) << c.sql;
    const size_t at = written.find("GROUP BY");
    EXPECT_EQ(at == std::string::npos ? "" : written.substr(at), c.written) << c.sql;
  }
}

TEST(KeptExpressions, AreWrittenTokenByTokenAsRead) {
  const struct {
    const char* sql;
    const char* column;  // the first column as written, its output name left out
  } cases[] = {
      {"SELECT CASE WHEN a > 1 THEN 'x' ELSE 'it''s' END FROM t",
       "CASE WHEN a > 1 THEN 'x' ELSE 'it''s' END"},
      // Line breaks and comments inside become one blank.
      {"SELECT CASE a\r\n  WHEN 1 -- one\r\n  THEN /* two */ 2 END FROM t",
       "CASE a WHEN 1 THEN 2 END"},
      {"SELECT CAST(a AS INTEGER) FROM t", "CAST(a AS INTEGER)"},
      {"SELECT a||'-'||b FROM t", "a || '-' || b"},
      {"SELECT a % 2 + 1 FROM t", "a % 2 + 1"},
      {"SELECT row_number() OVER (PARTITION BY a ORDER BY b DESC) FROM t",
       "row_number() OVER (PARTITION BY a ORDER BY b DESC)"},
      {"SELECT count(*) FILTER (WHERE a > 1) FROM t", "count(*) FILTER (WHERE a > 1)"},
      {"SELECT EXTRACT(YEAR FROM d) FROM t", "EXTRACT(YEAR FROM d)"},
      {"SELECT trim(a) FROM t", "trim(t.a)"},
      {"SELECT a + -b, a * -1 FROM t", "a + -b"},
  };
  for (const auto& c : cases) {
    TDVSelectParser parser;
    const std::string written = Written(c.sql, parser);
    const std::string column = written.substr(7, written.rfind(" AS FIELD_1") - 7);
    EXPECT_EQ(column, c.column) << c.sql;
  }
}

TEST(KeptExpressions, ParametersAndOtherSpellingsOfComparisons) {
  TDVSelectParser parser;
  EXPECT_EQ(Written("SELECT a FROM t WHERE a = ? AND b != :name AND c == @v AND d <> $1 AND e = ?2",
                    parser),
            "SELECT t.a FROM t WHERE (a = ?) AND (b <> :name) AND (c = @v) AND (d <> $1) AND "
            "(e = ?2)");
}

TEST(JoinConditions, OtherThanComparisonsOfTwoFieldsAreKeptWithTheirJoin) {
  const struct {
    const char* sql;
    const char* on;        // the ON as written
    const char* kept;      // the joined table's JoinConditions(), joined by " | "
  } cases[] = {
      {"SELECT * FROM a JOIN b ON a.x = b.x AND b.t = 'X'", "ON (a.x = b.x) AND (b.t = 'X')",
       "b.t = 'X'"},
      {"SELECT * FROM a LEFT JOIN b ON (b.t IN (1, 2) AND (b.x = a.x OR b.y = a.y) AND a.z = b.z)",
       "ON (a.z = b.z) AND (b.t IN (1, 2)) AND (b.x = a.x OR b.y = a.y)",
       "b.t IN (1, 2) | b.x = a.x OR b.y = a.y"},
      {"SELECT * FROM a JOIN b ON a.x = b.x + 1 AND a.y = b.y", "ON (a.y = b.y) AND (a.x = b.x + 1)",
       "a.x = b.x + 1"},
      {"SELECT * FROM a JOIN b ON a.x = b.x AND NOT (b.t = 1)", "ON (a.x = b.x) AND (NOT (b.t = 1))",
       "NOT (b.t = 1)"},
  };
  for (const auto& c : cases) {
    TDVSelectParser parser;
    const std::string written = Written(c.sql, parser);
    const size_t at = written.find("ON (");
    EXPECT_EQ(at == std::string::npos ? "" : written.substr(at), c.on) << c.sql;
    std::string kept;
    for (const std::string& condition : parser.TableDefs().Items(1)->JoinConditions())
      kept += (kept.empty() ? "" : " | ") + condition;
    EXPECT_EQ(kept, c.kept) << c.sql;
  }
}

TEST(SelectAll, IsASelectListWithoutDistinct) {
  TDVSelectParser parser;
  EXPECT_EQ(Written("SELECT ALL a FROM t", parser), "SELECT t.a FROM t");
  EXPECT_FALSE(parser.GetDistinct());
}

}  // namespace
}  // namespace dravel
