/*
 * Numbers the object types and packs sets of them into 32-bit masks, which let tree walks skip
 * subtrees without a wanted type.
 */
#pragma once
// Type numbers of database objects and the masks built from them.

#include <cstdint>

// A type needs a number from 0 to 31 to have a bit in TypeMask.
enum class ObjectType : std::int32_t {
  None = -1,
  Project = 0,
  Folder = 1,
  Sequence = 2,
  Arrangement = 3,
  Sound = 4,
  DeviceMap = 5,
  DeviceDefinition = 6,
  Preset = 7,
  Parameter = 8,
  SelectionFilter = 20,
  ValueCurve = 22,
};

// A set of object types, bit 1 << type.
class TypeMask {
 public:
  constexpr TypeMask() noexcept = default;
  constexpr explicit TypeMask(std::uint32_t bits) noexcept : bits_(bits) {}
  static constexpr TypeMask Of(ObjectType type) noexcept {
    const auto t = static_cast<std::int32_t>(type);
    // Shifting by a negative count or by 32 and more is undefined, so such types give an empty
    // mask. None (-1) gives 0, Sound (4) gives 16.
    return TypeMask(t >= 0 && t < 32 ? 1u << t : 0u);
  }
  static constexpr TypeMask Of(ObjectType a, ObjectType b) noexcept { return Of(a) | Of(b); }

  constexpr std::uint32_t Bits() const noexcept { return bits_; }
  constexpr TypeMask operator|(TypeMask o) const noexcept { return TypeMask(bits_ | o.bits_); }
  constexpr TypeMask operator&(TypeMask o) const noexcept { return TypeMask(bits_ & o.bits_); }
  constexpr bool operator==(const TypeMask&) const noexcept = default;
  // One common bit is enough, and an empty mask meets nothing; ContainsAll, by contrast, is true
  // for an empty `wanted`.
  constexpr bool Meets(TypeMask o) const noexcept { return (bits_ & o.bits_) != 0; }
  constexpr bool ContainsAll(TypeMask wanted) const noexcept { return (bits_ & wanted.bits_) == wanted.bits_; }
  constexpr bool Empty() const noexcept { return bits_ == 0; }
  void Clear() noexcept { bits_ = 0; }

 private:
  std::uint32_t bits_ = 0;
};
