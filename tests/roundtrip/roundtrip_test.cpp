// Round trip of the SQL text core against SQLite.
//
// For every statement of statements.sql: run it on an in-memory SQLite
// database built from fixture.sql, parse it with TDVSelectParser, regenerate
// it, run the regenerated text and compare the rows, then parse the
// regenerated text again and require the very same bytes. This is done with
// identifier quoting on and off and with keywords in upper and lower case.
// Every statement of refused.sql must run on SQLite yet be refused by the
// parser with a parse error.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "RoundTripCheck.h"

namespace {

using namespace dravel::roundtrip;

// ---------------------------------------------------------------------------
// SQLite

// Values as text with their storage class, so that 5, 5.0 and '5' differ;
// floating values are rounded to 9 significant digits.
std::string RenderValue(sqlite3_stmt* st, int col) {
  switch (sqlite3_column_type(st, col)) {
    case SQLITE_NULL:
      return "NULL";
    case SQLITE_INTEGER:
      return "i:" + std::to_string(sqlite3_column_int64(st, col));
    case SQLITE_FLOAT: {
      double d = sqlite3_column_double(st, col);
      if (d == 0) d = 0;  // no negative zero
      char buf[40];
      std::snprintf(buf, sizeof buf, "%.9g", d);
      return std::string("f:") + buf;
    }
    case SQLITE_BLOB: {
      const auto* p = static_cast<const unsigned char*>(sqlite3_column_blob(st, col));
      std::string s = "b:";
      char buf[4];
      for (int i = 0, n = sqlite3_column_bytes(st, col); i < n; ++i) {
        std::snprintf(buf, sizeof buf, "%02x", p[i]);
        s += buf;
      }
      return s;
    }
    default: {
      const auto* p = sqlite3_column_text(st, col);
      return "t:" + std::string(reinterpret_cast<const char*>(p), sqlite3_column_bytes(st, col));
    }
  }
}

QueryResult RunQuery(sqlite3* db, const std::string& sql) {
  QueryResult r;
  sqlite3_stmt* st = nullptr;
  const char* tail = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &st, &tail) != SQLITE_OK) {
    r.error = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    return r;
  }
  if (!st) {
    r.error = "no statement in the text";
    return r;
  }
  const std::string rest = tail ? Trim(std::string(tail, sql.c_str() + sql.size() - tail)) : "";
  if (!rest.empty() && rest != ";") {
    sqlite3_finalize(st);
    r.error = "text after the statement: " + rest;
    return r;
  }
  r.columns = sqlite3_column_count(st);
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    Row row;
    row.reserve(r.columns);
    for (int c = 0; c < r.columns; ++c) row.push_back(RenderValue(st, c));
    r.rows.push_back(std::move(row));
  }
  if (rc != SQLITE_DONE) {
    r.error = sqlite3_errmsg(db);
  } else {
    r.ok = true;
  }
  sqlite3_finalize(st);
  return r;
}

bool Exec(sqlite3* db, const std::string& sql, std::string* error) {
  char* msg = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg) == SQLITE_OK) return true;
  *error = msg ? msg : "unknown error";
  sqlite3_free(msg);
  return false;
}

// X REGEXP Y, which SQLite leaves to the application: whether the text X holds a match of the
// pattern Y. NULL for a NULL operand.
void Regexp(sqlite3_context* context, int, sqlite3_value** values) {
  if (sqlite3_value_type(values[0]) == SQLITE_NULL || sqlite3_value_type(values[1]) == SQLITE_NULL)
    return;
  const auto* pattern = reinterpret_cast<const char*>(sqlite3_value_text(values[0]));
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(values[1]));
  try {
    sqlite3_result_int(context, std::regex_search(text, std::regex(pattern)) ? 1 : 0);
  } catch (const std::regex_error& e) {
    sqlite3_result_error(context, e.what(), -1);
  }
}

// The in-memory fixture database, built once for the whole program.
struct FixtureDb {
  sqlite3* db = nullptr;
  std::string error;
  FixtureDb() {
    bool ok = false;
    const std::string script = ReadFile(DataPath("fixture.sql"), &ok);
    if (!ok) {
      error = "cannot read " + DataPath("fixture.sql");
      return;
    }
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) {
      error = "cannot open an in-memory database";
      return;
    }
    sqlite3_create_function(db, "regexp", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, Regexp,
                            nullptr, nullptr);
    std::string msg;
    if (!Exec(db, script, &msg)) error = "fixture.sql: " + msg;
  }
  ~FixtureDb() { sqlite3_close(db); }
};

FixtureDb& Fixture() {
  static FixtureDb fixture;
  return fixture;
}

