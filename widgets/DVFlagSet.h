// A small set over an enumeration whose members are 0, 1, 2 ...: member n is bit n of one byte,
// the form in which the designer's option and tab sets are stored.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace dravel {

template <typename Enum, int MemberCount>
class TDVFlagSet {
  static_assert(MemberCount > 0 && MemberCount <= 8, "the set is held in one byte");

 public:
  constexpr TDVFlagSet() = default;
  constexpr TDVFlagSet(std::initializer_list<Enum> members) {
    for (Enum m : members) bits_ |= Bit(m);
  }

  // Bits that name no member are dropped, so a stored byte can never add unknown members.
  static constexpr TDVFlagSet FromByte(std::uint8_t bits) {
    TDVFlagSet set;
    set.bits_ = static_cast<std::uint8_t>(bits & AllBits());
    return set;
  }
  static constexpr TDVFlagSet All() { return FromByte(AllBits()); }

  constexpr std::uint8_t ToByte() const { return bits_; }
  constexpr bool Contains(Enum member) const { return (bits_ & Bit(member)) != 0; }
  constexpr bool IsEmpty() const { return bits_ == 0; }

  constexpr void Include(Enum member) { bits_ |= Bit(member); }
  constexpr void Exclude(Enum member) { bits_ &= static_cast<std::uint8_t>(~Bit(member)); }
  constexpr void Set(Enum member, bool on) { on ? Include(member) : Exclude(member); }

  friend constexpr bool operator==(TDVFlagSet a, TDVFlagSet b) { return a.bits_ == b.bits_; }
  friend constexpr bool operator!=(TDVFlagSet a, TDVFlagSet b) { return a.bits_ != b.bits_; }

 private:
  static constexpr std::uint8_t Bit(Enum member) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(member));
  }
  static constexpr std::uint8_t AllBits() {
    return static_cast<std::uint8_t>((1u << MemberCount) - 1u);
  }

  std::uint8_t bits_ = 0;
};

}  // namespace dravel
