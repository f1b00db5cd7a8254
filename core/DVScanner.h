// Tokenizer of SQL text: token kinds, line and column counting, and the quoting of names.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "DVDialect.h"
#include "DVErrorCode.h"
#include "DVWordClasses.h"

namespace dravel {

enum TDVTokenKind : unsigned char {
  dvtkNone = 0,
  dvtkKeyword = 1,
  dvtkFunction = 2,
  dvtkDelimiter = 3,
  dvtkInteger = 4,
  dvtkFloat = 5,
  dvtkString = 6,
  dvtkQuote = 7,
  dvtkSpace = 8,
  dvtkLineBreak = 9,
  dvtkEnd = 10,
  dvtkIdentifier = 11,
  dvtkQuotedName = 12,
  dvtkArithmetic = 13,
  dvtkComparison = 14,
  // Not of the scanner: a nested query in parentheses, read by a query of its own, as one
  // token of the statement around it (its text is the query's, from its first word to its last).
  dvtkSubquery = 15,
};

// One token as the reader of a statement keeps it: its text (a part of the scanner's text), its
// kind, the line and the column just after it, and the blanks before it.
struct TDVTokenInfo {
  std::string_view Text;
  TDVTokenKind Kind = dvtkEnd;
  // IsReservedWord and IsLiteralWord of the text of a token outside quotes (none for a string or
  // a quoted name), known from the reading of the token.
  // A name in backticks or brackets (`` in backticks is one `, "" is two quotes), and a string
  // kept exactly as written, its quotes included (E'...', $$...$$).
  enum : unsigned char { kReserved = 1, kLiteral = 2, kBacktick = 4, kBracket = 8, kVerbatim = 16 };
  unsigned char Marks = 0;
  int LineNo = 1;
  int LinePos = 1;
  int SpaceCount = 0;
  bool Reserved() const { return Marks & kReserved; }
  bool Literal() const { return Marks & kLiteral; }
};

// The one exception type of the SQL text core. LinePos is the 1-based column where the
// offending token starts.
class EDVParserError : public std::runtime_error {
 public:
  EDVParserError(TDVErrorCode errorCode, const std::string& token, int lineNo, int linePos);
  TDVErrorCode ErrorCode;
  int LineNo;
  int LinePos;
  std::string Token;
};

// A list of words compared without regard to letter case. The scanner asks it about every
// word it reads, so every change of the list also renews an index for those questions.
class TDVWordList {
 public:
  TDVWordList() = default;
  TDVWordList(const TDVWordList&) = default;
  TDVWordList(TDVWordList&&) = default;
  TDVWordList& operator=(const TDVWordList& other);
  TDVWordList& operator=(TDVWordList&& other);
  void Clear();
  void SetCommaText(const std::string& text);  // split on commas, keep the order
  void Sort();  // case-insensitive
  bool Contains(std::string_view word) const {
    return word.empty() ? hasEmpty_ : index_.Find(word.data(), word.size(), word.size()) != 0;
  }
  // Contains(" ") || Contains("\t"), known since the list last changed: the reader of tokens
  // asks it before every token.
  bool HasBlank() const { return hasBlank_; }
  // Grows with every change of the list, so that an index built from it knows when it is out
  // of date.
  unsigned long long Revision() const { return revision_; }
  int Count() const { return static_cast<int>(items_.size()); }
  const std::vector<std::string>& Items() const { return items_; }
  void SetItems(std::vector<std::string> items);
  void Add(const std::string& word);

 private:
  void Reindex();
  std::vector<std::string> items_;
  TDVWordClasses index_;  // the items, for Contains
  bool hasEmpty_ = false;
  bool hasBlank_ = false;
  unsigned long long revision_ = 0;
};

// Equal without regard to letter case; inline, for the reader asks it of almost every token.
inline bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const char x = a[i], y = b[i];
    if (x == y) continue;
    if ((x ^ y) != 32) return false;  // the letter cases differ by this bit only
    const char upper = x & ~32;
    if (upper < 'A' || upper > 'Z') return false;
  }
  return true;
}
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);
// Text with every "oldName." turned into "newName.": plain, case-sensitive matches anywhere
// (identifier boundaries play no part), left to right; the search goes on behind each inserted
// name, so a new name that contains the old one is not replaced again. An empty old name
// changes nothing.
std::string ReplaceQualifier(std::string_view text, std::string_view oldName,
                             std::string_view newName);

