#include "DVScanner.h"

#include <algorithm>
#include <cctype>

#include "DVResource.h"

namespace dravel {

EDVParserError::EDVParserError(int errorCode, const std::string& token, int lineNo, int linePos)
    : std::runtime_error(ParserErrorMessage(errorCode, token, linePos, lineNo)),
      ErrorCode(errorCode),
      LineNo(lineNo),
      LinePos(linePos),
      Token(token) {}

namespace {

char UpperChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
char LowerChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

}  // namespace

bool SameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (UpperChar(a[i]) != UpperChar(b[i])) return false;
  return true;
}

std::string UpperCase(const std::string& s) {
  std::string r(s);
  for (char& c : r) c = UpperChar(c);
  return r;
}

std::string LowerCase(const std::string& s) {
  std::string r(s);
  for (char& c : r) c = LowerChar(c);
  return r;
}

void TDVWordList::SetCommaText(const std::string& text) {
  Items.clear();
  size_t start = 0;
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    std::string word = text.substr(start, comma - start);
    if (!word.empty()) Items.push_back(word);
    start = comma + 1;
  }
}

std::string TDVWordList::CommaText() const {
  std::string r;
  for (size_t i = 0; i < Items.size(); ++i) {
    if (i) r += ',';
    r += Items[i];
  }
  return r;
}

void TDVWordList::Sort() {
  std::stable_sort(Items.begin(), Items.end(), [](const std::string& a, const std::string& b) {
    return UpperCase(a) < UpperCase(b);
  });
}

bool TDVWordList::Contains(const std::string& word) const {
  for (const std::string& item : Items)
    if (SameText(item, word)) return true;
  return false;
}

bool IsReservedWord(const std::string& word) {
  static const char* const kWords[] = {
      "AND",   "OR",     "NOT",    "LIKE",      "IN",         "BETWEEN",    "IS",
      "NULL",  "TRUE",   "FALSE",  "UNION",     "EXCEPT",     "INTERSECT",  "LIMIT",
      "OFFSET", "CASE",  "WHEN",   "THEN",      "ELSE",       "END",        "CAST",
      "EXISTS", "CROSS", "NATURAL", "USING",    "WINDOW",     "ESCAPE",     "COLLATE",
      "GLOB",  "REGEXP", "MATCH",  "OVER",      "FILTER",     "CURRENT_DATE", "CURRENT_TIME",
      "CURRENT_TIMESTAMP", "ALL", "ANY", "SOME", "FETCH", "RETURNING", "WITH", "VALUES"};
  if (word.empty() || word.size() > 17) return false;
  for (const char* w : kWords)
    if (SameText(word, w)) return true;
  return false;
}

// ---------------------------------------------------------------------------------------------
// TDVScanner

TDVScanner::TDVScanner() { TDVScanner::Reset(); }

bool TDVScanner::IsLetter(char ch) const {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

bool TDVScanner::IsDelimiter(char ch) const {
  switch (ch) {
    case '.': case ',': case '/': case '\\': case ';': case ':': case '(': case ')':
    case '{': case '}': case '[': case ']': case '*': case '+': case '-': case '<':
    case '=': case '>': case '!': case '\r':
      return true;
    default:
      return false;
  }
}

bool TDVScanner::IsDigit(char ch) const { return ch >= '0' && ch <= '9'; }
bool TDVScanner::IsQuote(char ch) const { return ch == '"' || ch == '\''; }
bool TDVScanner::IsWhiteSpace(char ch) const { return ch == ' ' || ch == '\t'; }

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
  TDVScanner::Reset();
  LineNo = 1;
  LinePos = 1;
}

void TDVSQLScanner::SetPosition(int p) {
  if (p == Position) return;
  TDVScanner::SetPosition(p);
  if (Position == static_cast<int>(Text.size()))
    TokenKind = dvtkEnd;
  else if (Token.empty())
    TokenKind = dvtkNone;
}

