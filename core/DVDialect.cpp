/*
 * Decides how names are written and read for each SQL dialect: whether a name needs double quotes,
 * how it is folded, compared and split into dotted parts, and which optional syntax a dialect
 * accepts. The three reserved-word lists go once into one index that tags each word with a dialect
 * bit; ReservedIndex builds it on first use and IsReservedName looks words up in it.
 * NameNeedsQuotes combines the word-shape test, the reserved test and PostgreSQL's folding to
 * lower case, and AppendName and AppendQualifiedName write through it. SplitQualifiedName reads
 * names back, unquoting or folding each part.
 */
#include "DVDialect.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "DVWordClasses.h"

namespace dravel {

namespace {

// PostgreSQL's reserved key words, those that may be a function or type name included: none of
// them can be a column name without quotes.
// clang-format off
constexpr std::string_view kPostgreSQLReserved[] = {
    "ALL", "ANALYSE", "ANALYZE", "AND", "ANY", "ARRAY", "AS", "ASC", "ASYMMETRIC",
    "AUTHORIZATION", "BINARY", "BOTH", "CASE", "CAST", "CHECK", "COLLATE", "COLLATION", "COLUMN",
    "CONCURRENTLY", "CONSTRAINT", "CREATE", "CROSS", "CURRENT_CATALOG", "CURRENT_DATE",
    "CURRENT_ROLE", "CURRENT_SCHEMA", "CURRENT_TIME", "CURRENT_TIMESTAMP", "CURRENT_USER",
    "DEFAULT", "DEFERRABLE", "DESC", "DISTINCT", "DO", "ELSE", "END", "EXCEPT", "FALSE", "FETCH",
    "FOR", "FOREIGN", "FREEZE", "FROM", "FULL", "GRANT", "GROUP", "HAVING", "ILIKE", "IN",
    "INITIALLY", "INNER", "INTERSECT", "INTO", "IS", "ISNULL", "JOIN", "LATERAL", "LEADING",
    "LEFT", "LIKE", "LIMIT", "LOCALTIME", "LOCALTIMESTAMP", "NATURAL", "NOT", "NOTNULL", "NULL",
    "OFFSET", "ON", "ONLY", "OR", "ORDER", "OUTER", "OVERLAPS", "PLACING", "PRIMARY",
    "REFERENCES", "RETURNING", "RIGHT", "SELECT", "SESSION_USER", "SIMILAR", "SOME", "SYMMETRIC",
    "TABLE", "TABLESAMPLE", "THEN", "TO", "TRAILING", "TRUE", "UNION", "UNIQUE", "USER",
    "USING", "VARIADIC", "VERBOSE", "WHEN", "WHERE", "WINDOW", "WITH"};

// SQLite's key words. Many of them may stand as names where the grammar leaves no doubt, but
// which ones depends on the place; a name in quotes is read as a name everywhere.
constexpr std::string_view kSQLiteKeywords[] = {
    "ABORT", "ACTION", "ADD", "AFTER", "ALL", "ALTER", "ALWAYS", "ANALYZE", "AND", "AS", "ASC",
    "ATTACH", "AUTOINCREMENT", "BEFORE", "BEGIN", "BETWEEN", "BY", "CASCADE", "CASE", "CAST",
    "CHECK", "COLLATE", "COLUMN", "COMMIT", "CONFLICT", "CONSTRAINT", "CREATE", "CROSS",
    "CURRENT", "CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP", "DATABASE", "DEFAULT",
    "DEFERRABLE", "DEFERRED", "DELETE", "DESC", "DETACH", "DISTINCT", "DO", "DROP", "EACH",
    "ELSE", "END", "ESCAPE", "EXCEPT", "EXCLUDE", "EXCLUSIVE", "EXISTS", "EXPLAIN", "FAIL",
    "FILTER", "FIRST", "FOLLOWING", "FOR", "FOREIGN", "FROM", "FULL", "GENERATED", "GLOB",
    "GROUP", "GROUPS", "HAVING", "IF", "IGNORE", "IMMEDIATE", "IN", "INDEX", "INDEXED",
    "INITIALLY", "INNER", "INSERT", "INSTEAD", "INTERSECT", "INTO", "IS", "ISNULL", "JOIN", "KEY",
    "LAST", "LEFT", "LIKE", "LIMIT", "MATCH", "MATERIALIZED", "NATURAL", "NO", "NOT", "NOTHING",
    "NOTNULL", "NULL", "NULLS", "OF", "OFFSET", "ON", "OR", "ORDER", "OTHERS", "OUTER", "OVER",
    "PARTITION", "PLAN", "PRAGMA", "PRECEDING", "PRIMARY", "QUERY", "RAISE", "RANGE",
    "RECURSIVE", "REFERENCES", "REGEXP", "REINDEX", "RELEASE", "RENAME", "REPLACE", "RESTRICT",
    "RETURNING", "RIGHT", "ROLLBACK", "ROW", "ROWS", "SAVEPOINT", "SELECT", "SET", "TABLE",
    "TEMP", "TEMPORARY", "THEN", "TIES", "TO", "TRANSACTION", "TRIGGER", "UNBOUNDED", "UNION",
    "UNIQUE", "UPDATE", "USING", "VACUUM", "VALUES", "VIEW", "VIRTUAL", "WHEN", "WHERE",
    "WINDOW", "WITH", "WITHOUT"};

// The SQL standard's reserved words.
constexpr std::string_view kStandardReserved[] = {
    "ABS", "ALL", "ALLOCATE", "ALTER", "AND", "ANY", "ARE", "ARRAY", "AS", "ASENSITIVE",
    "ASYMMETRIC", "AT", "ATOMIC", "AUTHORIZATION", "AVG", "BEGIN", "BETWEEN", "BIGINT", "BINARY",
    "BLOB", "BOOLEAN", "BOTH", "BY", "CALL", "CALLED", "CASCADED", "CASE", "CAST", "CEIL",
    "CEILING", "CHAR", "CHARACTER", "CHECK", "CLOB", "CLOSE", "COALESCE", "COLLATE", "COLUMN",
    "COMMIT", "CONDITION", "CONNECT", "CONSTRAINT", "CONVERT", "CORR", "CORRESPONDING", "COUNT",
    "CREATE", "CROSS", "CUBE", "CURRENT", "CURRENT_DATE", "CURRENT_ROLE", "CURRENT_TIME",
    "CURRENT_TIMESTAMP", "CURRENT_USER", "CURSOR", "CYCLE", "DATE", "DAY", "DEALLOCATE", "DEC",
    "DECIMAL", "DECLARE", "DEFAULT", "DELETE", "DEREF", "DESC", "DESCRIBE", "DETERMINISTIC",
    "DISCONNECT", "DISTINCT", "DOUBLE", "DROP", "DYNAMIC", "EACH", "ELEMENT", "ELSE", "END",
    "ESCAPE", "EVERY", "EXCEPT", "EXEC", "EXECUTE", "EXISTS", "EXTERNAL", "EXTRACT", "FALSE",
    "FETCH", "FILTER", "FLOAT", "FOR", "FOREIGN", "FREE", "FROM", "FULL", "FUNCTION", "FUSION",
    "GET", "GLOBAL", "GRANT", "GROUP", "GROUPING", "HAVING", "HOLD", "HOUR", "IDENTITY", "IN",
    "INDICATOR", "INNER", "INOUT", "INSENSITIVE", "INSERT", "INT", "INTEGER", "INTERSECT",
    "INTERSECTION", "INTERVAL", "INTO", "IS", "JOIN", "LANGUAGE", "LARGE", "LATERAL", "LEADING",
    "LEFT", "LIKE", "LOCAL", "LOCALTIME", "LOCALTIMESTAMP", "LOWER", "MATCH", "MAX", "MEMBER",
    "MERGE", "METHOD", "MIN", "MINUTE", "MOD", "MODIFIES", "MODULE", "MONTH", "MULTISET",
    "NATIONAL", "NATURAL", "NCHAR", "NCLOB", "NEW", "NO", "NONE", "NORMALIZE", "NOT", "NULL",
    "NULLIF", "NUMERIC", "OF", "OFFSET", "OLD", "ON", "ONLY", "OPEN", "OR", "ORDER", "OUT",
    "OUTER", "OVER", "OVERLAPS", "OVERLAY", "PARAMETER", "PARTITION", "POSITION", "PRECISION",
    "PREPARE", "PRIMARY", "PROCEDURE", "RANGE", "READS", "REAL", "RECURSIVE", "REF",
    "REFERENCES", "REFERENCING", "RELEASE", "RESULT", "RETURN", "RETURNS", "REVOKE", "RIGHT",
    "ROLLBACK", "ROLLUP", "ROW", "ROWS", "SAVEPOINT", "SCOPE", "SCROLL", "SEARCH", "SECOND",
    "SELECT", "SENSITIVE", "SESSION_USER", "SET", "SIMILAR", "SMALLINT", "SOME", "SPECIFIC",
    "SQL", "SQLEXCEPTION", "SQLSTATE", "SQLWARNING", "START", "STATIC", "SUBMULTISET",
    "SUBSTRING", "SUM", "SYMMETRIC", "SYSTEM", "SYSTEM_USER", "TABLE", "TABLESAMPLE", "THEN",
    "TIME", "TIMESTAMP", "TO", "TRAILING", "TRANSLATE", "TRANSLATION", "TREAT", "TRIGGER", "TRIM",
    "TRUE", "UNION", "UNIQUE", "UNKNOWN", "UNNEST", "UPDATE", "UPPER", "USER", "USING", "VALUE",
    "VALUES", "VARCHAR", "VARYING", "WHEN", "WHENEVER", "WHERE", "WINDOW", "WITH", "WITHIN",
    "WITHOUT", "YEAR"};
// clang-format on

// The reserved words of every dialect in one index: bit 1 << dialect for the words that
// dialect reserves. A name is looked up in it whenever a name is written.
TDVWordClasses MakeReservedIndex() {
  // The lists are copied into vectors of strings for AddList; `any` joins the standard list with
  // both engines' lists, so a word reserved by either engine also counts as reserved for the
  // standard dialect, and a word in several lists appears in `any` more than once.
  std::vector<std::string> postgres(std::begin(kPostgreSQLReserved), std::end(kPostgreSQLReserved));
  std::vector<std::string> sqlite(std::begin(kSQLiteKeywords), std::end(kSQLiteKeywords));
  // Every word that some engine reserves, for a statement that may run on any of them.
  std::vector<std::string> any(std::begin(kStandardReserved), std::end(kStandardReserved));
  any.insert(any.end(), postgres.begin(), postgres.end());
  any.insert(any.end(), sqlite.begin(), sqlite.end());
  // Each AddList call tags its words with the bit of one dialect, and Finish is called after the
  // last of them, before the index is returned and searched.
  TDVWordClasses index;
  index.AddList(postgres, static_cast<unsigned char>(1u << dvdPostgreSQL));
  index.AddList(sqlite, static_cast<unsigned char>(1u << dvdSQLite));
  index.AddList(any, static_cast<unsigned char>(1u << dvdStandard));
  index.Finish();
  return index;
}

const TDVWordClasses& ReservedIndex() {
  // A function-local static, so the index is built once, on the first lookup, and C++ makes that
  // first initialisation thread-safe.
  static const TDVWordClasses index = MakeReservedIndex();
  return index;
}

// SQLite and PostgreSQL get their own bit; any other dialect value is checked against the standard
// bit, which covers the union of all three lists.
unsigned char ReservedBit(TDVDialect dialect) {
  return static_cast<unsigned char>(
      1u << (dialect == dvdPostgreSQL || dialect == dvdSQLite ? dialect : dvdStandard));
}

// ASCII only: UTF-8 bytes of 0x80 and above pass unchanged, so letters beyond ASCII are never
// folded or compared without case.
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

// Bytes of letters beyond ASCII (UTF-8) may stand in names without quotes in both engines.
bool IsWordStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}
bool IsWordChar(char c) {
  return IsWordStart(c) || (c >= '0' && c <= '9');
}

// A plain word starts with a letter, underscore or non-ASCII byte and goes on with those or
// digits: "a1" is plain, "1a", "a-b" and the empty name are not.
bool IsPlainWord(std::string_view name) {
  if (name.empty() || !IsWordStart(name[0])) return false;
  return std::all_of(name.begin(), name.end(), IsWordChar);
}

// FoldName(dialect, name) != name, without the copy: PostgreSQL folds capitals to lower case.
bool FoldChanges(TDVDialect dialect, std::string_view name) {
  // Example: "Total" in PostgreSQL gives true, since unquoted it would be read as "total"; every
  // other dialect keeps capitals, so it gives false there.
  return dialect == dvdPostgreSQL &&
         std::any_of(name.begin(), name.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// The quotes that may enclose a name in the dialect: the standard's double quote, and SQLite's
// backtick and square brackets. Zero when `open` opens none.
char CloserOf(TDVDialect dialect, char open) {
  // The double quote closes itself in every dialect; the other openers are recognised only for
  // SQLite.
  if (open == '"') return '"';
  if (dialect == dvdSQLite && open == '`') return '`';
  if (dialect == dvdSQLite && open == '[') return ']';
  return 0;
}

}  // namespace

// Any value that is neither SQLite nor PostgreSQL is named "standard".
std::string_view DialectName(TDVDialect dialect) {
  switch (dialect) {
    case dvdSQLite:
      return "sqlite";
    case dvdPostgreSQL:
      return "postgresql";
    default:
      return "standard";
  }
}

// Only the input is lowered before comparing with the lower-case known names, so "SQLite" and
// "POSTGRESQL" match; `dialect` is set only when true is returned.
bool DialectFromName(std::string_view name, TDVDialect& dialect) {
  for (TDVDialect d : {dvdStandard, dvdSQLite, dvdPostgreSQL}) {
    const std::string_view known = DialectName(d);
    if (name.size() == known.size() && std::equal(name.begin(), name.end(), known.begin(),
                                                  [](char a, char b) { return Lower(a) == b; })) {
      dialect = d;
      return true;
    }
  }
  return false;
}

std::string FoldName(TDVDialect dialect, std::string_view unquoted) {
  std::string folded(unquoted);
  FoldNameInPlace(dialect, folded);
  return folded;
}

// Only PostgreSQL folds; for other dialects the name is left exactly as it is.
void FoldNameInPlace(TDVDialect dialect, std::string& name) {
  if (dialect == dvdPostgreSQL) std::transform(name.begin(), name.end(), name.begin(), Lower);
}

// SQLite compares without ASCII case, so "col" and "COL" are the same there; the other dialects
// compare byte for byte.
bool SameName(TDVDialect dialect, std::string_view a, std::string_view b) {
  if (dialect != dvdSQLite) return a == b;
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Lower(x) == Lower(y); });
}

