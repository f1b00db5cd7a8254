// Statements read and written back in each dialect: names folded as the engine folds them,
// quotes where a name needs them, output names that ORDER BY still finds, quoted names with
// points and inner quotes kept whole, and names no engine can have refused.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "DVSelectParser.h"

namespace dravel {
namespace {

// The written statement on one line: every run of blanks and line breaks becomes one blank.
std::string OneLine(const std::string& sql) {
  std::string out;
  for (char c : sql) {
    const bool blank = std::isspace(static_cast<unsigned char>(c));
    if (blank && (out.empty() || out.back() == ' ')) continue;
    out += blank ? ' ' : c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string Written(TDVDialect dialect, bool quote, const std::string& sql) {
  TDVSelectParser parser;
  parser.SetDialect(dialect);
  parser.Scanner()->QuoteIdentifiers = quote;
  parser.SetSQL(sql);
  return OneLine(parser.GetSQL());
}

TEST(DialectStatements, NamesAreWrittenAsTheEngineReadsThem) {
  struct Case {
    TDVDialect dialect;
    bool quote;
    const char* typed;
    const char* written;
  };
  const Case kCases[] = {
      // PostgreSQL folds names without quotes: in quotes they must be written folded.
      {dvdPostgreSQL, true,
       "SELECT Company, City FROM customer WHERE Country = 'USA' ORDER BY Company",
       "SELECT \"customer\".\"company\", \"customer\".\"city\" FROM \"customer\" WHERE "
       "(\"country\" = 'USA') ORDER BY \"company\""},
      {dvdPostgreSQL, false,
       "SELECT Company, City FROM customer WHERE Country = 'USA' ORDER BY Company",
       "SELECT customer.company, customer.city FROM customer WHERE (country = 'USA') ORDER BY "
       "company"},
      // An output name folds where it is made and where ORDER BY uses it.
      {dvdPostgreSQL, true,
       "SELECT c.Company, SUM(o.ItemsTotal) AS Total FROM customer c INNER JOIN orders o ON "
       "c.CustNo = o.CustNo GROUP BY c.Company ORDER BY Total DESC",
       "SELECT \"c\".\"company\", SUM(\"o\".\"itemstotal\") AS total FROM \"customer\" \"c\" "
       "INNER JOIN \"orders\" \"o\" ON (\"c\".\"custno\" = \"o\".\"custno\") GROUP BY "
       "\"c\".\"company\" ORDER BY \"total\" DESC"},
      {dvdPostgreSQL, false, "SELECT CUSTNO AS Nr FROM Orders ORDER BY Nr",
       "SELECT orders.custno AS nr FROM orders ORDER BY nr"},
      // Quoted names keep their case; without quoting they keep their quotes when they hold a
      // capital letter or are reserved words.
      {dvdPostgreSQL, true, "SELECT \"Company\", c.\"City\" AS \"Town\" FROM \"Customer\" c",
       "SELECT \"c\".\"Company\", \"c\".\"City\" AS \"Town\" FROM \"Customer\" \"c\""},
      {dvdPostgreSQL, false, "SELECT \"group\", \"user\", \"Order\".x FROM \"Order\"",
       "SELECT \"Order\".\"group\", \"Order\".\"user\", \"Order\".x FROM \"Order\""},
      {dvdPostgreSQL, false, "SELECT 1 AS \"desc\", a AS \"Select\" FROM t",
       "SELECT 1 AS \"desc\", t.a AS \"Select\" FROM t"},
      // SQLite compares names without regard to case: they are kept as typed.
      {dvdSQLite, true, "SELECT Company FROM Customer ORDER BY Company",
       "SELECT \"Customer\".\"Company\" FROM \"Customer\" ORDER BY \"Company\""},
      {dvdSQLite, false, "SELECT \"key\", \"Company\", \"user\" FROM t",
       "SELECT t.\"key\", t.Company, t.user FROM t"},
      // A host that does not say: names as typed, any engine's reserved words quoted.
      {dvdStandard, false, "SELECT \"year\", \"Name\" FROM t", "SELECT t.\"year\", t.Name FROM t"},
      // A point or a quote inside quotes is part of the one name.
      {dvdPostgreSQL, true, "SELECT \"sales.orders\".id FROM \"sales.orders\"",
       "SELECT \"sales.orders\".\"id\" FROM \"sales.orders\""},
      {dvdPostgreSQL, true, "SELECT \"a\"\"b\" AS \"x\"\"y\" FROM t",
       "SELECT \"t\".\"a\"\"b\" AS \"x\"\"y\" FROM \"t\""},
      {dvdSQLite, false, "SELECT \"a\"\"b\" FROM \"t; DROP TABLE t\"",
       "SELECT \"t; DROP TABLE t\".\"a\"\"b\" FROM \"t; DROP TABLE t\""},
      // A schema before the table: written apart, the table known by its own name.
      {dvdPostgreSQL, true, "SELECT x FROM Sales.Orders",
       "SELECT \"orders\".\"x\" FROM \"sales\".\"orders\""},
      {dvdPostgreSQL, false, "SELECT x FROM sales.orders", "SELECT orders.x FROM sales.orders"},
      {dvdPostgreSQL, true, "SELECT o.x, orders.y FROM sales.orders o, sales.orders",
       "SELECT \"o\".\"x\", \"orders\".\"y\" FROM \"sales\".\"orders\" \"o\", "
       "\"sales\".\"orders\""},
      {dvdPostgreSQL, true,
       "SELECT c.Company FROM sales.orders INNER JOIN customer c ON orders.CustNo = c.CustNo",
       "SELECT \"c\".\"company\" FROM \"sales\".\"orders\" INNER JOIN \"customer\" \"c\" ON "
       "(\"orders\".\"custno\" = \"c\".\"custno\")"},
      // Schema, table and column: kept whole.
      {dvdPostgreSQL, false, "SELECT sales.orders.id FROM sales.orders",
       "SELECT \"sales\".\"orders\".\"id\" FROM sales.orders"},
      {dvdPostgreSQL, true, "SELECT * FROM \"sales.orders\", \"Sales\".\"a.b\"\"c\"",
       "SELECT * FROM \"sales.orders\", \"Sales\".\"a.b\"\"c\""},
      {dvdSQLite, false, "SELECT n.Note FROM main.\"order notes\" n",
       "SELECT n.Note FROM main.\"order notes\" n"},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(Written(c.dialect, c.quote, c.typed), c.written)
        << DialectName(c.dialect) << (c.quote ? ", quoted: " : ", unquoted: ") << c.typed;
}

TEST(DialectStatements, ADatabaseBeforeTheSchemaIsRefused) {
  TDVSelectParser parser;
  parser.SetDialect(dvdPostgreSQL);
  try {
    parser.SetSQL("SELECT * FROM db.sales.orders");
    ADD_FAILURE() << "accepted";
  } catch (const EDVParserError& e) {
    EXPECT_EQ(e.ErrorCode, dvecInvalidToken);
    EXPECT_EQ(e.LinePos, 23);  // the point before orders
  }
}

TEST(DialectStatements, WrittenTextReadsBackToItself) {
  const char* const kStatements[] = {
      "SELECT c.Company, SUM(o.ItemsTotal) AS Total FROM customer c INNER JOIN orders o ON "
      "c.CustNo = o.CustNo GROUP BY c.Company ORDER BY Total DESC",
      "SELECT \"Company\" AS \"Total\", \"user\", \"order\" FROM \"T\" ORDER BY \"Total\"",
      "SELECT o.x, orders.y, sales.orders.id FROM sales.orders o, Sales.\"Orders\" orders",
  };
  for (TDVDialect dialect : {dvdStandard, dvdSQLite, dvdPostgreSQL}) {
    for (bool quote : {true, false}) {
      for (const char* sql : kStatements) {
        TDVSelectParser parser;
        parser.SetDialect(dialect);
        parser.Scanner()->QuoteIdentifiers = quote;
        parser.SetSQL(sql);
        const std::string first = parser.GetSQL();
        parser.SetSQL(first);
        EXPECT_EQ(parser.GetSQL(), first) << DialectName(dialect) << ": " << sql;
      }
    }
  }
}

TEST(DialectStatements, AnEmptyNameIsAnErrorAtItsQuote) {
  struct Case {
    const char* sql;
    int column;
  };
  const Case kCases[] = {
      {"SELECT \"\" FROM t", 8},  {"SELECT a AS \"\" FROM t", 13}, {"SELECT t.\"\" FROM t", 10},
      {"SELECT a FROM \"\"", 15}, {"SELECT a FROM t \"\"", 17},
  };
  for (TDVDialect dialect : {dvdStandard, dvdSQLite, dvdPostgreSQL}) {
    for (const Case& c : kCases) {
      TDVSelectParser parser;
      parser.SetDialect(dialect);
      try {
        parser.SetSQL(c.sql);
        ADD_FAILURE() << "accepted: " << c.sql;
      } catch (const EDVParserError& e) {
        EXPECT_EQ(e.ErrorCode, dvecEmptyName) << c.sql << ": " << e.what();
        EXPECT_EQ(e.LineNo, 1) << c.sql;
        EXPECT_EQ(e.LinePos, c.column) << c.sql;
      }
    }
  }
}

}  // namespace
}  // namespace dravel
