/*
 * Reduces a channel to one minimum and maximum per pixel column and keeps the result between
 * paints. Update compares the mapping, the event's envelope, the sound and the data stamps with
 * those of the last computation, then reads either samples or overview tables, depending on the
 * frames per column. Both ways find their frames through FrameOfColumn and pass freshly written
 * columns to ApplyEventEnvelope when an editor's mapping draws an event. generation_ steers the
 * reuse: 0 means that no column can be kept, any other value is the stamp that blocks are compared
 * with.
 */
#include "gui/waveform/waveform_painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>

#include "engine/kernels/sample_format.h"
#include "model/events/event.h"
#include "model/timeline/position_conversion.h"
#include "model/sounds/sound.h"
#include "model/tracks/track.h"
#include "samples/sample_block.h"
#include "samples/sample_block_cache.h"
#include "samples/sample_data_stamp.h"
#include "samples/sound_channel.h"

namespace {

constexpr std::int64_t kSlot = SampleBlock::kOverviewSlotFrames;

// Start of the overview slot holding the frame: with 512-frame slots, frame 1000 gives 512.
std::int64_t FloorToSlot(std::int64_t frame) { return FloorDivide(frame, kSlot) * kSlot; }

// One sample of a block as a 32-bit full-scale value.
std::int32_t SampleValue(const std::uint8_t* samples, std::int32_t format, std::int64_t index) {
  switch (format) {
    case kFloat32: {
      float v;
      std::memcpy(&v, samples + index * 4, 4);
      // Clamped first, because converting a double outside the integer's range is undefined. 1.0
      // becomes 2147483647 and -1.0 becomes -2147483647.
      return static_cast<std::int32_t>(std::clamp(double(v), -1.0, 1.0) * 2147483647.0);
    }
    case kFloat64: {
      double v;
      std::memcpy(&v, samples + index * 8, 8);
      return static_cast<std::int32_t>(std::clamp(v, -1.0, 1.0) * 2147483647.0);
    }
    case kInt8:
      // Shifted as unsigned after sign extension, so the sample's sign bit lands in bit 31: -1
      // becomes 0xFF000000, which is -16777216.
      return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int8_t>(samples[index])) << 24);
    case kInt16: {
      std::int16_t v;
      std::memcpy(&v, samples + index * 2, 2);
      return static_cast<std::int32_t>(static_cast<std::uint32_t>(v) << 16);
    }
    case kInt24: {
      // Three bytes little-endian: the top byte carries the sign.
      const std::uint8_t* p = samples + index * 3;
      return static_cast<std::int32_t>(std::uint32_t(p[0]) << 8 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 24);
    }
    case kInt32: {
      std::int32_t v;
      std::memcpy(&v, samples + index * 4, 4);
      return v;
    }
    default:
      // A format not listed above reads as silence.
      return 0;
  }
}

std::int32_t ClampToInt32(double v) {
  return static_cast<std::int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
}

}  // namespace

// Maps a value to a row by integer arithmetic. The full 32-bit range drops 16 bits before and
// after multiplying by h: with h 100, the top gives row 0, value 0 gives 32767 * 100 >> 16 = 49
// and the lowest value gives 99.
std::int64_t WaveRowOfValue(std::int64_t value, std::int64_t top, std::int64_t bottom, std::int64_t h) noexcept {
  const std::int64_t size = top - bottom + 1;
  if (size == WaveformPainter::kFullSize)
    return std::int64_t((std::uint64_t(h) * (std::uint64_t(WaveformPainter::kFullTop - value) >> 16)) >> 16);
  if (value > top) return 0;
  if (value < bottom) return h - 1;
  // With fewer values than rows, the first and last value are stretched to the outer rows: range 3
  // to 0 on 10 rows puts value 2 on row 1 * 9 / 3 = 3 and value 0 on row 9. Otherwise several
  // values share a row: 199 to 0 on 100 rows puts value 0 on 199 * 100 / 200 = 99.
  return size < h ? (top - value) * (h - 1) / (size - 1) : (top - value) * h / size;
}

