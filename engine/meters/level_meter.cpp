/*
 * Keeps the peak, clip and RMS state of each channel, block by block. Measure sends a block with
 * signal to a kernel, which calls back into the RMS cursor methods, UpdatePeak and FinishBlock; a
 * silent block goes through Decay instead. All channels share one RMS position, which moves only
 * in CommitRms after the last channel. Once a block leaves no peak and no clip countdown, the
 * meter is idle and Decay returns at once.
 */
#include "engine/meters/level_meter.h"

#include <algorithm>
#include <iterator>

#include "engine/meters/meter_kernels.h"
#include "engine/streams/audio_block.h"

namespace {

std::atomic<std::int32_t>& WindowLength() noexcept {
  static std::atomic<std::int32_t> length{2756};
  return length;
}

}  // namespace

std::int32_t RmsWindowLength() noexcept { return WindowLength().load(std::memory_order_relaxed); }

void SetRmsWindowLength(std::int32_t samples) noexcept {
  // A length of 0 must not get in: Decay's inner loop would never use up its block, and the window
  // means would divide by zero.
  if (samples > 0) WindowLength().store(samples, std::memory_order_relaxed);
}

void LevelMeter::Configure(std::int32_t channels, std::int32_t sampleRate, std::int32_t blockSize) {
  channels = std::max(channels, 0);
  // The records are replaced only on the first call or when the channel count changes; otherwise
  // they are cleared in place.
  if (channels != channels_ || records_ == nullptr) {
    recordMemory_.reset();
    if (channels <= std::int32_t(std::size(recordsInPlace_))) {
      records_ = recordsInPlace_;
    } else {
      recordMemory_ = std::make_unique<LevelMeterChannel[]>(std::size_t(channels));
      records_ = recordMemory_.get();
    }
    channels_ = channels;
  }
  blockSize_ = std::max(blockSize, 0);
  std::fill(records_, records_ + channels_, LevelMeterChannel{});
  idle_ = 1;
  rmsFill_ = 0;
  rmsSlot_ = 0;
  rmsPending_ = 0;
  if (blockSize_ > 0 && sampleRate > 0) {
    // Times become whole blocks, rounded down. At 48,000 Hz with blocks of 512, the hold is 2400 /
    // 512 = 4 blocks, the clip hold 144,000 / 512 = 281 blocks, and the decay about 0.053 of the
    // peak per block.
    holdBlocks_ = sampleRate * 50 / 1000 / blockSize_;
    clipHoldBlocks_ = sampleRate * 3 / blockSize_;
    decay_ = 5.0f / static_cast<float>(sampleRate) * static_cast<float>(blockSize_);
  } else {
    holdBlocks_ = clipHoldBlocks_ = 0;
    decay_ = 0.0f;
  }
  SelectFloatPeakKernel(blockSize_);
}

void LevelMeter::SetMode(std::uint8_t mode) noexcept {
  if (mode == mode_) return;
  if (mode == kMeterPeakAndRms) {
    for (std::int32_t c = 0; c < channels_; ++c) {
      LevelMeterChannel& record = records_[std::size_t(c)];
      for (float& window : record.rmsWindows) WriteShared(window, 0.0f);
      record.oldestWindow = 0.0f;
      record.runningSum = 0.0f;
    }
    rmsFill_ = 0;
    rmsSlot_ = 0;
    rmsPending_ = 0;
  }
  mode_ = mode;
}

void LevelMeter::Measure(AudioBlock& block) noexcept {
  if (block.silent) {
    Decay();
    return;
  }
  if (MeterKernel kernel = MeterPeakKernels(mode_, block.format)) kernel(*this, block);
}

LevelMeter::RmsCursor LevelMeter::BeginRms(std::int32_t channel) const noexcept {
  return RmsCursor{rmsFill_, rmsSlot_, records_[std::size_t(channel)].runningSum};
}