// Abstract tokenizer: owns the text, the read position, the quote state and the bracket level.
class TDVScanner {
 public:
  TDVScanner();
  virtual ~TDVScanner() = default;

  virtual bool IsLetter(char ch) const;
  virtual bool IsDelimiter(char ch) const;
  virtual bool IsDigit(char ch) const;
  virtual bool IsQuote(char ch) const;
  virtual bool IsWhiteSpace(char ch) const;
  virtual void PeekToken(std::string& s);
  virtual bool IsOpenBracket(char ch) const { return ch == '('; }
  virtual bool IsCloseBracket(char ch) const { return ch == ')'; }
  virtual void Reset();
  virtual void SetPosition(int p);
  void First(std::string& s);
  virtual void NextToken(std::string& s) = 0;
  void SetText(const std::string& s);

  std::string Text;
  int Position = 1;
  std::string Token;
  int BracketLevel = 0;
  bool InQuotes = false;
  char QuoteChar = 0;
};

class TDVSQLScanner : public TDVScanner {
 public:
  TDVSQLScanner();

  void PeekToken(std::string& s) override;
  void Reset() override;
  void SetPosition(int p) override;
  void NextToken(std::string& s) override;
  // What NextToken reads, as a part of Text instead of a copy (valid while Text is unchanged);
  // `copy`, when given, receives the token as NextToken gives it. With deferToken, Token takes
  // the token only when SyncToken is called (or the scanner needs it itself): a reader that
  // reads many tokens in a row calls SyncToken once at the end.
  std::string_view ReadNextToken(std::string* copy = nullptr, bool deferToken = false);
  // ReadNextToken(nullptr, true) of a scanner of this very class (not of a class derived from
  // it), whose character classes are known: blanks and the common tokens are read on a short
  // path, anything else the general way.
  std::string_view ReadNextPlainToken();
  // Reads up to `room` tokens of such a scanner at once into `out`, as many calls of
  // ReadNextPlainToken would, and stops after the end or before a token that only the general
  // way reads (which ReadNextPlainToken then reads); gives the number read, 0 when the next
  // token is one of those.
  size_t ReadPlainTokens(TDVTokenInfo* out, size_t room);
  // Puts such a scanner, which may have read further, where it stood just after `token`, a
  // token of its text that it read on the plain way: a reader that stops at a token leaves the
  // scanner standing after it. Only the bracket level stays as it is.
  void StandAfter(const TDVTokenInfo& token);
  // TDVTokenInfo::Marks of the quotes of the token read last (kBacktick, kBracket, kVerbatim).
  unsigned char QuoteMarks() const { return quoteMarks_; }
  void SyncToken() {
    if (!tokenPending_) return;
    Token.assign(pendingToken_.data(), pendingToken_.size());
    tokenPending_ = false;
  }

