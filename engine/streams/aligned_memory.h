#pragma once
// Zeroed, 64-byte aligned memory for blocks and ramp arrays: allocated
// when a node is configured, never on the audio thread.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

struct AlignedFree {
  void operator()(void* p) const noexcept { ::operator delete(p, std::align_val_t{64}); }
};

using AlignedMemory = std::unique_ptr<std::uint8_t, AlignedFree>;

inline AlignedMemory AllocateAligned(std::size_t bytes) {
  if (bytes == 0) return nullptr;
  auto* p = static_cast<std::uint8_t*>(::operator new(bytes, std::align_val_t{64}));
  for (std::size_t i = 0; i < bytes; ++i) p[i] = 0;
  return AlignedMemory(p);
}
