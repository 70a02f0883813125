// Bringing a Stored block's samples back into memory: from its spill file
// as they were written, or from its sound file, where one read fills the
// blocks of every channel at that position.

#include <algorithm>
#include <limits>
#include <vector>

#include "samples/channel_fill.h"
#include "samples/sample_block_cache.h"

ChannelFill SampleBlockCache::FillOf(SampleBlock& block) noexcept {
  return ChannelFill{block.samples_, block.start_, block.frames_, block.format_, block.fileChannel_};
}

void SampleBlockCache::DeinterleaveInTiles(const CacheFile& file, SampleBlock* begin, const std::uint8_t* buffer,
                                           std::int64_t first, std::int32_t count, ReadTaker takes,
                                           std::int64_t rangeStart, std::int64_t rangeEnd) {
  std::vector<ChannelFill> fills;
  for (SampleBlock* b = begin; b != nullptr && b->start_ < first + count; b = file.blocks.Next(b)) {
    if (b->End() > first && takes(*b, rangeStart, rangeEnd)) fills.push_back(FillOf(*b));
  }
  FillFromFrames(SampleFrameLayout::Of(file), fills, buffer, first, count);
}

bool SampleBlockCache::ReadSoundRegion(CacheFile& file, const SampleBlock& block, std::uint8_t* buffer) {
  const std::uint64_t bytes = std::uint64_t(file.FrameBytes()) * std::uint64_t(block.frames_);
  if (bytes > std::numeric_limits<std::uint32_t>::max()) return false;
  std::lock_guard<std::mutex> io(ioLock_);
  const auto position = std::uint64_t(file.dataOffset + file.FrameBytes() * block.start_);
  return Succeeded(file.file.Seek(position)) && Succeeded(file.file.Read(buffer, std::uint32_t(bytes)));
}

SampleBlock* SampleBlockCache::FirstBlockOfRead(CacheFile& file, SampleBlock& block) noexcept {
  SampleBlock* b = &block;
  while (SampleBlock* previous = file.blocks.Previous(b)) {
    if (previous->start_ < block.start_) break;
    b = previous;
  }
  return b;
}

bool SampleBlockCache::StoredInsideRead(const SampleBlock& block, std::int64_t rangeStart,
                                        std::int64_t rangeEnd) noexcept {
  return block.residence_ == BlockResidence::Stored && block.start_ >= rangeStart && block.End() <= rangeEnd;
}

void SampleBlockCache::BecomeResidentFromRead(const LockToken& token, SampleBlock& block) {
  block.residence_ = BlockResidence::Resident;
  block.saved_ = true;
  // Its preload is done: were it left queued, a preload finishing after the
  // reader had used and dropped the block would read it in again.
  LeavePreloadQueue(block);
  AdmitBlock(token, block);
}

void SampleBlockCache::DistributeRead(const LockToken& token, CacheFile& file, SampleBlock& block,
                                      const std::uint8_t* buffer) {
  const std::int64_t readStart = block.start_;
  const std::int64_t readEnd = block.End();
  // The blocks that take the read are chosen once, before any is admitted:
  // admitting one may drop another channel's block at this position, which
  // is then Stored again without samples and must not pass for filled.
  std::vector<SampleBlock*> taking;
  std::vector<ChannelFill> fills;
  for (SampleBlock* t = FirstBlockOfRead(file, block); t != nullptr && t->start_ < readEnd; t = file.blocks.Next(t)) {
    if (!StoredInsideRead(*t, readStart, readEnd)) continue;
    if (t->samples_ == nullptr) t->samples_ = AllocateSamples(t->SampleBytes());
    taking.push_back(t);
    fills.push_back(FillOf(*t));
  }
  FillFromFrames(SampleFrameLayout::Of(file), fills, buffer, readStart, std::int32_t(readEnd - readStart));
  // Admitting the others must not spill the block that was asked for.
  ++block.pinCount_;
  for (SampleBlock* t : taking) BecomeResidentFromRead(token, *t);
  --block.pinCount_;
}

bool SampleBlockCache::EnsureLoaded(const LockToken& token, SampleBlock& block) {
  if (block.residence_ != BlockResidence::Stored) return true;
  CacheFile* file = block.file_;
  if (file == nullptr) return false;
  const std::size_t bytes = block.SampleBytes();

  if (file->spill) {
    // Read into fresh memory first: what could not be read is never shown
    // as the block's samples, and the block stays Stored.
    std::uint8_t* samples = AllocateSamples(bytes);
    bool read = false;
    {
      std::lock_guard<std::mutex> io(ioLock_);
      read = Succeeded(file->file.Seek(std::uint64_t(block.fileOffset_))) &&
             Succeeded(file->file.Read(samples, std::uint32_t(bytes)));
    }
    if (!read) {
      FreeSamples(samples);
      return false;
    }
    FreeSamples(block.samples_);
    block.samples_ = samples;
    block.residence_ = BlockResidence::Resident;
    LeavePreloadQueue(block);
    AdmitBlock(token, block);
    return true;
  }

  // A file being written holds no samples yet, whatever its name.
  if (IsHeldForWriting(*file)) {
    file->missing = true;
    return false;
  }
  if (!file->file.IsOpen()) {
    std::lock_guard<std::mutex> io(ioLock_);
    if (!Succeeded(file->file.Open(kFileReadOnly | kFileRandomAccess))) {
      file->missing = true;
      return false;
    }
  }
  const auto frameBytes = std::size_t(file->FrameBytes());
  Reserve(loadBuffer_, loadCapacity_, frameBytes * std::size_t(std::max(block.frames_, SampleBlock::kMaxFrames)));
  if (!ReadSoundRegion(*file, block, loadBuffer_.get())) {
    file->missing = true;
    CloseAfterFailedRead(*file);
    return false;
  }
  file->missing = false;
  DistributeRead(token, *file, block, loadBuffer_.get());
  return block.residence_ == BlockResidence::Resident;
}