// An empty word is never reserved and is not looked up.
bool IsReservedName(TDVDialect dialect, std::string_view word) {
  if (word.empty()) return false;
  return ReservedIndex().Find(word.data(), word.size(), word.size()) & ReservedBit(dialect);
}

// Example: "order" in SQLite is a plain word but reserved, so it is quoted; "Total" in PostgreSQL
// is quoted because folding would change it; "total" needs no quotes in either.
bool NameNeedsQuotes(TDVDialect dialect, std::string_view name) {
  return !IsPlainWord(name) || IsReservedName(dialect, name) || FoldChanges(dialect, name);
}

bool OutputNameNeedsQuotes(TDVDialect dialect, std::string_view name) {
  // After AS PostgreSQL reads any key word as the output name.
  if (dialect == dvdPostgreSQL) return !IsPlainWord(name) || FoldChanges(dialect, name);
  // SQLite and the standard dialect apply the same rules to output names as to any other name.
  return NameNeedsQuotes(dialect, name);
}

// An empty result means the name can be written; callers test the result for emptiness.
std::string NameError(std::string_view name) {
  if (name.empty()) return "An empty name cannot be written.";
  if (name.find('\0') != std::string_view::npos) return "A name cannot hold a NUL byte.";
  return std::string();
}

// A name NameError rejects leaves `out` untouched and returns false; `quote` forces quotes even
// when none are needed.
bool AppendName(TDVDialect dialect, std::string_view name, bool quote, std::string& out) {
  if (!NameError(name).empty()) return false;
  if (!quote && !NameNeedsQuotes(dialect, name)) {
    out += name;
    return true;
  }
  // Double quotes are used in every dialect, SQLite included; a quote inside the name is doubled,
  // so a"b is written "a""b".
  out += '"';
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return true;
}

