// A hash table from names to values for the indexes of the query model: open addressing in one
// array whose slots keep their names' room when the table is cleared, so that a model read again
// and again stops allocating for its indexes. A slot is in use when it bears the mark of the
// table's current round, so that clearing the table is starting a new round.
#pragma once

#include <cstdint>
#include <cstring>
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
      if (s.mark != round_) {
        s.mark = round_;
        s.SetKey(key);
        s.value = value;
        ++size_;
        return {&s.value, true};
      }
      if (s.Key() == key) return {&s.value, false};
    }
  }

  Value& operator[](std::string_view key) { return *Emplace(key, Value()).first; }

  bool Erase(std::string_view key) {
    size_t hole = Locate(key);
    if (hole == kNone) return false;
    // The entries after the hole that would not be found across it move into it (linear
    // probing without markers of deleted entries).
    const size_t mask = slots_.size() - 1;
    for (size_t slot = (hole + 1) & mask; Used(slot); slot = (slot + 1) & mask) {
      const size_t home = Hash(slots_[slot].Key()) & mask;
      if (((slot - home) & mask) >= ((slot - hole) & mask)) {
        slots_[hole].TakeKey(slots_[slot]);
        slots_[hole].value = slots_[slot].value;
        hole = slot;
      }
    }
    slots_[hole].mark = 0;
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
    } else if (++round_ == 0) {
      // After four thousand million rounds the marks start again.
      for (Slot& s : slots_) s.mark = 0;
      round_ = 1;
    }
    size_ = 0;
  }

  // Calls visit(key, value) for every entry, in no particular order.
  template <typename Visit>
  void ForEach(Visit visit) {
    if (size_ == 0) return;  // a cleared table keeps its slots
    for (Slot& s : slots_)
      if (s.mark == round_) visit(s.Key(), s.value);
  }

 private:
  // The key lies in the first `length` characters of `room`, which is never shorter than a
  // short name: a key is written into it without a call into the string's code.
  struct Slot {
    static constexpr size_t kShort = 15;  // what a string holds without memory of its own
    std::string room = std::string(kShort, '\0');
    uint32_t length = 0;
    uint32_t mark = 0;  // in use when it is the table's round
    Value value = Value();

    std::string_view Key() const { return std::string_view(room.data(), length); }
    void SetKey(std::string_view key) {
      if (key.size() > room.size()) room.resize(key.size());
      if (!key.empty()) std::memcpy(&room[0], key.data(), key.size());
      length = static_cast<uint32_t>(key.size());
    }
    void TakeKey(Slot& other) {
      room.swap(other.room);
      length = other.length;
    }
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
    for (size_t slot = Hash(key) & mask; Used(slot); slot = (slot + 1) & mask)
      if (slots_[slot].Key() == key) return slot;
    return kNone;
  }

  void Grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.resize(old.empty() ? 16 : old.size() * 2);
    const size_t mask = slots_.size() - 1;
    for (Slot& s : old) {
      if (s.mark != round_) continue;
      size_t slot = Hash(s.Key()) & mask;
      while (Used(slot)) slot = (slot + 1) & mask;
      slots_[slot].mark = round_;
      slots_[slot].TakeKey(s);
      slots_[slot].value = s.value;
    }
  }

  bool Used(size_t slot) const { return slots_[slot].mark == round_; }

  std::vector<Slot> slots_;  // a power of two of them, or none
  size_t size_ = 0;
  uint32_t round_ = 1;
};

}  // namespace dravel
