// The cache's worker: serves the preload queue, reads overviews of sound
// files and keeps the memory budget, waking at least once a second and every
// 50 ms while it has work left.

#include <algorithm>
#include <chrono>
#include <optional>
#include <utility>
#include <vector>

#include "samples/sample_block_cache.h"

void SampleBlockCache::Run() {
  while (!StopRequested()) {
    const std::uint32_t wait = Work();
    if (!StopRequested()) Wait(&wake_, wait);
  }
}

std::uint32_t SampleBlockCache::Work() {
  std::uint32_t wait = kIdleWaitMs;
  ServePreloads();
  bool overviews = false;
  {
    SampleCacheLock hold(lock_);
    overviews = overviewWork_;
  }
  if (overviews) wait = std::min(wait, ReadOverviewSlice());
  UpdateBudget();
  if (SpillPass()) wait = kBusyWaitMs;
  ServePreloads();
  return wait;
}

std::uint32_t SampleBlockCache::ReadOverviewSlice() {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kOverviewSliceMs);
  OverviewRead read = ReadOverview();
  if (read == OverviewRead::kNone) return kIdleWaitMs;
  while ((read == OverviewRead::kDone || read == OverviewRead::kGivenUp) && !StopRequested()) {
    if (std::chrono::steady_clock::now() >= end) return 0;  // more may be waiting: the next pass at once
    read = ReadOverview();
  }
  return kBusyWaitMs;
}

void SampleBlockCache::QueuePreload(SampleBlock& block) {
  if (block.residence_ != BlockResidence::Stored || PreloadList::IsLinked(&block)) return;
  if (preloads_.IsEmpty()) allLoaded_.Reset();
  preloads_.PushBack(&block);
}

void SampleBlockCache::ServePreloads() {
  for (;;) {
    {
      lock_.LockAhead();
      SampleCacheLock hold(lock_, std::adopt_lock);
      if (holdPreloads_ || preloads_.IsEmpty() || StopRequested()) {
        if (preloads_.IsEmpty()) allLoaded_.Set();
        return;
      }
    }
    ServeOnePreload();
  }
}