bool AppendQualifiedName(TDVDialect dialect, const std::vector<std::string>& parts, bool quote,
                         std::string& out) {
  if (parts.empty()) return false;
  // All parts are checked before any is written, so a bad part leaves `out` unchanged, and the
  // AppendName calls below cannot then fail.
  for (const std::string& part : parts)
    if (!NameError(part).empty()) return false;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += '.';
    AppendName(dialect, parts[i], quote, out);
  }
  return true;
}

bool SplitQualifiedName(TDVDialect dialect, std::string_view text, std::vector<TDVNamePart>& parts,
                        std::string& error) {
  parts.clear();
  // Only a text with a NUL byte fails here. An empty text passes, then fails below with "A name is
  // missing after the point."
  error = text.find('\0') == std::string_view::npos ? std::string() : NameError(text);
  if (!error.empty()) return false;
  size_t i = 0;
  for (;;) {
    TDVNamePart part;
    // The opener is chosen by the first character of each part, so "a".b mixes a quoted and an
    // unquoted part; at the end of the text there is none.
    const char closer = i < text.size() ? CloserOf(dialect, text[i]) : 0;
    if (closer) {
      // A doubled closing quote stands for one inside the name; brackets have no such escape.
      size_t j = i + 1;
      for (;;) {
        if (j >= text.size()) {
          error = "The quoted name is not closed.";
          return false;
        }
        if (text[j] == closer) {
          // Example: "a""b" yields the name a"b. With brackets, [a]]b] stops at the first ], so
          // the part is a and the following ] is reported as unexpected.
          if (closer == ']' || j + 1 == text.size() || text[j + 1] != closer) break;
          ++j;
        }
        part.Name += text[j++];
      }
      // Quoted parts keep their case and are never folded, and the index moves past the closing
      // quote.
      part.Quoted = true;
      i = j + 1;
      if (part.Name.empty()) {
        error = "An empty name cannot be written.";
        return false;
      }
    } else {
      size_t j = i;
      while (j < text.size() && IsWordChar(text[j])) ++j;
      // Example: "a..b" fails at the second point with "A name cannot begin with '.'.", and "a."
      // fails with the message for a missing name after the point.
      if (j == i || !IsWordStart(text[i])) {
        error = i < text.size() ? "A name cannot begin with '" + std::string(1, text[i]) + "'."
                                : "A name is missing after the point.";
        return false;
      }
      // Unquoted parts are folded, so Tab.Col in PostgreSQL becomes the parts tab and col.
      part.Name = FoldName(dialect, text.substr(i, j - i));
      i = j;
    }
    parts.push_back(std::move(part));
    // After a part only the end of the text or a point may follow; anything else is an error.
    if (i == text.size()) return true;
    if (text[i] != '.') {
      error = "Unexpected '" + std::string(1, text[i]) + "' in a name.";
      return false;
    }
    ++i;
  }
}

