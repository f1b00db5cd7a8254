// A hash table from names to values for the indexes of the query model. The entries lie one
// after another in a list whose names keep their room when the table is cleared, so that a model
// read again and again stops allocating for its indexes; a small table of slots, open addressing
// with a part of each name's hash, points into the list, so that a lookup in a large index
// touches little memory. A slot is in use when it bears the mark of the table's current round,
// so that clearing the table is starting a new round.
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
    return slot == kNone ? nullptr : &entries_[slots_[slot].entry].value;
  }
  const Value* Find(std::string_view key) const {
    const size_t slot = Locate(key);
    return slot == kNone ? nullptr : &entries_[slots_[slot].entry].value;
  }

  // The value of the key, put in with `value` when the key is missing; the flag tells whether
  // it was put in (an existing value is left as it is).
  std::pair<Value*, bool> Emplace(std::string_view key, const Value& value) {
    if ((size_ + 1) * 4 > slots_.size() * 3) Grow();
    const uint32_t hash = Hash(key);
    const size_t mask = slots_.size() - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
      Slot& s = slots_[slot];
      if (s.mark != round_) {
        if (size_ == entries_.size()) entries_.emplace_back();
        Entry& entry = entries_[size_];
        entry.SetKey(key);
        entry.hash = hash;
        entry.value = value;
        s.mark = round_;
        s.hash = hash;
        s.entry = static_cast<uint32_t>(size_++);
        return {&entry.value, true};
      }
      if (s.hash == hash && entries_[s.entry].Key() == key)
        return {&entries_[s.entry].value, false};
    }
  }

  Value& operator[](std::string_view key) { return *Emplace(key, Value()).first; }

  bool Erase(std::string_view key) {
    size_t hole = Locate(key);
    if (hole == kNone) return false;
    const uint32_t gone = slots_[hole].entry;
    // The slots after the hole that would not be found across it move into it (linear
    // probing without markers of deleted entries).
    const size_t mask = slots_.size() - 1;
    for (size_t slot = (hole + 1) & mask; Used(slot); slot = (slot + 1) & mask) {
      const size_t home = slots_[slot].hash & mask;
      if (((slot - home) & mask) >= ((slot - hole) & mask)) {
        slots_[hole] = slots_[slot];
        hole = slot;
      }
    }
    slots_[hole].mark = 0;
    // The last entry of the list takes the place of the erased one.
    const uint32_t last = static_cast<uint32_t>(--size_);
    if (gone != last) {
      Entry& to = entries_[gone];
      Entry& from = entries_[last];
      to.TakeKey(from);
      to.hash = from.hash;
      to.value = from.value;
      size_t slot = to.hash & mask;
      while (slots_[slot].entry != last || !Used(slot)) slot = (slot + 1) & mask;
      slots_[slot].entry = gone;
    }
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
      if (entries_.size() > size) entries_.resize(size);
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
    for (size_t i = 0; i < size_; ++i) visit(entries_[i].Key(), entries_[i].value);
  }

 private:
  // The key lies in the first `length` characters of `room`, which is never shorter than a
  // short name: a key is written into it without a call into the string's code.
  struct Entry {
    static constexpr size_t kShort = 15;  // what a string holds without memory of its own
    std::string room = std::string(kShort, '\0');
    uint32_t length = 0;
    uint32_t hash = 0;
    Value value = Value();

    std::string_view Key() const { return std::string_view(room.data(), length); }
    void SetKey(std::string_view key) {
      if (key.size() > room.size()) room.resize(key.size());
      if (!key.empty()) std::memcpy(&room[0], key.data(), key.size());
      length = static_cast<uint32_t>(key.size());
    }
    void TakeKey(Entry& other) {
      room.swap(other.room);
      length = other.length;
    }
  };
  struct Slot {
    uint32_t mark = 0;  // in use when it is the table's round
    uint32_t hash = 0;  // of the key of the entry
    uint32_t entry = 0;
  };
  static constexpr size_t kNone = static_cast<size_t>(-1);

  static uint32_t Hash(std::string_view key) {
    uint64_t h = 0xCBF29CE484222325ull;  // FNV-1a
    for (char c : key) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
    return static_cast<uint32_t>(h ^ (h >> 32));
  }

  size_t Locate(std::string_view key) const {
    if (size_ == 0) return kNone;
    const uint32_t hash = Hash(key);
    const size_t mask = slots_.size() - 1;
    for (size_t slot = hash & mask; Used(slot); slot = (slot + 1) & mask)
      if (slots_[slot].hash == hash && entries_[slots_[slot].entry].Key() == key) return slot;
    return kNone;
  }

  void Grow() {
    slots_.assign(slots_.empty() ? 16 : slots_.size() * 2, Slot());
    const size_t mask = slots_.size() - 1;
    for (size_t i = 0; i < size_; ++i) {
      size_t slot = entries_[i].hash & mask;
      while (Used(slot)) slot = (slot + 1) & mask;
      slots_[slot] = Slot{round_, entries_[i].hash, static_cast<uint32_t>(i)};
    }
  }

  bool Used(size_t slot) const { return slots_[slot].mark == round_; }

  std::vector<Slot> slots_;     // a power of two of them, or none
  std::vector<Entry> entries_;  // the first size_ are the entries, the others keep their room
  size_t size_ = 0;
  uint32_t round_ = 1;
};

}  // namespace dravel
