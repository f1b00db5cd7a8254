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

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "DVSelectParser.h"

#ifndef DRAVEL_ROUNDTRIP_DIR
#error "DRAVEL_ROUNDTRIP_DIR must name the folder of the round-trip data"
#endif

namespace {

// ---------------------------------------------------------------------------
// Corpus files

struct Statement {
  std::string file;
  int line = 0;
  std::string sql;
  std::string loadError;  // set when the corpus file could not be read
};

void PrintTo(const Statement& s, std::ostream* os) { *os << s.file << ':' << s.line << ": " << s.sql; }

std::string DataPath(const std::string& name) { return std::string(DRAVEL_ROUNDTRIP_DIR) + "/" + name; }

std::string ReadFile(const std::string& path, bool* ok) {
  std::ifstream in(path, std::ios::binary);
  *ok = static_cast<bool>(in);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

// One statement per line; blank lines and lines starting with -- are skipped.
std::vector<Statement> LoadCorpus(const std::string& name) {
  bool ok = false;
  const std::string text = ReadFile(DataPath(name), &ok);
  std::vector<Statement> result;
  if (!ok) {
    result.push_back({name, 0, "", "cannot read " + DataPath(name)});
    return result;
  }
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    const std::string line = Trim(raw);
    if (line.empty() || line.compare(0, 2, "--") == 0) continue;
    result.push_back({name, lineNo, line, ""});
  }
  if (result.empty()) result.push_back({name, 0, "", DataPath(name) + " holds no statement"});
  return result;
}

std::string CaseName(const testing::TestParamInfo<Statement>& info) {
  return info.param.line > 0 ? "line_" + std::to_string(info.param.line) : "unreadable_corpus";
}

// The parser wants CR LF line breaks.
std::string ToCrLf(const std::string& s) {
  std::string out;
  out.reserve(s.size() + 8);
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\n' && (i == 0 || s[i - 1] != '\r')) out += '\r';
    out += s[i];
  }
  return out;
}

// True when every line break is CR LF.
bool LineBreaksAreCrLf(const std::string& s) {
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\n' && (i == 0 || s[i - 1] != '\r')) return false;
    if (s[i] == '\r' && (i + 1 == s.size() || s[i + 1] != '\n')) return false;
  }
  return true;
}

// Upper-cases the text outside quotes and blanks out quoted parts, so that
// keywords can be searched for without matching string constants or names.
std::string KeywordView(const std::string& sql) {
  std::string out(sql.size(), ' ');
  char quote = 0;
  for (size_t i = 0; i < sql.size(); ++i) {
    const char c = sql[i];
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '\'' || c == '"' || c == '`') {
      quote = c;
    } else if (c == '[') {
      quote = ']';
    } else {
      out[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
  }
  return out;
}

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// True for an ORDER BY of the statement itself, not one inside parentheses (a window's).
bool HasOrderBy(const std::string& sql) {
  const std::string v = KeywordView(sql);
  auto depthAt = [&v](size_t pos) {
    int depth = 0;
    for (size_t i = 0; i < pos; ++i) depth += v[i] == '(' ? 1 : v[i] == ')' ? -1 : 0;
    return depth;
  };
  for (size_t pos = v.find("ORDER"); pos != std::string::npos; pos = v.find("ORDER", pos + 1)) {
    if ((pos > 0 && IsWordChar(v[pos - 1])) || depthAt(pos) != 0) continue;
    size_t i = pos + 5;
    if (i >= v.size() || !std::isspace(static_cast<unsigned char>(v[i]))) continue;
    while (i < v.size() && std::isspace(static_cast<unsigned char>(v[i]))) ++i;
    if (v.compare(i, 2, "BY") == 0 && (i + 2 == v.size() || !IsWordChar(v[i + 2]))) return true;
  }
  return false;
}

// The statement without trailing blanks and semicolon.
std::string StripEnd(const std::string& sql) {
  size_t e = sql.size();
  while (e > 0 && (std::isspace(static_cast<unsigned char>(sql[e - 1])) || sql[e - 1] == ';')) --e;
  return sql.substr(0, e);
}

// ", 1, 2, ..., n" (with DESC when asked): appended to an ORDER BY it orders
// the rows that the statement's own keys leave tied.
std::string TieBreak(int columns, bool descending) {
  std::string s;
  for (int i = 1; i <= columns; ++i) s += ", " + std::to_string(i) + (descending ? " DESC" : "");
  return s;
}

// The statement with the tie-break columns at the end of its ORDER BY, which is before its
// LIMIT when it has one.
std::string WithTieBreak(const std::string& sql, int columns, bool descending) {
  const std::string body = StripEnd(sql);
  const std::string v = KeywordView(body);
  for (size_t pos = v.rfind("LIMIT"); pos != std::string::npos;
       pos = pos == 0 ? std::string::npos : v.rfind("LIMIT", pos - 1)) {
    if ((pos > 0 && IsWordChar(v[pos - 1])) || (pos + 5 < v.size() && IsWordChar(v[pos + 5])))
      continue;
    size_t end = pos;
    while (end > 0 && std::isspace(static_cast<unsigned char>(body[end - 1]))) --end;
    return body.substr(0, end) + TieBreak(columns, descending) + " " + body.substr(pos);
  }
  return body + TieBreak(columns, descending);
}

// ---------------------------------------------------------------------------
// SQLite

using Row = std::vector<std::string>;
using Rows = std::vector<Row>;

struct QueryResult {
  bool ok = false;
  std::string error;
  int columns = 0;
  Rows rows;
};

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
  Exec(db, on ? "PRAGMA reverse_unordered_selects = 1" : "PRAGMA reverse_unordered_selects = 0", &msg);
}

