#pragma once
// One channel of a sound: an ordered chain of sample blocks, contiguous from
// frame 0. The channel does not own the blocks' memory: destroying it only
// unlinks them, and whoever owns them frees them through the cache.
//
// Structure changes (adding, moving, exchanging blocks) run under the
// project lock; they relink blocks and never copy samples, except where a
// block has to be split.

#include <cstdint>
#include <string>
#include <vector>

#include "core/lists/intrusive_list.h"
#include "core/project_lock.h"
#include "core/refs/object_ref.h"
#include "samples/sample_block.h"

class ProgressTask;

// The SampleFormat in which samples of `bits` bits are held in memory:
// -32 float32, -64 float64, up to 8 int8, up to 16 int16, else int32.
std::int32_t FormatFromBits(std::int32_t bits) noexcept;

class SoundChannel;

// New channels numbered by their place, with the speakers, bits and
// selection of `sources`, holding the frames [from, from + length) of each
// (nothing when length is 0 or less). With a progress record each channel
// reports into an equal share of its current range, which is restored
// afterwards. When samples of a source could not be read, `complete` (if
// given) is set false and the copying stops there: the copies are not whole.
std::vector<SoundChannel*> CopyChannels(const LockToken& token, const std::vector<SoundChannel*>& sources,
                                        std::int64_t from, std::int64_t length, ProgressTask* progress,
                                        bool* complete = nullptr);

class SoundChannel : public RefTarget {
 public:
  using BlockList = IntrusiveList<SampleBlock, ChannelBlockTag>;

  SoundChannel(std::uint32_t speaker, std::int32_t index, std::int32_t bits);
  ~SoundChannel() override;

  void SetSpeaker(const LockToken& token, std::uint32_t speaker, std::int32_t index);

  std::uint32_t Speaker() const noexcept { return speaker_; }
  const std::wstring& Name() const noexcept { return name_; }
  std::int32_t Bits() const noexcept { return bits_; }
  std::int32_t Format() const noexcept { return format_; }
  std::uint32_t ChangeCounter() const noexcept { return changeCounter_; }
  bool IsSelected() const noexcept { return selected_; }
  void SetSelected(bool selected) noexcept { selected_ = selected; }

  const BlockList& Blocks() const noexcept { return blocks_; }
  SampleBlock* FirstBlock() const noexcept { return blocks_.First(); }
  SampleBlock* NextBlock(const SampleBlock* block) const noexcept { return blocks_.Next(block); }
  std::int32_t BlockCount() const noexcept;
  // The last block's end, 0 without blocks.
  std::int64_t Length() const noexcept;
  // The block that holds the frame, or none past the end.
  SampleBlock* FindBlock(std::int64_t position) const noexcept;

  // Appends Empty blocks up to `frames`; false when the channel is already
  // that long (it never shortens).
  bool ExtendTo(const LockToken& token, std::int64_t frames);
  // Releases every block from `frames` on, splitting the one across it.
  void TruncateTo(const LockToken& token, std::int64_t frames);
  // Frees the blocks of [at, at + count), splitting the ones across its
  // edges, and moves the later blocks down by `count`.
  void RemoveRange(const LockToken& token, std::int64_t at, std::int64_t count);
  // Takes the new bits (and the format they are held in), converting the
  // blocks when the format changes or the bits become fewer.
  void ChangeBits(const LockToken& token, std::int32_t bits);
  // Makes a block boundary at the position (nothing when there is one).
  void SplitAt(const LockToken& token, std::int64_t position);
  // Inserts `count` frames of silence, moving the later blocks.
  void InsertSilence(const LockToken& token, std::int64_t position, std::int64_t count);
  // Writes `count` frames of `source` from `from` here at `to`, converted to
  // this channel's format; beyond the source's end, silence. False, at the
  // first source block whose samples could not be read (never taken for
  // silence), with the frames before it written.
  bool CopyRange(const LockToken& token, std::int64_t to, std::int64_t count, SoundChannel& source,
                 std::int64_t from, ProgressTask* progress);
  // Swaps the blocks of [at, at + count) with the other channel's first
  // `count` frames; doing it twice restores both channels.
  void ExchangeRange(const LockToken& token, std::int64_t at, std::int64_t count, SoundChannel& other);
  // Reads every block of [first, end) that only its sound file holds into
  // memory, as an edit that splits, moves, converts or reads those blocks
  // needs; false at the first that cannot be read, before the edit has
  // changed anything (takes the cache lock). Loaded blocks stay bound to
  // their file.
  bool LoadRange(const LockToken& token, std::int64_t first, std::int64_t end);
  // Frees every block through the cache and marks the channel changed.
  void ReleaseBlocks(const LockToken& token);
  // Computes every invalid overview, in order.
  void ComputeOverviews(const LockToken& token, ProgressTask* progress);
  // Moves the block (out of any channel) before `before`, or to the end.
  void InsertBlockBefore(SampleBlock* block, SampleBlock* before) noexcept;

 private:
  void Changed() noexcept;
  // The first block that starts at or after the position.
  SampleBlock* FirstBlockFrom(std::int64_t position) const noexcept;
  // Empty blocks of at most 65536 frames over [start, start + count), each
  // stamped, linked before `before`.
  void LinkSilence(std::int64_t start, std::int64_t count, SampleBlock* before);

  std::uint32_t speaker_ = 0;
  std::wstring name_;
  std::int32_t bits_;
  std::int32_t format_;
  BlockList blocks_;
  std::uint32_t changeCounter_ = 0;
  bool selected_ = true;
};
