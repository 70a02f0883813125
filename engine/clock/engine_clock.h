#pragma once
// Engine time: int64 microseconds of the audio stream, extrapolated with the
// millisecond system clock between device buffers; without an audio engine
// the system clock alone. The time source is injectable for tests.

#include <atomic>
#include <cstdint>

#include "engine/clock/position_slots.h"

class EngineClock {
 public:
  // Milliseconds of the system clock, 64-bit and monotonic.
  using MillisecondSource = std::int64_t (*)() noexcept;

  explicit EngineClock(MillisecondSource source = nullptr) noexcept;

  // Engine thread: follow an opened audio engine's published position, or
  // (null) the system clock alone.
  void Attach(const PositionSlots* slots, std::int32_t sampleRate) noexcept;
  void Detach() noexcept { Attach(nullptr, 0); }
  bool HasAudio() const noexcept { return slots_.load(std::memory_order_acquire) != nullptr; }

  struct TimeAndFrames {
    std::int64_t microseconds = 0;
    std::int64_t frames = 0;  // 0 without an audio engine
  };

  // Any thread.
  std::int64_t Now() const noexcept { return NowAndFrames().microseconds; }
  TimeAndFrames NowAndFrames() const noexcept;
  // A MIDI input stamp (microseconds on the millisecond system clock) in
  // engine time.
  std::int64_t InputStampToEngineTime(std::int64_t stampMicroseconds) const noexcept;
  // What is added to an engine time to get a stamp on the millisecond
  // system clock (the MIDI ports' clock): the inverse of the above.
  std::int64_t EngineToStampOffset() const noexcept { return -InputStampToEngineTime(0); }

 private:
  std::int64_t Milliseconds() const noexcept;

  MillisecondSource source_;
  std::atomic<const PositionSlots*> slots_{nullptr};
  std::atomic<std::int32_t> rate_{0};
};