// Unordered statements return their rows backwards when this is on; a
// statement whose ORDER BY fixes the order is not affected.
void SetReverseUnordered(sqlite3* db, bool on) {
  std::string msg;
  Exec(db, on ? "PRAGMA reverse_unordered_selects = 1" : "PRAGMA reverse_unordered_selects = 0",
       &msg);
}

// The fixture as an engine of the round-trip check.
class SqliteEngine : public TEngine {
 public:
  explicit SqliteEngine(sqlite3* db) : db_(db) {}
  std::string Name() const override { return "SQLite"; }
  QueryResult Run(const std::string& sql) override { return RunQuery(db_, sql); }
  QueryResult RunReversed(const std::string& sql) override {
    SetReverseUnordered(db_, true);
    QueryResult reversed = RunQuery(db_, sql);
    SetReverseUnordered(db_, false);
    return reversed;
  }

 private:
  sqlite3* db_;
};

// ---------------------------------------------------------------------------
// Round trip

int g_roundTripChecked = 0;
int g_roundTripFailed = 0;
int g_refusedChecked = 0;
int g_refusedFailed = 0;

// The configurations as a host that does not say which SQL it speaks uses them, and as the
// SQLite dialect.
const std::vector<ParserConfig>& SqliteConfigs() {
  static const std::vector<ParserConfig> configs = [] {
    std::vector<ParserConfig> all = RoundTripConfigs();
    for (const ParserConfig& config : WithDialect(RoundTripConfigs(), dravel::dvdSQLite))
      all.push_back(config);
    return all;
  }();
  return configs;
}

class RoundTrip : public testing::TestWithParam<Statement> {};

// Runs the statement as written and checks its round trip under the configurations.
void CheckOnFixture(const Statement& st, const std::vector<ParserConfig>& configs) {
  ASSERT_TRUE(st.loadError.empty()) << st.loadError;
  FixtureDb& fx = Fixture();
  ASSERT_TRUE(fx.error.empty()) << fx.error;
  ++g_roundTripChecked;

  SqliteEngine engine(fx.db);
  Reference ref;
  const std::string refused = MakeReference(engine, st.sql, ref);
  if (!refused.empty()) {
    ++g_roundTripFailed;
    FAIL() << st.file << ':' << st.line << ": " << refused << "\n  " << st.sql;
  }
  for (const std::string& failure : CheckRoundTrip(engine, st, ref, configs))
    ADD_FAILURE() << failure;
  if (testing::Test::HasFailure()) ++g_roundTripFailed;
}

TEST_P(RoundTrip, SameRowsAndStableText) {
  CheckOnFixture(GetParam(), SqliteConfigs());
}

INSTANTIATE_TEST_SUITE_P(Statements, RoundTrip, testing::ValuesIn(LoadCorpus("statements.sql")),
                         CaseName);

// Statements in SQLite's own forms, read with the SQLite dialect only.
class SqliteOwnForms : public testing::TestWithParam<Statement> {};

TEST_P(SqliteOwnForms, SameRowsAndStableText) {
  CheckOnFixture(GetParam(), WithDialect(RoundTripConfigs(), dravel::dvdSQLite));
}

INSTANTIATE_TEST_SUITE_P(Statements, SqliteOwnForms,
                         testing::ValuesIn(LoadCorpus("sqlite_statements.sql")), CaseName);

// ---------------------------------------------------------------------------
// Comments

// The statement with a comment in every blank outside quotes, and one before and after it:
// "/* cN */" in the blank, or "-- cN" and a line break for it. The markers are c1, c2, ...
std::string WithComments(const std::string& sql, bool lineComments, int& markers) {
  std::string out;
  markers = 0;
  auto comment = [&]() {
    const std::string marker = "c" + std::to_string(++markers) + "x";
    out += lineComments ? " -- " + marker + "\n" : " /* " + marker + " */ ";
  };
  comment();
  char quote = 0;
  for (size_t i = 0; i < sql.size(); ++i) {
    const char c = sql[i];
    if (quote) {
      out += c;
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '\'' || c == '"' || c == '`' || c == '[') {
      quote = c == '[' ? ']' : c;
      out += c;
    } else if (sql.compare(i, 2, "/*") == 0 || sql.compare(i, 2, "--") == 0) {
      // The statement's own comments stay as they are.
      const bool block = sql[i] == '/';
      const size_t end = block ? sql.find("*/", i + 2) : sql.find('\n', i);
      const size_t stop = end == std::string::npos ? sql.size() : end + (block ? 2 : 0);
      out.append(sql, i, stop - i);
      i = stop - 1;
      if (!block) out += '\n';
    } else if (c == ' ' || c == '\t') {
      while (i + 1 < sql.size() && (sql[i + 1] == ' ' || sql[i + 1] == '\t')) ++i;
      comment();
    } else {
      out += c;
    }
  }
  comment();
  return out;
}

