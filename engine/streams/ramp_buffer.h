#pragma once
// A node's volume or pan for one block: a constant, or one value per frame.

#include <cstdint>

#include "engine/streams/aligned_memory.h"

struct RampBuffer {
  std::uint8_t active = 0;  // frames holds one value per frame of the block
  float value = 1.0f;       // the value of the whole block when not active
  AlignedMemory memory;     // capacity floats
  std::int32_t capacity = 0;

  explicit RampBuffer(float constant = 1.0f) noexcept : value(constant) {}
  float* Frames() const noexcept { return reinterpret_cast<float*>(memory.get()); }
  void Allocate(std::int32_t frames) {
    capacity = frames > 0 ? frames : 0;
    memory = AllocateAligned(std::size_t(capacity) * sizeof(float));
  }
};

// Merges a node's own ramp into its destination's, frame by frame or as
// constants: volumes multiply, pans add around the centre (clamped to 0..1).
// The result is left in own.
void CombineVolume(RampBuffer& own, const RampBuffer& destination, std::int32_t frames) noexcept;
void CombinePan(RampBuffer& own, const RampBuffer& destination, std::int32_t frames) noexcept;
