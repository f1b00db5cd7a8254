/*
 * Checks the SQL tokenizer: each token's text, kind and count of blanks before it, its line and
 * column, the bracket level outside quotes, peeking, and the error for an open string. SetText
 * already reads the first token, so every reading loop notes the current token before moving on
 * and stops once dvtkEnd has been noted. The plain scanner's shorter paths, ReadNextPlainToken and
 * the block reader ReadPlainTokens, each followed by SyncToken, must leave the same state as the
 * general reading a derived class takes. Name quoting is checked with plain, forced and overridden
 * quoting.
 */
#include <gtest/gtest.h>

#include <vector>

#include "case_name.h"
#include "DVScanner.h"

namespace dravel {
namespace {

// One token as the scanner leaves it: Token, TokenKind and SpaceCount, the blanks just before it
// (2 for a in "SELECT  a").
struct Tok {
  std::string text;
  TDVTokenKind kind;
  int spaces;
};

// Records the token SetText already read before moving on, and breaks only after recording
// dvtkEnd, so the result always ends with the end token; for "a;b" the ';' is that end token and b
// is never read.
std::vector<Tok> Scan(const std::string& text) {
  TDVSQLScanner scanner;
  scanner.SetText(text);
  std::vector<Tok> tokens;
  for (;;) {
    tokens.push_back({scanner.Token, scanner.TokenKind, scanner.SpaceCount});
    if (scanner.TokenKind == dvtkEnd) break;
    std::string s;
    scanner.NextToken(s);
  }
  return tokens;
}

struct ScanCase {
  const char* text;
  std::vector<Tok> tokens;
};

void PrintTo(const ScanCase& c, std::ostream* os) { *os << test::CaseName(c.text); }

class ScannerTokens : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScannerTokens, GivesKindsAndBlanks) {
  const ScanCase& c = GetParam();
  const std::vector<Tok> got = Scan(c.text);
  ASSERT_EQ(got.size(), c.tokens.size()) << c.text;
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].text, c.tokens[i].text) << c.text << " token " << i;
    EXPECT_EQ(got[i].kind, c.tokens[i].kind) << c.text << " token " << i;
    EXPECT_EQ(got[i].spaces, c.tokens[i].spaces) << c.text << " token " << i;
  }
}

// A blank ends a token but is counted on the next one, the end included ("12.5 " gives an end with
// 1); a dot after digits makes a float only when a digit follows ("12.x"); a lone \n joins SELECT
// and a into one token of no kind while \r is a delimiter; quotes are dropped from the token text,
// doubled quotes kept as written.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScannerTokens,
    ::testing::Values(
        ScanCase{"SELECT  a",
                 {{"SELECT", dvtkKeyword, 0}, {"a", dvtkIdentifier, 2}, {"", dvtkEnd, 0}}},
        ScanCase{"a<=b",
                 {{"a", dvtkIdentifier, 0},
                  {"<=", dvtkComparison, 0},
                  {"b", dvtkIdentifier, 0},
                  {"", dvtkEnd, 0}}},
        ScanCase{"a < = b",
                 {{"a", dvtkIdentifier, 0},
                  {"<", dvtkComparison, 1},
                  {"=", dvtkComparison, 1},
                  {"b", dvtkIdentifier, 1},
                  {"", dvtkEnd, 0}}},
        ScanCase{"12.5 ", {{"12.5", dvtkFloat, 0}, {"", dvtkEnd, 1}}},
        ScanCase{"12.5", {{"12.5", dvtkFloat, 0}, {"", dvtkEnd, 0}}},
        ScanCase{"a.b",
                 {{"a", dvtkIdentifier, 0},
                  {".", dvtkDelimiter, 0},
                  {"b", dvtkIdentifier, 0},
                  {"", dvtkEnd, 0}}},
        ScanCase{"12.x",
                 {{"12", dvtkInteger, 0},
                  {".", dvtkDelimiter, 0},
                  {"x", dvtkIdentifier, 0},
                  {"", dvtkEnd, 0}}},
        // Single quotes make a string constant, double quotes a quoted name.
        ScanCase{"'it''s'", {{"it''s", dvtkString, 0}, {"", dvtkEnd, 0}}},
        ScanCase{"''", {{"", dvtkString, 0}, {"", dvtkEnd, 0}}},
        ScanCase{"\"My Table\"", {{"My Table", dvtkQuotedName, 0}, {"", dvtkEnd, 0}}},
        ScanCase{"a;b", {{"a", dvtkIdentifier, 0}, {";", dvtkEnd, 0}}},
        // What a quoted text holds does not change its kind: no end, no sign.
        ScanCase{"';' '+' \"*\" ';'",
                 {{";", dvtkString, 0},
                  {"+", dvtkString, 0},
                  {"*", dvtkQuotedName, 0},
                  {";", dvtkString, 0},
                  {"", dvtkEnd, 0}}},
        ScanCase{"SELECT\na", {{"SELECT\na", dvtkNone, 0}, {"", dvtkEnd, 0}}},
        ScanCase{"x * y",
                 {{"x", dvtkIdentifier, 0},
                  {"*", dvtkArithmetic, 1},
                  {"y", dvtkIdentifier, 1},
                  {"", dvtkEnd, 0}}},
        ScanCase{"count COUNT select",
                 {{"count", dvtkFunction, 0},
                  {"COUNT", dvtkFunction, 1},
                  {"select", dvtkKeyword, 1},
                  {"", dvtkEnd, 0}}},
        ScanCase{"_x 1abc", {{"_x", dvtkNone, 0}, {"1abc", dvtkNone, 1}, {"", dvtkEnd, 0}}},
        ScanCase{"a\rb",
                 {{"a", dvtkIdentifier, 0},
                  {"\r", dvtkDelimiter, 0},
                  {"b", dvtkIdentifier, 0},
                  {"", dvtkEnd, 0}}}));