// How often `marker` stands in `text` as a whole word.
int Occurrences(const std::string& text, const std::string& marker) {
  int count = 0;
  for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1))
    if ((at == 0 || !IsWordChar(text[at - 1])) &&
        (at + marker.size() == text.size() || !IsWordChar(text[at + marker.size()])))
      ++count;
  return count;
}

class Comments : public testing::TestWithParam<Statement> {};

// A comment in every blank of a statement of the corpus, in both forms: every comment comes
// back once, the rows stay those of the statement, and writing again changes no byte.
TEST_P(Comments, KeptBesideEveryToken) {
  const Statement& st = GetParam();
  ASSERT_TRUE(st.loadError.empty()) << st.loadError;
  FixtureDb& fx = Fixture();
  ASSERT_TRUE(fx.error.empty()) << fx.error;
  SqliteEngine engine(fx.db);
  Reference ref;
  ASSERT_TRUE(MakeReference(engine, st.sql, ref).empty()) << st.sql;
  const std::vector<ParserConfig>& configs = RoundTripConfigs();
  for (const bool lineComments : {false, true}) {
    int markers = 0;
    const std::string commented = WithComments(st.sql, lineComments, markers);
    for (const ParserConfig* config : {&configs.front(), &configs.back()}) {
      SCOPED_TRACE(config->name + "\n  " + commented);
      const ParseOutcome first = Parse(commented, config->apply, true);
      ASSERT_TRUE(first.success && !first.errorReported) << first.error;
      for (int i = 1; i <= markers; ++i)
        EXPECT_EQ(Occurrences(first.sql, "c" + std::to_string(i) + "x"), 1)
            << "comment c" << i << "x\n" << Indent(first.sql);
      const QueryResult got = engine.Run(first.sql);
      ASSERT_TRUE(got.ok) << got.error << "\n" << Indent(first.sql);
      EXPECT_EQ(got.columns, ref.result.columns) << Indent(first.sql);
      EXPECT_EQ(ref.orderFixed ? CompareInOrder(ref.result.rows, got.rows)
                               : CompareAsMultisets(ref.result.rows, got.rows),
                "")
          << Indent(first.sql);
      const ParseOutcome second = Parse(first.sql, config->apply, true);
      ASSERT_TRUE(second.success && !second.errorReported) << second.error;
      EXPECT_EQ(second.sql, first.sql);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Statements, Comments, testing::ValuesIn(LoadCorpus("statements.sql")),
                         CaseName);

// ---------------------------------------------------------------------------
// Refusals

class Refused : public testing::TestWithParam<Statement> {};

TEST_P(Refused, ParseError) {
  const Statement& st = GetParam();
  ASSERT_TRUE(st.loadError.empty()) << st.loadError;
  FixtureDb& fx = Fixture();
  ASSERT_TRUE(fx.error.empty()) << fx.error;
  ++g_refusedChecked;

  // The statement is valid SQL: the refusal must come from the model.
  const QueryResult onSqlite = RunQuery(fx.db, st.sql);
  EXPECT_TRUE(onSqlite.ok) << st.file << ':' << st.line
                           << ": the statement does not run on SQLite: " << onSqlite.error;

  const ParseOutcome withHandler = Parse(st.sql, nullptr, true);
  EXPECT_TRUE(withHandler.otherException.empty())
      << st.file << ':' << st.line << ": unexpected exception: " << withHandler.otherException;
  EXPECT_TRUE(withHandler.errorReported && !withHandler.success)
      << st.file << ':' << st.line << ": accepted, no parse error\n  original:\n    " << st.sql
      << "\n  regenerated:\n"
      << Indent(withHandler.sql);

  const ParseOutcome throwing = Parse(st.sql, nullptr, false);
  EXPECT_TRUE(throwing.otherException.empty())
      << st.file << ':' << st.line << ": unexpected exception: " << throwing.otherException;
  EXPECT_TRUE(throwing.errorReported)
      << st.file << ':' << st.line << ": without OnParserError no EDVParserError was thrown\n  "
      << st.sql;

  if (HasFailure()) ++g_refusedFailed;
}

INSTANTIATE_TEST_SUITE_P(Statements, Refused, testing::ValuesIn(LoadCorpus("refused.sql")),
                         CaseName);

// Prints how many statements were checked once all cases have run.
class CountReport : public testing::Environment {
 public:
  void TearDown() override {
    if (g_roundTripChecked > 0)
      std::printf("round trip: %d statements checked, %d failed\n", g_roundTripChecked,
                  g_roundTripFailed);
    if (g_refusedChecked > 0)
      std::printf("refused: %d statements checked, %d failed\n", g_refusedChecked, g_refusedFailed);
  }
};

const testing::Environment* const g_countReport =
    testing::AddGlobalTestEnvironment(new CountReport);

}  // namespace
