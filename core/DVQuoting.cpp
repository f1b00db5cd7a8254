// Quoting of names for the written statement.
#include <cstring>

#include "DVScanner.h"

namespace dravel {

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
  return !IsKeyword(name) && !IsFunction(name) && !IsReservedWord(name) &&
         !NameNeedsQuotes(Dialect, name);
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
