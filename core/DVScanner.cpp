#include "DVScanner.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <typeinfo>

#include "DVResource.h"

// The steps of reading a token are written as functions of their own but belong inside the
// loops that read tokens.
#if defined(__GNUC__)
#define DV_INLINE inline __attribute__((always_inline))
#else
#define DV_INLINE inline
#endif

namespace dravel {

EDVParserError::EDVParserError(int errorCode, const std::string& token, int lineNo, int linePos)
    : std::runtime_error(ParserErrorMessage(errorCode, token, linePos, lineNo)),
      ErrorCode(errorCode),
      LineNo(lineNo),
      LinePos(linePos),
      Token(token) {}

namespace {

char UpperChar(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}
char LowerChar(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

}  // namespace

std::string UpperCase(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = UpperChar(c);
  return r;
}

std::string LowerCase(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = LowerChar(c);
  return r;
}

std::string ReplaceQualifier(std::string_view text, std::string_view oldName,
                             std::string_view newName) {
  // Without an old name every dot would match.
  if (oldName.empty()) return std::string(text);
  std::string pattern(oldName);
  pattern += '.';
  std::string r;
  r.reserve(text.size());
  size_t from = 0;
  for (size_t at = text.find(pattern); at != std::string_view::npos;
       at = text.find(pattern, from)) {
    r.append(text.substr(from, at - from));
    r.append(newName);
    r += '.';
    from = at + pattern.size();
  }
  r.append(text.substr(from));
  return r;
}

// An assigned list counts as changed, also when the other list has the same revision.
TDVWordList& TDVWordList::operator=(const TDVWordList& other) {
  if (this == &other) return *this;
  const unsigned long long revision = std::max(revision_, other.revision_) + 1;
  items_ = other.items_;
  Reindex();
  revision_ = revision;
  return *this;
}

TDVWordList& TDVWordList::operator=(TDVWordList&& other) {
  if (this == &other) return *this;
  const unsigned long long revision = std::max(revision_, other.revision_) + 1;
  items_ = std::move(other.items_);
  Reindex();
  other.Clear();
  revision_ = revision;
  return *this;
}

void TDVWordList::Clear() {
  items_.clear();
  Reindex();
}

void TDVWordList::SetCommaText(const std::string& text) {
  items_.clear();
  size_t start = 0;
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    std::string word = text.substr(start, comma - start);
    if (!word.empty()) items_.push_back(word);
    start = comma + 1;
  }
  Reindex();
}

std::string TDVWordList::CommaText() const {
  std::string r;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (i) r += ',';
    r += items_[i];
  }
  return r;
}

void TDVWordList::Sort() {
  std::stable_sort(items_.begin(), items_.end(), [](const std::string& a, const std::string& b) {
    return UpperCase(a) < UpperCase(b);
  });
}

void TDVWordList::SetItems(std::vector<std::string> items) {
  items_ = std::move(items);
  Reindex();
}

void TDVWordList::Add(const std::string& word) {
  items_.push_back(word);
  Reindex();
}

