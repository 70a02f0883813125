#pragma once
// The one owner of sample memory. It decides where the samples of every
// block live: in memory under a budget, in the sound file they were read
// from, or in a spill file in the cache folder that the least recently used
// blocks are written to when memory runs short. Its worker thread keeps the
// budget and reads the blocks the playback engine asks for ahead of time.
//
// Lock order: project lock (shared) before the cache lock before the I/O
// lock. Operations that take a LockToken and say "(locked)" need the caller
// to hold the cache lock.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/lists/intrusive_list.h"
#include "core/platform/waitable_event.h"
#include "core/project_lock.h"
#include "core/threads/priority_recursive_mutex.h"
#include "core/threads/thread.h"
#include "samples/cache_file.h"
#include "samples/channel_fill.h"
#include "samples/memory_budget.h"
#include "samples/overview_subject.h"
#include "samples/sample_block.h"

class SampleBlockCache : public Thread {
 public:
  // The zero buffer holds one block of the widest format.
  static constexpr std::size_t kZeroBufferBytes = std::size_t(SampleBlock::kMaxFrames) * 8;
  // A spill file takes blocks until it holds this many bytes.
  static constexpr std::int64_t kSpillFileBytes = 10000000;
  // The budget is recomputed at most this often.
  static constexpr std::uint32_t kBudgetIntervalMs = 10000;
  // A spill pass writes at most this many blocks.
  static constexpr int kWritesPerSpillPass = 5;
  static constexpr std::uint32_t kIdleWaitMs = 1000;
  static constexpr std::uint32_t kBusyWaitMs = 50;
  // A pass reads overviews, run after run, for about this long: many small
  // files get theirs in one pass, and the budget and the preloads are still
  // looked at this often.
  static constexpr std::uint32_t kOverviewSliceMs = 50;

  // Publishes itself as the process-wide cache. The worker is not started.
  SampleBlockCache();
  // Stops the worker, clears the process-wide pointer if it points here,
  // and closes every file, deleting the spill files.
  ~SampleBlockCache() override;
  SampleBlockCache(const SampleBlockCache&) = delete;
  SampleBlockCache& operator=(const SampleBlockCache&) = delete;

  // The living cache, or null.
  static SampleBlockCache* Current() noexcept;

  // Start-up as the application does it: the cache folder becomes the
  // system's temporary folder or, when there is none, `fallbackFolder`;
  // the first limit is computed; the worker starts unless told not to.
  void StartUp(const std::wstring& fallbackFolder, bool startWorker = true);

  // The cache lock: guards every block's residence, flags, samples and list
  // links and every list and counter of the cache. Re-entrant.
  PriorityRecursiveMutex& Mutex() noexcept { return lock_; }

  const std::uint8_t* ZeroBuffer() const noexcept { return zeros_.get(); }
  std::uint64_t MemoryInUse() const noexcept { return memoryInUse_.load(std::memory_order_relaxed); }
  std::uint64_t MemoryLimit() const noexcept { return memoryLimit_.load(std::memory_order_relaxed); }
  void SetMemoryLimit(std::uint64_t bytes) noexcept { memoryLimit_.store(bytes, std::memory_order_relaxed); }

  // The [Settings] CacheMaxMemMB value; the next budget uses a new one.
  void SetMaxMemMB(std::int32_t megabytes) noexcept { maxMemMB_.store(megabytes, std::memory_order_relaxed); }
  void SetMemoryStatusReader(MemoryStatusReader reader) noexcept { readMemoryStatus_ = reader; }

  // Where spill files go, and the start of their names: a per-process
  // prefix, so that two instances sharing the folder never meet.
  void SetCacheFolder(std::wstring folder) { cacheFolder_ = std::move(folder); }
  const std::wstring& CacheFolder() const noexcept { return cacheFolder_; }
  void SetSpillNamePrefix(std::wstring prefix) { spillPrefix_ = std::move(prefix); }