bool HasSyntax(TDVDialect dialect, TDVDialectSyntax syntax) {
  // Each dialect's syntax is a set of flag bits, and the result is true when any bit of `syntax`
  // is in that set: dvsyLimit holds for SQLite and PostgreSQL but not the standard dialect, which
  // has dvsyFetchFirst instead.
  constexpr unsigned kPostgreSQL = dvsyCastOperator | dvsyILike | dvsyEscapeString |
                                   dvsyDollarQuote | dvsyDistinctOn | dvsyFetchFirst | dvsyLimit |
                                   dvsyQuantified | dvsyParenthesizedParts;
  constexpr unsigned kSQLite = dvsyBacktickNames | dvsyBracketNames | dvsyLimitComma | dvsyGlob |
                               dvsyRegexp | dvsyDoubleEquals | dvsyLimit | dvsyMatch;
  constexpr unsigned kStandard = dvsyFetchFirst | dvsyQuantified | dvsyParenthesizedParts;
  switch (dialect) {
    case dvdPostgreSQL:
      return kPostgreSQL & syntax;
    case dvdSQLite:
      return kSQLite & syntax;
    // Any dialect value other than PostgreSQL or SQLite uses the standard set.
    default:
      return kStandard & syntax;
  }
}

}  // namespace dravel