std::string FormatRow(const Row& row) {
  std::string s = "(";
  for (size_t i = 0; i < row.size(); ++i) s += (i ? ", " : "") + row[i];
  return s + ")";
}

// Empty when equal, else a description of the first differences.
std::string CompareInOrder(const Rows& expected, const Rows& actual) {
  if (expected == actual) return "";
  std::ostringstream os;
  os << "rows differ in order: expected " << expected.size() << " rows, got " << actual.size();
  for (size_t i = 0; i < std::max(expected.size(), actual.size()); ++i) {
    const bool he = i < expected.size(), ha = i < actual.size();
    if (he && ha && expected[i] == actual[i]) continue;
    os << "\n  first difference at row " << i + 1 << ": expected "
       << (he ? FormatRow(expected[i]) : "<none>") << ", got " << (ha ? FormatRow(actual[i]) : "<none>");
    break;
  }
  return os.str();
}

std::string CompareAsMultisets(Rows expected, Rows actual) {
  std::sort(expected.begin(), expected.end());
  std::sort(actual.begin(), actual.end());
  if (expected == actual) return "";
  Rows missing, extra;
  std::set_difference(expected.begin(), expected.end(), actual.begin(), actual.end(),
                      std::back_inserter(missing));
  std::set_difference(actual.begin(), actual.end(), expected.begin(), expected.end(),
                      std::back_inserter(extra));
  std::ostringstream os;
  os << "row multisets differ: expected " << expected.size() << " rows, got " << actual.size();
  const size_t shown = 5;
  for (size_t i = 0; i < std::min(shown, missing.size()); ++i) os << "\n  missing " << FormatRow(missing[i]);
  if (missing.size() > shown) os << "\n  ... " << missing.size() - shown << " more missing";
  for (size_t i = 0; i < std::min(shown, extra.size()); ++i) os << "\n  extra   " << FormatRow(extra[i]);
  if (extra.size() > shown) os << "\n  ... " << extra.size() - shown << " more extra";
  return os.str();
}

// ---------------------------------------------------------------------------
// Parser

struct ParseOutcome {
  bool errorReported = false;  // OnParserError was called or EDVParserError thrown
  bool success = false;
  std::string error;           // message of the first parse error
  std::string otherException;  // an exception other than EDVParserError
  std::string sql;             // GetSQL() after a successful parse
};

using Configure = std::function<void(dravel::TDVSelectParser&)>;

struct ParserConfig {
  const char* name;
  Configure apply;
};

