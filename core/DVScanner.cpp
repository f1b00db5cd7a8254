/*
 * Splits a text into tokens. TDVScanner holds the text, a 1-based Position, the quote state and
 * the bracket level. TDVSQLScanner adds token kinds, line and column counting, comments, and the
 * quoted forms of some dialects. ReadNextTokenAs loops over blanks, comments and quote marks, then
 * reads one token through ReadDialectToken, ReadPlainToken or ReadToken, updates the bracket
 * level, and stores the token in Token or defers it until SyncToken. Errors are thrown as
 * EDVParserError, whose message comes from ParserErrorMessage. The <true> instantiation replaces
 * virtual predicates with direct calls and a class table.
 */
#include "DVScanner.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <typeinfo>

#include "DVCharClasses.h"
#include "DVResource.h"

namespace dravel {

// The constructor takes the line before the column, while ParserErrorMessage takes the column
// first; the arguments are swapped here on purpose.
EDVParserError::EDVParserError(TDVErrorCode errorCode, const std::string& token, int lineNo, int linePos)
    : std::runtime_error(ParserErrorMessage(errorCode, token, linePos, lineNo)),
      ErrorCode(errorCode),
      LineNo(lineNo),
      LinePos(linePos),
      Token(token) {}

// ---------------------------------------------------------------------------------------------
// TDVScanner

TDVScanner::TDVScanner() {
  // Called by its qualified name, so only the base state is reset; TDVSQLScanner's constructor
  // resets its own part itself.
  TDVScanner::Reset();
}
bool TDVScanner::IsLetter(char ch) const {
  return DefaultIsLetter(ch);
}
bool TDVScanner::IsDelimiter(char ch) const {
  return DefaultIsDelimiter(ch);
}
bool TDVScanner::IsDigit(char ch) const {
  return DefaultIsDigit(ch);
}
bool TDVScanner::IsQuote(char ch) const {
  return DefaultIsQuote(ch);
}
bool TDVScanner::IsWhiteSpace(char ch) const {
  return DefaultIsWhiteSpace(ch);
}

// Saves the five fields that NextToken changes, reads ahead into s, then restores them, so the
// following NextToken yields the same token. A class that reads more state must save that state
// itself, as TDVSQLScanner::PeekToken does.
void TDVScanner::PeekToken(std::string& s) {
  const std::string token = Token;
  const int position = Position;
  const bool inQuotes = InQuotes;
  const char quoteChar = QuoteChar;
  const int bracketLevel = BracketLevel;
  NextToken(s);
  Token = token;
  Position = position;
  InQuotes = inQuotes;
  QuoteChar = quoteChar;
  BracketLevel = bracketLevel;
}

void TDVScanner::Reset() {
  Token.clear();
  Position = 1;
  InQuotes = false;
  QuoteChar = 0;
  BracketLevel = 0;
}

// A target of 1 rereads the first token through First; any other target only clears the state
// without reading. Position is then clamped: p <= 0 or an empty text gives 1, and a p past the end
// gives the text length, e.g. 25 on a 10-character text gives 10.
void TDVScanner::SetPosition(int p) {
  if (p == Position) return;
  if (p == 1) {
    std::string s;
    First(s);
  } else {
    Reset();
  }
  const int length = static_cast<int>(Text.size());
  if (p <= 0 || Text.empty())
    Position = 1;
  else if (p > length)
    Position = length;
  else
    Position = p;
}

void TDVScanner::First(std::string& s) {
  Reset();
  NextToken(s);
}

void TDVScanner::SetText(const std::string& s) {
  Text = s;
  // First leaves the first token in Token; the local copy is not needed.
  std::string token;
  First(token);
}

// ---------------------------------------------------------------------------------------------
// TDVSQLScanner

TDVSQLScanner::TDVSQLScanner() {
  TDVSQLScanner::Reset();
  LoadFunctions();
  LoadKeywords();
  LoadArithmetic();
  // Reset has just set LineNo from FirstLineNo; here both counters are set to 1.
  LineNo = 1;
  LinePos = 1;
  QuoteIdentifiers = true;
}

void TDVSQLScanner::Reset() {
  // The pending token and the noted comments belong to the old reading and are dropped before the
  // base state is reset.
  tokenPending_ = false;
  quoteMarks_ = 0;
  CommentSpans.clear();
  TDVScanner::Reset();
  LineNo = FirstLineNo;
  LinePos = 1;
}

void TDVSQLScanner::SetPosition(int p) {
  // A deferred token is written into Token first, so Token is current when the base class compares
  // positions and when it is tested below.
  SyncToken();
  if (p == Position) return;
  TDVScanner::SetPosition(p);
  // A position equal to the text length, which is also where any p past the end is clamped, marks
  // the end; an empty Token after a Reset marks no kind.
  if (Position == static_cast<int>(Text.size()))
    TokenKind = dvtkEnd;
  else if (Token.empty())
    TokenKind = dvtkNone;
}

void TDVSQLScanner::PeekToken(std::string& s) {
  // Syncs first so that the base PeekToken saves the current token; the SQL-level fields it does
  // not know are saved and restored here.
  SyncToken();
  const TDVTokenKind kind = TokenKind;
  const int lineNo = LineNo;
  const int linePos = LinePos;
  const int spaceCount = SpaceCount;
  const bool emptyQuoted = EmptyQuoted;
  TDVScanner::PeekToken(s);
  TokenKind = kind;
  LineNo = lineNo;
  LinePos = linePos;
  SpaceCount = spaceCount;
  EmptyQuoted = emptyQuoted;
}

bool TDVSQLScanner::IsIdentChar(char ch) const {
  return IsLetter(ch) || IsDigit(ch) || ch == '-' || ch == '_';
}

bool TDVSQLScanner::IsIdentifier(std::string_view s) const {
  // The letter class is required for the first character only; the rest may be any ident character
  // (letter, digit, '-' or '_'), so "a-1" passes and "1a" fails.
  if (s.empty() || !(CharClass(s[0]) & kClassLetter)) return false;
  for (size_t i = 1; i < s.size(); ++i)
    if (!(CharClass(s[i]) & kClassIdent)) return false;
  return true;
}

bool TDVSQLScanner::IsNumber(std::string_view s) const {
  if (s.empty()) return false;
  for (char c : s)
    if (!(CharClass(c) & kClassDigit)) return false;
  return true;
}

// A quote closes the text unless the next character is the same quote, or unless the text read so
// far ends in an odd run of quotes, which this one pairs up with. With s ending in "ab" the run is
// 0 and it closes; with s ending in "ab'" the run is 1 and it does not.
bool TDVSQLScanner::IsClosingQuote(char ch, std::string_view s, char next, char quote) const {
  if (ch != quote || next == quote) return false;
  size_t trailing = 0;
  for (size_t i = s.size(); i > 0 && s[i - 1] == quote; --i) ++trailing;
  return trailing % 2 == 0;
}

bool TDVSQLScanner::NeedsQuotes(const std::string& s) const {
  // Only the quote for names marks a name as quoted already: a text in single quotes is a
  // string constant, not a name.
  const char q = IdentQuoteChar();
  return !(s.size() >= 2 && s.front() == q && s.back() == q);
}

void TDVSQLScanner::GetDefaultKeywords(std::string& s) const {
  s = "SELECT,DISTINCT,INTO,FROM,WHERE,GROUP,BY,HAVING,ORDER,ASC,DESC,AS,LEFT,RIGHT,FULL,INNER,"
      "OUTER,JOIN,ON";
}

void TDVSQLScanner::GetDefaultFunctions(std::string& s) const {
  s = "SUM,MIN,MAX,AVG,COUNT";
}
void TDVSQLScanner::GetDefaultArithmetic(std::string& s) const {
  s = "+,-,*,/";
}

void TDVSQLScanner::Unquote(const std::string& s, std::string& r) const {
  // Both ends must be the same quote character, e.g. 'a' gives a while 'a" stays whole; doubled
  // quotes inside are left as they are.
  if (s.size() > 1 && IsQuote(s.front()) && s.front() == s.back())
    r = s.substr(1, s.size() - 2);
  else
    r = s;
}

void TDVSQLScanner::LoadKeywords() {
  std::string s;
  GetDefaultKeywords(s);
  Keywords.SetCommaText(s);
  Keywords.Sort();
}

void TDVSQLScanner::LoadFunctions() {
  std::string s;
  GetDefaultFunctions(s);
  Functions.SetCommaText(s);
  Functions.Sort();
}

void TDVSQLScanner::LoadArithmetic() {
  std::string s;
  GetDefaultArithmetic(s);
  ArithmeticSigns.SetCommaText(s);
  ArithmeticSigns.Sort();
}

void TDVSQLScanner::NextToken(std::string& s) {
  ReadNextToken(&s);
}

TDVSQLScanner::TSkip TDVSQLScanner::SkipComment() {
  // A comment is blank space to the tokens: "--" up to the end of its line, "/*" up to and with
  // the next "*/". A "/*" that is never closed is an error where it starts (nothing is passed
  // over), as PostgreSQL has it: what follows it would be lost.
  const size_t at = static_cast<size_t>(Position) - 1;
  const size_t length = Text.size();
  // at is the 0-based index of Position; a comment needs two characters, so the last character of
  // the text can open none.
  if (at + 1 >= length) return kNoComment;
  size_t end = at + 2;
  if (Text[at] == '-' && Text[at + 1] == '-') {
    while (end < length && Text[end] != '\r' && Text[end] != '\n') ++end;
    LinePos += static_cast<int>(end - at);
  } else if (Text[at] == '/' && Text[at + 1] == '*') {
    // PostgreSQL nests comments in /* */; the others end one at the first */.
    int depth = 1;
    while (depth > 0) {
      const size_t close = Text.find("*/", end);
      if (close == std::string::npos) return kUnterminated;
      if (Dialect == dvdPostgreSQL) {
        for (size_t open = Text.find("/*", end); open != std::string::npos && open < close;
             open = Text.find("/*", open + 2))
          ++depth;
      }
      --depth;
      end = close + 2;
    }
    // Only a "\r\n" pair counts as a line break here, as in ReadToken; any other character,
    // including a lone '\n', moves the column by one.
    for (size_t i = at; i < end; ++i) {
      if (Text[i] == '\r' && i + 1 < end && Text[i + 1] == '\n') {
        ++LineNo;
        LinePos = 1;
        ++i;
      } else {
        ++LinePos;
      }
    }
  } else {
    return kNoComment;
  }
  // A text read again (a look ahead) notes each comment once.
  if (CommentSpans.empty() || CommentSpans.back().Start < at) CommentSpans.push_back({at, end});
  // The whole comment counts as one blank; SpaceCount starts over unless the previous token was
  // already a blank or a break.
  if (TokenKind != dvtkSpace && TokenKind != dvtkLineBreak) SpaceCount = 0;
  TokenKind = dvtkSpace;
  ++SpaceCount;
  Position = static_cast<int>(end) + 1;
  return kSkipped;
}

TDVSQLScanner::TSpecial TDVSQLScanner::ReadDialectToken(std::string_view& token) {
  // Names in backticks (SQLite and the standard dialect) or in brackets (SQLite alone: elsewhere
  // they hold array subscripts), and strings of PostgreSQL (and the standard dialect) that are
  // kept as written: E'...' with its backslash escapes, and $tag$...$tag$.
  const size_t at = static_cast<size_t>(Position) - 1;
  const size_t length = Text.size();
  const char c = Text[at];
  size_t start = at;  // the token, from here up to `end`
  size_t end = at;
  TDVTokenKind kind = dvtkQuotedName;
  unsigned char marks = 0;
  // Returns the index of the closing character. With doubled, a pair of closers is content; with
  // backslashes, the character after a backslash is skipped.
  auto closing = [&](char close, size_t from, bool doubled, bool backslashes) {
    for (size_t i = from; i < length; ++i) {
      if (backslashes && Text[i] == '\\') {
        ++i;
      } else if (Text[i] == close) {
        if (doubled && i + 1 < length && Text[i + 1] == close) {
          ++i;
          continue;
        }
        return i;
      }
    }
    return std::string::npos;
  };
  if (c == '`' && ReadsSyntax(Dialect, dvsyBacktickNames)) {
    const size_t close = closing('`', at + 1, true, false);
    if (close == std::string::npos) return kOpenSpecial;
    start = at + 1;
    end = close;
    marks = TDVTokenInfo::kBacktick;
  } else if (c == '[' && Dialect == dvdSQLite) {
    const size_t close = closing(']', at + 1, false, false);
    if (close == std::string::npos) return kOpenSpecial;
    start = at + 1;
    end = close;
    marks = TDVTokenInfo::kBracket;
  } else if ((c == 'E' || c == 'e') && at + 1 < length && Text[at + 1] == '\'' &&
             ReadsSyntax(Dialect, dvsyEscapeString)) {
    const size_t close = closing('\'', at + 2, true, true);
    if (close == std::string::npos) return kOpenSpecial;
    end = close + 1;
    kind = dvtkString;
    marks = TDVTokenInfo::kVerbatim;
  } else if (c == '$' && ReadsSyntax(Dialect, dvsyDollarQuote)) {
    // A tag is made of ident characters or non-ASCII bytes, with no '-' and no digit first. So
    // "$1" stops at once and is no tag, while "$$" is a tag. For "$ab$x$ab$" the tag is "$ab$" and
    // its second copy ends the string.
    size_t tagEnd = at + 1;
    while (tagEnd < length && (DefaultIsIdentChar(Text[tagEnd]) || static_cast<unsigned char>(Text[tagEnd]) >= 0x80) &&
           Text[tagEnd] != '-' && !(tagEnd == at + 1 && DefaultIsDigit(Text[tagEnd])))
      ++tagEnd;
    if (tagEnd >= length || Text[tagEnd] != '$') return kNoSpecial;
    const std::string_view tag(Text.data() + at, tagEnd - at + 1);
    const size_t close = Text.find(tag, tagEnd + 1);
    if (close == std::string::npos) return kOpenSpecial;
    end = close + tag.size();
    kind = dvtkString;
    marks = TDVTokenInfo::kVerbatim;
  } else {
    return kNoSpecial;
  }
  // For names, end is at the closing mark and the token lies between the marks, so reading goes on
  // one past the mark; a verbatim string's end is already past its closing text, which its token
  // includes.
  const size_t next = marks & TDVTokenInfo::kVerbatim ? end : end + 1;
  for (size_t i = at; i < next; ++i) {
    if (Text[i] == '\r' && i + 1 < next && Text[i + 1] == '\n') {
      ++LineNo;
      LinePos = 1;
      ++i;
    } else {
      ++LinePos;
    }
  }
  if (TokenKind != dvtkSpace && TokenKind != dvtkLineBreak) SpaceCount = 0;
  TokenKind = kind;
  quoteMarks_ = marks;
  Position = static_cast<int>(next) + 1;
  token = std::string_view(Text).substr(start, end - start);
  return kSpecialRead;
}

bool TDVSQLScanner::IsPlain() const {
  // Computed once per object; any subclass counts as not plain, even one that overrides nothing.
  if (plain_ < 0) plain_ = typeid(*this) == typeid(TDVSQLScanner) ? 1 : 0;
  return plain_ != 0;
}

// The predicates, asked without virtual calls for a TDVSQLScanner itself.
#define DV_CLASS(ch) (kPlain ? kPlainClasses[static_cast<unsigned char>(ch)] : CharClass(ch))
// In the <true> instantiation, DV_CLASS reads the fixed kPlainClasses table and DV_ASK calls the
// TDVSQLScanner member directly, skipping virtual dispatch; in <false> both go through the virtual
// members.
#define DV_ASK(call) (kPlain ? TDVSQLScanner::call : call)

template <bool kPlain>
std::string_view TDVSQLScanner::ReadNextTokenAs(std::string* copy, bool deferToken) {
  // Blanks, line breaks and quote characters are read and skipped here in a loop; one call
  // returns one token that the parser sees.
  const int length = static_cast<int>(Text.size());
  for (;;) {
    // A blank outside quotes that is nothing else is counted here without the whole reading
    // of a token, with the same effect.
    if (!InQuotes && Position <= length) {
      const char c = Text[Position - 1];
      // '-' and '/' may open a comment, so they are tested first; when no comment follows, the
      // character falls through and is read as an ordinary token.
      if (c == '-' || c == '/') {
        const TSkip skip = SkipComment();
        if (skip == kSkipped) continue;
        if (skip == kUnterminated) {
          SyncToken();
          throw EDVParserError(dvecUnterminatedComment, "/*", LineNo, LinePos);
        }
      }
      const unsigned char charClass = DV_CLASS(c);
      if ((charClass & (kClassQuote | kClassDelimiter | kClassWhiteSpace | kClassComparison)) ==
              kClassWhiteSpace &&
          c != '.' && c != '\r' && c != ';' &&
          !DV_ASK(IsArithmetic(std::string_view(Text).substr(Position - 1, 1)))) {
        if (TokenKind != dvtkSpace && TokenKind != dvtkLineBreak) SpaceCount = 0;
        TokenKind = dvtkSpace;
        ++Position;
        ++LinePos;
        ++SpaceCount;
        continue;
      }
    }
    quoteMarks_ = 0;
    std::string_view token;
    TSpecial special = kNoSpecial;
    if (!InQuotes && Position <= length && MayOpenDialectToken(static_cast<size_t>(Position) - 1)) {
      special = ReadDialectToken(token);
      if (special == kOpenSpecial) {
        SyncToken();
        // The opening character is the token of the error, and Position is still at it.
        throw EDVParserError(dvecUnterminatedString, std::string(1, Text[Position - 1]), LineNo,
                             LinePos);
      }
    }
    // A plain scanner reads what opens no quote on a shorter path of its own.
    if (special != kSpecialRead)
      token = kPlain && !InQuotes && Position <= length &&
                      !(DV_CLASS(Text[Position - 1]) & kClassQuote)
                  ? ReadPlainToken()
                  : ReadToken<kPlain>();
    // Quote marks, blanks and line breaks are not returned; only blanks and breaks add to
    // SpaceCount.
    if (TokenKind == dvtkQuote || TokenKind == dvtkSpace || TokenKind == dvtkLineBreak) {
      if (TokenKind != dvtkQuote) ++SpaceCount;
      continue;
    }
    // The character before Position is the last one of the token just read, so a token "(" or ")"
    // moves the level; inside quotes the level is left alone.
    if (!InQuotes && Position > 1) {
      const char last = Text[Position - 2];
      if (DV_ASK(IsOpenBracket(last)))
        ++BracketLevel;
      else if (DV_ASK(IsCloseBracket(last)))
        --BracketLevel;
    }
    if (copy) copy->assign(token.data(), token.size());
    if (TokenKind == dvtkEnd && InQuotes) {
      SyncToken();
      // The column is moved back by the length of the token, to where the unfinished text starts.
      throw EDVParserError(dvecUnterminatedString, Token, LineNo, LinePos - static_cast<int>(Token.size()));
    }
    // When deferred, only a view into Text is kept; SyncToken copies it into Token before Token is
    // used.
    if (deferToken) {
      pendingToken_ = token;
      tokenPending_ = true;
    } else {
      Token.assign(token.data(), token.size());
      tokenPending_ = false;
    }
    return token;
  }
}

unsigned char TDVSQLScanner::ReadCharClass(char ch) const {
  // kClassKnown is set on every result, and string quotes and name quotes share the kClassQuote
  // bit.
  unsigned char result = kClassKnown;
  if (IsQuote(ch) || IsNameQuote(ch)) result |= kClassQuote;
  if (IsDelimiter(ch)) result |= kClassDelimiter;
  if (IsWhiteSpace(ch)) result |= kClassWhiteSpace;
  if (IsComparisonChar(ch)) result |= kClassComparison;
  if (IsLetter(ch)) result |= kClassLetter;
  if (IsDigit(ch)) result |= kClassDigit;
  if (IsIdentChar(ch)) result |= kClassIdent;
  return result;
}

template <bool kPlain>
std::string_view TDVSQLScanner::ReadToken() {
  if (TokenKind != dvtkSpace && TokenKind != dvtkLineBreak) SpaceCount = 0;
  TokenKind = dvtkNone;
  const int length = static_cast<int>(Text.size());
  // The token is the text from `start` up to the read position; it is copied out once at the
  // end instead of growing by one character at a time.
  const int start = Position;
  // The view from start to Position; it is empty when start is already past the end of the text.
  auto read = [&]() -> std::string_view {
    return start > length ? std::string_view()
                          : std::string_view(Text).substr(start - 1, Position - start);
  };
  const char* const text = Text.data();
  while (Position <= length) {
    // Runs of characters that end no token are passed over at once: outside quotes whatever
    // is no quote, delimiter, blank or point; inside quotes whatever is no quote.
    if (!InQuotes) {
      while (Position <= length) {
        const char ch = text[Position - 1];
        if ((DV_CLASS(ch) & (kClassQuote | kClassDelimiter | kClassWhiteSpace)) || ch == '.') break;
        ++Position;
      }
    } else {
      while (Position <= length && !(DV_CLASS(text[Position - 1]) & kClassQuote)) ++Position;
    }
    if (Position > length) break;
    const char c = text[Position - 1];
    const bool isLast = Position == length;
    const char next = isLast ? '\0' : text[Position];
    const unsigned char charClass = DV_CLASS(c);
    if (charClass & kClassQuote) {
      // QuoteChar is 0 outside quotes, so any quote character opens there. Inside, only the same
      // character closes, either at the end of the text or when IsClosingQuote allows it.
      const bool closes = c == QuoteChar && QuoteChar != 0 &&
                          (isLast || DV_ASK(IsClosingQuote(c, read(), next, QuoteChar)));
      if (closes || QuoteChar == 0) {
        // Collected text is returned first, and the mark is read on the next call as a dvtkQuote.
        // EmptyQuoted lets '' yield one empty token, a string when the opening character is the
        // string quote and a quoted name otherwise.
        if (Position > start || EmptyQuoted) {
          if (InQuotes)
            TokenKind = QuoteChar == DV_ASK(StringQuoteChar()) ? dvtkString : dvtkQuotedName;
          EmptyQuoted = false;
          break;
        }
        if (InQuotes) {
          QuoteChar = 0;
          InQuotes = false;
          EmptyQuoted = false;
        } else {
          QuoteChar = c;
          InQuotes = true;
          const bool nextIsLast = Position + 1 == length;
          const char afterNext = Position + 1 < length ? Text[Position + 1] : '\0';
          // An opening quote followed by its twin with no third quote after it is an empty text:
          // "''" alone or before a blank sets it, while "'''x'" starts with a doubled quote inside
          // and does not.
          EmptyQuoted = !isLast && next == c && (nextIsLast || afterNext != c);
        }
        TokenKind = dvtkQuote;
        ++Position;
        break;
      }
    }
    if (!InQuotes) {
      // Digits, a point and more digits form one float when the digits after the point reach the
      // end of the text, a blank, or a delimiter other than a point, e.g. "3.14 " gives one token,
      // while "1.2.3" is not read as a float here.
      if (c == '.' && DV_ASK(IsNumber(read()))) {
        int p = Position + 1;
        while (p <= length && (DV_CLASS(text[p - 1]) & kClassDigit)) ++p;
        const bool atEnd = p > length;
        const char after = atEnd ? '\0' : Text[p - 1];
        const unsigned char afterClass = atEnd ? 0 : DV_CLASS(after);
        if (atEnd || (afterClass & kClassWhiteSpace) ||
            ((afterClass & kClassDelimiter) && after != '.')) {
          Position = p;
          TokenKind = dvtkFloat;
          break;
        }
      }
      // A delimiter or blank ends the token before it; on its own it is a one-character token.
      // "\r\n" becomes one line break that advances LineNo, and two comparison characters such as
      // "<=" become one token.
      if (charClass & (kClassDelimiter | kClassWhiteSpace)) {
        if (Position > start) break;
        TokenKind = (charClass & kClassDelimiter) ? dvtkDelimiter : dvtkSpace;
        ++Position;
        if (c == '\r' && next == '\n') {
          TokenKind = dvtkLineBreak;
          ++Position;
          ++LineNo;
          LinePos = 1;
        } else if (charClass & kClassComparison) {
          if (!isLast && (DV_CLASS(next) & kClassComparison)) ++Position;
          TokenKind = dvtkComparison;
        }
        break;
      }
    }
    ++Position;
  }
  const std::string_view s = read();

  // The order matters: a word on both lists is a function, a number is an integer before any
  // identifier test, and a last try strips the quotes and tests again.
  if (TokenKind == dvtkNone) {
    if (s.empty()) {
      TokenKind = dvtkEnd;
    } else if (DV_ASK(IsFunction(s))) {
      TokenKind = dvtkFunction;
    } else if (DV_ASK(IsKeyword(s))) {
      TokenKind = dvtkKeyword;
    } else if (DV_ASK(IsNumber(s))) {
      TokenKind = dvtkInteger;
    } else if (DV_ASK(IsIdentifier(s))) {
      TokenKind = dvtkIdentifier;
    } else {
      std::string unquoted;
      DV_ASK(Unquote(std::string(s), unquoted));
      if (DV_ASK(IsIdentifier(unquoted))) TokenKind = dvtkIdentifier;
    }
  }
  // A text in quotes is a string or a name whatever it holds: `';'` does not end the statement
  // and `'+'` is no sign.
  if (TokenKind != dvtkString && TokenKind != dvtkQuotedName) {
    // ";" ends the statement, and an arithmetic sign overrides the kind given above, e.g. a "*"
    // read as a delimiter becomes dvtkArithmetic.
    if (s == ";") TokenKind = dvtkEnd;
    if (DV_ASK(IsArithmetic(s))) TokenKind = dvtkArithmetic;
  }
  // A line break has already set LinePos to 1, so its length is not added.
  if (TokenKind != dvtkLineBreak) LinePos += static_cast<int>(s.size());
  return s;
}

#undef DV_ASK
#undef DV_CLASS
// The general way is read by the plain one too (DVScannerPlain.cpp).
template std::string_view TDVSQLScanner::ReadNextTokenAs<true>(std::string*, bool);
// Both instantiations are emitted here because the template is defined only in this file.
template std::string_view TDVSQLScanner::ReadNextTokenAs<false>(std::string*, bool);

}  // namespace dravel
