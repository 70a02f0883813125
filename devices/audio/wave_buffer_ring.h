#pragma once
// The wave buffers of one open MME device, used in turn: allocated,
// prepared and released on the engine thread; queued and checked on the
// streaming thread, which never allocates.

#include <cstdint>
#include <memory>

#include "devices/audio/wave_driver.h"

class WaveBufferRing {
 public:
  static constexpr std::int32_t kMaxBuffers = 4;

  WaveBufferRing(WaveDriver& driver, WaveDirection direction, std::int32_t count) noexcept
      : driver_(driver), direction_(direction), count_(count) {}
  ~WaveBufferRing() { Release(); }
  WaveBufferRing(const WaveBufferRing&) = delete;
  WaveBufferRing& operator=(const WaveBufferRing&) = delete;

  // Allocates every buffer with `bytes` zeroed bytes.
  void Allocate(std::uint32_t bytes);
  // Prepares every buffer for the open device; false on the first failure.
  bool PrepareAll(WaveHandle handle);
  bool Queue(WaveHandle handle, std::int32_t index) noexcept { return driver_.Queue(direction_, handle, buffers_[index]); }
  bool IsDone(std::int32_t index) const noexcept { return driver_.IsDone(buffers_[index]); }
  // Unprepares what was prepared and frees the memory.
  void Release(WaveHandle handle = nullptr);

  WaveBuffer& Buffer(std::int32_t index) noexcept { return buffers_[index]; }
  std::int32_t Count() const noexcept { return count_; }
  std::int32_t Next(std::int32_t index) const noexcept { return index + 1 < count_ ? index + 1 : 0; }

 private:
  WaveDriver& driver_;
  WaveDirection direction_;
  std::int32_t count_;
  WaveBuffer buffers_[kMaxBuffers];
  std::unique_ptr<std::uint8_t[]> memory_[kMaxBuffers];
  bool prepared_[kMaxBuffers] = {};
};