bool SampleBlockCache::ServeOnePreload() {
  // What the read is, so that it can be checked against the block after it.
  struct Plan {
    SampleBlock* block = nullptr;
    std::wstring path;
    bool spill = false;
    std::uint64_t position = 0;
    std::uint32_t bytes = 0;
    std::uint8_t* target = nullptr;
    std::uint8_t* owned = nullptr;  // spill reads: becomes the block's samples
    // Sound-file reads: the blocks the read fills, with samples of their
    // own, filled after the read without the cache lock, and the counter
    // that tells whether the blocks can still be trusted.
    SampleFrameLayout layout;
    std::int64_t first = 0;
    std::int32_t frames = 0;
    std::vector<SampleBlock*> fillBlocks;
    std::vector<ChannelFill> fills;  // fills[i] fills fillBlocks[i]
    std::int32_t counter = 0;
  } plan;

  bool read = false;
  {
    std::optional<ProjectLockGuard> token(std::in_place, ProjectLockGuard::Mode::Shared);
    // Ahead of the threads reading the blocks, which could otherwise keep
    // the worker out until they need the very blocks it was to read.
    lock_.LockAhead();
    std::unique_lock<PriorityRecursiveMutex> hold(lock_, std::adopt_lock);
    SampleBlock* b = preloads_.First();
    while (b != nullptr && b->residence_ != BlockResidence::Stored) {
      LeavePreloadQueue(*b);
      b = preloads_.First();
    }
    if (b == nullptr) return false;
    CacheFile* file = b->file_;
    if (file == nullptr) {
      LeavePreloadQueue(*b);
      return true;
    }
    plan.block = b;
    plan.spill = file->spill;
    if (file->spill) {
      plan.position = std::uint64_t(b->fileOffset_);
      plan.bytes = std::uint32_t(b->SampleBytes());
      plan.owned = plan.target = AllocateSamples(plan.bytes);
    } else {
      // Not read while the file is being written: the block stays Stored,
      // as after a failed read.
      if (IsHeldForWriting(*file)) {
        LeavePreloadQueue(*b);
        return true;
      }
      {
        std::lock_guard<std::mutex> io(ioLock_);
        if (!file->file.IsOpen() && !Succeeded(file->file.Open(kFileReadOnly | kFileRandomAccess))) {
          file->missing = true;
          LeavePreloadQueue(*b);
          return true;
        }
      }
      const auto frameBytes = std::size_t(file->FrameBytes());
      Reserve(backgroundBuffer_, backgroundCapacity_, frameBytes * std::size_t(SampleBlock::kMaxFrames));
      plan.position = std::uint64_t(file->dataOffset + file->FrameBytes() * b->start_);
      plan.bytes = std::uint32_t(frameBytes * std::size_t(b->frames_));
      plan.target = backgroundBuffer_.get();
      PlanFills(*file, *b, plan.fillBlocks, plan.fills);
      plan.layout = SampleFrameLayout::Of(*file);
      plan.first = b->start_;
      plan.frames = b->frames_;
      plan.counter = soundFileCounter_;
    }
    // The read holds only the I/O lock: the handle is shared with EnsureLoaded.
    std::unique_lock<std::mutex> io(ioLock_);
    hold.unlock();
    token.reset();
    read = Succeeded(file->file.Seek(plan.position)) && Succeeded(file->file.Read(plan.target, plan.bytes));
    plan.path = file->file.Path();
  }
  // Only this thread uses the fills' samples until they are handed over.
  if (read && !plan.fills.empty()) FillFromFrames(plan.layout, plan.fills, plan.target, plan.first, plan.frames);

  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  lock_.LockAhead();
  SampleCacheLock hold(lock_, std::adopt_lock);
  SampleBlock* b = preloads_.First();
  CacheFile* file = b == plan.block ? b->file_ : nullptr;
  const bool same = file != nullptr && b->residence_ == BlockResidence::Stored && file->spill == plan.spill &&
                    file->file.Path() == plan.path &&
                    (plan.spill ? std::uint64_t(b->fileOffset_) == plan.position && b->SampleBytes() == plan.bytes
                                : std::uint64_t(file->dataOffset + file->FrameBytes() * b->start_) == plan.position &&
                                      std::uint64_t(file->FrameBytes()) * std::uint64_t(b->frames_) == plan.bytes);
  if (!read) {
    // The block stays Stored and is loaded on demand later.
    if (same && !plan.spill) {
      file->missing = true;
      CloseAfterFailedRead(*file);
    }
    if (b == plan.block) LeavePreloadQueue(*b);
  } else if (same) {
    LeavePreloadQueue(*b);
    if (plan.spill) {
      FreeSamples(b->samples_);
      b->samples_ = plan.owned;
      plan.owned = nullptr;
      b->residence_ = BlockResidence::Resident;
      AdmitBlock(token, *b);
    } else {
      file->missing = false;
      if (soundFileCounter_ == plan.counter) {
        HandOverFills(token, *file, *b, plan.fillBlocks, plan.fills);
      } else {
        DistributeRead(token, *file, *b, plan.target);
      }
    }
  }
  FreeSamples(plan.owned);
  for (const ChannelFill& f : plan.fills) FreeSamples(f.samples);
  return true;
}

void SampleBlockCache::PlanFills(CacheFile& file, SampleBlock& block, std::vector<SampleBlock*>& blocks,
                                 std::vector<ChannelFill>& fills) {
  const std::int64_t readEnd = block.End();
  for (SampleBlock* b = FirstBlockOfRead(file, block); b != nullptr && b->start_ < readEnd; b = file.blocks.Next(b)) {
    if (!StoredInsideRead(*b, block.start_, readEnd)) continue;
    ChannelFill fill = FillOf(*b);
    fill.samples = AllocateSamples(b->SampleBytes());
    blocks.push_back(b);
    fills.push_back(fill);
  }
}

void SampleBlockCache::HandOverFills(const LockToken& token, CacheFile& file, SampleBlock& block,
                                     const std::vector<SampleBlock*>& blocks, std::vector<ChannelFill>& fills) {
  // Admitting the others must not spill the block that was asked for.
  ++block.pinCount_;
  for (std::size_t i = 0; i < fills.size(); ++i) {
    SampleBlock* b = blocks[i];
    ChannelFill& fill = fills[i];
    // With the counter unchanged no block has left the file, so every
    // planned block still lives; one that was loaded meanwhile, or changed,
    // keeps what it has.
    if (b->residence_ != BlockResidence::Stored || b->file_ != &file || b->start_ != fill.start ||
        b->frames_ != fill.frames || b->format_ != fill.format || b->fileChannel_ != fill.fileChannel) {
      continue;
    }
    FreeSamples(b->samples_);
    b->samples_ = std::exchange(fill.samples, nullptr);
    BecomeResidentFromRead(token, *b);
  }
  --block.pinCount_;
}