// After the \r\n the line count is 2, and LinePos less the token's length gives 3, the column,
// counted from one, where abc starts after its two blanks.
TEST(Scanner, CountsLinesAndColumns) {
  TDVSQLScanner scanner;
  scanner.SetText("SELECT\r\n  abc");
  std::string s;
  scanner.NextToken(s);
  EXPECT_EQ(s, "abc");
  EXPECT_EQ(scanner.LineNo, 2);
  EXPECT_EQ(scanner.LinePos - static_cast<int>(s.size()), 3);
}

// SetText has already read the first "(", so the level is 1 at once; the next token is the string
// '(' whose text is "(" but which leaves the level at 1, and the closing ")" brings it to 0.
TEST(Scanner, TracksBracketLevelOutsideQuotes) {
  TDVSQLScanner scanner;
  scanner.SetText("( '(' )");
  EXPECT_EQ(scanner.BracketLevel, 1);
  std::string s;
  scanner.NextToken(s);
  EXPECT_EQ(s, "(");
  EXPECT_EQ(scanner.BracketLevel, 1);
  scanner.NextToken(s);
  EXPECT_EQ(scanner.BracketLevel, 0);
}

// The line, column and kind are taken before peeking; the peek must leave them as they were, and
// the next NextToken must yield the peeked "bc".
TEST(Scanner, PeekDoesNotMove) {
  TDVSQLScanner scanner;
  scanner.SetText("a\r\n  bc d");
  std::string peeked, next;
  const int line = scanner.LineNo, pos = scanner.LinePos;
  const TDVTokenKind kind = scanner.TokenKind;
  scanner.PeekToken(peeked);
  EXPECT_EQ(scanner.LineNo, line);
  EXPECT_EQ(scanner.LinePos, pos);
  EXPECT_EQ(scanner.TokenKind, kind);
  scanner.NextToken(next);
  EXPECT_EQ(peeked, "bc");
  EXPECT_EQ(next, "bc");
}

// SetText takes the open string's text without complaint; the error, code 3, comes only with the
// next NextToken.
TEST(Scanner, UnterminatedStringIsAnError) {
  TDVSQLScanner scanner;
  scanner.SetText("'abc");
  EXPECT_EQ(scanner.Token, "abc");
  std::string s;
  try {
    scanner.NextToken(s);
    FAIL() << "no error";
  } catch (const EDVParserError& e) {
    EXPECT_EQ(e.ErrorCode, 3);
    EXPECT_STREQ(e.what(), "Unterminated string.");
  }
}