const std::vector<ParserConfig>& RoundTripConfigs() {
  static const std::vector<ParserConfig> configs = {
      {"quoted identifiers, upper-case keywords",
       [](dravel::TDVSelectParser& p) {
         p.Scanner()->QuoteIdentifiers = true;
         p.ScriptFormat()->KeywordsFormat = dravel::dvfmUpperCase;
       }},
      {"quoted identifiers, lower-case keywords",
       [](dravel::TDVSelectParser& p) {
         p.Scanner()->QuoteIdentifiers = true;
         p.ScriptFormat()->KeywordsFormat = dravel::dvfmLowerCase;
       }},
      {"unquoted identifiers, upper-case keywords",
       [](dravel::TDVSelectParser& p) {
         p.Scanner()->QuoteIdentifiers = false;
         p.ScriptFormat()->KeywordsFormat = dravel::dvfmUpperCase;
       }},
      {"unquoted identifiers, lower-case keywords",
       [](dravel::TDVSelectParser& p) {
         p.Scanner()->QuoteIdentifiers = false;
         p.ScriptFormat()->KeywordsFormat = dravel::dvfmLowerCase;
       }},
  };
  return configs;
}

std::string DescribeParserError(const dravel::EDVParserError& e) {
  std::ostringstream os;
  os << e.what() << " [code " << e.ErrorCode << ", token '" << e.Token << "', line " << e.LineNo
     << ", pos " << e.LinePos << "]";
  return os.str();
}

// Parses sql; with useHandler a parse error goes to OnParserError, otherwise
// it is expected to be thrown as EDVParserError.
ParseOutcome Parse(const std::string& sql, const Configure& configure, bool useHandler) {
  ParseOutcome out;
  dravel::TDVSelectParser parser;
  if (configure) configure(parser);
  if (useHandler) {
    parser.OnParserError = [&out](dravel::TDVSelectParser*, const std::string& msg,
                                  const std::string& token, int lineNo, int linePos) {
      if (!out.errorReported) {
        std::ostringstream os;
        os << msg << " [token '" << token << "', line " << lineNo << ", pos " << linePos << "]";
        out.error = os.str();
      }
      out.errorReported = true;
    };
  }
  try {
    parser.SetSQL(ToCrLf(sql));
    out.success = parser.Success();
    if (out.success && !out.errorReported) out.sql = parser.GetSQL();
  } catch (const dravel::EDVParserError& e) {
    if (!out.errorReported) out.error = DescribeParserError(e);
    out.errorReported = true;
    out.success = false;
  } catch (const std::exception& e) {
    out.otherException = e.what();
  } catch (...) {
    out.otherException = "a non-standard exception";
  }
  return out;
}

std::string Indent(const std::string& text) {
  std::string out = "    ";
  for (char c : text) {
    if (c == '\r') continue;
    out += c;
    if (c == '\n') out += "    ";
  }
  return out;
}

// ---------------------------------------------------------------------------
// Round trip

int g_roundTripChecked = 0;
int g_roundTripFailed = 0;
int g_refusedChecked = 0;
int g_refusedFailed = 0;

// What the original statement gives on SQLite.
struct Reference {
  QueryResult result;
  bool ordered = false;      // has an ORDER BY
  bool orderFixed = false;   // its ORDER BY leaves no two differing rows tied
  Rows tieBrokenRows;        // rows with the tie-break columns appended
};

// Checks one regenerated text against the reference; returns the problems.
std::vector<std::string> CheckRegenerated(sqlite3* db, const Reference& ref, const std::string& regen) {
  std::vector<std::string> problems;
  if (!LineBreaksAreCrLf(regen)) problems.push_back("line breaks are not all CR LF");
  if (ref.ordered && !HasOrderBy(regen)) problems.push_back("ORDER BY was lost");

  const QueryResult got = RunQuery(db, regen);
  if (!got.ok) {
    problems.push_back("regenerated text does not run on SQLite: " + got.error);
    return problems;
  }
  if (got.columns != ref.result.columns) {
    problems.push_back("column count differs: expected " + std::to_string(ref.result.columns) +
                       ", got " + std::to_string(got.columns));
    return problems;
  }
  if (ref.orderFixed) {
    std::string diff = CompareInOrder(ref.result.rows, got.rows);
    if (diff.empty()) {
      SetReverseUnordered(db, true);
      const QueryResult reversed = RunQuery(db, regen);
      SetReverseUnordered(db, false);
      diff = CompareInOrder(ref.result.rows, reversed.rows);
      if (!diff.empty()) diff = "order is not fixed by the regenerated text: " + diff;
    }
    if (!diff.empty()) problems.push_back(diff);
  } else {
    const std::string diff = CompareAsMultisets(ref.result.rows, got.rows);
    if (!diff.empty()) problems.push_back(diff);
  }
  if (ref.ordered && !ref.orderFixed && problems.empty()) {
    // Tied rows may come in any order; with the same tie-break columns the
    // regenerated ORDER BY must give the same sequence.
    const QueryResult tied = RunQuery(db, WithTieBreak(regen, ref.result.columns, false));
    if (!tied.ok) {
      problems.push_back("regenerated ORDER BY does not take tie-break columns: " + tied.error);
    } else {
      const std::string diff = CompareInOrder(ref.tieBrokenRows, tied.rows);
      if (!diff.empty()) problems.push_back("ORDER BY differs (compared with ties broken): " + diff);
    }
  }
  return problems;
}

