// A set of pointers for the walks of the writers over the model: a few are compared one by
// one, many are kept in an open-addressing table, without an allocation for each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dravel {

template <typename T>
class TDVPointerSet {
 public:
  bool Contains(const T* item) const {
    if (slots_.empty()) {
      for (size_t i = 0; i < count_; ++i)
        if (small_[i] == item) return true;
      return false;
    }
    const size_t mask = slots_.size() - 1;
    for (size_t slot = Hash(item) & mask; slots_[slot]; slot = (slot + 1) & mask)
      if (slots_[slot] == item) return true;
    return false;
  }

  // True when the item was not in the set yet; a null item is never taken.
  bool Insert(const T* item) {
    if (!item || Contains(item)) return false;
    if (slots_.empty()) {
      if (count_ < kSmall) {
        small_[count_++] = item;
        return true;
      }
      Rehash(kSmall * 4);
      for (size_t i = 0; i < count_; ++i) Place(small_[i]);
    } else if ((count_ + 1) * 2 > slots_.size()) {
      Rehash(slots_.size() * 2);
    }
    Place(item);
    ++count_;
    return true;
  }

  size_t size() const { return count_; }

 private:
  static constexpr size_t kSmall = 16;

  static size_t Hash(const T* item) {
    uint64_t v = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(item));
    v = (v ^ (v >> 29)) * 0xBF58476D1CE4E5B9ull;
    return static_cast<size_t>(v ^ (v >> 32));
  }
  void Place(const T* item) {
    const size_t mask = slots_.size() - 1;
    size_t slot = Hash(item) & mask;
    while (slots_[slot]) slot = (slot + 1) & mask;
    slots_[slot] = item;
  }
  void Rehash(size_t size) {
    std::vector<const T*> old;
    old.swap(slots_);
    slots_.assign(size, nullptr);
    for (const T* item : old)
      if (item) Place(item);
  }

  const T* small_[kSmall] = {};
  size_t count_ = 0;
  std::vector<const T*> slots_;  // a power of two in size, at most half full; null is free
};

}  // namespace dravel
