#pragma once
// A run of at most 65536 frames of one channel in one sample format: the
// unit in which sample data is kept in memory, spilled, moved between
// channels and drawn. A block of silence holds no samples at all.
//
// Operations that touch samples, the residence or the overview table run
// with the caller holding the sample-block cache lock, unless they say that
// they take it themselves.

#include <cstddef>
#include <cstdint>

#include "core/lists/intrusive_list.h"
#include "core/project_lock.h"

struct CacheFile;
class SampleBlockCache;
struct ChannelBlockTag;
struct ResidentBlockTag;
struct FileBlockTag;
struct PreloadBlockTag;

enum class BlockResidence : std::uint8_t {
  Empty = 0,     // silence; reads as the cache's shared zero buffer
  Resident = 1,  // samples in memory, counted against the cache's budget
  Stored = 2,    // samples only in the attached file
};

class alignas(32) SampleBlock : public ListNode<ChannelBlockTag>,
                                public ListNode<ResidentBlockTag>,
                                public ListNode<FileBlockTag>,
                                public ListNode<PreloadBlockTag> {
 public:
  static constexpr std::int32_t kMaxFrames = 65536;
  static constexpr std::int32_t kOverviewSlotFrames = 512;

  // An Empty block, overview valid, not pinned, no file, stamp 0.
  SampleBlock(std::int64_t start, std::int32_t frames, std::int32_t format) noexcept;
  SampleBlock(const SampleBlock&) = delete;
  SampleBlock& operator=(const SampleBlock&) = delete;

  // Pins the block and returns its first sample: a Stored block is loaded, a
  // Resident one touched; an Empty block, and a block whose samples could
  // not be loaded, read as the shared zero buffer.
  const void* BeginRead(const LockToken& token);
  // Pins the block and returns its first sample, ready to be changed: an
  // Empty block gets zero-filled samples and overview table. Clears saved
  // and overview valid and stamps the block.
  void* BeginWrite(const LockToken& token);
  // Unpins; when asked, a saved block that is no longer pinned is spilled
  // (which only releases its memory, since its file holds it).
  void EndAccess(const LockToken& token, bool dropIfSaved);

  // Moves the block within its channel (takes the cache lock). A block bound
  // to a sound file is loaded and detached first, since the file no longer
  // holds it at the new position.
  void SetStart(const LockToken& token, std::int64_t start);
  // Frees the samples and the overview table (takes the cache lock).
  void MakeSilent();
  // Minimum and maximum per 512-frame channel slot (takes the cache lock).
  // A block found to be all zero is made silent when the project lock can
  // be had exclusively at once.
  void ComputeOverview(const LockToken& token);
  // Converts the samples to another format or narrows them to fewer bits
  // (takes the cache lock).
  void ConvertFormat(const LockToken& token, std::int32_t format, std::int32_t bits, std::int32_t oldFormat,
                     std::int32_t oldBits);

  // Binds the block to channel `fileChannel` of a sound file (takes the
  // cache lock). With both tables given (OverviewEntryCount() values each)
  // the overview is valid at once; otherwise the cache's worker computes it.
  void AttachToFile(const LockToken& token, CacheFile* file, std::int32_t fileChannel,
                    const std::int16_t* minimums = nullptr, const std::int16_t* maximums = nullptr);

  // Advances the sample-data stamp into this block.
  void Restamp() noexcept;

  std::int64_t Start() const noexcept { return start_; }
  std::int64_t End() const noexcept { return start_ + frames_; }
  std::int32_t Frames() const noexcept { return frames_; }
  std::int32_t Format() const noexcept { return format_; }
  std::int32_t BytesPerSample() const noexcept { return bytesPerSample_; }
  std::size_t SampleBytes() const noexcept { return std::size_t(frames_) * std::size_t(bytesPerSample_); }
  BlockResidence Residence() const noexcept { return residence_; }
  bool IsSaved() const noexcept { return saved_; }
  bool IsOverviewValid() const noexcept { return overviewValid_; }
  std::int32_t PinCount() const noexcept { return pinCount_; }
  std::int32_t Stamp() const noexcept { return stamp_; }
  CacheFile* File() const noexcept { return file_; }
  std::int64_t FileOffset() const noexcept { return fileOffset_; }
  std::int32_t FileChannel() const noexcept { return fileChannel_; }
  bool HasSamples() const noexcept { return samples_ != nullptr; }

  // The overview entries this block uses, and its minimum and maximum
  // tables (none while the block holds no table: then every value is 0).
  std::int32_t OverviewEntryCount() const noexcept;
  const std::int16_t* Minimums() const noexcept { return minimums_; }
  const std::int16_t* Maximums() const noexcept { return maximums_; }
  // Room of the overview table per side.
  static std::int32_t OverviewCapacity(std::int32_t frames) noexcept { return frames / kOverviewSlotFrames + 2; }
  // Gives the block its overview table (zeroed) if it has none yet.
  void EnsureOverviewTable() {
    if (minimums_ != nullptr) return;
    const std::int32_t capacity = OverviewCapacity(frames_);
    minimums_ = new std::int16_t[2 * std::size_t(capacity)]();
    maximums_ = minimums_ + capacity;
  }

 private:
  friend class SampleBlockCache;
  ~SampleBlock() = default;  // blocks are freed by SampleBlockCache::FreeBlock

  // Pins and makes the samples present as BeginRead does.
  const void* PinPresent(const LockToken& token, SampleBlockCache& cache);

  std::int32_t stamp_ = 0;
  std::int64_t start_;
  std::int32_t frames_;
  std::int32_t format_;
  std::int32_t bytesPerSample_;
  BlockResidence residence_ = BlockResidence::Empty;
  bool saved_ = false;
  bool overviewValid_ = true;
  std::int16_t* minimums_ = nullptr;  // the table: minimums, then maximums
  std::int16_t* maximums_ = nullptr;
  std::int32_t pinCount_ = 0;
  std::uint8_t* samples_ = nullptr;
  CacheFile* file_ = nullptr;
  std::int64_t fileOffset_ = 0;
  std::int32_t fileChannel_ = 0;
};
