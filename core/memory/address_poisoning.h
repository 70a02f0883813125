#pragma once
// Marking memory that a pool keeps but nobody may read (a freed record) for
// AddressSanitizer, which otherwise sees only what goes back to the heap.
// Without the sanitizer every call does nothing.

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define TARVIK_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARVIK_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(TARVIK_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
#endif

#if defined(TARVIK_ADDRESS_SANITIZER)
inline constexpr bool kAddressPoisoning = true;
#else
inline constexpr bool kAddressPoisoning = false;
#endif

inline void PoisonMemory(const void* memory, std::size_t bytes) noexcept {
#if defined(TARVIK_ADDRESS_SANITIZER)
  ASAN_POISON_MEMORY_REGION(memory, bytes);
#else
  static_cast<void>(memory);
  static_cast<void>(bytes);
#endif
}

inline void UnpoisonMemory(const void* memory, std::size_t bytes) noexcept {
#if defined(TARVIK_ADDRESS_SANITIZER)
  ASAN_UNPOISON_MEMORY_REGION(memory, bytes);
#else
  static_cast<void>(memory);
  static_cast<void>(bytes);
#endif
}

// Whether a read of the byte would be reported (never without the sanitizer).
inline bool IsPoisonedMemory(const void* memory) noexcept {
#if defined(TARVIK_ADDRESS_SANITIZER)
  return __asan_address_is_poisoned(memory) != 0;
#else
  static_cast<void>(memory);
  return false;
#endif
}
