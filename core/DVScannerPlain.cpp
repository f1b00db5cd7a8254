// The plain reading of tokens: what a TDVSQLScanner of this very class reads of the common
// tokens without the general reading and its virtual predicates, with the same effect.
#include <array>
#include <iterator>

#include "DVCharClasses.h"
#include "DVScanner.h"
#include "DVWordTables.h"

// The steps of reading a token are written as functions of their own but belong inside the
// loops that read tokens.
#if defined(__GNUC__)
#define DV_INLINE inline __attribute__((always_inline))
#else
#define DV_INLINE inline
#endif

namespace dravel {

namespace {

// The characters that may open a token of ReadDialectToken, for one look per token.
constexpr std::array<bool, 256> DialectOpeners() {
  std::array<bool, 256> openers{};
  for (const char c : {'`', '[', '$', 'E', 'e'}) openers[static_cast<unsigned char>(c)] = true;
  return openers;
}
constexpr std::array<bool, 256> kDialectOpeners = DialectOpeners();

}  // namespace

std::string_view TDVSQLScanner::ReadNextToken(std::string* copy, bool deferToken) {
  return IsPlain() ? ReadNextPlainTokenAs<false>(copy, deferToken)
                   : ReadNextTokenAs<false>(copy, deferToken);
}

template <bool kDeferOnly>
std::string_view TDVSQLScanner::HandOut(std::string_view token, std::string* copy,
                                        bool deferToken) {
  // As the general way hands a token out.
  if (kDeferOnly || deferToken) {
    if (!kDeferOnly && copy) copy->assign(token.data(), token.size());
    pendingToken_ = token;
    tokenPending_ = true;
    return token;
  }
  if (copy) copy->assign(token.data(), token.size());
  Token.assign(token.data(), token.size());
  tokenPending_ = false;
  return token;
}

// The bracket level after a token that ends in `last`.
inline void TDVSQLScanner::CountBracket(char last) {
  if (last == '(')
    ++BracketLevel;
  else if (last == ')')
    --BracketLevel;
}

DV_INLINE bool TDVSQLScanner::ReadPlainStep(const TDVWordClasses& classes,
                                            std::string_view& token, PlainState& state) {
  const char* const text = Text.data();
  const size_t length = Text.size();
  quoteMarks_ = 0;
  for (;;) {
    if (InQuotes) {
      StorePlain(state);
      const bool closed = ClosePlainQuote();
      LoadPlain(state);
      if (!closed) return false;
      continue;
    }
    // A run of blanks at once, with the effect of the blank path of ReadNextTokenAs.
    const size_t blanks = state.Pos;
    size_t pos = blanks;
    while (pos < length && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    if (pos > blanks) {
      if (state.Kind != dvtkSpace && state.Kind != dvtkLineBreak) state.SpaceCount = 0;
      state.Kind = dvtkSpace;
      state.SpaceCount += static_cast<int>(pos - blanks);
      state.LinePos += static_cast<int>(pos - blanks);
      state.Pos = pos;
    }
    if (pos < length && (text[pos] == '-' || text[pos] == '/')) {
      // An unterminated comment is the general way's to report, when its place is reached.
      StorePlain(state);
      const TSkip skip = SkipComment();
      LoadPlain(state);
      if (skip == kSkipped) continue;
      if (skip == kUnterminated) return false;
    }
    if (pos >= length) {
      // The end, as the general way reads it: an empty token after the last character, which
      // that way also counts as a bracket when it is one.
      if (ArithmeticSigns.Contains(std::string_view())) return false;
      if (state.Kind != dvtkSpace && state.Kind != dvtkLineBreak) state.SpaceCount = 0;
      state.Kind = dvtkEnd;
      if (state.Pos > 0) CountBracket(text[state.Pos - 1]);
      token = std::string_view();
      return true;
    }
    if (kDialectOpeners[static_cast<unsigned char>(text[pos])] && MayOpenDialectToken(pos)) {
      StorePlain(state);
      const TSpecial special = ReadDialectToken(token);
      LoadPlain(state);
      if (special == kSpecialRead) return true;
      // A missing closing quote is the general way's to report, when its place is reached.
      if (special == kOpenSpecial) return false;
    }
    const unsigned char charClass = kPlainClasses[static_cast<unsigned char>(text[pos])];
    if (charClass & kClassQuote) {
      StorePlain(state);
      token = OpenPlainQuote();
      LoadPlain(state);
      return token.data() != nullptr;
    }
    if (!(charClass & (kClassDelimiter | kClassWhiteSpace))) {
      // A word never ends in a bracket.
      token = ReadPlainWord(classes, state);
      return true;
    }
    token = ReadPlainSymbol(classes, state);
    if (state.Kind == dvtkSpace || state.Kind == dvtkLineBreak) {
      ++state.SpaceCount;
      continue;
    }
    CountBracket(text[state.Pos - 1]);
    return true;
  }
}

template <bool kDeferOnly>
std::string_view TDVSQLScanner::ReadNextPlainTokenAs(std::string* copy, bool deferToken) {
  // Where a blank is an arithmetic sign, blanks are tokens of their own: the general way. It
  // also reads what the plain step leaves to it, going on from where that step stopped.
  if (ArithmeticSigns.HasBlank()) return ReadNextTokenAs<true>(copy, deferToken);
  std::string_view token;
  PlainState state;
  LoadPlain(state);
  const bool read = ReadPlainStep(WordClasses(), token, state);
  StorePlain(state);
  if (!read) return ReadNextTokenAs<true>(copy, deferToken);
  return HandOut<kDeferOnly>(token, copy, deferToken);
}

std::string_view TDVSQLScanner::ReadNextPlainToken() {
  return ReadNextPlainTokenAs<true>(nullptr, true);
}

size_t TDVSQLScanner::ReadPlainTokens(TDVTokenInfo* out, size_t room) {
  if (ArithmeticSigns.HasBlank()) return 0;
  const TDVWordClasses& classes = WordClasses();
  size_t count = 0;
  std::string_view token;
  // The reading state stays in locals over the whole run of tokens.
  PlainState state;
  LoadPlain(state);
  for (wordMarks_ = 0; count < room && ReadPlainStep(classes, token, state); wordMarks_ = 0) {
    TDVTokenInfo& info = out[count++];
    info.Text = token;
    info.Kind = state.Kind;
    info.Marks = wordMarks_ | quoteMarks_;
    info.LineNo = state.LineNo;
    info.LinePos = state.LinePos;
    info.SpaceCount = state.SpaceCount;
    if (state.Kind == dvtkEnd) break;
  }
  StorePlain(state);
  if (count > 0) {
    pendingToken_ = out[count - 1].Text;
    tokenPending_ = true;
  }
  return count;
}

void TDVSQLScanner::StandAfter(const TDVTokenInfo& token) {
  const size_t end = token.Text.data()
                         ? static_cast<size_t>(token.Text.data() - Text.data()) + token.Text.size()
                         : Text.size();
  Position = static_cast<int>(end) + 1;
  Token.assign(token.Text.data(), token.Text.size());
  tokenPending_ = false;
  TokenKind = token.Kind;
  LineNo = token.LineNo;
  LinePos = token.LinePos;
  SpaceCount = token.SpaceCount;
  // After the text of a string or a quoted name the scanner stands on its closing quote; after
  // a token of a dialect's own quotes, past it.
  InQuotes = false;
  QuoteChar = 0;
  quoteMarks_ = token.Marks & (TDVTokenInfo::kBacktick | TDVTokenInfo::kBracket |
                               TDVTokenInfo::kVerbatim);
  if (token.Marks & (TDVTokenInfo::kBacktick | TDVTokenInfo::kBracket))
    Position = static_cast<int>(end) + 2;
  else if (!quoteMarks_ && (token.Kind == dvtkString || token.Kind == dvtkQuotedName) &&
           end < Text.size()) {
    InQuotes = true;
    QuoteChar = Text[end];
  }
  EmptyQuoted = false;
}

std::string_view TDVSQLScanner::OpenPlainQuote() {
  // The general way reads the opening quote as a token of its own and the text up to the
  // closing quote as the next one; a text that holds no quote character, is not empty and whose
  // closing quote is not doubled is read here at once, with the same effect.
  const char* const text = Text.data();
  const size_t length = Text.size();
  const size_t open = static_cast<size_t>(Position) - 1;
  const char q = text[open];
  size_t close = open + 1;
  while (close < length && !(kPlainClasses[static_cast<unsigned char>(text[close])] & kClassQuote))
    ++close;
  if (close >= length || close == open + 1 || text[close] != q ||
      (close + 1 < length && text[close + 1] == q))
    return {};
  // A quote that is an arithmetic sign is read as one by the general way.
  if (ArithmeticSigns.Contains(std::string_view(text + open, 1))) return {};
  const std::string_view s(text + open + 1, close - open - 1);
  SpaceCount = 0;
  QuoteChar = q;
  InQuotes = true;
  EmptyQuoted = false;
  TokenKind = q == TDVSQLScanner::StringQuoteChar() ? dvtkString : dvtkQuotedName;
  LinePos += static_cast<int>(s.size()) + 1;
  Position = static_cast<int>(close) + 1;
  return s;
}

bool TDVSQLScanner::ClosePlainQuote() {
  // The closing quote of a text, as the general way reads it when it is not doubled.
  const size_t length = Text.size();
  const size_t at = static_cast<size_t>(Position) - 1;
  if (at >= length || Text[at] != QuoteChar || (at + 1 < length && Text[at + 1] == QuoteChar) ||
      ArithmeticSigns.Contains(std::string_view(Text).substr(at, 1)))
    return false;
  SpaceCount = 0;
  QuoteChar = 0;
  InQuotes = false;
  EmptyQuoted = false;
  TokenKind = dvtkQuote;
  ++Position;
  ++LinePos;
  return true;
}

std::string_view TDVSQLScanner::ReadPlainToken() {
  // What ReadToken<true> does outside quotes at a character that opens none.
  const TDVWordClasses& classes = WordClasses();
  const unsigned char charClass = kPlainClasses[static_cast<unsigned char>(Text[Position - 1])];
  PlainState state;
  LoadPlain(state);
  const std::string_view token = charClass & (kClassDelimiter | kClassWhiteSpace)
                                     ? ReadPlainSymbol(classes, state)
                                     : ReadPlainWord(classes, state);
  StorePlain(state);
  return token;
}

DV_INLINE std::string_view TDVSQLScanner::ReadPlainWord(const TDVWordClasses& classes,
                                                       PlainState& state) {
  // The token is one run of characters that end no token, read in one pass that also learns
  // what the classification needs, with the read position kept locally.
  if (state.Kind != dvtkSpace && state.Kind != dvtkLineBreak) state.SpaceCount = 0;
  const char* const text = Text.data();
  const size_t length = Text.size();
  const size_t start = state.Pos;
  size_t end = start;
  unsigned char every = 0xFF;  // the classes that every character of the run has
  while (end < length) {
    const unsigned char charClass = kPlainClasses[static_cast<unsigned char>(text[end])];
    if (charClass & (kClassQuote | kClassDelimiter | kClassWhiteSpace)) break;  // '.' included
    every &= charClass;
    ++end;
  }
  TDVTokenKind kind = dvtkNone;
  if (end < length) {
    const char c = text[end];
    if (c == '.' && (every & kClassDigit)) {
      // Digits, a point and digits make a decimal when a blank, a delimiter other than a
      // point, or the end follows.
      size_t p = end + 1;
      while (p < length && (kPlainClasses[static_cast<unsigned char>(text[p])] & kClassDigit)) ++p;
      const unsigned char afterClass =
          p < length ? kPlainClasses[static_cast<unsigned char>(text[p])] : 0;
      if (p >= length || (afterClass & kClassWhiteSpace) ||
          ((afterClass & kClassDelimiter) && text[p] != '.')) {
        end = p;
        kind = dvtkFloat;
      }
    } else if (kPlainClasses[static_cast<unsigned char>(c)] & kClassQuote) {
      EmptyQuoted = false;
    }
  }
  const std::string_view s(text + start, end - start);
  const unsigned char word = classes.Find(s.data(), s.size(), length - start);
  if (kind == dvtkNone) {
    if (word & kWordFunction)
      kind = dvtkFunction;
    else if (word & kWordKeyword)
      kind = dvtkKeyword;
    else if (every & kClassDigit)
      kind = dvtkInteger;
    else if ((kPlainClasses[static_cast<unsigned char>(text[start])] & kClassLetter) &&
             (every & kClassIdent))
      kind = dvtkIdentifier;
  }
  if (word & kWordArithmetic) kind = dvtkArithmetic;
  wordMarks_ = static_cast<unsigned char>(((word & kWordReserved) ? TDVTokenInfo::kReserved : 0) |
                                          ((word & kWordLiteral) ? TDVTokenInfo::kLiteral : 0));
  state.LinePos += static_cast<int>(s.size());
  state.Kind = kind;
  state.Pos = end;
  return s;
}

DV_INLINE std::string_view TDVSQLScanner::ReadPlainSymbol(const TDVWordClasses& classes,
                                                         PlainState& state) {
  // One delimiter or blank, a line break or a comparison of two characters.
  if (state.Kind != dvtkSpace && state.Kind != dvtkLineBreak) state.SpaceCount = 0;
  const char* const text = Text.data();
  const size_t length = Text.size();
  const size_t start = state.Pos;
  const char c = text[start];
  const unsigned char charClass = kPlainClasses[static_cast<unsigned char>(c)];
  TDVTokenKind kind = (charClass & kClassDelimiter) ? dvtkDelimiter : dvtkSpace;
  size_t end = start + 1;
  const char next = end < length ? text[end] : '\0';
  if (c == '\r' && next == '\n') {
    kind = dvtkLineBreak;
    ++end;
    ++state.LineNo;
    state.LinePos = 1;
  } else if (charClass & kClassComparison) {
    if (end < length && (kPlainClasses[static_cast<unsigned char>(next)] & kClassComparison)) ++end;
    kind = dvtkComparison;
  }
  const std::string_view s(text + start, end - start);
  if (s.size() == 1 && c == ';') kind = dvtkEnd;
  if (classes.Find(s.data(), s.size(), length - start) & kWordArithmetic) kind = dvtkArithmetic;
  if (kind != dvtkLineBreak) state.LinePos += static_cast<int>(s.size());
  state.Kind = kind;
  state.Pos = end;
  return s;
}

void TDVSQLScanner::RenewWordClasses(unsigned long long revisions) {
  wordClasses_.Clear();
  wordClasses_.AddList(Functions.Items(), kWordFunction);
  wordClasses_.AddList(Keywords.Items(), kWordKeyword);
  wordClasses_.AddList(ArithmeticSigns.Items(), kWordArithmetic);
  wordClasses_.AddList({std::begin(kReservedWords), std::end(kReservedWords)}, kWordReserved);
  wordClasses_.AddList({std::begin(kLiteralWords), std::end(kLiteralWords)}, kWordLiteral);
  wordClasses_.Finish();
  wordRevisions_ = revisions;
}

}  // namespace dravel