void TDVSQLScanner::PeekToken(std::string& s) {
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

bool TDVSQLScanner::IsIdentifier(const std::string& s) const {
  if (s.empty() || !IsLetter(s[0])) return false;
  for (size_t i = 1; i < s.size(); ++i)
    if (!IsIdentChar(s[i])) return false;
  return true;
}

bool TDVSQLScanner::IsNumber(const std::string& s) const {
  if (s.empty()) return false;
  for (char c : s)
    if (!IsDigit(c)) return false;
  return true;
}

bool TDVSQLScanner::IsClosingQuote(char ch, const std::string& s, char next, char quote) const {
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

void TDVSQLScanner::GetDefaultFunctions(std::string& s) const { s = "SUM,MIN,MAX,AVG,COUNT"; }
void TDVSQLScanner::GetDefaultArithmetic(std::string& s) const { s = "+,-,*,/"; }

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
  // Blanks, line breaks and quote characters are read and skipped here in a loop; one call
  // returns one token that the parser sees.
  for (;;) {
    ReadToken(s);
    if (TokenKind == dvtkQuote || TokenKind == dvtkSpace || TokenKind == dvtkLineBreak) {
      if (TokenKind != dvtkQuote) ++SpaceCount;
      continue;
    }
    if (!InQuotes && Position > 1) {
      const char last = Text[Position - 2];
      if (IsOpenBracket(last))
        ++BracketLevel;
      else if (IsCloseBracket(last))
        --BracketLevel;
    }
    if (TokenKind == dvtkEnd && InQuotes)
      throw EDVParserError(3, Token, LineNo, LinePos - static_cast<int>(Token.size()));
    Token = s;
    return;
  }
}

void TDVSQLScanner::ReadToken(std::string& s) {
  if (TokenKind != dvtkSpace && TokenKind != dvtkLineBreak) SpaceCount = 0;
  TokenKind = dvtkNone;
  s.clear();
  const int length = static_cast<int>(Text.size());
  while (Position <= length) {
    const char c = Text[Position - 1];
    const bool isLast = Position == length;
    const char next = isLast ? '\0' : Text[Position];
    if (IsQuote(c) || IsNameQuote(c)) {
      const bool closes =
          c == QuoteChar && QuoteChar != 0 && (isLast || IsClosingQuote(c, s, next, QuoteChar));
      if (closes || QuoteChar == 0) {
        if (!s.empty() || EmptyQuoted) {
          if (InQuotes) TokenKind = QuoteChar == StringQuoteChar() ? dvtkString : dvtkQuotedName;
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
        s = c;
        TokenKind = dvtkQuote;
        ++Position;
        break;
      }
    }
    if (!InQuotes) {
      if (c == '.' && IsNumber(s)) {
        int p = Position + 1;
        while (p <= length && IsDigit(Text[p - 1])) ++p;
        const bool atEnd = p > length;
        const char after = atEnd ? '\0' : Text[p - 1];
        if (atEnd || IsWhiteSpace(after) || (IsDelimiter(after) && after != '.')) {
          s += Text.substr(Position - 1, p - Position);
          Position = p;
          TokenKind = dvtkFloat;
          break;
        }
      }
      if (IsDelimiter(c) || IsWhiteSpace(c)) {
        if (!s.empty()) break;
        s = c;
        TokenKind = IsDelimiter(c) ? dvtkDelimiter : dvtkSpace;
        ++Position;
        if (c == '\r' && next == '\n') {
          s = "\r\n";
          TokenKind = dvtkLineBreak;
          ++Position;
          ++LineNo;
          LinePos = 1;
        } else if (IsComparisonChar(c)) {
          if (!isLast && IsComparisonChar(next)) {
            s += next;
            ++Position;
          }
          TokenKind = dvtkComparison;
        }
        break;
      }
    }
    s += c;
    ++Position;
  }

  if (TokenKind == dvtkNone) {
    if (s.empty()) {
      TokenKind = dvtkEnd;
    } else if (IsFunction(s)) {
      TokenKind = dvtkFunction;
    } else if (IsKeyword(s)) {
      TokenKind = dvtkKeyword;
    } else if (IsNumber(s)) {
      TokenKind = dvtkInteger;
    } else {
      std::string unquoted;
      Unquote(s, unquoted);
      if (IsIdentifier(s) || IsIdentifier(unquoted)) TokenKind = dvtkIdentifier;
    }
  } else if (s == ";") {
    TokenKind = dvtkEnd;
  }
  if (IsArithmetic(s)) TokenKind = dvtkArithmetic;
  if (TokenKind != dvtkLineBreak) LinePos += static_cast<int>(s.size());
}

// ---------------------------------------------------------------------------------------------
// Quoting of names

std::string TDVSQLScanner::Quoted(const std::string& name) const {
  const char q = IdentQuoteChar();
  std::string r;
  r.reserve(name.size() + 2);
  r += q;
  for (char c : name) {
    if (c == q) r += q;
    r += c;
  }
  r += q;
  return r;
}

bool TDVSQLScanner::IsPlainName(const std::string& name) const {
  if (name.empty() || !IsLetter(name[0])) return false;
  for (char c : name)
    if (!(IsLetter(c) || IsDigit(c) || c == '_')) return false;
  return !IsKeyword(name) && !IsFunction(name) && !IsReservedWord(name);
}

bool IsQuotedForm(const std::string& name, char q) {
  if (name.size() < 2 || name.front() != q || name.back() != q) return false;
  for (size_t i = 1; i + 1 < name.size(); ++i) {
    if (name[i] != q) continue;
    if (i + 2 < name.size() && name[i + 1] == q)
      ++i;
    else
      return false;
  }
  return true;
}

std::string TDVSQLScanner::PathPart(const std::string& name) const {
  if (IsQuotedForm(name, IdentQuoteChar())) return name;
  const bool special = name.empty() || IsNumber(name) || name.find('.') != std::string::npos ||
                       name.find(IdentQuoteChar()) != std::string::npos;
  return special ? Quoted(name) : name;
}

std::string TDVSQLScanner::QuoteSingleName(const std::string& name) const {
  if (name == "*") return name;
  if (IsQuotedForm(name, IdentQuoteChar())) return name;
  if (!GetQuoteIdentifiers() && IsPlainName(name)) return name;
  return Quoted(name);
}

std::string TDVSQLScanner::QuoteName(const std::string& name) const {
  std::string r;
  QuoteName(name, r);
  return r;
}

void TDVSQLScanner::QuoteName(const std::string& name, std::string& r) const {
  const char q = IdentQuoteChar();
  // Cut the path at the points that stand outside quotes.
  std::vector<std::string> parts;
  std::vector<bool> quoted;
  size_t i = 0;
  while (i <= name.size()) {
    std::string part;
    bool isQuoted = false;
    if (i < name.size() && name[i] == q) {
      size_t j = i + 1;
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
      if (j < name.size() && (j + 1 == name.size() || name[j + 1] == '.')) {
        part = name.substr(i, j - i + 1);
        isQuoted = true;
        i = j + 1;
      }
    }
    if (!isQuoted) {
      size_t dot = name.find('.', i);
      if (dot == std::string::npos) dot = name.size();
      part = name.substr(i, dot - i);
      i = dot;
    }
    parts.push_back(part);
    quoted.push_back(isQuoted);
    if (i >= name.size()) break;
    ++i;  // the point
    if (i == name.size()) {
      parts.emplace_back();
      quoted.push_back(false);
      break;
    }
  }

  auto quotePart = [&](const std::string& part, bool isQuoted) -> std::string {
    if (isQuoted || part == "*") return part;
    if (!part.empty() && IsNumber(part) && parts.size() == 1) return part;  // ORDER BY 2
    if (!GetQuoteIdentifiers() && IsPlainName(part)) return part;
    return Quoted(part);
  };

  r.clear();
  if (parts.size() == 1) {
    r = quotePart(parts[0], quoted[0]);
    return;
  }
  // Every part but the last names one table: a file-style name such as customer.db stays whole.
  bool plainPrefix = true;
  for (size_t k = 0; k + 1 < parts.size(); ++k)
    if (quoted[k]) plainPrefix = false;
  if (plainPrefix && GetQuoteIdentifiers()) {
    std::string prefix;
    for (size_t k = 0; k + 1 < parts.size(); ++k) {
      if (k) prefix += '.';
      prefix += parts[k];
    }
    r = quotePart(prefix, false);
  } else {
    for (size_t k = 0; k + 1 < parts.size(); ++k) {
      if (k) r += '.';
      r += quotePart(parts[k], quoted[k]);
    }
  }
  r += '.';
  r += quotePart(parts.back(), quoted.back());
}

}  // namespace dravel
