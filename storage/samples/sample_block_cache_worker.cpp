// The cache's worker: serves the preload queue, reads overviews of sound
// files and keeps the memory budget, waking at least once a second and every
// 50 ms while it has work left.

#include <optional>

#include "storage/samples/sample_block_cache.h"

void SampleBlockCache::Run() {
  while (!StopRequested()) {
    const std::uint32_t wait = Work();
    // Checked again because a stop may have been requested during the work, and waiting then would
    // delay the end of the thread.
    if (!StopRequested()) Wait(&wake_, wait);
  }
}

// Does one round and returns how long to wait before the next. Preloads are served at both ends,
// so that requests arriving during the overview and spill work do not wait for another round.
std::uint32_t SampleBlockCache::Work() {
  std::uint32_t wait = kIdleWaitMs;
  ServePreloads();
  bool overviews = false;
  {
    SampleCacheLock hold(lock_);
    // Copied under the lock, which is released before ReadOverview runs.
    overviews = overviewWork_;
  }
  if (overviews && ReadOverview()) wait = kBusyWaitMs;
  UpdateBudget();
  if (SpillPass()) wait = kBusyWaitMs;
  ServePreloads();
  return wait;
}

void SampleBlockCache::QueuePreload(SampleBlock& block) {
  if (block.residence_ != BlockResidence::Stored || PreloadList::IsLinked(&block)) return;
  // The first entry in an empty queue marks loading as unfinished; ServePreloads sets the event
  // again once the queue is empty.
  if (preloads_.IsEmpty()) allLoaded_.Reset();
  preloads_.PushBack(&block);
}

void SampleBlockCache::ServePreloads() {
  for (;;) {
    {
      SampleCacheLock hold(lock_);
      if (holdPreloads_ || preloads_.IsEmpty() || StopRequested()) {
        // When preloads are held back or a stop is requested with blocks still queued, the event
        // stays unset.
        if (preloads_.IsEmpty()) allLoaded_.Set();
        return;
      }
    }
    // Called without the cache lock, because it takes the project lock first and the cache lock
    // second; holding the cache lock here would reverse that order.
    ServeOnePreload();
  }
}

// Plans a read under both locks, reads with just the I/O lock held, then takes both again and
// checks that the plan still fits. Returns false if no Stored block was queued, true otherwise,
// even when the read failed.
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
  } plan;

  bool read = false;
  {
    std::optional<ProjectLockGuard> token(std::in_place, ProjectLockGuard::Mode::Shared);
    std::unique_lock<std::recursive_mutex> hold(lock_);
    SampleBlock* b = preloads_.First();
    // Blocks loaded or emptied since they were queued need no read.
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
      // Spill reads get memory of their own, which can be handed to the block; sound file reads go
      // to a reused buffer and are copied out.
      plan.owned = plan.target = AllocateSamples(plan.bytes);
    } else {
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
    }
    // The read holds only the I/O lock: the handle is shared with EnsureLoaded.
    std::unique_lock<std::mutex> io(ioLock_);
    // Released once the I/O lock is held, so other threads can use the cache during the slow read
    // but cannot move the file position.
    hold.unlock();
    token.reset();
    read = Succeeded(file->file.Seek(plan.position)) && Succeeded(file->file.Read(plan.target, plan.bytes));
    plan.path = file->file.Path();
  }

  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  SampleCacheLock hold(lock_);
  // The planned block may be gone by now, so its old pointer is compared but not followed; fields
  // are read through the present head of the queue.
  SampleBlock* b = preloads_.First();
  CacheFile* file = b == plan.block ? b->file_ : nullptr;
  // If the read succeeded but something differs, the data is dropped, and a block still queued is
  // planned afresh on the next call.
  const bool same = file != nullptr && b->residence_ == BlockResidence::Stored && file->spill == plan.spill &&
                    file->file.Path() == plan.path &&
                    (plan.spill ? std::uint64_t(b->fileOffset_) == plan.position && b->SampleBytes() == plan.bytes
                                : std::uint64_t(file->dataOffset + file->FrameBytes() * b->start_) == plan.position &&
                                      std::uint64_t(file->FrameBytes()) * std::uint64_t(b->frames_) == plan.bytes);
  if (!read) {
    // The block stays Stored and is loaded on demand later.
    if (same && !plan.spill) file->missing = true;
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
      DistributeRead(token, *file, *b, plan.target);
    }
  }
  // Null once the block has taken the memory, so this frees a spill read that failed or went
  // stale.
  FreeSamples(plan.owned);
  return true;
}
