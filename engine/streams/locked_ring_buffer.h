#pragma once
// A node over a ring of committed, locked memory: the input capture ring
// and the recording taps. The cycle writes blocks in at their stream
// position and later pulls mix them out from theirs.

#include <cstddef>
#include <cstdint>

#include "core/platform/locked_memory.h"
#include "engine/streams/stream_buffer.h"

class LockedRingBuffer : public StreamBuffer {
 public:
  // Capacity in frames; a ring whose memory could not be committed has
  // capacity 0 and neither stores nor mixes anything.
  LockedRingBuffer(std::int32_t format, ChannelLayout layout, std::int32_t capacityFrames) noexcept;
  ~LockedRingBuffer() override;

  bool IsRing() const noexcept override { return true; }
  bool MixesEachFrameOnce() const noexcept override { return true; }
  void Write(const AudioBlock& block, std::int32_t firstChannel, std::int32_t channels) noexcept override;
  void BeginCycle(const CycleStart& cycle) noexcept override;
  bool Process(const PullRequest& request) noexcept override;

  // Engine thread (feeding a sound player's ring): `frames` samples of one
  // channel in `sourceFormat` converted into the slots [slot, slot + frames),
  // which must lie inside the ring; a null source writes silence.
  void FillSlots(std::int32_t channel, std::int32_t slot, const void* source, std::int32_t sourceFormat,
                 std::int32_t frames) noexcept;

  std::int32_t CapacityFrames() const noexcept { return capacity_; }
  bool IsLocked() const noexcept { return memory_.locked; }
  // Engine thread (the recording commit reading a tap): where one channel's
  // sample of a stream frame lies, and how many samples follow it before
  // the ring wraps (capacity not 0).
  const std::uint8_t* SamplesAt(std::int32_t channel, std::int64_t position, std::int32_t& untilWrap) const noexcept {
    const std::int32_t index = RingIndex(position);
    untilWrap = capacity_ - index;
    return FrameAt(channel, index);
  }

 private:
  // A ring of at most this many bytes stays in the caches from its feed to
  // its read.
  static constexpr std::size_t kCachedRingBytes = 65536;
  // Asks the processor to bring the held frames of [position, position +
  // frames) of the channels into its caches (not for a ring that stays in
  // them).
  void PrefetchFrames(std::int32_t firstChannel, std::int32_t channels, std::int64_t position,
                      std::int32_t frames) const noexcept;
  void ReleaseMemory() noexcept { ReleaseLockedMemory(memory_); }
  std::uint8_t* FrameAt(std::int32_t channel, std::int64_t index) const noexcept;
  // The slot of a stream frame (capacity not 0).
  std::int32_t RingIndex(std::int64_t position) const noexcept;

  LockedMemory memory_;
  std::int32_t capacity_ = 0;
};