  // Files and binding.
  // A sound file's sample region, opened at once for random reads (a failed
  // open shows at the first read), or given the handle opened, a read-only
  // one for random access on the same path, which it takes over. Takes the
  // cache lock.
  CacheFile* AddSoundFile(const std::wstring& path, std::int64_t dataOffset, std::int32_t channels,
                          std::int32_t bytesPerSample, bool unsigned8, bool bigEndian, FileHandle* opened = nullptr);
  // (locked) Binds a block to a sound file's channel.
  void AttachBlock(const LockToken& token, SampleBlock& block, CacheFile* file, std::int32_t fileChannel,
                   const std::int16_t* minimums, const std::int16_t* maximums);
  // (locked) Unbinds a block; a file left without blocks is closed, and a
  // spill file deleted.
  void DetachBlock(const LockToken& token, SampleBlock& block) noexcept;
  // Closes the handles on `path` so that the file can be replaced; they
  // reopen on the next read. Takes the cache lock.
  void CloseSoundFile(const LockToken& token, const std::wstring& path);
  // Takes the block out of every list and destroys it with its memory.
  void FreeBlock(const LockToken& token, SampleBlock* block) noexcept;
  // Files being written or replaced. While a path is held no block is read
  // from a file of that name (such a read fails, as for a missing file) and
  // no handle on it is open: what is only half written is never taken for
  // samples, and the file can be replaced or deleted. Holds of one path
  // nest. Both take the cache lock; holding closes the handles on the path.
  void HoldForWriting(const LockToken& token, const std::wstring& path);
  void ReleaseFromWriting(const std::wstring& path);

  // Residence (all locked).
  // A block that is not Resident becomes Resident with samples and an
  // overview table (not cleared: the caller fills them).
  void PrepareWrite(const LockToken& token, SampleBlock& block);
  // Makes a Stored block's samples present; false when they could not be
  // read: the block then stays Stored, holds no memory, and its sound file
  // is marked missing.
  bool EnsureLoaded(const LockToken& token, SampleBlock& block);
  // Moves a Resident block to the most recently used end.
  void TouchBlock(SampleBlock& block) noexcept;
  // Counts a Resident block's memory, first spilling as many unpinned least
  // recently used blocks as it needs when that would exceed the limit.
  void AdmitBlock(const LockToken& token, SampleBlock& block);
  // Writes an unsaved block to a spill file and releases its memory; false
  // (block unchanged) when the write failed.
  bool SpillBlock(const LockToken& token, SampleBlock& block);
  // Binds a block to free space at the end of the newest spill file,
  // starting a new file when that is full.
  void AssignSpillSlot(const LockToken& token, SampleBlock& block);
  // Frees the samples and the overview table of a block, which becomes
  // Empty.
  void ReleaseSamples(SampleBlock& block) noexcept;
  // Gives a Resident block new samples of another size (format change).
  void ReplaceSamples(SampleBlock& block, std::uint8_t* samples, std::size_t oldBytes, std::size_t newBytes) noexcept;

  // Budget.
  // Recomputes the limit when the last computation is older than the
  // interval (always when `force`).
  void UpdateBudget(bool force = false);
  // Spills least recently used blocks while over the limit, writing at most
  // five; true when still over the limit.
  bool SpillPass();

  // Preloads, filled by the playback engine under the cache lock.
  // (locked) Queues a Stored block that is not queued yet.
  void QueuePreload(SampleBlock& block);
  // (locked) While set, the worker takes nothing from the queue.
  void SetHoldPreloads(bool hold) noexcept { holdPreloads_ = hold; }
  // Wakes the worker before its time-out.
  void Wake() noexcept { wake_.Set(); }
  // Set while the preload queue is empty.
  WaitableEvent& AllLoaded() noexcept { return allLoaded_; }