// Five million blanks before one name: a reading that recursed once per blank would run out of
// stack here, and SpaceCount must hold the full count.
TEST(Scanner, LongRunsOfBlanksDoNotRecurse) {
  TDVSQLScanner scanner;
  scanner.SetText(std::string(5'000'000, ' ') + "x");
  EXPECT_EQ(scanner.Token, "x");
  EXPECT_EQ(scanner.SpaceCount, 5'000'000);
}

// A class of its own is read through the virtual character predicates and the general reading
// of tokens; a plain scanner takes shorter paths that must end in the very same state.
class TOwnScanner : public TDVSQLScanner {};

// The state after every token; `plainReading` reads as the parser reads a plain scanner, many
// tokens in a row with the current token taken over at the end of each.
// kBatch: tokens are read as the parser reads a plain scanner in blocks, one token per block
// here so that the state can be noted after each.
enum ReadingWay { kNextToken, kPlainReading, kBatch };

// Notes the whole scanner state, Position and the InQuotes and EmptyQuoted flags included, after
// SetText and after each token, so two readings match only if every step matches. At most 100
// tokens are read so a reading that never reaches dvtkEnd still ends; an error adds its code and
// LinePos.
std::string ScanState(TDVSQLScanner& scanner, const std::string& text,
                      ReadingWay way = kNextToken) {
  std::string state;
  auto note = [&] {
    state += "[" + scanner.Token + "|" + std::to_string(scanner.TokenKind) + "|" +
             std::to_string(scanner.LineNo) + ":" + std::to_string(scanner.LinePos) + "|" +
             std::to_string(scanner.SpaceCount) + "|" + std::to_string(scanner.BracketLevel) + "|" +
             std::to_string(scanner.Position) + "|" + std::to_string(scanner.InQuotes) +
             std::to_string(scanner.EmptyQuoted) + "]";
  };
  try {
    scanner.SetText(text);
    note();
    for (int i = 0; i < 100 && scanner.TokenKind != dvtkEnd; ++i) {
      std::string s;
      if (way == kBatch) {
        TDVTokenInfo info;
        // A block that yields no token falls back to reading one token singly; SyncToken then
        // brings Token and the other fields up to what was read.
        if (scanner.ReadPlainTokens(&info, 1) == 0) scanner.ReadNextPlainToken();
        scanner.SyncToken();
      } else if (way == kPlainReading) {
        scanner.ReadNextPlainToken();
        scanner.SyncToken();
      } else {
        scanner.NextToken(s);
      }
      note();
    }
  } catch (const EDVParserError& e) {
    state += "error " + std::to_string(e.ErrorCode) + " at " + std::to_string(e.LinePos);
  }
  return state;
}