void WaveformPainter::SetRect(const Rect& rect) {
  if (rect == rect_) return;
  const bool widthChanged = rect.width != rect_.width;
  rect_ = rect;
  soundId_ = 0;
  Invalidate();
  // Only the width sets the number of columns; after a move or a change of height the same vector
  // is filled again.
  if (widthChanged) columns_.assign(static_cast<std::size_t>(std::max(rect.width, 0)), WaveColumn{});
}

// Needs no invalidation: the columns hold sample values, and the range matters only when these are
// turned into rows. Both ends belong to the range, hence the + 1.
void WaveformPainter::SetValueRange(std::int64_t top, std::int64_t bottom) noexcept {
  top_ = top;
  bottom_ = bottom;
  size_ = top - bottom + 1;
}

// Drops any editor mapping. A changed frame range is noticed by the next Update, which compares it
// with computedFirst_ and computedCount_.
void WaveformPainter::SetStandalone(std::int64_t first, std::int64_t count, const Rect& rect) {
  mapping_ = nullptr;
  firstFrame_ = first;
  frameCount_ = count;
  SetRect(rect);
}

// Decides whether a block must be read again. After Invalidate every block counts as newer;
// otherwise a block stamped exactly generation_ is already in the columns.
bool WaveformPainter::IsNewer(std::int32_t blockStamp) const noexcept {
  return generation_ == 0 || static_cast<std::int32_t>(blockStamp - generation_) > 0;
}

// ---------------------------------------------------------------------------
// The mapping.

int WaveformPainter::ColumnOfFrame(LockToken& token, std::int64_t frame) const {
  if (mapping_ == nullptr) {
    if (frameCount_ <= 0 || rect_.width <= 0) return rect_.x;
    // Signed: a frame before the first maps left of the rectangle.
    const std::int64_t column = FloorDivide(static_cast<__int128>(frame - firstFrame_) * rect_.width, frameCount_);
    // The limit keeps far-off frames within int, with room left to add rect_.x.
    return static_cast<int>(std::clamp<std::int64_t>(column, -0x40000000, 0x40000000)) + rect_.x;
  }
  return mapping_->ColumnOfFrame(token, frame, event_);
}

std::int64_t WaveformPainter::FrameOfColumn(LockToken& token, int x) const {
  if (mapping_ == nullptr) {
    if (rect_.width <= 0) return firstFrame_;
    // Also valid one past the last column, where it gives the exclusive end firstFrame_ +
    // frameCount_; the computations use that to bound the last column.
    return static_cast<std::int64_t>(x - rect_.x) * frameCount_ / rect_.width + firstFrame_;
  }
  return mapping_->FrameOfColumn(token, x, event_);
}

std::int32_t WaveformPainter::ValueAtY(const SoundChannel& channel, int y) const noexcept {
  std::int64_t top = top_;
  std::int64_t bottom = bottom_;
  const int h = rect_.height;
  const std::int32_t bits = channel.Bits();
  // Rounds the range inwards to whole quantisation steps when there are at least as many steps as
  // rows. At 16 bits the step is 65536, so a top of 0x7FFFFFFF becomes 0x7FFF0000 while a bottom
  // of -0x80000000 stays.
  if (bits >= 1 && bits <= 31 && (size_ >> (32 - bits)) >= h) {
    const std::int64_t step = std::int64_t(1) << (32 - bits);
    top = FloorDivide(top, step) * step;
    bottom = -FloorDivide(-bottom, step) * step;
  }
  if (y < rect_.y) return static_cast<std::int32_t>(top);
  if (y >= rect_.y + h || h <= 1) return static_cast<std::int32_t>(bottom);
  // Row 0 gives the top and row h - 1 the bottom, so a height of 1 has to leave above or this
  // would divide by zero.
  return static_cast<std::int32_t>(top - (top - bottom) * (y - rect_.y) / (h - 1));
}

// ---------------------------------------------------------------------------
// Computing the columns.

