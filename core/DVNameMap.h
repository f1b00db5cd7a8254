// A hash table from names to values for the indexes of the query model: open addressing in one
// array whose slots keep their names' room when the table is cleared, so that a model read again
// and again stops allocating for its indexes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dravel {

template <typename Value>
class TDVNameMap {
 public:
  size_t Size() const { return size_; }

  Value* Find(std::string_view key) {
    const size_t slot = Locate(key);
    return slot == kNone ? nullptr : &slots_[slot].value;
  }
  const Value* Find(std::string_view key) const {
    const size_t slot = Locate(key);
    return slot == kNone ? nullptr : &slots_[slot].value;
  }

  // The value of the key, put in with `value` when the key is missing; the flag tells whether
  // it was put in (an existing value is left as it is).
  std::pair<Value*, bool> Emplace(std::string_view key, const Value& value) {
    if ((size_ + 1) * 4 > slots_.size() * 3) Grow();
    const size_t mask = slots_.size() - 1;
    for (size_t slot = Hash(key) & mask;; slot = (slot + 1) & mask) {
      Slot& s = slots_[slot];
      if (!s.used) {
        s.used = true;
        s.key.assign(key.data(), key.size());
        s.value = value;
        ++size_;
        return {&s.value, true};
      }
      if (s.key == key) return {&s.value, false};
    }
  }

  Value& operator[](std::string_view key) { return *Emplace(key, Value()).first; }

  bool Erase(std::string_view key) {
    size_t hole = Locate(key);
    if (hole == kNone) return false;
    // The entries after the hole that would not be found across it move into it (linear
    // probing without markers of deleted entries).
    const size_t mask = slots_.size() - 1;
    for (size_t slot = (hole + 1) & mask; slots_[slot].used; slot = (slot + 1) & mask) {
      const size_t home = Hash(slots_[slot].key) & mask;
      if (((slot - home) & mask) >= ((slot - hole) & mask)) {
        std::swap(slots_[hole].key, slots_[slot].key);
        slots_[hole].value = slots_[slot].value;
        hole = slot;
      }
    }
    slots_[hole].used = false;
    --size_;
    return true;
  }

  // Forgets every entry. The room stays, unless there is much more than the entries needed.
  void Clear() {
    if (size_ == 0) return;
    constexpr size_t kKept = 64;
    if (slots_.size() > kKept && size_ * 8 < slots_.size()) {
      size_t size = kKept;
      while (size < size_ * 4) size *= 2;
      slots_ = std::vector<Slot>(size);
    } else {
      for (Slot& s : slots_) s.used = false;
    }
    size_ = 0;
  }

  // Calls visit(key, value) for every entry, in no particular order.
  template <typename Visit>
  void ForEach(Visit visit) {
    if (size_ == 0) return;  // a cleared table keeps its slots
    for (Slot& s : slots_)
      if (s.used) visit(static_cast<const std::string&>(s.key), s.value);
  }

 private:
  struct Slot {
    std::string key;
    Value value = Value();
    bool used = false;
  };
  static constexpr size_t kNone = static_cast<size_t>(-1);

  static size_t Hash(std::string_view key) {
    uint64_t h = 0xCBF29CE484222325ull;  // FNV-1a
    for (char c : key) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
    return static_cast<size_t>(h ^ (h >> 32));
  }

  size_t Locate(std::string_view key) const {
    if (size_ == 0) return kNone;
    const size_t mask = slots_.size() - 1;
    for (size_t slot = Hash(key) & mask; slots_[slot].used; slot = (slot + 1) & mask)
      if (slots_[slot].key == key) return slot;
    return kNone;
  }

  void Grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.resize(old.empty() ? 16 : old.size() * 2);
    const size_t mask = slots_.size() - 1;
    for (Slot& s : old) {
      if (!s.used) continue;
      size_t slot = Hash(s.key) & mask;
      while (slots_[slot].used) slot = (slot + 1) & mask;
      slots_[slot].used = true;
      slots_[slot].key.swap(s.key);
      slots_[slot].value = s.value;
    }
  }

  std::vector<Slot> slots_;  // a power of two of them, or none
  size_t size_ = 0;
};

}  // namespace dravel