// Each text is read by a derived scanner, which takes the general path, and by a plain one in the
// three ways; the texts hold floats broken off at odd points, quotes inside quotes, open strings
// and names, mixed blanks, tabs and line breaks, multibyte letters and an empty text.
TEST(Scanner, PlainPathsReadWhatTheGeneralReadingReads) {
  const char* const kTexts[] = {"SELECT a, b.c AS d FROM t WHERE (x <= 1.5) AND y <> 'it''s'",
                                "12.5 12. 12.x 1.2.3 .5 a.5 12.'a' 9.\t1.\r\n7;8",
                                "_x 1abc a#b $ @p \tq\n \r \r\n  \r\n\r\nz ;",
                                "\"My \"\"T\"\".\"\" '' ''' \"\" x'y'z",
                                "count(*) + sum(a)-b/c*d",
                                "a<b>=c==d<>e!=f",
                                "(((a)) ) )",
                                "'abc",
                                "x \"abc",
                                "",
                                "   ",
                                "\r\n",
                                "-",
                                "a-b MOD c",
                                "x\t\t(y \t(z)\r\n)\r\n;",
                                "\xc3\xa9 \xc3\xbc",
                                "a='x' AND b=\"y z\"('+',';','MOD')\"\"\"a\"",
                                "'a\"b' \"c'd\" 'ef ''g' 'h'",
                                "('x')'y'\"z\".'w' 'a\r\nb' 'q"};
  // These sets also make a blank, tab, line break, ';', quote, letter or empty text arithmetic, so
  // the short paths must agree even where a sign collides with another kind of character; failures
  // show the second sign to tell the sets apart.
  const std::vector<std::string> kArithmetic[] = {{"+", "-", "*", "/"},
                                                  {"+", "MOD", "#", " "},
                                                  {"+", "\t", "\r\n", ";"},
                                                  {"-", "'", "x"},
                                                  {"", "+"}};
  for (const std::vector<std::string>& signs : kArithmetic) {
    for (const char* text : kTexts) {
      TDVSQLScanner plain;
      TOwnScanner own;
      plain.ArithmeticSigns.SetItems(signs);
      own.ArithmeticSigns.SetItems(signs);
      const std::string general = ScanState(own, text);
      EXPECT_EQ(ScanState(plain, text), general) << text << " / " << signs[1];
      EXPECT_EQ(ScanState(plain, text, kPlainReading), general) << text << " / " << signs[1];
      EXPECT_EQ(ScanState(plain, text, kBatch), general) << text << " / " << signs[1];
    }
  }
}

TEST(Scanner, BlocksOfTokensAreTheTokensReadOneByOne) {
  std::string text =
      "SELECT a.b, 'x''y', \"Q\"\"N\" FROM t WHERE (c <= 1.5) AND d IN ('e', 'f')\r\n";
  // Thirty more conditions push the text past 64 tokens, so even the largest block fills more than
  // once.
  for (int i = 0; i < 30; ++i) text += " OR x" + std::to_string(i) + " = 'v'";
  text += " OR y IS Null OR z = current_Timestamp OR w BETWEEN 1 AND 2 OR CASE Cast(b) 'null'";
  // The same text plain, ending in an open string, cut by ';' with more text after, and a short
  // text that fits in one block.
  const std::string texts[] = {text, text + " AND 'open", text + ";rest", "x 'a'"};
  auto describe = [](const TDVTokenInfo& t) {
    return std::string(t.Text) + "|" + std::to_string(t.Kind) + "|" + std::to_string(t.Marks) +
           "|" + std::to_string(t.LineNo) + ":" + std::to_string(t.LinePos) + "|" +
           std::to_string(t.SpaceCount) + "\n";
  };
  auto readOne = [](TDVSQLScanner& scanner) {
    TDVTokenInfo t;
    t.Text = scanner.ReadNextPlainToken();
    t.Kind = scanner.TokenKind;
    t.LineNo = scanner.LineNo;
    t.LinePos = scanner.LinePos;
    t.SpaceCount = scanner.SpaceCount;
    t.Marks = WordMarks(t.Text, t.Kind);
    return t;
  };
  for (const std::string& sql : texts) {
    // One by one, as a reader of single tokens: the tokens up to the end or the error.
    TDVSQLScanner single;
    single.SetText(sql);
    std::string expected;
    try {
      while (single.TokenKind != dvtkEnd) {
        expected += describe(readOne(single));
      }
    } catch (const EDVParserError& e) {
      expected += "error " + std::to_string(e.ErrorCode);
    }
    for (size_t room : {1u, 3u, 64u}) {
      TDVSQLScanner batch;
      batch.SetText(sql);
      std::string got;
      try {
        std::vector<TDVTokenInfo> block(room);
        bool ended = false;
        while (!ended) {
          const size_t count = batch.ReadPlainTokens(block.data(), room);
          for (size_t i = 0; i < count; ++i) got += describe(block[i]);
          // A filled block ends the reading when its last entry is the end token; an empty block
          // hands over to a single reading, as in ScanState.
          if (count > 0) {
            ended = block[count - 1].Kind == dvtkEnd;
            continue;
          }
          const TDVTokenInfo t = readOne(batch);
          got += describe(t);
          ended = t.Kind == dvtkEnd;
        }
      } catch (const EDVParserError& e) {
        got += "error " + std::to_string(e.ErrorCode);
      }
      EXPECT_EQ(got, expected) << sql.substr(sql.size() - 10) << " room " << room;
      // After both readings SyncToken must leave Position, Token and BracketLevel the same, so
      // reading in blocks leaves nothing behind in the scanner.
      batch.SyncToken();
      single.SyncToken();
      EXPECT_EQ(batch.Position, single.Position);
      EXPECT_EQ(batch.Token, single.Token);
      EXPECT_EQ(batch.BracketLevel, single.BracketLevel);
    }
  }
}

