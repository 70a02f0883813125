/*
 * Manages the memory and driver preparation of a small set of wave buffers: Allocate comes first,
 * then PrepareAll, and Release undoes both.
 */
#include "devices/audio/wave_buffer_ring.h"

void WaveBufferRing::Allocate(std::uint32_t bytes) {
  for (std::int32_t i = 0; i < count_; ++i) {
    memory_[i] = std::make_unique<std::uint8_t[]>(bytes);  // zeroed
    buffers_[i] = WaveBuffer{};
    buffers_[i].data = memory_[i].get();
    buffers_[i].bytes = bytes;
  }
}

bool WaveBufferRing::PrepareAll(WaveHandle handle) {
  for (std::int32_t i = 0; i < count_; ++i) {
    if (!driver_.Prepare(direction_, handle, buffers_[i])) return false;
    // Flagged one by one, so if the third buffer fails, Release unprepares just the first two.
    prepared_[i] = true;
  }
  return true;
}

void WaveBufferRing::Release(WaveHandle handle) {
  for (std::int32_t i = 0; i < count_; ++i) {
    if (prepared_[i] && handle != nullptr) driver_.Unprepare(direction_, handle, buffers_[i]);
    prepared_[i] = false;
    buffers_[i] = WaveBuffer{};
    memory_[i].reset();
  }
}
