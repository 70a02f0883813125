#include "samples/sample_block.h"

#include <cstring>

#include "engine/kernels/kernel_tables.h"
#include "engine/kernels/sample_format.h"
#include "samples/sample_block_cache.h"
#include "samples/sample_data_stamp.h"

namespace {

SampleBlockCache& Cache() { return *SampleBlockCache::Current(); }

}  // namespace

SampleBlock::SampleBlock(std::int64_t start, std::int32_t frames, std::int32_t format) noexcept
    : start_(start), frames_(frames), format_(format), bytesPerSample_(::BytesPerSample(format)) {}

void SampleBlock::Restamp() noexcept { stamp_ = NextSampleDataStamp(); }

std::int32_t SampleBlock::OverviewEntryCount() const noexcept {
  if (frames_ <= 0) return 0;
  return std::int32_t((start_ + frames_ - 1) / kOverviewSlotFrames - start_ / kOverviewSlotFrames + 1);
}

const void* SampleBlock::PinPresent(const LockToken& token, SampleBlockCache& cache) {
  ++pinCount_;
  if (residence_ == BlockResidence::Stored && !cache.EnsureLoaded(token, *this)) {
    // Samples that could not be read are silence, never stale memory.
    return cache.ZeroBuffer();
  }
  if (residence_ == BlockResidence::Resident) {
    cache.TouchBlock(*this);
    return samples_;
  }
  return cache.ZeroBuffer();
}

const void* SampleBlock::BeginRead(const LockToken& token) { return PinPresent(token, Cache()); }

void* SampleBlock::BeginWrite(const LockToken& token) {
  SampleBlockCache& cache = Cache();
  ++pinCount_;
  if (residence_ == BlockResidence::Stored && !cache.EnsureLoaded(token, *this)) {
    // What could not be read is silence; the writer starts from zeros.
    cache.DetachBlock(token, *this);
    residence_ = BlockResidence::Empty;
  }
  if (residence_ == BlockResidence::Empty) {
    cache.PrepareWrite(token, *this);
    std::memset(samples_, 0, SampleBytes());
    std::memset(minimums_, 0, 2 * sizeof(std::int16_t) * std::size_t(OverviewCapacity(frames_)));
  } else {
    cache.TouchBlock(*this);
  }
  saved_ = false;
  overviewValid_ = false;
  Restamp();
  return samples_;
}

void SampleBlock::EndAccess(const LockToken& token, bool dropIfSaved) {
  if (pinCount_ > 0) --pinCount_;
  if (dropIfSaved && saved_ && pinCount_ == 0) Cache().SpillBlock(token, *this);
}

void SampleBlock::AttachToFile(const LockToken& token, CacheFile* file, std::int32_t fileChannel,
                               const std::int16_t* minimums, const std::int16_t* maximums) {
  SampleBlockCache& cache = Cache();
  SampleCacheLock hold(cache.Mutex());
  cache.AttachBlock(token, *this, file, fileChannel, minimums, maximums);
}

void SampleBlock::SetStart(const LockToken& token, std::int64_t start) {
  if (start == start_) return;
  if (file_ != nullptr && !file_->spill) {
    SampleBlockCache& cache = Cache();
    SampleCacheLock hold(cache.Mutex());
    if (residence_ != BlockResidence::Resident) cache.EnsureLoaded(token, *this);
    cache.DetachBlock(token, *this);
  }
  start_ = start;
  overviewValid_ = false;
  Restamp();
}

void SampleBlock::MakeSilent() {
  if (residence_ == BlockResidence::Empty) return;
  SampleBlockCache& cache = Cache();
  SampleCacheLock hold(cache.Mutex());
  cache.ReleaseSamples(*this);
  overviewValid_ = true;
  Restamp();
}

void SampleBlock::ComputeOverview(const LockToken& token) {
  if (residence_ == BlockResidence::Stored) return;  // made from the file by the cache's worker
  SampleBlockCache& cache = Cache();
  SampleCacheLock hold(cache.Mutex());
  if (residence_ == BlockResidence::Resident && !overviewValid_) {
    const OverviewScan scan = SampleKernels().OverviewScanKernels[format_];
    bool allZero = true;
    std::int32_t entry = 0;
    std::int32_t at = 0;
    std::int32_t chunk = kOverviewSlotFrames - std::int32_t(start_ % kOverviewSlotFrames);
    while (at < frames_) {
      if (chunk > frames_ - at) chunk = frames_ - at;
      const auto* samples = static_cast<const std::uint8_t*>(PinPresent(token, cache));
      const OverviewRange range = scan(samples + std::size_t(at) * bytesPerSample_, chunk);
      EndAccess(token, false);
      minimums_[entry] = range.minimum;
      maximums_[entry] = range.maximum;
      allZero = allZero && range.minimum == 0 && range.maximum == 0;
      ++entry;
      at += chunk;
      chunk = kOverviewSlotFrames;
    }
    // A zero overview only says that every sample rounds to 0 at 16 bits:
    // quiet deep samples and negative zeros must stay.
    if (allZero && std::memcmp(samples_, cache.ZeroBuffer(), SampleBytes()) == 0) {
      if (ProjectLock::OwnedGuard exclusive = ProjectLock::Global().TryLockExclusive()) MakeSilent();
    }
  }
  overviewValid_ = true;
}

void SampleBlock::ConvertFormat(const LockToken& token, std::int32_t format, std::int32_t bits,
                                std::int32_t oldFormat, std::int32_t oldBits) {
  SampleBlockCache& cache = Cache();
  SampleCacheLock hold(cache.Mutex());
  if (residence_ == BlockResidence::Stored && !cache.EnsureLoaded(token, *this)) {
    // Unreadable samples already read as silence; in the new format they
    // are silence too.
    residence_ = BlockResidence::Empty;
    overviewValid_ = true;
  }
  if (file_ != nullptr) cache.DetachBlock(token, *this);

  if (residence_ == BlockResidence::Resident && format != oldFormat) {
    const std::size_t oldBytes = SampleBytes();
    const std::size_t newBytes = std::size_t(frames_) * std::size_t(::BytesPerSample(format));
    std::uint8_t* converted = SampleBlockCache::AllocateSamples(newBytes);
    KernelArgs args;
    args.frames = frames_;
    args.source = samples_;
    args.destination = converted;
    args.sourceFormat = oldFormat;
    args.destinationFormat = format;
    args.sourceExtra = oldBits > 0 ? oldBits : 0;
    args.destinationExtra = bits > 0 ? bits : 0;
    SampleKernels().FileConvertKernels[FormatPairIndex(oldFormat, format)](args);
    cache.ReplaceSamples(*this, converted, oldBytes, newBytes);
    overviewValid_ = false;
    Restamp();
  } else if (residence_ == BlockResidence::Resident && bits > 0 && bits < oldBits &&
             (format == kInt16 || format == kInt32)) {
    if (format == kInt16) {
      auto* s = reinterpret_cast<std::int16_t*>(samples_);
      const auto mask = static_cast<std::int16_t>(~0u << (16 - bits));
      for (std::int32_t j = 0; j < frames_; ++j) s[j] = std::int16_t(s[j] & mask);
    } else {
      auto* s = reinterpret_cast<std::int32_t*>(samples_);
      const auto mask = static_cast<std::int32_t>(~0u << (32 - bits));
      for (std::int32_t j = 0; j < frames_; ++j) s[j] &= mask;
    }
    if (bits < 16) overviewValid_ = false;
    Restamp();
  }
  format_ = format;
  bytesPerSample_ = ::BytesPerSample(format);
}