namespace {

// Of the length and of three letters only (first, middle, last), in upper case: cheap, and
// enough to tell the words of a short list apart mostly; equal hashes are told apart by
// comparing the words.
size_t HashUpper(std::string_view word) {
  if (word.empty()) return 0;
  const size_t n = word.size();
  size_t h = n * 0x9E3779B97F4A7C15ull;
  h ^= static_cast<unsigned char>(UpperChar(word[0])) * 0x100000001B3ull;
  h ^= static_cast<unsigned char>(UpperChar(word[n / 2])) * 0xC2B2AE3D27D4EB4Full;
  h ^= static_cast<unsigned char>(UpperChar(word[n - 1])) * 0x165667B19E3779F9ull;
  return h ^ (h >> 29);
}

bool EqualsUpper(std::string_view word, const std::string& upper) {
  if (word.size() != upper.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (UpperChar(word[i]) != upper[i]) return false;
  return true;
}

}  // namespace

void TDVWordList::Reindex() {
  ++revision_;
  upper_.clear();
  lengths_ = 0;
  longest_ = 0;
  for (unsigned long long& bits : firsts_) bits = 0;
  size_t size = 8;
  while (size < items_.size() * 2) size *= 2;
  slots_.assign(size, -1);
  for (const std::string& item : items_) {
    const int index = static_cast<int>(upper_.size());
    upper_.push_back(UpperCase(item));
    if (item.size() < 64) lengths_ |= 1ull << item.size();
    if (!item.empty() && item.size() < kShort)
      firsts_[item.size()] |= 1ull << (static_cast<unsigned char>(UpperChar(item[0])) & 63);
    longest_ = std::max(longest_, item.size());
    size_t slot = HashUpper(item) & (size - 1);
    while (slots_[slot] >= 0) slot = (slot + 1) & (size - 1);
    slots_[slot] = index;
  }
  hasBlank_ = Find(" ") || Find("\t");
}

bool TDVWordList::Find(std::string_view word) const {
  // Short words were refused by length and first letter already (Contains).
  if (word.size() >= kShort &&
      (word.size() < 64 ? !(lengths_ >> word.size() & 1) : word.size() > longest_))
    return false;
  const size_t mask = slots_.size() - 1;
  for (size_t slot = HashUpper(word) & mask; slots_[slot] >= 0; slot = (slot + 1) & mask)
    if (EqualsUpper(word, upper_[slots_[slot]])) return true;
  return false;
}

namespace {

// In upper case and sorted.
// clang-format off
constexpr std::string_view kReservedWords[] = {
    "ALL", "AND", "ANY", "BETWEEN", "CASE", "CAST", "COLLATE", "CROSS", "CURRENT_DATE",
    "CURRENT_TIME", "CURRENT_TIMESTAMP", "ELSE", "END", "ESCAPE", "EXCEPT", "EXISTS", "FALSE",
    "FETCH", "FILTER", "GLOB", "IN", "INTERSECT", "IS", "LIKE", "LIMIT", "MATCH", "NATURAL",
    "NOT", "NULL", "OFFSET", "OR", "OVER", "REGEXP", "RETURNING", "SOME", "THEN", "TRUE",
    "UNION", "USING", "VALUES", "WHEN", "WINDOW", "WITH"};
// clang-format on

constexpr bool IsSortedTable() {
  for (size_t i = 1; i < sizeof(kReservedWords) / sizeof(kReservedWords[0]); ++i)
    if (!(kReservedWords[i - 1] < kReservedWords[i])) return false;
  return true;
}
static_assert(IsSortedTable(), "the reserved words must stay sorted");

}  // namespace

namespace {

// Per length and first letter: bit i for the reserved word i of that length and first letter,
// mostly one word or none.
constexpr size_t kReservedCount = sizeof(kReservedWords) / sizeof(kReservedWords[0]);
static_assert(kReservedCount <= 64, "one bit per reserved word");
using ReservedBuckets = std::array<std::array<unsigned long long, 26>, 18>;
constexpr ReservedBuckets ReservedWordBuckets() {
  ReservedBuckets bits{};
  for (size_t i = 0; i < kReservedCount; ++i)
    bits[kReservedWords[i].size()][kReservedWords[i][0] - 'A'] |= 1ull << i;
  return bits;
}
constexpr ReservedBuckets kReservedBuckets = ReservedWordBuckets();

}  // namespace

bool IsReservedWord(std::string_view word) {
  constexpr size_t kLongest = 17;  // CURRENT_TIMESTAMP
  if (word.size() < 2 || word.size() > kLongest) return false;
  // Most names are refused by their length and first letter; the few words left are compared.
  const char first = UpperChar(word[0]);
  if (first < 'A' || first > 'Z') return false;
  for (unsigned long long words = kReservedBuckets[word.size()][first - 'A']; words;
       words &= words - 1) {
    const std::string_view reserved = kReservedWords[__builtin_ctzll(words)];
    size_t i = 1;
    while (i < word.size() && UpperChar(word[i]) == reserved[i]) ++i;
    if (i == word.size()) return true;
  }
  return false;
}

namespace {

constexpr std::string_view kLiteralWords[] = {"NULL",         "TRUE",         "FALSE",
                                              "CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP"};

}  // namespace

bool IsLiteralWord(std::string_view word) {
  // Every one of them starts with C, F, N or T and has 4 to 17 letters.
  if (word.size() < 4 || word.size() > 17) return false;
  switch (word[0]) {
    case 'C':
    case 'c':
    case 'F':
    case 'f':
    case 'N':
    case 'n':
    case 'T':
    case 't':
      break;
    default:
      return false;
  }
  for (std::string_view w : kLiteralWords)
    if (SameText(word, w)) return true;
  return false;
}

unsigned char WordMarks(std::string_view text, TDVTokenKind kind) {
  if (kind == dvtkString || kind == dvtkQuotedName) return 0;
  return (IsReservedWord(text) ? TDVTokenInfo::kReserved : 0) |
         (IsLiteralWord(text) ? TDVTokenInfo::kLiteral : 0);
}

// ---------------------------------------------------------------------------------------------
// TDVScanner

TDVScanner::TDVScanner() {
  TDVScanner::Reset();
}

namespace {

// The character predicates of the scanners, as the classes TDVScanner and TDVSQLScanner
// define them.
constexpr bool DefaultIsLetter(char ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

constexpr bool DefaultIsDelimiter(char ch) {
  switch (ch) {
    case '.':
    case ',':
    case '/':
    case '\\':
    case ';':
    case ':':
    case '(':
    case ')':
    case '{':
    case '}':
    case '[':
    case ']':
    case '*':
    case '+':
    case '-':
    case '<':
    case '=':
    case '>':
    case '!':
    case '\r':
      return true;
    default:
      return false;
  }
}

constexpr bool DefaultIsDigit(char ch) {
  return ch >= '0' && ch <= '9';
}
constexpr bool DefaultIsQuote(char ch) {
  return ch == '"' || ch == '\'';
}
constexpr bool DefaultIsWhiteSpace(char ch) {
  return ch == ' ' || ch == '\t';
}
constexpr bool DefaultIsComparisonChar(char ch) {
  return ch == '<' || ch == '=' || ch == '>';
}
constexpr bool DefaultIsIdentChar(char ch) {
  return DefaultIsLetter(ch) || DefaultIsDigit(ch) || ch == '-' || ch == '_';
}

// The character classes of a TDVSQLScanner itself (see TDVSQLScanner::ReadCharClass).
constexpr std::array<unsigned char, 256> PlainClasses() {
  std::array<unsigned char, 256> classes{};
  for (int i = 0; i < 256; ++i) {
    const char ch = static_cast<char>(i);
    unsigned char c = TDVSQLScanner::kClassKnown;
    if (DefaultIsQuote(ch)) c |= TDVSQLScanner::kClassQuote;
    if (DefaultIsDelimiter(ch)) c |= TDVSQLScanner::kClassDelimiter;
    if (DefaultIsWhiteSpace(ch)) c |= TDVSQLScanner::kClassWhiteSpace;
    if (DefaultIsComparisonChar(ch)) c |= TDVSQLScanner::kClassComparison;
    if (DefaultIsLetter(ch)) c |= TDVSQLScanner::kClassLetter;
    if (DefaultIsDigit(ch)) c |= TDVSQLScanner::kClassDigit;
    if (DefaultIsIdentChar(ch)) c |= TDVSQLScanner::kClassIdent;
    classes[i] = c;
  }
  return classes;
}
constexpr std::array<unsigned char, 256> kPlainClasses = PlainClasses();

}  // namespace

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
  LineNo = 1;
  LinePos = 1;
  QuoteIdentifiers = true;
}

void TDVSQLScanner::Reset() {
  tokenPending_ = false;
  TDVScanner::Reset();
  LineNo = 1;
  LinePos = 1;
}

void TDVSQLScanner::SetPosition(int p) {
  SyncToken();
  if (p == Position) return;
  TDVScanner::SetPosition(p);
  if (Position == static_cast<int>(Text.size()))
    TokenKind = dvtkEnd;
  else if (Token.empty())
    TokenKind = dvtkNone;
}

void TDVSQLScanner::PeekToken(std::string& s) {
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

bool TDVSQLScanner::IsPlain() const {
  if (plain_ < 0) plain_ = typeid(*this) == typeid(TDVSQLScanner) ? 1 : 0;
  return plain_ != 0;
}

std::string_view TDVSQLScanner::ReadNextToken(std::string* copy, bool deferToken) {
  return IsPlain() ? ReadNextPlainTokenAs<false>(copy, deferToken)
                   : ReadNextTokenAs<false>(copy, deferToken);
}

// The predicates, asked without virtual calls for a TDVSQLScanner itself.
#define DV_CLASS(ch) (kPlain ? kPlainClasses[static_cast<unsigned char>(ch)] : CharClass(ch))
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
    // A plain scanner reads what opens no quote on a shorter path of its own.
    const std::string_view token =
        kPlain && !InQuotes && Position <= length && !(DV_CLASS(Text[Position - 1]) & kClassQuote)
            ? ReadPlainToken()
            : ReadToken<kPlain>();
    if (TokenKind == dvtkQuote || TokenKind == dvtkSpace || TokenKind == dvtkLineBreak) {
      if (TokenKind != dvtkQuote) ++SpaceCount;
      continue;
    }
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
      throw EDVParserError(3, Token, LineNo, LinePos - static_cast<int>(Token.size()));
    }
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
      const bool closes = c == QuoteChar && QuoteChar != 0 &&
                          (isLast || DV_ASK(IsClosingQuote(c, read(), next, QuoteChar)));
      if (closes || QuoteChar == 0) {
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
          EmptyQuoted = !isLast && next == c && (nextIsLast || afterNext != c);
        }
        TokenKind = dvtkQuote;
        ++Position;
        break;
      }
    }
    if (!InQuotes) {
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
    if (s == ";") TokenKind = dvtkEnd;
    if (DV_ASK(IsArithmetic(s))) TokenKind = dvtkArithmetic;
  }
  if (TokenKind != dvtkLineBreak) LinePos += static_cast<int>(s.size());
  return s;
}