  // Asks the worker to read the overviews of a sound file's blocks for the
  // sound; it picks the request up on its next pass.
  void RequestOverview(const LockToken& token, CacheFile& file, OverviewSubject& sound);
  // Moves the file of the sound's first block to the front of the overview
  // reading when it still awaits overviews.
  void PrioritizeSound(const LockToken& token, OverviewSubject& sound);
  // Ends the overview reading of a file; stores the sound's overview when
  // every block of it has a valid one read from this file.
  void FinishOverview(const LockToken& token, CacheFile& file);
  // Process-wide: where finished overviews are stored (null: nowhere).
  static void SetOverviewStore(OverviewStore store) noexcept;
  // Hands the overview of a sound's channels, which the file at `path`
  // holds exactly, to that store; false when there is none or it failed.
  static bool StoreOverview(const LockToken& token, const std::wstring& path, std::int64_t frames,
                            std::span<const SoundChannel* const> channels);
  const CacheFile* FirstSoundFile() const noexcept { return soundFiles_.First(); }
  const CacheFile* NextSoundFile(const CacheFile* file) const noexcept { return soundFiles_.Next(file); }

  // One pass of the worker; returns how long it is to wait: none when it
  // stopped reading overviews only because its slice was used up.
  std::uint32_t Work();
  // Reads the queued blocks, one at a time, without holding the cache lock
  // over the read.
  void ServePreloads();

  // Sample memory as every block gets it: 64-byte aligned.
  static std::uint8_t* AllocateSamples(std::size_t bytes);
  static void FreeSamples(std::uint8_t* samples) noexcept;

  // Test views.
  std::size_t SpillFileCount() noexcept;
  const SampleBlock* LeastRecentlyUsed() const noexcept { return resident_.First(); }
  const SampleBlock* NextResident(const SampleBlock* block) const noexcept { return resident_.Next(block); }

 protected:
  void Run() override;

 private:
  using ResidentList = IntrusiveList<SampleBlock, ResidentBlockTag>;
  using FileBlocks = IntrusiveList<SampleBlock, FileBlockTag>;
  using PreloadList = IntrusiveList<SampleBlock, PreloadBlockTag>;
  using FileList = IntrusiveList<CacheFile, CacheFileTag>;