bool WaveformPainter::Update(LockToken& token, const Sound& sound, std::int32_t channelIndex, const SoundEvent* event) {
  // Set before any mapping call, since ColumnOfFrame and FrameOfColumn pass it on. The pointer is
  // kept after the return, so the event must outlive later calls of those two.
  event_ = event;
  const SoundChannel* channel = sound.GetChannel(channelIndex);
  if (mapping_ != nullptr) {
    if (const WaveformMapping::Key key = mapping_->CurrentKey(); key != mapKey_) {
      mapKey_ = key;
      Invalidate();
    }
  } else if (firstFrame_ != computedFirst_ || frameCount_ != computedCount_) {
    Invalidate();
  }
  std::int16_t gain = 0;
  std::int64_t fadeIn = 0;
  std::int64_t fadeOut = 0;
  const auto* track = event != nullptr ? static_cast<const Track*>(event->GetTrack()) : nullptr;
  // On a track with bounce enabled the gain and fades stay 0, so the event's sound is drawn
  // without its envelope.
  if (event != nullptr && (track == nullptr || !track->IsBounceEnabled())) {
    gain = event->gain;
    fadeIn = event->fadeIn;
    fadeOut = event->fadeOut;
  }
  if (gain != gain_ || fadeIn != fadeIn_ || fadeOut != fadeOut_) {
    gain_ = gain;
    fadeIn_ = fadeIn;
    fadeOut_ = fadeOut;
    Invalidate();
  }
  if (sound.GetId() != soundId_) {
    soundId_ = sound.GetId();
    Invalidate();
  }
  const std::int32_t undo = const_cast<Sound&>(sound).History().CurrentStamp();
  const std::uint32_t changes = channel != nullptr ? channel->ChangeCounter() : 0;
  // Any block written since (its stamp is newer) is found by the block walk.
  const std::int32_t stamp = SampleDataStamp.load(std::memory_order_relaxed);
  // A different undo stamp or change counter forces a new pass but leaves generation_ alone, so
  // that pass still skips blocks that are not newer. Stamp 0 is compared as 1 because 0 marks
  // invalid columns.
  if (computedOnce_ && generation_ != 0 && undo == undoStamp_ && changes == changeCounter_ &&
      (stamp == 0 ? 1 : stamp) == generation_)
    return false;
  undoStamp_ = undo;
  changeCounter_ = changes;
  computedFirst_ = firstFrame_;
  computedCount_ = frameCount_;
  computed_ = 0;
  const bool silent = channel == nullptr || rect_.width <= 0 || (mapping_ == nullptr && frameCount_ <= 0);
  if (silent) {
    std::fill(columns_.begin(), columns_.end(), WaveColumn{});
  } else {
    // Average frames per column over the whole width: 48000 frames on 800 columns make 60 and read
    // samples, 1000000 make 1250 and read the overview tables.
    const std::int64_t perColumn =
        (FrameOfColumn(token, rect_.x + rect_.width) - FrameOfColumn(token, rect_.x)) / rect_.width;
    if (perColumn <= kSampleReadLimit)
      ComputeSampleColumns(token, *channel);
    else
      ComputePeakColumns(token, *channel);
  }
  generation_ = stamp != 0 ? stamp : 1;
  computedOnce_ = true;
  return true;
}

