#pragma once
// Per-channel decaying peak with hold, maximum, clip indicator and an
// optional sliding RMS history of the blocks that pass a node.
//
// The meter kernels run on the audio thread; views read the channel records
// without locks. The fields a view reads or resets (peak, maximum, the clip
// countdown and the RMS windows) go through ReadShared/WriteShared on both
// sides, so a reading may mix two blocks but never tears a value. Configure
// allocates and runs on the engine thread while the owner is out of the
// graph; whoever reads a meter that Configure may replace needs the lock of
// the meter's owner.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/streams/audio_block.h"

constexpr std::int32_t kRmsWindowSlots = 16;

struct LevelMeterChannel {
  float peak = 0.0f;     // linear, full scale 1.0
  float maximum = 0.0f;  // the largest peak stored
  std::int32_t holdCountdown = 0;
  std::int32_t clipCountdown = 0;
  float rmsWindows[kRmsWindowSlots] = {};  // mean squares
  float oldestWindow = 0.0f;  // the value of the slot the current window replaces
  float runningSum = 0.0f;    // sum of squares of the current window
};

// Relaxed access to a record field that another thread reads or writes.
template <typename T>
T ReadShared(const T& field) noexcept {
  return std::atomic_ref<T>(const_cast<T&>(field)).load(std::memory_order_relaxed);
}
template <typename T>
void WriteShared(T& field, T value) noexcept {
  std::atomic_ref<T>(field).store(value, std::memory_order_relaxed);
}

// Samples per RMS window (process-wide).
std::int32_t RmsWindowLength() noexcept;
void SetRmsWindowLength(std::int32_t samples) noexcept;

enum LevelMeterMode : std::uint8_t { kMeterPeak = 0, kMeterPeakAndRms = 1 };

class LevelMeter {
 public:
  explicit LevelMeter(std::uint8_t mode = kMeterPeak) noexcept : mode_(mode) {}
  // The records of up to two channels live inside the meter.
  LevelMeter(const LevelMeter&) = delete;
  LevelMeter& operator=(const LevelMeter&) = delete;

  // Clears every record; the meter is idle afterwards. Counts of 0 or less
  // leave the meter without channels.
  void Configure(std::int32_t channels, std::int32_t sampleRate, std::int32_t blockSize);
  // Switching RMS on clears every channel's history.
  void SetMode(std::uint8_t mode) noexcept;

  // Meters one block through the kernel table (formats without a kernel
  // are not metered); may mark an all-zero block silent.
  void Measure(AudioBlock& block) noexcept;
  // One block without signal.
  void Decay() noexcept;

  std::int32_t ChannelCount() const noexcept { return channels_; }
  const LevelMeterChannel& Channel(std::int32_t c) const noexcept { return records_[std::size_t(c)]; }
  // For the views' hold resets, through WriteShared only.
  LevelMeterChannel& MutableChannel(std::int32_t c) noexcept { return records_[std::size_t(c)]; }
  std::uint8_t Mode() const noexcept { return mode_; }
  bool IsIdle() const noexcept { return idle_ != 0; }
  std::int32_t HoldBlocks() const noexcept { return holdBlocks_; }
  std::int32_t ClipHoldBlocks() const noexcept { return clipHoldBlocks_; }
  float DecayPerBlock() const noexcept { return decay_; }

  // Kernel side: one channel's block. Feed each sample through AddSquare
  // (RMS mode), then close it with EndChannel.
  struct RmsCursor {
    std::int32_t fill;
    std::int32_t slot;
    float sum;
  };
  // Meters one block from each channel's block peak, peakOf(channel).
  template <class PeakOf>
  void TakeBlockPeaks(AudioBlock& block, PeakOf&& peakOf) noexcept;
  RmsCursor BeginRms(std::int32_t channel) const noexcept;
  void AddSquare(std::int32_t channel, RmsCursor& cursor, float square) noexcept;
  void EndRms(std::int32_t channel, const RmsCursor& cursor) noexcept;
  void UpdatePeak(std::int32_t channel, float blockPeak, bool& busy) noexcept;
  void FinishBlock(AudioBlock& block, std::int32_t metered, bool allZero, bool busy) noexcept;

 private:
  // Peaks below this decay to zero.
  static constexpr float kPeakFloor = 1e-7f;

  void CloseWindow(LevelMeterChannel& record, RmsCursor& cursor) noexcept;
  void CommitRms() noexcept;
  bool DecayPeak(LevelMeterChannel& record) noexcept;

  std::int32_t channels_ = 0;
  std::int32_t blockSize_ = 0;
  LevelMeterChannel* records_ = nullptr;
  LevelMeterChannel recordsInPlace_[2];
  std::unique_ptr<LevelMeterChannel[]> recordMemory_;
  std::uint8_t mode_ = kMeterPeak;
  std::uint8_t idle_ = 1;
  std::int32_t holdBlocks_ = 0;
  std::int32_t clipHoldBlocks_ = 0;
  float decay_ = 0.0f;
  std::int32_t rmsFill_ = 0;
  std::int32_t rmsSlot_ = 0;
  // The cursor the block's channels end with, until the block is done.
  std::int32_t nextRmsFill_ = 0;
  std::int32_t nextRmsSlot_ = 0;
  std::uint8_t rmsPending_ = 0;
};

template <class PeakOf>
void LevelMeter::TakeBlockPeaks(AudioBlock& block, PeakOf&& peakOf) noexcept {
  const std::int32_t channels = channels_ < block.channels ? channels_ : block.channels;
  bool allZero = true;
  bool busy = false;
  for (std::int32_t c = 0; c < channels; ++c) {
    const float a = peakOf(c);
    allZero = allZero && a == 0.0f;
    UpdatePeak(c, a, busy);
  }
  FinishBlock(block, channels, allZero, busy);
}

inline void LevelMeter::UpdatePeak(std::int32_t channel, float a, bool& busy) noexcept {
  LevelMeterChannel& record = records_[std::size_t(channel)];
  if (a >= record.peak) {
    WriteShared(record.peak, a);
    if (a > ReadShared(record.maximum)) WriteShared(record.maximum, a);  // a view may reset it meanwhile
    record.holdCountdown = holdBlocks_;
    if (a > 1.0f) WriteShared(record.clipCountdown, clipHoldBlocks_);
  } else {
    if (record.clipCountdown > 0) {
      WriteShared(record.clipCountdown, record.clipCountdown - 1);
      busy = true;
    }
    if (record.holdCountdown > 0) {
      --record.holdCountdown;
    } else if (!(a == 0.0f && idle_)) {
      const float peak = std::max(record.peak - record.peak * decay_, a);
      WriteShared(record.peak, peak < kPeakFloor ? 0.0f : peak);
    }
  }
  if (record.peak != 0.0f || record.clipCountdown > 0) busy = true;
}