  void AdvanceSoundFileCounter() noexcept { soundFileCounter_ = (soundFileCounter_ + 1) | 1; }
  void LinkResident(SampleBlock& block) noexcept;
  void UnlinkResident(SampleBlock& block) noexcept;
  void LeavePreloadQueue(SampleBlock& block) noexcept;
  void DestroyFile(CacheFile* file) noexcept;
  // (locked) Whether the file's path is held for writing.
  bool IsHeldForWriting(const CacheFile& file) const;
  // (locked) Closes a sound file's handle after a read of it failed: the
  // next read opens the file again, whatever is at its path then.
  void CloseAfterFailedRead(CacheFile& file);
  CacheFile* CreateSpillFile();
  // Reads the frames of `block` from its sound file into `buffer` (which
  // holds at least frame size × frames bytes); false on any failure.
  bool ReadSoundRegion(CacheFile& file, const SampleBlock& block, std::uint8_t* buffer);
  // The first of the file's blocks starting where `block` starts (blocks of
  // other channels at the same frame come before it in the list).
  static SampleBlock* FirstBlockOfRead(CacheFile& file, SampleBlock& block) noexcept;
  // A ReadTaker: Stored blocks lying wholly inside [rangeStart, rangeEnd).
  static bool StoredInsideRead(const SampleBlock& block, std::int64_t rangeStart, std::int64_t rangeEnd) noexcept;
  // (locked) A block just filled from its sound file becomes Resident and
  // saved, leaves the preload queue and is admitted.
  void BecomeResidentFromRead(const LockToken& token, SampleBlock& block);
  // Fills every Stored block of the file lying inside the read of `block`'s
  // frames from the interleaved buffer.
  void DistributeRead(const LockToken& token, CacheFile& file, SampleBlock& block, const std::uint8_t* buffer);
  // What filling the block from a read needs of it.
  static ChannelFill FillOf(SampleBlock& block) noexcept;
  // Which blocks of a read take their part of the interleaved buffer.
  using ReadTaker = bool (*)(const SampleBlock& block, std::int64_t rangeStart, std::int64_t rangeEnd);
  // Gives every block from `begin` on that starts before the end of the
  // buffer's frames [first, first + count) and that `takes` accepts its
  // part of them.
  static void DeinterleaveInTiles(const CacheFile& file, SampleBlock* begin, const std::uint8_t* buffer,
                                  std::int64_t first, std::int32_t count, ReadTaker takes, std::int64_t rangeStart,
                                  std::int64_t rangeEnd);
  // Grows a buffer to at least `bytes`.
  static void Reserve(std::unique_ptr<std::uint8_t[]>& buffer, std::size_t& capacity, std::size_t bytes);
  // Serves the front of the preload queue; false when nothing was left.
  bool ServeOnePreload();
  // (locked) The Stored blocks that a read of `block`'s frames from its
  // sound file fills, each with fresh samples to be filled.
  // `blocks[i]` is the block that `fills[i]` fills.
  static void PlanFills(CacheFile& file, SampleBlock& block, std::vector<SampleBlock*>& blocks,
                        std::vector<ChannelFill>& fills);
  // (locked) Gives the planned blocks that are still Stored and unchanged
  // their filled samples (taken out of `fills`) and admits them.
  void HandOverFills(const LockToken& token, CacheFile& file, SampleBlock& block,
                     const std::vector<SampleBlock*>& blocks, std::vector<ChannelFill>& fills);
  // One run of blocks lacking overviews read from its file in pieces.
  enum class OverviewRead {
    kNone,     // no file has such a run
    kDone,     // the run was read to its end
    kGivenUp,  // a piece of the run could not be read: the file was given up
    kStopped,  // the files changed meanwhile
  };
  // A run is read from the first file, from the front of the list, that has
  // one and can be opened; those that cannot be opened now are marked
  // unreadable and go to the back of the list.
  OverviewRead ReadOverview();
  // (locked) The file's overview could not be read: the file counts as
  // missing and its sound is told (and told again once a later read of the
  // file works).
  void MarkOverviewUnreadable(CacheFile& file);
  // Overview runs one after the other until none is left, one stops or the
  // slice is used up; the wait that follows.
  std::uint32_t ReadOverviewSlice();
  // Gives the blocks overlapping [first, first + count) their part of the
  // piece; those complete by its end get overviews and are released again.
  // `resume` (null at the first piece of a range) is where the walk of the
  // file's blocks starts; it is moved on for the next piece, and stays
  // valid while the sound-file counter is unchanged, since every block
  // that leaves a sound file advances it.
  void ApplyOverviewPiece(const LockToken& token, CacheFile& file, std::int64_t rangeStart, std::int64_t first,
                          std::int32_t count, SampleBlock*& resume);
  void StoreOverviewIfComplete(const LockToken& token, CacheFile& file, OverviewSubject& sound);

  // The worker serving preloads takes it ahead of other threads.
  PriorityRecursiveMutex lock_;
  std::mutex ioLock_;
  WaitableEvent wake_{WaitableEvent::ResetMode::Auto};
  WaitableEvent allLoaded_{WaitableEvent::ResetMode::Manual, true};
  std::unique_ptr<std::uint8_t[]> zeros_;
  std::unique_ptr<std::uint8_t[]> loadBuffer_;
  std::size_t loadCapacity_ = 0;
  std::unique_ptr<std::uint8_t[]> backgroundBuffer_;
  std::size_t backgroundCapacity_ = 0;
  std::wstring cacheFolder_;
  std::wstring spillPrefix_;
  std::int32_t nextSpillNumber_ = 1;
  FileList spillFiles_;  // creation order; the last one is being filled
  FileList soundFiles_;
  std::vector<std::wstring> heldForWriting_;
  std::int32_t soundFileCounter_ = 0;
  bool holdPreloads_ = false;
  bool overviewWork_ = false;
  ResidentList resident_;  // front = least recently used
  PreloadList preloads_;
  std::atomic<std::uint64_t> memoryInUse_{0};
  std::atomic<std::uint64_t> memoryLimit_{kMinimumSampleMemory};
  std::atomic<std::int32_t> maxMemMB_{kDefaultCacheMaxMemMB};
  MemoryStatusReader readMemoryStatus_;
  std::uint32_t lastBudgetTime_ = 0;
  bool budgetComputed_ = false;
};

// A scoped hold of the cache lock.
using SampleCacheLock = std::lock_guard<PriorityRecursiveMutex>;