#undef DV_ASK
#undef DV_CLASS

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

DV_INLINE bool TDVSQLScanner::ReadPlainStep(const TDVWordClasses& classes,
                                            std::string_view& token) {
  const char* const text = Text.data();
  const size_t length = Text.size();
  for (;;) {
    if (InQuotes) {
      if (!ClosePlainQuote()) return false;
      continue;
    }
    // A run of blanks at once, with the effect of the blank path of ReadNextTokenAs.
    const size_t blanks = static_cast<size_t>(Position) - 1;
    size_t pos = blanks;
    while (pos < length && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    if (pos > blanks) {
      if (TokenKind != dvtkSpace && TokenKind != dvtkLineBreak) SpaceCount = 0;
      TokenKind = dvtkSpace;
      SpaceCount += static_cast<int>(pos - blanks);
      LinePos += static_cast<int>(pos - blanks);
      Position = static_cast<int>(pos) + 1;
    }
    if (pos >= length) {
      // The end, as the general way reads it: an empty token after the last character, which
      // that way also counts as a bracket when it is one.
      if (ArithmeticSigns.Contains(std::string_view())) return false;
      if (TokenKind != dvtkSpace && TokenKind != dvtkLineBreak) SpaceCount = 0;
      TokenKind = dvtkEnd;
      if (Position > 1) {
        const char last = text[Position - 2];
        if (last == '(')
          ++BracketLevel;
        else if (last == ')')
          --BracketLevel;
      }
      token = std::string_view();
      return true;
    }
    const unsigned char charClass = kPlainClasses[static_cast<unsigned char>(text[pos])];
    if (charClass & kClassQuote) {
      token = OpenPlainQuote();
      return token.data() != nullptr;
    }
    if (!(charClass & (kClassDelimiter | kClassWhiteSpace))) {
      // A word never ends in a bracket.
      token = ReadPlainWord(classes);
      return true;
    }
    token = ReadPlainSymbol(classes);
    if (TokenKind == dvtkSpace || TokenKind == dvtkLineBreak) {
      ++SpaceCount;
      continue;
    }
    const char last = text[Position - 2];
    if (last == '(')
      ++BracketLevel;
    else if (last == ')')
      --BracketLevel;
    return true;
  }
}

template <bool kDeferOnly>
std::string_view TDVSQLScanner::ReadNextPlainTokenAs(std::string* copy, bool deferToken) {
  // Where a blank is an arithmetic sign, blanks are tokens of their own: the general way. It
  // also reads what the plain step leaves to it, going on from where that step stopped.
  std::string_view token;
  if (ArithmeticSigns.HasBlank() || !ReadPlainStep(WordClasses(), token))
    return ReadNextTokenAs<true>(copy, deferToken);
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
  for (wordMarks_ = 0; count < room && ReadPlainStep(classes, token); wordMarks_ = 0) {
    TDVTokenInfo& info = out[count++];
    info.Text = token;
    info.Kind = TokenKind;
    info.Marks = wordMarks_;
    info.LineNo = LineNo;
    info.LinePos = LinePos;
    info.SpaceCount = SpaceCount;
    if (TokenKind == dvtkEnd) break;
  }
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
  // After the text of a string or a quoted name the scanner stands on its closing quote.
  InQuotes = token.Kind == dvtkString || token.Kind == dvtkQuotedName;
  QuoteChar = InQuotes ? Text[end] : 0;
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
  return charClass & (kClassDelimiter | kClassWhiteSpace) ? ReadPlainSymbol(classes)
                                                          : ReadPlainWord(classes);
}

DV_INLINE std::string_view TDVSQLScanner::ReadPlainWord(const TDVWordClasses& classes) {
  // The token is one run of characters that end no token, read in one pass that also learns
  // what the classification needs, with the read position kept locally.
  if (TokenKind != dvtkSpace && TokenKind != dvtkLineBreak) SpaceCount = 0;
  const char* const text = Text.data();
  const size_t length = Text.size();
  const size_t start = static_cast<size_t>(Position) - 1;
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
  LinePos += static_cast<int>(s.size());
  TokenKind = kind;
  Position = static_cast<int>(end) + 1;
  return s;
}

std::string_view TDVSQLScanner::ReadPlainSymbol(const TDVWordClasses& classes) {
  // One delimiter or blank, a line break or a comparison of two characters.
  if (TokenKind != dvtkSpace && TokenKind != dvtkLineBreak) SpaceCount = 0;
  const char* const text = Text.data();
  const size_t length = Text.size();
  const size_t start = static_cast<size_t>(Position) - 1;
  const char c = text[start];
  const unsigned char charClass = kPlainClasses[static_cast<unsigned char>(c)];
  TDVTokenKind kind = (charClass & kClassDelimiter) ? dvtkDelimiter : dvtkSpace;
  size_t end = start + 1;
  const char next = end < length ? text[end] : '\0';
  if (c == '\r' && next == '\n') {
    kind = dvtkLineBreak;
    ++end;
    ++LineNo;
    LinePos = 1;
  } else if (charClass & kClassComparison) {
    if (end < length && (kPlainClasses[static_cast<unsigned char>(next)] & kClassComparison)) ++end;
    kind = dvtkComparison;
  }
  const std::string_view s(text + start, end - start);
  if (s.size() == 1 && c == ';') kind = dvtkEnd;
  if (classes.Find(s.data(), s.size(), length - start) & kWordArithmetic) kind = dvtkArithmetic;
  if (kind != dvtkLineBreak) LinePos += static_cast<int>(s.size());
  TokenKind = kind;
  Position = static_cast<int>(end) + 1;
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

// ---------------------------------------------------------------------------------------------
// Quoting of names

void TDVSQLScanner::AppendQuoted(std::string_view name, std::string& out) const {
  const char q = IdentQuoteChar();
  // Most names hold no quote and are short: quotes and name go in with one append.
  constexpr size_t kShortName = 62;
  if (name.size() <= kShortName && name.find(q) == std::string_view::npos) {
    char quoted[kShortName + 2];
    quoted[0] = q;
    std::memcpy(quoted + 1, name.data(), name.size());
    quoted[name.size() + 1] = q;
    out.append(quoted, name.size() + 2);
    return;
  }
  out += q;
  // The parts between inner quotes are appended whole, each inner quote doubled.
  for (size_t start = 0;;) {
    const size_t quote = name.find(q, start);
    if (quote == std::string_view::npos) {
      out.append(name.data() + start, name.size() - start);
      break;
    }
    out.append(name.data() + start, quote + 1 - start);
    out += q;
    start = quote + 1;
  }
  out += q;
}

std::string TDVSQLScanner::Quoted(std::string_view name) const {
  std::string r;
  r.reserve(name.size() + 2);
  AppendQuoted(name, r);
  return r;
}

bool TDVSQLScanner::IsPlainName(std::string_view name) const {
  if (name.empty() || !(CharClass(name[0]) & kClassLetter)) return false;
  for (char c : name)
    if (!((CharClass(c) & (kClassLetter | kClassDigit)) || c == '_')) return false;
  return !IsKeyword(name) && !IsFunction(name) && !IsReservedWord(name);
}

bool IsQuotedForm(std::string_view name, char q) {
  // Two quotes alone would read back as an empty name, which is no name at all.
  if (name.size() < 3 || name.front() != q || name.back() != q) return false;
  for (size_t i = 1; i + 1 < name.size(); ++i) {
    if (name[i] != q) continue;
    if (i + 2 < name.size() && name[i + 1] == q)
      ++i;
    else
      return false;
  }
  return true;
}

void TDVSQLScanner::AppendPathPart(std::string_view name, std::string& out) const {
  const char q = IdentQuoteChar();
  if (IsQuotedForm(name, q)) {
    out += name;
    return;
  }
  const bool special = name.empty() || IsNumber(name) || name.find('.') != std::string_view::npos ||
                       name.find(q) != std::string_view::npos;
  if (special)
    AppendQuoted(name, out);
  else
    out += name;
}

std::string TDVSQLScanner::PathPart(std::string_view name) const {
  std::string r;
  AppendPathPart(name, r);
  return r;
}

TDVSQLScanner::TDVNameForm TDVSQLScanner::SingleNameForm(std::string_view name) const {
  if (name.size() == 1 && name[0] == '*') return dvnfAsIs;
  const char q = IdentQuoteChar();
  const bool quoteInside = !name.empty() && std::memchr(name.data(), q, name.size());
  if (quoteInside && IsQuotedForm(name, q)) return dvnfAsIs;
  if (!GetQuoteIdentifiers() && IsPlainName(name)) return dvnfAsIs;
  return quoteInside ? dvnfOther : dvnfQuoted;
}

void TDVSQLScanner::AppendSingleName(std::string_view name, std::string& out) const {
  if (SingleNameForm(name) == dvnfAsIs)
    out += name;
  else
    AppendQuoted(name, out);
}

std::string TDVSQLScanner::QuoteSingleName(std::string_view name) const {
  std::string r;
  AppendSingleName(name, r);
  return r;
}

std::string TDVSQLScanner::QuoteName(const std::string& name) const {
  std::string r;
  QuoteName(name, r);
  return r;
}

namespace {

// The quote that closes the one at `open`, doubled quotes inside skipped; name.size() when
// none does.
size_t ClosingQuote(std::string_view name, size_t open, char q) {
  size_t j = open + 1;
  while (j < name.size()) {
    if (name[j] == q) {
      if (j + 1 < name.size() && name[j + 1] == q) {
        j += 2;
        continue;
      }
      break;
    }
    ++j;
  }
  return j;
}

// Cuts a path at the points that stand outside quotes and hands each part to `visit` with
// whether it is one quoted name. A point at the very end leaves an empty last part.
template <typename Visit>
void ForEachPathPart(std::string_view name, char q, Visit visit) {
  size_t i = 0;
  while (i <= name.size()) {
    const size_t start = i;
    bool isQuoted = false;
    if (i < name.size() && name[i] == q) {
      const size_t j = ClosingQuote(name, i, q);
      if (j < name.size() && (j + 1 == name.size() || name[j + 1] == '.')) {
        isQuoted = true;
        i = j + 1;
      }
    }
    if (!isQuoted) {
      size_t dot = name.find('.', i);
      if (dot == std::string_view::npos) dot = name.size();
      i = dot;
    }
    visit(name.substr(start, i - start), start, isQuoted);
    if (i >= name.size()) break;
    ++i;  // the point
    if (i == name.size()) {
      visit(std::string_view(), i, false);
      break;
    }
  }
}

}  // namespace

void TDVSQLScanner::QuoteName(const std::string& name, std::string& r) const {
  r.clear();
  AppendQuotedPath(name, r);
}

void TDVSQLScanner::AppendPath(std::string_view name, std::string& out) const {
  // A scanner of a class of its own may quote names its own way.
  if (IsPlain()) {
    AppendQuotedPath(name, out);
    return;
  }
  std::string r;
  QuoteName(std::string(name), r);
  out += r;
}

namespace {

// Where the path writer puts its text: a string, or room known to be large enough.
struct StringSink {
  std::string& text;
  void Put(char c) { text += c; }
  void Put(std::string_view s) { text.append(s.data(), s.size()); }
};
struct RoomSink {
  char* next;
  void Put(char c) { *next++ = c; }
  void Put(std::string_view s) {
    if (!s.empty()) std::memcpy(next, s.data(), s.size());
    next += s.size();
  }
};

// AppendQuoted.
template <typename Sink>
void PutQuoted(std::string_view name, char q, Sink& sink) {
  sink.Put(q);
  for (size_t start = 0;;) {
    const size_t quote = name.find(q, start);
    if (quote == std::string_view::npos) {
      sink.Put(name.substr(start));
      break;
    }
    sink.Put(name.substr(start, quote + 1 - start));
    sink.Put(q);
    start = quote + 1;
  }
  sink.Put(q);
}

// True when every part of the path is one quoted name (as ForEachPathPart cuts it): the path
// is then written as it stands. Paths of conditions are kept in this form.
bool IsQuotedPath(std::string_view name, char q) {
  size_t i = 0;
  while (i < name.size() && name[i] == q) {
    const size_t j = ClosingQuote(name, i, q);
    if (j >= name.size()) return false;
    if (j + 1 == name.size()) return true;
    if (name[j + 1] != '.') return false;
    i = j + 2;  // a point at the very end leaves an empty part, which is not quoted
  }
  return false;
}

// AppendQuotedPath of a TDVSQLScanner, to a string or to room known to be large enough.
template <typename Sink>
void PutQuotedPath(const TDVSQLScanner& scanner, std::string_view name, Sink& r) {
  const char q = scanner.IdentQuoteChar();
  if (IsQuotedPath(name, q)) {
    r.Put(name);
    return;
  }
  // A first pass counts the parts and finds whether a part before the last one is quoted.
  size_t count = 0;
  bool quotedPrefix = false;
  bool previousQuoted = false;
  size_t lastStart = 0;
  ForEachPathPart(name, q, [&](std::string_view, size_t start, bool isQuoted) {
    if (count > 0 && previousQuoted) quotedPrefix = true;
    previousQuoted = isQuoted;
    lastStart = start;
    ++count;
  });
  const bool lastQuoted = previousQuoted;

  auto appendPart = [&](std::string_view part, bool isQuoted) {
    if (isQuoted || part == "*" ||
        (!part.empty() && scanner.IsNumber(part) && count == 1) ||  // ORDER BY 2
        (!scanner.GetQuoteIdentifiers() && scanner.IsPlainName(part)))
      r.Put(part);
    else
      PutQuoted(part, q, r);
  };

  if (count == 1) {
    ForEachPathPart(
        name, q, [&](std::string_view part, size_t, bool isQuoted) { appendPart(part, isQuoted); });
    return;
  }
  // Every part but the last names one table: a file-style name such as customer.db stays whole.
  if (!quotedPrefix && scanner.GetQuoteIdentifiers()) {
    appendPart(name.substr(0, lastStart - 1), false);
    r.Put('.');
    appendPart(name.substr(lastStart), lastQuoted);
    return;
  }
  size_t k = 0;
  ForEachPathPart(name, q, [&](std::string_view part, size_t, bool isQuoted) {
    if (k > 0) r.Put('.');
    appendPart(part, isQuoted);
    ++k;
  });
}

}  // namespace

void TDVSQLScanner::AppendQuotedPath(std::string_view name, std::string& r) const {
  StringSink sink{r};
  PutQuotedPath(*this, name, sink);
}

size_t TDVSQLScanner::WritePath(std::string_view name, char* out) const {
  // A scanner of a class of its own may quote names its own way.
  if (!IsPlain()) return std::string_view::npos;
  RoomSink sink{out};
  PutQuotedPath(*this, name, sink);
  return static_cast<size_t>(sink.next - out);
}

}  // namespace dravel
