// The rules of each dialect for names: folding, comparing, reserved words, when quotes are
// needed, names that cannot be written, qualified names, and each dialect's own syntax.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "DVDialect.h"

namespace dravel {
namespace {

// The three dialects, for loops that must hold in every one.
constexpr TDVDialect kAll[] = {dvdStandard, dvdSQLite, dvdPostgreSQL};

// A rule's yes or no for one name in each dialect.
struct YesNo {
  const char* name;
  bool standard;
  bool sqlite;
  bool postgresql;
};

// Taking the rule as a function pointer lets IsReservedName and NameNeedsQuotes share one table
// form, checked in all three dialects per name.
void ExpectInEachDialect(bool (*rule)(TDVDialect, std::string_view),
                         const std::vector<YesNo>& cases) {
  for (const YesNo& c : cases) {
    EXPECT_EQ(rule(dvdStandard, c.name), c.standard) << c.name << " (standard)";
    EXPECT_EQ(rule(dvdSQLite, c.name), c.sqlite) << c.name << " (SQLite)";
    EXPECT_EQ(rule(dvdPostgreSQL, c.name), c.postgresql) << c.name << " (PostgreSQL)";
  }
}

TEST(Dialect, NamesReadBackToTheSameDialect) {
  for (TDVDialect d : kAll) {
    // Starting from a dialect other than d shows that DialectFromName wrote the result, rather
    // than leaving a value that happened to match.
    TDVDialect read = d == dvdSQLite ? dvdStandard : dvdSQLite;
    ASSERT_TRUE(DialectFromName(DialectName(d), read));
    EXPECT_EQ(read, d);
  }
  TDVDialect d = dvdStandard;
  EXPECT_TRUE(DialectFromName("PostgreSQL", d));
  EXPECT_EQ(d, dvdPostgreSQL);
  // Matching is exact: an empty name, a near spelling and a trailing blank are all refused. The
  // out argument is left as it was, checked by first setting it to dvdSQLite.
  for (const char* unknown : {"", "postgres", "sqlite3", "mysql", "standard "}) {
    d = dvdSQLite;
    EXPECT_FALSE(DialectFromName(unknown, d)) << unknown;
    EXPECT_EQ(d, dvdSQLite) << "an unknown name leaves the dialect as it was";
  }
}

TEST(Dialect, UnquotedNamesFoldAsTheEngineFoldsThem) {
  struct Case {
    const char* typed;
    const char* standard;
    const char* sqlite;
    const char* postgresql;
  };
  // Only PostgreSQL folds an unquoted name, and only its ASCII capitals become lower case; the
  // other two keep the name as typed.
  const Case kCases[] = {
      {"Company", "Company", "Company", "company"},
      {"customer", "customer", "customer", "customer"},
      {"ItemsTotal", "ItemsTotal", "ItemsTotal", "itemstotal"},
      {"_X1", "_X1", "_X1", "_x1"},
      // Only A to Z fold: É stays as it is.
      {"\xc3\x89T\xc3\xa9", "\xc3\x89T\xc3\xa9", "\xc3\x89T\xc3\xa9", "\xc3\x89t\xc3\xa9"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(FoldName(dvdStandard, c.typed), c.standard) << c.typed;
    EXPECT_EQ(FoldName(dvdSQLite, c.typed), c.sqlite) << c.typed;
    EXPECT_EQ(FoldName(dvdPostgreSQL, c.typed), c.postgresql) << c.typed;
  }
}

TEST(Dialect, NamesCompareWithoutCaseOnlyInSQLite) {
  struct Case {
    const char* a;
    const char* b;
    bool sqlite;
    bool others;
  };
  // Only SQLite matches names differing in case. A compare that flipped the case bit of any byte
  // would wrongly match "[" and "{" or the two-byte letters, so those must stay unequal.
  const Case kCases[] = {
      {"Company", "company", true, false},
      {"Company", "Company", true, true},
      {"Company", "Compan", false, false},
      {"a_b", "A_B", true, false},
      {"\xc3\x89", "\xc3\xa9", false, false},  // SQLite folds only ASCII letters
      {"[", "{", false, false},                // 0x5b and 0x7b differ by the case bit alone
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(SameName(dvdSQLite, c.a, c.b), c.sqlite) << c.a << " / " << c.b;
    EXPECT_EQ(SameName(dvdPostgreSQL, c.a, c.b), c.others) << c.a << " / " << c.b;
    EXPECT_EQ(SameName(dvdStandard, c.a, c.b), c.others) << c.a << " / " << c.b;
  }
}

TEST(Dialect, ReservedWordsAsNames) {
  // Words reserved by either engine (user, ilike, glob, key, analyse) are reserved in the standard
  // dialect too, which also reserves year, reserved by neither. The empty name is never reserved.
  ExpectInEachDialect(IsReservedName, {
                                          {"order", true, true, true},
                                          {"Group", true, true, true},
                                          {"desc", true, true, true},
                                          {"user", true, false, true},
                                          {"select", true, true, true},
                                          {"ilike", true, false, true},
                                          {"glob", true, true, false},
                                          {"key", true, true, false},
                                          {"analyse", true, false, true},
                                          {"Company", false, false, false},
                                          {"city", false, false, false},
                                          {"year", true, false, false},
                                          {"current_date", true, true, true},
                                          {"orders", false, false, false},
                                          {"", false, false, false},
                                      });
}

TEST(Dialect, EverySQLiteKeywordIsReservedThere) {
  // SQLite's own list of its key words: none may be missed, or a column named so would be
  // written bare and read as the key word.
  const int count = sqlite3_keyword_count();
  // Requiring over 100 words keeps an empty list from passing the loop without a check.
  ASSERT_GT(count, 100);
  for (int i = 0; i < count; ++i) {
    const char* word = nullptr;
    int length = 0;
    ASSERT_EQ(sqlite3_keyword_name(i, &word, &length), SQLITE_OK);
    // sqlite3_keyword_name gives a pointer into SQLite's own list without a terminating NUL, so
    // the string is built from the length.
    const std::string keyword(word, static_cast<size_t>(length));
    EXPECT_TRUE(IsReservedName(dvdSQLite, keyword)) << keyword;
    EXPECT_TRUE(IsReservedName(dvdStandard, keyword)) << keyword;
  }
}

TEST(Dialect, WhenANameNeedsQuotes) {
  // Quotes are needed for spaces, points, a leading digit, an inner quote, or a reserved word of
  // the dialect. In PostgreSQL, any capital letter also needs them, since a bare name would fold
  // to lower case.
  ExpectInEachDialect(NameNeedsQuotes, {
                                           // As the catalog spells it: PostgreSQL's lower case
                                           // is plain there, mixed case is not.
                                           {"company", false, false, false},
                                           {"Company", false, false, true},
                                           {"COMPANY", false, false, true},
                                           {"order notes", true, true, true},
                                           {"ship.city", true, true, true},
                                           {"1st", true, true, true},
                                           {"a\"b", true, true, true},
                                           {"user", true, false, true},
                                           {"order", true, true, true},
                                           {"_id", false, false, false},
                                           {"_ID", false, false, true},
                                       });
}

TEST(Dialect, WhenAnOutputNameNeedsQuotes) {
  struct Case {
    const char* name;
    bool sqlite;
    bool postgresql;
  };
  // SQLite quotes output names that are reserved words but not ones with capitals. PostgreSQL does
  // the reverse. A space or point needs quotes in both.
  const Case kCases[] = {
      // PostgreSQL takes any key word after AS; what folds still needs quotes, so that an
      // ORDER BY "Total" finds the output name Total.
      {"total", false, false}, {"Total", false, true},  {"order", true, false},
      {"desc", true, false},   {"user", false, false},  {"Grand Total", true, true},
      {"x.y", true, true},     {"select", true, false},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(OutputNameNeedsQuotes(dvdSQLite, c.name), c.sqlite) << c.name;
    EXPECT_EQ(OutputNameNeedsQuotes(dvdPostgreSQL, c.name), c.postgresql) << c.name;
  }
}

TEST(Dialect, WritingNames) {
  struct Case {
    TDVDialect dialect;
    const char* name;
    bool quote;
    const char* written;
  };
  const Case kCases[] = {
      {dvdPostgreSQL, "company", true, "\"company\""},
      {dvdPostgreSQL, "company", false, "company"},
      {dvdPostgreSQL, "Company", false, "\"Company\""},
      {dvdSQLite, "Company", false, "Company"},
      {dvdSQLite, "group", false, "\"group\""},
      {dvdSQLite, "sales.orders", false, "\"sales.orders\""},
      // Inner quotes are doubled: the name cannot end the quotes early.
      {dvdPostgreSQL, "a\"; DROP TABLE t; --", false, "\"a\"\"; DROP TABLE t; --\""},
      {dvdSQLite, "\"", true, "\"\"\"\""},
  };
  for (const Case& c : kCases) {
    // Starting out with "x " checks that AppendName appends and keeps what was there. With quote
    // true the name is quoted even when plain. An inner quote is doubled, so a name of one quote
    // is written as four.
    std::string out = "x ";
    EXPECT_TRUE(AppendName(c.dialect, c.name, c.quote, out)) << c.name;
    EXPECT_EQ(out, std::string("x ") + c.written) << c.name;
  }
}

TEST(Dialect, NamesThatCannotBeWrittenAreErrors) {
  // A name with a NUL inside, built with its length, since a C string would end at the NUL.
  const std::string withNul("a\0b", 3);
  for (TDVDialect d : kAll) {
    for (const std::string& bad : {std::string(), withNul}) {
      std::string out = "kept";
      EXPECT_FALSE(AppendName(d, bad, true, out));
      EXPECT_FALSE(AppendName(d, bad, false, out));
      // A name that cannot be written leaves out unchanged, with no half-written name.
      EXPECT_EQ(out, "kept");
      EXPECT_FALSE(NameError(bad).empty());
      // A good first part followed by a bad one still writes nothing, so all parts are checked
      // before any is appended.
      EXPECT_FALSE(AppendQualifiedName(d, {"sales", bad}, true, out));
      EXPECT_EQ(out, "kept");
    }
  }
  // NameError is empty for a name that can be written.
  EXPECT_EQ(NameError("orders"), "");
}

TEST(Dialect, QualifiedNamesAreReadPartByPart) {
  struct Case {
    TDVDialect dialect;
    const char* text;
    std::vector<TDVNamePart> parts;
  };
  // Each part holds the name and whether it was quoted. Unquoted parts fold as the dialect folds;
  // quoted ones keep their case, and their doubled quotes become one.
  const Case kCases[] = {
      {dvdPostgreSQL, "sales.orders", {{"sales", false}, {"orders", false}}},
      {dvdPostgreSQL, "Sales.Orders", {{"sales", false}, {"orders", false}}},
      {dvdPostgreSQL, "\"Sales\".Orders", {{"Sales", true}, {"orders", false}}},
      // A point inside quotes is part of the one name.
      {dvdPostgreSQL, "\"sales.orders\"", {{"sales.orders", true}}},
      {dvdPostgreSQL, "sales.orders.id", {{"sales", false}, {"orders", false}, {"id", false}}},
      {dvdPostgreSQL, "\"a\"\"b\".c", {{"a\"b", true}, {"c", false}}},
      {dvdSQLite, "`order notes`.NoteNo", {{"order notes", true}, {"NoteNo", false}}},
      {dvdSQLite, "[ship.city]", {{"ship.city", true}}},
      {dvdSQLite, "[a\"b]", {{"a\"b", true}}},
      {dvdStandard, "Sales.Orders", {{"Sales", false}, {"Orders", false}}},
  };
  for (const Case& c : kCases) {
    std::vector<TDVNamePart> parts;
    std::string error;
    EXPECT_TRUE(SplitQualifiedName(c.dialect, c.text, parts, error)) << c.text << ": " << error;
    EXPECT_EQ(parts, c.parts) << c.text;
  }
}

TEST(Dialect, TextThatIsNoQualifiedName) {
  struct Case {
    TDVDialect dialect;
    std::string text;
  };
  // Each text fails and must leave an error message. The reasons are an empty part or name, a
  // stray point, an unclosed quote or bracket, a space, a semicolon, backticks outside SQLite, a
  // NUL byte, or a leading digit.
  const Case kCases[] = {
      {dvdPostgreSQL, ""},
      {dvdPostgreSQL, "sales."},
      {dvdPostgreSQL, ".orders"},
      {dvdPostgreSQL, "sales..orders"},
      {dvdPostgreSQL, "\"sales"},
      {dvdPostgreSQL, "\"\""},
      {dvdPostgreSQL, "\"\".orders"},
      {dvdPostgreSQL, "order notes"},
      {dvdPostgreSQL, "t; DROP TABLE t"},
      {dvdPostgreSQL, "`orders`"},  // backticks are SQLite's only
      {dvdPostgreSQL, std::string("a\0b", 3)},
      {dvdSQLite, "[orders"},
      {dvdSQLite, "1st"},
  };
  for (const Case& c : kCases) {
    std::vector<TDVNamePart> parts;
    std::string error;
    EXPECT_FALSE(SplitQualifiedName(c.dialect, c.text, parts, error)) << c.text;
    EXPECT_FALSE(error.empty()) << c.text;
  }
}

TEST(Dialect, QualifiedNamesWriteEachPartApart) {
  struct Case {
    TDVDialect dialect;
    std::vector<std::string> parts;
    bool quote;
    const char* written;
  };
  // A one-part name holding a point is quoted so that it is not read back as two parts; "order" is
  // quoted as a reserved word.
  const Case kCases[] = {
      {dvdPostgreSQL, {"sales", "orders"}, true, "\"sales\".\"orders\""},
      {dvdPostgreSQL, {"sales", "orders"}, false, "sales.orders"},
      {dvdPostgreSQL, {"sales.orders"}, false, "\"sales.orders\""},
      {dvdPostgreSQL, {"sales", "orders", "id"}, false, "sales.orders.id"},
      {dvdPostgreSQL, {"Sales", "order"}, false, "\"Sales\".\"order\""},
      {dvdSQLite, {"main", "order notes"}, false, "main.\"order notes\""},
  };
  for (const Case& c : kCases) {
    std::string out;
    EXPECT_TRUE(AppendQualifiedName(c.dialect, c.parts, c.quote, out));
    EXPECT_EQ(out, c.written);
    // What is written reads back to the same parts.
    std::vector<TDVNamePart> parts;
    std::string error;
    ASSERT_TRUE(SplitQualifiedName(c.dialect, out, parts, error)) << out << ": " << error;
    ASSERT_EQ(parts.size(), c.parts.size()) << out;
    // Only Name is compared: the parts here are written so that none folds, so read back each
    // equals what was given.
    for (size_t i = 0; i < parts.size(); ++i) EXPECT_EQ(parts[i].Name, c.parts[i]) << out;
  }
}

TEST(Dialect, EachDialectsOwnSyntax) {
  struct Case {
    TDVDialectSyntax syntax;
    bool standard;
    bool sqlite;
    bool postgresql;
  };
  // Of these, the standard dialect has only FETCH FIRST. LIMIT is in SQLite and PostgreSQL but not
  // the standard; backticks, brackets, LIMIT with a comma, GLOB, REGEXP and == are SQLite's alone.
  const Case kCases[] = {
      {dvsyCastOperator, false, false, true},  {dvsyILike, false, false, true},
      {dvsyEscapeString, false, false, true},  {dvsyDollarQuote, false, false, true},
      {dvsyDistinctOn, false, false, true},    {dvsyFetchFirst, true, false, true},
      {dvsyBacktickNames, false, true, false}, {dvsyBracketNames, false, true, false},
      {dvsyLimitComma, false, true, false},    {dvsyGlob, false, true, false},
      {dvsyRegexp, false, true, false},        {dvsyDoubleEquals, false, true, false},
      {dvsyLimit, false, true, true},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(HasSyntax(dvdStandard, c.syntax), c.standard) << c.syntax;
    EXPECT_EQ(HasSyntax(dvdSQLite, c.syntax), c.sqlite) << c.syntax;
    EXPECT_EQ(HasSyntax(dvdPostgreSQL, c.syntax), c.postgresql) << c.syntax;
  }
}

}  // namespace
}  // namespace dravel