// Walks the blocks in order while next marks the first column not yet settled. Changed blocks
// write their columns from there on, unchanged blocks only move next forward.
void WaveformPainter::ComputePeakColumns(LockToken& token, const SoundChannel& channel) {
  const int width = rect_.width;
  const std::int64_t a = FrameOfColumn(token, rect_.x);
  const std::int64_t z = FrameOfColumn(token, rect_.x + width);
  if (channel.FirstBlock() == nullptr) {
    std::fill(columns_.begin(), columns_.end(), WaveColumn{});
    return;
  }
  int next = 0;
  const SampleBlock* block = channel.FirstBlock();
  for (; block != nullptr && next < width; block = channel.NextBlock(block)) {
    if (block->End() <= a) continue;
    if (block->Start() >= z) break;
    if (!IsNewer(block->Stamp())) {
      // The columns up to this block's end keep their values from the last computation.
      next = std::max(next, ColumnOfFrame(token, block->End()) - rect_.x);
      continue;
    }
    int j = std::max(next, ColumnOfFrame(token, block->Start()) - rect_.x);
    if (block == channel.FirstBlock())
      for (int k = next; k < j && k < width; ++k) columns_[std::size_t(k)] = {};
    j = std::max(j, 0);
    const int first = j;
    for (; j < width; ++j) {
      const std::int64_t columnStart = FrameOfColumn(token, rect_.x + j);
      // The column's first slot starts at or after the block's end, so the column is left to the
      // next block.
      if (FloorToSlot(std::max(columnStart, block->Start())) >= block->End()) break;
      // A column that begins in an earlier block (only the first of the
      // block's columns can) takes that block's slots too, as when every
      // block is computed: its value does not hang on which blocks changed.
      const SampleBlock* from = block;
      if (columnStart < block->Start() && columnStart >= 0)
        if (const SampleBlock* earlier = channel.FindBlock(columnStart)) from = earlier;
      const std::int64_t g = FloorToSlot(std::max(columnStart, from->Start()));
      // The slots run from g up to but not including o. A column from frame 1000 to 1700 has g 512
      // and o 1536 and reads the slots at 512 and 1024.
      std::int64_t o = FloorToSlot(FrameOfColumn(token, rect_.x + j + 1));
      std::int32_t low = std::numeric_limits<std::int16_t>::max();
      std::int32_t high = std::numeric_limits<std::int16_t>::min();
      bool any = false;
      // The slots from g to o, continuing into the next blocks.
      for (const SampleBlock* b = from; b != nullptr; b = channel.NextBlock(b)) {
        // Overview tables are brought up to date only when a column needs them.
        if (!b->IsOverviewValid()) const_cast<SampleBlock*>(b)->ComputeOverview(token);
        const std::int64_t base = FloorToSlot(b->Start());
        const std::int64_t from = std::max(g, b->Start());
        // At least one slot is read even when both column edges fall into the same slot and o
        // equals g.
        const std::int64_t to = std::min(std::max(o, g + 1), b->End());
        const std::int16_t* minimums = b->Minimums();
        const std::int16_t* maximums = b->Maximums();
        const std::int64_t count = b->OverviewEntryCount();
        for (std::int64_t e = (from - base) / kSlot; e <= (to - base - 1) / kSlot && e < count; ++e) {
          low = std::min<std::int32_t>(low, minimums != nullptr ? minimums[e] : 0);
          high = std::max<std::int32_t>(high, maximums != nullptr ? maximums[e] : 0);
          any = true;
        }
        if (o <= b->End()) break;
      }
      if (!any) low = high = 0;
      // Widens the 16-bit peaks to 32-bit full scale; -32768 * 65536 is just the lowest 32-bit
      // value.
      columns_[std::size_t(j)] = {high * 65536, low * 65536};
      ++computed_;
    }
    next = j;
    if (mapping_ != nullptr && event_ != nullptr) ApplyEventEnvelope(token, first, j - first);
  }
  // The walk ran out of blocks, so the columns after the sound's end are cleared. A walk that
  // stopped at the right edge leaves block set.
  if (block == nullptr)
    for (int k = next; k < width; ++k) columns_[std::size_t(k)] = {};
}