  virtual bool IsArithmetic(std::string_view s) const { return ArithmeticSigns.Contains(s); }
  virtual bool IsComparisonChar(char ch) const { return ch == '<' || ch == '=' || ch == '>'; }
  virtual bool IsIdentChar(char ch) const;
  virtual bool IsNameQuote(char ch) const { return IsQuote(ch); }
  virtual bool IsIdentifier(std::string_view s) const;
  virtual bool IsNumber(std::string_view s) const;
  virtual bool IsKeyword(std::string_view s) const { return Keywords.Contains(s); }
  virtual bool IsFunction(std::string_view s) const { return Functions.Contains(s); }
  virtual bool IsClosingQuote(char ch, std::string_view s, char next, char quote) const;
  virtual char IdentQuoteChar() const { return '"'; }
  virtual bool QuoteAliases() const { return false; }
  virtual bool GetQuoteIdentifiers() const { return QuoteIdentifiers; }
  virtual char StringQuoteChar() const { return '\''; }
  virtual bool NeedsQuotes(const std::string& s) const;
  virtual void GetDefaultKeywords(std::string& s) const;
  virtual void GetDefaultFunctions(std::string& s) const;
  virtual void GetDefaultArithmetic(std::string& s) const;
  virtual void Unquote(const std::string& s, std::string& r) const;
  virtual void LoadKeywords();
  virtual void LoadFunctions();
  virtual void LoadArithmetic();
  // Quotes a possibly dotted name (a path such as alias.field) for output.
  virtual void QuoteName(const std::string& name, std::string& r) const;
  std::string QuoteName(const std::string& name) const;
  // What QuoteName gives, appended to `out`.
  void AppendPath(std::string_view name, std::string& out) const;
  // Quotes one name (a table, an alias, a field) as a whole; points inside stay part of it.
  std::string QuoteSingleName(std::string_view name) const;
  void AppendSingleName(std::string_view name, std::string& out) const;
  // How AppendSingleName writes a name: unchanged, between two quotes as it is, or only the
  // way AppendSingleName itself writes it (quotes inside are doubled).
  enum TDVNameForm : unsigned char { dvnfAsIs, dvnfQuoted, dvnfOther };
  TDVNameForm SingleNameForm(std::string_view name) const;
  // What AppendPath writes, written to `out`, which has room for 4 * name.size() + 2
  // characters; returns the length written, or npos (nothing written) for a scanner of a class
  // of its own, which may quote names its own way.
  size_t WritePath(std::string_view name, char* out) const;
  // True when the name reads back as itself without quotes.
  bool IsPlainName(std::string_view name) const;
  // One part of a dotted path in the form that QuoteName keeps whole: in quotes when it holds
  // a point or a quote, is all digits or empty; unchanged otherwise.
  std::string PathPart(std::string_view name) const;
  void AppendPathPart(std::string_view name, std::string& out) const;
  // A name in the quote for names, inner quotes doubled.
  std::string Quoted(std::string_view name) const;
  void AppendQuoted(std::string_view name, std::string& out) const;

  TDVTokenKind TokenKind = dvtkNone;
  // The comments of the text read so far, in their order: the offsets of their first character
  // and just past their last. Reading from the start of the text anew forgets them.
  struct TDVCommentSpan {
    size_t Start;
    size_t End;
  };
  std::vector<TDVCommentSpan> CommentSpans;
  TDVWordList Keywords;
  TDVWordList Functions;
  int LineNo = 1;
  int LinePos = 1;
  // The line number of the text's first line: a text cut from a larger one counts its lines as
  // that one does.
  int FirstLineNo = 1;
  int SpaceCount = 0;
  bool EmptyQuoted = false;
  bool QuoteIdentifiers = true;
  // The SQL of the host's database: how names without quotes fold, which words must be quoted
  // as names.
  TDVDialect Dialect = dvdStandard;
  TDVWordList ArithmeticSigns;

  // What the reader of tokens needs to know of a character, asked of the character predicates
  // the first time the character is met and kept: the predicates are called for every
  // character of every statement otherwise.
  enum : unsigned char {
    kClassKnown = 1,
    kClassQuote = 2,  // IsQuote or IsNameQuote
    kClassDelimiter = 4,
    kClassWhiteSpace = 8,
    kClassComparison = 16,
    kClassLetter = 32,  // IsLetter
    kClassDigit = 64,   // IsDigit
    kClassIdent = 128,  // IsIdentChar
  };

