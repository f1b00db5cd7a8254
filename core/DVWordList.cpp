// Word lists compared without regard to letter case, and the fixed words of the reader.
#include <algorithm>
#include <array>

#include "DVScanner.h"
#include "DVWordTables.h"

namespace dravel {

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

void TDVWordList::Reindex() {
  ++revision_;
  index_.Clear();
  index_.AddList(items_, 1);
  index_.Finish();
  hasEmpty_ = std::find(items_.begin(), items_.end(), std::string()) != items_.end();
  hasBlank_ = Contains(" ") || Contains("\t");
}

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

}  // namespace dravel