void WaveformPainter::ComputeSampleColumns(LockToken& token, const SoundChannel& channel) {
  const int width = rect_.width;
  SampleBlockCache* cache = SampleBlockCache::Current();
  std::unique_lock<PriorityRecursiveMutex> hold;
  // Held for the whole walk, not taken anew for each block.
  if (cache != nullptr) hold = std::unique_lock<PriorityRecursiveMutex>(cache->Mutex());
  // The drawn event's envelope goes over each run of computed columns,
  // never again over the columns kept between them.
  int run = -1;
  const auto endRun = [&](int end) {
    if (run >= 0 && mapping_ != nullptr && event_ != nullptr) ApplyEventEnvelope(token, run, end - run);
    run = -1;
  };
  for (int j = 0; j < width; ++j) {
    const std::int64_t f0 = FrameOfColumn(token, rect_.x + j);
    // At least one frame, so that at high zoom, where neighbouring columns start on the same
    // frame, each of them still shows it.
    const std::int64_t f1 = std::max(FrameOfColumn(token, rect_.x + j + 1), f0 + 1);
    SampleBlock* block = f0 >= 0 ? channel.FindBlock(f0) : channel.FirstBlock();
    // Only columns of blocks changed since the last computation.
    bool newer = false;
    for (const SampleBlock* b = block; b != nullptr && b->Start() < f1; b = channel.NextBlock(b))
      newer = newer || IsNewer(b->Stamp());
    // Columns before the sound or outside its blocks are cleared. They need not end a run, since
    // scaling zeros changes nothing.
    if (block == nullptr || f1 <= 0) {
      columns_[std::size_t(j)] = {};
      ++computed_;
      continue;
    }
    if (!newer) {
      // This column already carries the envelope from an earlier pass, so the run must stop before
      // it.
      endRun(j);
      continue;
    }
    std::int32_t high = std::numeric_limits<std::int32_t>::min();
    std::int32_t low = std::numeric_limits<std::int32_t>::max();
    for (SampleBlock* b = block; b != nullptr && b->Start() < f1; b = channel.NextBlock(b)) {
      // Each BeginRead is paired with the EndAccess after the loop; a null result is drawn as
      // zeros.
      const auto* samples = static_cast<const std::uint8_t*>(b->BeginRead(token));
      const std::int64_t from = std::max(f0, b->Start()) - b->Start();
      const std::int64_t to = std::min(f1, b->End()) - b->Start();
      for (std::int64_t i = from; i < to; ++i) {
        const std::int32_t v = samples != nullptr ? SampleValue(samples, b->Format(), i) : 0;
        high = std::max(high, v);
        low = std::min(low, v);
      }
      b->EndAccess(token, false);
    }
    if (high < low) high = low = 0;
    columns_[std::size_t(j)] = {high, low};
    ++computed_;
    if (run < 0) run = j;
  }
  endRun(width);
}

// Scales the columns in place, so it may run only once on each freshly computed column. The
// columns are relative to the rectangle's left edge.
void WaveformPainter::ApplyEventEnvelope(LockToken& token, int first, int count) {
  if (event_ == nullptr || count <= 0) return;
  const int end = first + count;
  if (fadeIn_ != 0 || fadeOut_ != 0) {
    const std::int64_t offset = event_->sourceOffset;
    const std::int64_t length = event_->sampleLength;
    const int gs = ColumnOfFrame(token, offset) - rect_.x;
    const int gi = ColumnOfFrame(token, offset + fadeIn_) - rect_.x;
    // The loop runs only when gi is greater than gs, which also keeps the divisor above zero. With
    // gs 10 and gi 20, column 10 is silent, column 15 has half its height and column 20 is
    // untouched.
    for (int i = std::max(gs, first); i < std::min(gi, end); ++i) {
      WaveColumn& c = columns_[std::size_t(i)];
      c.maximum = static_cast<std::int32_t>(std::int64_t(c.maximum) * (i - gs) / (gi - gs));
      c.minimum = static_cast<std::int32_t>(std::int64_t(c.minimum) * (i - gs) / (gi - gs));
    }
    // A fade-out never starts before the fade-in ends: 1000 frames with two fades of 600 start it
    // at frame 600, not 400.
    const std::int64_t fadeOutStart = std::max(offset + length - fadeOut_, offset + fadeIn_);
    const int go = ColumnOfFrame(token, fadeOutStart) - rect_.x;
    const int ge = ColumnOfFrame(token, offset + length) - rect_.x;
    for (int i = std::max(go, first); i < std::min(ge, end); ++i) {
      WaveColumn& c = columns_[std::size_t(i)];
      c.maximum = static_cast<std::int32_t>(std::int64_t(c.maximum) * (ge - i) / (ge - go));
      c.minimum = static_cast<std::int32_t>(std::int64_t(c.minimum) * (ge - i) / (ge - go));
    }
  }
  if (gain_ != 0) {
    // The gain is in hundredths of a decibel: 600 gives 10 to the power 0.3, about 1.995.
    const double f = std::pow(10.0, gain_ / 100.0 / 20.0);
    for (int i = std::max(first, 0); i < end && i < static_cast<int>(columns_.size()); ++i) {
      WaveColumn& c = columns_[std::size_t(i)];
      // A boost can exceed 32 bits, so the result is limited before it is converted back.
      c.maximum = ClampToInt32(c.maximum * f);
      c.minimum = ClampToInt32(c.minimum * f);
    }
  }
}