void LevelMeter::CloseWindow(LevelMeterChannel& record, RmsCursor& cursor) noexcept {
  WriteShared(record.rmsWindows[cursor.slot], cursor.sum / static_cast<float>(cursor.fill));
  cursor.slot = (cursor.slot + 1) % kRmsWindowSlots;
  // EndRms will overwrite this slot with partial results, so its old value is saved first. The
  // slots form a ring: 15 is followed by 0.
  record.oldestWindow = record.rmsWindows[cursor.slot];
  cursor.fill = 0;
  cursor.sum = 0.0f;
}

void LevelMeter::AddSquare(std::int32_t channel, RmsCursor& cursor, float square) noexcept {
  cursor.sum += square;
  if (++cursor.fill >= RmsWindowLength()) CloseWindow(records_[std::size_t(channel)], cursor);
}

void LevelMeter::EndRms(std::int32_t channel, const RmsCursor& cursor) noexcept {
  LevelMeterChannel& record = records_[std::size_t(channel)];
  record.runningSum = cursor.sum;
  if (cursor.fill > 0) {
    // The open window replaces the oldest one gradually, so the RMS slides instead of jumping.
    // With 250 of 1000 samples filled, the slot holds 0.75 of the old mean square plus 0.25 of the
    // current mean.
    const float share = static_cast<float>(cursor.fill) / static_cast<float>(RmsWindowLength());
    WriteShared(record.rmsWindows[cursor.slot],
                (1.0f - share) * record.oldestWindow + (cursor.sum / static_cast<float>(cursor.fill)) * share);
  }
  // Every channel advances by the same samples: each starts from the
  // block's first cursor, and the last one's end becomes the common one
  // once the block is done (CommitRms).
  nextRmsFill_ = cursor.fill;
  nextRmsSlot_ = cursor.slot;
  rmsPending_ = 1;
}

void LevelMeter::CommitRms() noexcept {
  if (!rmsPending_) return;
  rmsFill_ = nextRmsFill_;
  rmsSlot_ = nextRmsSlot_;
  rmsPending_ = 0;
}

bool LevelMeter::DecayPeak(LevelMeterChannel& record) noexcept {
  const float peak = record.peak;
  if (peak == 0.0f) return false;
  const float decayed = peak - peak * decay_;
  // A proportional decay alone would only creep towards zero; the floor ends it, so that the meter
  // can become idle.
  WriteShared(record.peak, decayed < kPeakFloor ? 0.0f : decayed);
  return true;
}

void LevelMeter::FinishBlock(AudioBlock& block, std::int32_t metered, bool allZero, bool busy) noexcept {
  CommitRms();
  idle_ = busy ? 0 : 1;
  // With fewer metered channels than the block has, the others may still carry signal, so the
  // block is not marked silent.
  if (allZero && metered == block.channels) block.silent = 1;
}

void LevelMeter::Decay() noexcept {
  if (idle_) return;
  if (mode_ == kMeterPeakAndRms && blockSize_ > 0) {
    // Every window advances by one block of silence.
    const std::int32_t length = RmsWindowLength();
    for (std::int32_t c = 0; c < channels_; ++c) {
      RmsCursor cursor = BeginRms(c);
      for (std::int32_t left = blockSize_; left > 0;) {
        // A block may cross window borders. With a length of 1000, 900 already filled and a block
        // of 512, 100 samples close the window and 412 start the next. The sum gains nothing, as
        // silence has no squares.
        const std::int32_t take = std::min(length - cursor.fill, left);
        cursor.fill += take;
        left -= take;
        if (cursor.fill >= length) CloseWindow(records_[std::size_t(c)], cursor);
      }
      EndRms(c, cursor);
    }
    CommitRms();
  }
  bool busy = false;
  for (std::int32_t c = 0; c < channels_; ++c) {
    LevelMeterChannel& record = records_[std::size_t(c)];
    // Only one of these steps runs per block: the hold waits for the clip countdown, and the peak
    // falls only after both. In UpdatePeak the two countdowns run side by side.
    if (record.clipCountdown > 0) {
      WriteShared(record.clipCountdown, record.clipCountdown - 1);
      busy = true;
    } else if (record.holdCountdown > 0) {
      --record.holdCountdown;
    } else {
      DecayPeak(record);
    }
    if (record.peak != 0.0f || record.clipCountdown > 0) busy = true;
  }
  idle_ = busy ? 0 : 1;
}
