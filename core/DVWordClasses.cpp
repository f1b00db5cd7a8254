/*
 * Builds the case-blind index that Find reads. AddList sends one-character words to a 256-byte
 * table under both letter cases. Longer words become entries keyed by length and upper-cased first
 * eight characters, and their first character is marked per length in firsts_. Finish then places
 * the entries in an open-addressing table whose size is a power of two.
 */
#include "DVWordClasses.h"

namespace dravel {

void TDVWordClasses::Clear() {
  entries_.clear();
  // Eight free slots keep the mask `size - 1` valid, so a Find on a cleared index stops at the
  // first slot.
  slots_.assign(8, -1);
  std::memset(singles_, 0, sizeof singles_);
  std::memset(firsts_, 0, sizeof firsts_);
  longest_ = 0;
}

void TDVWordClasses::AddList(const std::vector<std::string>& words, unsigned char classBit) {
  for (const std::string& word : words) {
    if (word.empty()) continue;
    if (word.size() == 1) {
      const char c = word[0];
      const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
      // Both cases get the bit: "x" sets singles_['X'] and singles_['x']. A non-letter sets the
      // same byte twice.
      const char lower = upper >= 'A' && upper <= 'Z' ? static_cast<char>(upper + 32) : upper;
      singles_[static_cast<unsigned char>(upper)] |= classBit;
      singles_[static_cast<unsigned char>(lower)] |= classBit;
      continue;
    }
    // Passing size as readable keeps UpperHead from copying past the word.
    const uint64_t head = UpperHead(word.data(), word.size(), word.size());
    Entry* found = nullptr;
    for (Entry& entry : entries_) {
      if (entry.head == head && entry.size == word.size() &&
          (word.size() <= 8 || SameTail(word.data(), entry))) {
        found = &entry;
        break;
      }
    }
    if (found) {
      found->classes |= classBit;
      continue;
    }
    std::string upper = word;
    for (char& c : upper)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    uint64_t& firsts = firsts_[word.size() < kLengths ? word.size() : kLengths - 1];
    // Find tests the raw first byte, so both cases are marked: 'A' sets bit 1 and 'a' sets bit 33.
    firsts |= uint64_t{1} << (static_cast<unsigned char>(upper[0]) & 63);
    const char lower =
        upper[0] >= 'A' && upper[0] <= 'Z' ? static_cast<char>(upper[0] + 32) : upper[0];
    firsts |= uint64_t{1} << (static_cast<unsigned char>(lower) & 63);
    entries_.push_back(Entry{head, word.size(), classBit, std::move(upper)});
    if (word.size() > longest_) longest_ = word.size();
  }
}

void TDVWordClasses::Finish() {
  // At most one entry in four slots keeps the runs of the open addressing short.
  size_t size = 8;
  while (size < entries_.size() * 4) size *= 2;
  // With 20 entries the size doubles from 8 while below 80, ending at 128.
  slots_.assign(size, -1);
  for (size_t i = 0; i < entries_.size(); ++i) {
    size_t slot = Hash(entries_[i].head, entries_[i].size) & (size - 1);
    while (slots_[slot] >= 0) slot = (slot + 1) & (size - 1);
    slots_[slot] = static_cast<int>(i);
  }
}

}  // namespace dravel
