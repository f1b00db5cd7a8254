// The round-trip check of the SQL text core, the same on every engine: a statement of the corpus
// runs as written; it is parsed, written back, run again and must give the same rows (in the same
// order where its ORDER BY fixes one); written back once more, it must not change by a byte.
// Each engine's test supplies how a statement runs there.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "DVSelectParser.h"

#ifndef DRAVEL_ROUNDTRIP_DIR
#error "DRAVEL_ROUNDTRIP_DIR must name the folder of the round-trip data"
#endif

namespace dravel::roundtrip {

// ---------------------------------------------------------------------------
// Corpus files

struct Statement {
  std::string file;
  int line = 0;
  std::string sql;
  std::string loadError;  // set when the corpus file could not be read
};

void PrintTo(const Statement& s, std::ostream* os) {
  *os << s.file << ':' << s.line << ": " << s.sql;
}

std::string DataPath(const std::string& name) {
  return std::string(DRAVEL_ROUNDTRIP_DIR) + "/" + name;
}

inline std::string ReadFile(const std::string& path, bool* ok) {
  std::ifstream in(path, std::ios::binary);
  *ok = static_cast<bool>(in);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

// One statement per line; blank lines and lines starting with -- are skipped.
inline std::vector<Statement> LoadCorpus(const std::string& name) {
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

inline std::string CaseName(const testing::TestParamInfo<Statement>& info) {
  return info.param.line > 0 ? "line_" + std::to_string(info.param.line) : "unreadable_corpus";
}

// The parser wants CR LF line breaks.
inline std::string ToCrLf(const std::string& s) {
  std::string out;
  out.reserve(s.size() + 8);
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\n' && (i == 0 || s[i - 1] != '\r')) out += '\r';
    out += s[i];
  }
  return out;
}

// True when every line break is CR LF.
inline bool LineBreaksAreCrLf(const std::string& s) {
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\n' && (i == 0 || s[i - 1] != '\r')) return false;
    if (s[i] == '\r' && (i + 1 == s.size() || s[i + 1] != '\n')) return false;
  }
  return true;
}

// Upper-cases the text outside quotes and blanks out quoted parts, so that
// keywords can be searched for without matching string constants or names.
inline std::string KeywordView(const std::string& sql) {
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

bool IsWordChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// True for an ORDER BY of the statement itself, not one inside parentheses (a window's).
inline bool HasOrderBy(const std::string& sql) {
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
inline std::string StripEnd(const std::string& sql) {
  size_t e = sql.size();
  while (e > 0 && (std::isspace(static_cast<unsigned char>(sql[e - 1])) || sql[e - 1] == ';')) --e;
  return sql.substr(0, e);
}

// ", 1, 2, ..., n" (with DESC when asked): appended to an ORDER BY it orders
// the rows that the statement's own keys leave tied.
inline std::string TieBreak(int columns, bool descending) {
  std::string s;
  for (int i = 1; i <= columns; ++i) s += ", " + std::to_string(i) + (descending ? " DESC" : "");
  return s;
}

// The statement with the tie-break columns at the end of its ORDER BY, which is before its
// LIMIT, OFFSET or FETCH when it has one.
inline std::string WithTieBreak(const std::string& sql, int columns, bool descending) {
  const std::string body = StripEnd(sql);
  const std::string v = KeywordView(body);
  const size_t orderBy = v.rfind("ORDER");
  size_t clauseEnd = std::string::npos;
  for (const char* word : {"LIMIT", "OFFSET", "FETCH"}) {
    const size_t length = std::string(word).size();
    for (size_t pos = v.find(word, orderBy == std::string::npos ? 0 : orderBy);
         pos != std::string::npos; pos = v.find(word, pos + 1)) {
      if ((pos > 0 && IsWordChar(v[pos - 1])) ||
          (pos + length < v.size() && IsWordChar(v[pos + length])))
        continue;
      clauseEnd = std::min(clauseEnd, pos);
      break;
    }
  }
  if (clauseEnd == std::string::npos) return body + TieBreak(columns, descending);
  size_t end = clauseEnd;
  while (end > 0 && std::isspace(static_cast<unsigned char>(body[end - 1]))) --end;
  return body.substr(0, end) + TieBreak(columns, descending) + " " + body.substr(clauseEnd);
}

// ---------------------------------------------------------------------------
// Rows

using Row = std::vector<std::string>;
using Rows = std::vector<Row>;

struct QueryResult {
  bool ok = false;
  std::string error;
  int columns = 0;
  Rows rows;
};

inline std::string FormatRow(const Row& row) {
  std::string s = "(";
  for (size_t i = 0; i < row.size(); ++i) s += (i ? ", " : "") + row[i];
  return s + ")";
}

// Empty when equal, else a description of the first differences.
inline std::string CompareInOrder(const Rows& expected, const Rows& actual) {
  if (expected == actual) return "";
  std::ostringstream os;
  os << "rows differ in order: expected " << expected.size() << " rows, got " << actual.size();
  for (size_t i = 0; i < std::max(expected.size(), actual.size()); ++i) {
    const bool he = i < expected.size(), ha = i < actual.size();
    if (he && ha && expected[i] == actual[i]) continue;
    os << "\n  first difference at row " << i + 1 << ": expected "
       << (he ? FormatRow(expected[i]) : "<none>") << ", got "
       << (ha ? FormatRow(actual[i]) : "<none>");
    break;
  }
  return os.str();
}

inline std::string CompareAsMultisets(Rows expected, Rows actual) {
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
  for (size_t i = 0; i < std::min(shown, missing.size()); ++i)
    os << "\n  missing " << FormatRow(missing[i]);
  if (missing.size() > shown) os << "\n  ... " << missing.size() - shown << " more missing";
  for (size_t i = 0; i < std::min(shown, extra.size()); ++i)
    os << "\n  extra   " << FormatRow(extra[i]);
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
  std::string name;
  Configure apply;
};

inline const std::vector<ParserConfig>& RoundTripConfigs() {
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

// The same configurations, each with the parser set to a dialect.
inline std::vector<ParserConfig> WithDialect(const std::vector<ParserConfig>& configs,
                                             dravel::TDVDialect dialect) {
  std::vector<ParserConfig> result;
  for (const ParserConfig& config : configs)
    result.push_back({std::string(dravel::DialectName(dialect)) + ", " + config.name,
                      [apply = config.apply, dialect](dravel::TDVSelectParser& parser) {
                        apply(parser);
                        parser.SetDialect(dialect);
                      }});
  return result;
}

inline std::string DescribeParserError(const dravel::EDVParserError& e) {
  std::ostringstream os;
  os << e.what() << " [code " << e.ErrorCode << ", token '" << e.Token << "', line " << e.LineNo
     << ", pos " << e.LinePos << "]";
  return os.str();
}

// Parses sql; with useHandler a parse error goes to OnParserError, otherwise
// it is expected to be thrown as EDVParserError.
inline ParseOutcome Parse(const std::string& sql, const Configure& configure, bool useHandler) {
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

inline std::string Indent(const std::string& text) {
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

// How statements run on one engine.
class TEngine {
 public:
  virtual ~TEngine() = default;
  virtual std::string Name() const = 0;
  virtual QueryResult Run(const std::string& sql) = 0;
  // The rows of `sql` with the rows that no ORDER BY places given in another order, when the
  // engine can do that; a result that is not ok when it cannot.
  virtual QueryResult RunReversed(const std::string&) { return QueryResult(); }
};

// What the original statement gives on the engine.
struct Reference {
  QueryResult result;
  bool ordered = false;     // has an ORDER BY
  bool orderFixed = false;  // its ORDER BY leaves no two differing rows tied
  Rows tieBrokenRows;       // rows with the tie-break columns appended
};

// The reference of a statement that runs on the engine; the reason when it does not, or when
// its ORDER BY takes no tie-break columns.
inline std::string MakeReference(TEngine& engine, const std::string& sql, Reference& ref) {
  ref.result = engine.Run(sql);
  if (!ref.result.ok)
    return "the statement does not run on " + engine.Name() + ": " + ref.result.error;
  ref.ordered = HasOrderBy(sql);
  if (ref.ordered) {
    const QueryResult asc = engine.Run(WithTieBreak(sql, ref.result.columns, false));
    const QueryResult desc = engine.Run(WithTieBreak(sql, ref.result.columns, true));
    if (!asc.ok || !desc.ok)
      return "tie-break columns do not apply to " + sql + ": " + asc.error + desc.error;
    ref.tieBrokenRows = asc.rows;
    ref.orderFixed = asc.rows == desc.rows;
  }
  return std::string();
}

// Checks one regenerated text against the reference; returns the problems.
inline std::vector<std::string> CheckRegenerated(TEngine& engine, const Reference& ref,
                                                 const std::string& regen) {
  std::vector<std::string> problems;
  if (!LineBreaksAreCrLf(regen)) problems.push_back("line breaks are not all CR LF");
  if (ref.ordered && !HasOrderBy(regen)) problems.push_back("ORDER BY was lost");

  const QueryResult got = engine.Run(regen);
  if (!got.ok) {
    problems.push_back("regenerated text does not run on " + engine.Name() + ": " + got.error);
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
      const QueryResult reversed = engine.RunReversed(regen);
      if (reversed.ok) diff = CompareInOrder(ref.result.rows, reversed.rows);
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
    const QueryResult tied = engine.Run(WithTieBreak(regen, ref.result.columns, false));
    if (!tied.ok) {
      problems.push_back("regenerated ORDER BY does not take tie-break columns: " + tied.error);
    } else {
      const std::string diff = CompareInOrder(ref.tieBrokenRows, tied.rows);
      if (!diff.empty())
        problems.push_back("ORDER BY differs (compared with ties broken): " + diff);
    }
  }
  return problems;
}

// Parses, writes back, runs and writes back again under each configuration; one failure text
// for each configuration that went wrong.
inline std::vector<std::string> CheckRoundTrip(TEngine& engine, const Statement& st,
                                               const Reference& ref,
                                               const std::vector<ParserConfig>& configs) {
  std::vector<std::string> failures;
  for (const ParserConfig& config : configs) {
    std::vector<std::string> problems;
    const ParseOutcome first = Parse(st.sql, config.apply, true);
    if (!first.otherException.empty()) {
      problems.push_back("unexpected exception: " + first.otherException);
    } else if (first.errorReported) {
      problems.push_back("parse error: " + first.error);
    } else if (!first.success) {
      problems.push_back("Success() is false without a parse error");
    } else {
      problems = CheckRegenerated(engine, ref, first.sql);
      const ParseOutcome second = Parse(first.sql, config.apply, true);
      if (!second.otherException.empty()) {
        problems.push_back("regenerated text: unexpected exception: " + second.otherException);
      } else if (second.errorReported || !second.success) {
        problems.push_back("regenerated text does not parse: " + second.error);
      } else if (second.sql != first.sql) {
        problems.push_back("regenerated text is not stable; second generation:\n" +
                           Indent(second.sql));
      }
    }
    if (!problems.empty()) {
      std::ostringstream os;
      os << st.file << ':' << st.line << " [" << config.name << "]\n  original:\n    " << st.sql;
      if (!first.sql.empty()) os << "\n  regenerated:\n" << Indent(first.sql);
      for (const std::string& p : problems) os << "\n  " << p;
      failures.push_back(os.str());
    }
  }
  return failures;
}

}  // namespace dravel::roundtrip
