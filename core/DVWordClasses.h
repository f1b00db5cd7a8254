// One index over several word lists, for the reader of tokens: which of the lists hold a word,
// in one lookup instead of one per list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace dravel {

class TDVWordClasses {
 public:
  // Bit i of a word's classes: the word is in the list added as the i-th (i < 8).
  void Clear();
  void AddList(const std::vector<std::string>& words, unsigned char classBit);
  // Call after the last AddList, before the first Find.
  void Finish();

  // The classes of the `size` characters at `word`, without regard to letter case; 0 for a
  // word of no list. `readable` bytes from `word` on may be read (at least `size`).
  unsigned char Find(const char* word, size_t size, size_t readable) const {
    if (size == 1) return singles_[static_cast<unsigned char>(*word)];
    if (size == 0 || size > longest_) return 0;
    // Most names are refused by their length and first character before they are hashed.
    const unsigned char first = static_cast<unsigned char>(*word);
    if (!(firsts_[size < kLengths ? size : kLengths - 1] >> (first & 63) & 1)) return 0;
    const uint64_t head = UpperHead(word, size, readable);
    const size_t mask = slots_.size() - 1;
    for (size_t slot = Hash(head, size) & mask; slots_[slot] >= 0; slot = (slot + 1) & mask) {
      const Entry& entry = entries_[slots_[slot]];
      if (entry.head == head && entry.size == size && (size <= 8 || SameTail(word, entry)))
        return entry.classes;
    }
    return 0;
  }

  // Up to the first eight characters of a word, ASCII letters in upper case, packed with the
  // first character in the lowest byte; the bytes past the word are zero.
  static uint64_t UpperHead(const char* word, size_t size, size_t readable) {
    uint64_t v = 0;
    if (readable >= 8) {
      std::memcpy(&v, word, 8);
      if (size < 8) v &= (uint64_t{1} << (8 * size)) - 1;
    } else {
      std::memcpy(&v, word, size < 8 ? size : 8);
    }
    v = LittleEndian(v);
    // Bit 7 of a byte below 0x80 is set by the first sum from 'a' on, by the second from the
    // character after 'z' on; no sum carries into the next byte.
    const uint64_t low7 = v & 0x7F7F7F7F7F7F7F7Full;
    const uint64_t fromA = low7 + 0x1F1F1F1F1F1F1F1Full;
    const uint64_t pastZ = low7 + 0x0505050505050505ull;
    const uint64_t lower = fromA & ~pastZ & ~v & 0x8080808080808080ull;
    return v ^ (lower >> 2);
  }

 private:
  struct Entry {
    uint64_t head;
    size_t size;
    unsigned char classes;
    std::string upper;  // the whole word in upper case, for words longer than eight characters
  };
  static uint64_t LittleEndian(uint64_t v) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    return __builtin_bswap64(v);
#else
    return v;
#endif
  }
  static size_t Hash(uint64_t head, size_t size) {
    const uint64_t h = (head ^ (size * 0x9E3779B97F4A7C15ull)) * 0xFF51AFD7ED558CCDull;
    return static_cast<size_t>(h >> 40);
  }
  static bool SameTail(const char* word, const Entry& entry) {
    for (size_t i = 8; i < entry.size; ++i) {
      const char c = word[i];
      if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c) != entry.upper[i]) return false;
    }
    return true;
  }

  std::vector<Entry> entries_;
  std::vector<int> slots_ = std::vector<int>(8, -1);  // places in entries_, -1 for a free slot
  unsigned char singles_[256] = {};                   // the classes of one-character words
  // Per length (the last for all longer words): bit (c & 63) for each first character c of a
  // word of that length, in both letter cases.
  static constexpr size_t kLengths = 32;
  uint64_t firsts_[kLengths] = {};
  size_t longest_ = 0;
};

}  // namespace dravel