struct QuoteCase {
  const char* name;
  bool quoteIdentifiers;
  const char* expected;
};

// The flag is added to the name because the same name, c.Name, is a case both with and without
// quoting.
void PrintTo(const QuoteCase& c, std::ostream* os) {
  *os << test::CaseName(c.name) << (c.quoteIdentifiers ? "_quoted" : "_plain");
}

class ScannerQuoteName : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(ScannerQuoteName, QuotesPaths) {
  TDVSQLScanner scanner;
  scanner.QuoteIdentifiers = GetParam().quoteIdentifiers;
  EXPECT_EQ(scanner.QuoteName(GetParam().name), GetParam().expected) << GetParam().name;
}

// Only the last dot splits a path, so customer.db stays one part; a part already in double quotes
// is kept, an inner quote is doubled, and a number is left bare.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScannerQuoteName,
    ::testing::Values(
        QuoteCase{"Name", true, "\"Name\""}, QuoteCase{"c.Name", true, "\"c\".\"Name\""},
        QuoteCase{"customer.db.CustNo", true, "\"customer.db\".\"CustNo\""},
        QuoteCase{"\"customer.db\".CustNo", true, "\"customer.db\".\"CustNo\""},
        QuoteCase{"\"Name\"", true, "\"Name\""}, QuoteCase{"a\"b", true, "\"a\"\"b\""},
        QuoteCase{"2", true, "2"}, QuoteCase{"c.Name", false, "c.Name"},
        // Without quoting, a name is still quoted where it would not read back.
        QuoteCase{"My Table.x", false, "\"My Table\".x"}, QuoteCase{"select", false, "\"select\""},
        QuoteCase{"and", false, "\"and\""}));

// Appending a quoted path writes what QuoteName gives, also where a class of its own quotes its
// own way.
TEST(Scanner, AppendPathWritesWhatQuoteNameGives) {
  // Quotes the whole name in brackets, so the expectation below shows AppendPath goes through the
  // overriding QuoteName rather than splitting the path first.
  class TBracketScanner : public TDVSQLScanner {
   public:
    void QuoteName(const std::string& name, std::string& r) const override { r = "[" + name + "]"; }
  };
  TDVSQLScanner plain;
  TBracketScanner brackets;
  // Each append goes after the "x " already in the buffer, which must stay; the names include a
  // quoted part, a number, "*" and an empty text.
  for (const char* name : {"c.Name", "customer.db.CustNo", "\"a\"\"b\".x", "2", "*", ""}) {
    std::string out = "x ";
    plain.AppendPath(name, out);
    EXPECT_EQ(out, "x " + plain.QuoteName(name)) << name;
    out = "x ";
    brackets.AppendPath(name, out);
    EXPECT_EQ(out, std::string("x [") + name + "]") << name;
  }
}

// Only a name in double quotes needs none; single quotes do not count as name quotes. Unquote
// strips a matching pair of single quotes and returns a text whose quotes do not match as it
// stands.
TEST(Scanner, NeedsQuotesOnlyForNamesNotInDoubleQuotes) {
  TDVSQLScanner scanner;
  EXPECT_FALSE(scanner.NeedsQuotes("\"x\""));
  EXPECT_TRUE(scanner.NeedsQuotes("'x'"));
  EXPECT_TRUE(scanner.NeedsQuotes("x"));
  std::string r;
  scanner.Unquote("'abc'", r);
  EXPECT_EQ(r, "abc");
  scanner.Unquote("'abc\"", r);
  EXPECT_EQ(r, "'abc\"");
}

}  // namespace
}  // namespace dravel
