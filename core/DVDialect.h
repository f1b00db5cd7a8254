// The SQL a host's database speaks, and what it means for names: how a name written without
// quotes is folded, how two names compare, which words and names must stand in quotes, and which
// pieces of syntax belong to the dialect. The reader and the writer of statements ask these
// rules so that a statement written back means on its engine what it meant as typed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dravel {

enum TDVDialect : unsigned char {
  // A host that does not say which SQL it speaks. The statement may run on any engine, so a
  // word that the standard or either engine reserves counts as reserved; and since engines fold
  // names written without quotes each their own way (the standard to upper case, PostgreSQL to
  // lower case, SQLite not at all), such a name is kept as written: the host's field lists give
  // names as its catalog spells them.
  dvdStandard = 0,
  dvdSQLite = 1,
  dvdPostgreSQL = 2,
};

// "standard", "sqlite" or "postgresql", as the command line and settings name them.
std::string_view DialectName(TDVDialect dialect);
// The dialect of such a name, in any letter case; false for another text.
bool DialectFromName(std::string_view name, TDVDialect& dialect);

// The name that a name written without quotes stands for: PostgreSQL folds it to lower case;
// SQLite keeps it as written and compares it without regard to case; the standard dialect keeps
// it as written. Only the letters A to Z fold, as PostgreSQL does for UTF-8 text.
std::string FoldName(TDVDialect dialect, std::string_view unquoted);
// FoldName of a name in its place: the reader folds every name it reads, most of them not at all.
void FoldNameInPlace(TDVDialect dialect, std::string& name);
// Whether two names (as the catalog spells them, or as folded) name the same object: without
// regard to the case of A to Z in SQLite, exactly in the others.
bool SameName(TDVDialect dialect, std::string_view a, std::string_view b);

// Whether the word cannot stand as a name without quotes (a column named `user`, `order`,
// `group` or `desc`); any letter case.
bool IsReservedName(TDVDialect dialect, std::string_view word);
// Whether a name must be quoted to be read back as itself when names are written without
// quotes: it is no plain word (a letter or "_", then letters, digits or "_"), it is reserved,
// or folding would change it (PostgreSQL: it holds an upper-case letter).
bool NameNeedsQuotes(TDVDialect dialect, std::string_view name);
// The same for an output name after AS, where PostgreSQL takes every keyword as a name.
bool OutputNameNeedsQuotes(TDVDialect dialect, std::string_view name);

// Why a name cannot be written at all, or empty when it can: an empty name (`""`) and a name
// holding a NUL byte have no written form in any dialect.
std::string NameError(std::string_view name);
// Appends one name: in double quotes, inner quotes doubled, when `quote` is set or the name
// needs quotes; as it is otherwise. False, with nothing appended, when NameError refuses it.
bool AppendName(TDVDialect dialect, std::string_view name, bool quote, std::string& out);

// One part of a dotted name as written, and whether it stood in quotes.
struct TDVNamePart {
  std::string Name;  // unquoted, inner quotes single; folded when it was not quoted
  bool Quoted = false;
  bool operator==(const TDVNamePart& other) const {
    return Name == other.Name && Quoted == other.Quoted;
  }
};
// Reads a possibly qualified name as written in a statement (`sales.orders`,
// `"sales.orders"`, `"My ""big"" table".id`, in SQLite also `` `a b` `` and `[a b]`) into its
// parts, folding those without quotes. A point inside quotes is part of the name. False, with
// `error` set, for text that is no such name (an unclosed quote, an empty part, a blank).
bool SplitQualifiedName(TDVDialect dialect, std::string_view text, std::vector<TDVNamePart>& parts,
                        std::string& error);
// The written form of a qualified name: each part as AppendName writes it, joined by points.
// False, with nothing appended, when a part cannot be written.
bool AppendQualifiedName(TDVDialect dialect, const std::vector<std::string>& parts, bool quote,
                         std::string& out);

// Pieces of syntax that belong to one dialect, which the reader takes as that dialect writes
// them and the writer keeps.
enum TDVDialectSyntax : unsigned {
  dvsyCastOperator = 1u << 0,   // PostgreSQL: x::integer
  dvsyILike = 1u << 1,          // PostgreSQL: ILIKE, NOT ILIKE
  dvsyEscapeString = 1u << 2,   // PostgreSQL: E'a\'b'
  dvsyDollarQuote = 1u << 3,    // PostgreSQL: $$text$$, $tag$text$tag$
  dvsyDistinctOn = 1u << 4,     // PostgreSQL: SELECT DISTINCT ON (a, b)
  dvsyFetchFirst = 1u << 5,     // PostgreSQL and the standard: FETCH FIRST n ROWS ONLY
  dvsyBacktickNames = 1u << 6,  // SQLite: `name`
  dvsyBracketNames = 1u << 7,   // SQLite: [name]
  dvsyLimitComma = 1u << 8,     // SQLite: LIMIT offset, count
  dvsyGlob = 1u << 9,           // SQLite: GLOB
  dvsyRegexp = 1u << 10,        // SQLite: REGEXP
  dvsyDoubleEquals = 1u << 11,  // SQLite: a == b
  dvsyLimit = 1u << 12,         // SQLite and PostgreSQL: LIMIT n [OFFSET m]
  dvsyMatch = 1u << 13,         // SQLite: MATCH
  // PostgreSQL and the standard: x = ANY (SELECT ...), x > ALL (...), SOME
  dvsyQuantified = 1u << 14,
  // PostgreSQL and the standard: (SELECT ...) UNION (SELECT ...), a part in parentheses
  dvsyParenthesizedParts = 1u << 15,
};
bool HasSyntax(TDVDialect dialect, TDVDialectSyntax syntax);
// Whether the reader takes the syntax in the dialect: the dialect's own, and in the standard
// dialect, whose host does not say which SQL it speaks, the syntax of every dialect (kept as
// written, it means what it means wherever it runs).
inline bool ReadsSyntax(TDVDialect dialect, TDVDialectSyntax syntax) {
  return dialect == dvdStandard || HasSyntax(dialect, syntax);
}

}  // namespace dravel