class RoundTrip : public testing::TestWithParam<Statement> {};

TEST_P(RoundTrip, SameRowsAndStableText) {
  const Statement& st = GetParam();
  ASSERT_TRUE(st.loadError.empty()) << st.loadError;
  FixtureDb& fx = Fixture();
  ASSERT_TRUE(fx.error.empty()) << fx.error;
  ++g_roundTripChecked;

  Reference ref;
  ref.result = RunQuery(fx.db, st.sql);
  if (!ref.result.ok) {
    ++g_roundTripFailed;
    FAIL() << st.file << ':' << st.line << ": the statement does not run on SQLite: "
           << ref.result.error << "\n  " << st.sql;
  }
  ref.ordered = HasOrderBy(st.sql);
  if (ref.ordered) {
    const QueryResult asc = RunQuery(fx.db, WithTieBreak(st.sql, ref.result.columns, false));
    const QueryResult desc = RunQuery(fx.db, WithTieBreak(st.sql, ref.result.columns, true));
    ASSERT_TRUE(asc.ok && desc.ok) << "tie-break columns do not apply to " << st.sql << ": "
                                   << asc.error << desc.error;
    ref.tieBrokenRows = asc.rows;
    ref.orderFixed = asc.rows == desc.rows;
  }

  for (const ParserConfig& config : RoundTripConfigs()) {
    std::vector<std::string> problems;
    const ParseOutcome first = Parse(st.sql, config.apply, true);
    if (!first.otherException.empty()) {
      problems.push_back("unexpected exception: " + first.otherException);
    } else if (first.errorReported) {
      problems.push_back("parse error: " + first.error);
    } else if (!first.success) {
      problems.push_back("Success() is false without a parse error");
    } else {
      problems = CheckRegenerated(fx.db, ref, first.sql);
      const ParseOutcome second = Parse(first.sql, config.apply, true);
      if (!second.otherException.empty()) {
        problems.push_back("regenerated text: unexpected exception: " + second.otherException);
      } else if (second.errorReported || !second.success) {
        problems.push_back("regenerated text does not parse: " + second.error);
      } else if (second.sql != first.sql) {
        problems.push_back("regenerated text is not stable; second generation:\n" + Indent(second.sql));
      }
    }
    if (!problems.empty()) {
      std::ostringstream os;
      os << st.file << ':' << st.line << " [" << config.name << "]\n  original:\n    " << st.sql;
      if (!first.sql.empty()) os << "\n  regenerated:\n" << Indent(first.sql);
      for (const std::string& p : problems) os << "\n  " << p;
      ADD_FAILURE() << os.str();
    }
  }
  if (HasFailure()) ++g_roundTripFailed;
}

INSTANTIATE_TEST_SUITE_P(Statements, RoundTrip, testing::ValuesIn(LoadCorpus("statements.sql")),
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
      << "\n  regenerated:\n" << Indent(withHandler.sql);

  const ParseOutcome throwing = Parse(st.sql, nullptr, false);
  EXPECT_TRUE(throwing.otherException.empty())
      << st.file << ':' << st.line << ": unexpected exception: " << throwing.otherException;
  EXPECT_TRUE(throwing.errorReported)
      << st.file << ':' << st.line << ": without OnParserError no EDVParserError was thrown\n  "
      << st.sql;

  if (HasFailure()) ++g_refusedFailed;
}

INSTANTIATE_TEST_SUITE_P(Statements, Refused, testing::ValuesIn(LoadCorpus("refused.sql")), CaseName);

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