 private:
  // Reads one token, blanks and quote characters included; the view is a part of Text.
  // kPlain: this scanner is a TDVSQLScanner itself, whose predicates are known; they are then
  // asked without virtual calls.
  template <bool kPlain>
  std::string_view ReadToken();
  template <bool kPlain>
  std::string_view ReadNextTokenAs(std::string* copy, bool deferToken);
  // QuoteName of this class, appended to `r`.
  void AppendQuotedPath(std::string_view name, std::string& r) const;
  // ReadToken<true> outside quotes at a character that opens no quote.
  std::string_view ReadPlainToken();
  // The reading state of the plain way, held in locals while many tokens are read in a row
  // and written back to the scanner (StorePlain) before anything else looks at it.
  struct PlainState {
    size_t Pos;  // Position - 1
    int LinePos;
    int LineNo;
    int SpaceCount;
    TDVTokenKind Kind;  // TokenKind
  };
  void LoadPlain(PlainState& state) const {
    state.Pos = static_cast<size_t>(Position) - 1;
    state.LinePos = LinePos;
    state.LineNo = LineNo;
    state.SpaceCount = SpaceCount;
    state.Kind = TokenKind;
  }
  void StorePlain(const PlainState& state) {
    Position = static_cast<int>(state.Pos) + 1;
    LinePos = state.LinePos;
    LineNo = state.LineNo;
    SpaceCount = state.SpaceCount;
    TokenKind = state.Kind;
  }
  // ReadPlainToken at a character that ends no token, and at one that does.
  std::string_view ReadPlainWord(const TDVWordClasses& classes, PlainState& state);
  std::string_view ReadPlainSymbol(const TDVWordClasses& classes, PlainState& state);
  // Functions, Keywords and ArithmeticSigns in one index, renewed when one of them changed.
  enum : unsigned char {
    kWordFunction = 1,
    kWordKeyword = 2,
    kWordArithmetic = 4,
    kWordReserved = 8,
    kWordLiteral = 16
  };
  unsigned char wordMarks_ = 0;  // TDVTokenInfo::Marks of the last word read on the plain way
  const TDVWordClasses& WordClasses() {
    const unsigned long long revisions =
        Functions.Revision() + Keywords.Revision() + ArithmeticSigns.Revision();
    if (revisions != wordRevisions_) RenewWordClasses(revisions);
    return wordClasses_;
  }
  void RenewWordClasses(unsigned long long revisions);
  TDVWordClasses wordClasses_;
  unsigned long long wordRevisions_ = ~0ull;  // the sum of the lists' revisions it was built at
  // ReadNextPlainToken at a quote: the text up to its closing quote when it is plain (not yet
  // handed out), or an empty view without data (nothing read) for the general way.
  std::string_view OpenPlainQuote();
  // One token on the plain path into `token`, the scanner's state with it; false when the
  // general way must read the next token (what was passed over on the way stays passed).
  bool ReadPlainStep(const TDVWordClasses& classes, std::string_view& token, PlainState& state);
  void CountBracket(char last);
  // ReadNextToken of a scanner of this very class; kDeferOnly: for ReadNextPlainToken, which
  // always defers and takes no copy.
  template <bool kDeferOnly>
  std::string_view ReadNextPlainTokenAs(std::string* copy, bool deferToken);
  template <bool kDeferOnly>
  std::string_view HandOut(std::string_view token, std::string* copy, bool deferToken);
  // ReadNextPlainToken in quotes at the closing quote: read when it is plain.
  bool ClosePlainQuote();
  std::string_view pendingToken_;  // what Token is to hold, when tokenPending_
  bool tokenPending_ = false;
  bool IsPlain() const;
  // At the read position outside quotes: a token the dialect quotes its own way, read at once
  // into `token`; kOpenSpecial (nothing read) when its closing quote is missing.
  enum TSpecial : unsigned char { kNoSpecial, kSpecialRead, kOpenSpecial };
#if defined(__GNUC__)
  __attribute__((noinline, cold))
#endif
  TSpecial ReadDialectToken(std::string_view& token);
  // Whether a token of ReadDialectToken may start at `at` (a cheap look at one or two
  // characters; most tokens start none).
  bool MayOpenDialectToken(size_t at) const {
    const char c = Text[at];
    // One test for the many characters that open none (the letters E and e are 0x45 and 0x65).
    if (c != '`' && c != '[' && c != '$' && (c | 0x20) != 'e') return false;
    if ((c | 0x20) == 'e') return at + 1 < Text.size() && Text[at + 1] == '\'';
    return true;
  }
  unsigned char quoteMarks_ = 0;
  // At the read position outside quotes: passes over the comment that starts there, as over
  // blanks, and notes where it stands.
  enum TSkip : unsigned char { kNoComment, kSkipped, kUnterminated };
  TSkip SkipComment();
  mutable signed char plain_ = -1;  // IsPlain, once known
  unsigned char CharClass(char ch) const {
    unsigned char& known = charClasses_[static_cast<unsigned char>(ch)];
    if (!known) known = ReadCharClass(ch);
    return known;
  }
  unsigned char ReadCharClass(char ch) const;
  mutable unsigned char charClasses_[256] = {};
};

// True when `name` is one name in the quote `q`, inner quotes doubled.
bool IsQuotedForm(std::string_view name, char q);

// Words that always need quotes to be read back as names: the words of conditions and
// the reserved words of statements the designer does not read.
bool IsReservedWord(std::string_view word);
// The words that are values of their own: NULL, TRUE, FALSE, CURRENT_DATE and the like.
bool IsLiteralWord(std::string_view word);
// TDVTokenInfo::Marks of a token.
unsigned char WordMarks(std::string_view text, TDVTokenKind kind);

}  // namespace dravel
