#pragma once
// The one owner of sample memory: the cache lock, the shared zero buffer,
// the blocks' samples and overview tables and the memory they use.
//
// This is the part the blocks and channels need today. Every block here is
// Empty or Resident: nothing binds a block to a sound file or writes it to
// a spill file yet, so no block becomes Stored, and the budget, the spill
// files and the worker are still to come.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "core/lists/intrusive_list.h"
#include "core/project_lock.h"
#include "storage/samples/sample_block.h"

// The file a block is bound to: a region of a sound file or a spill file.
struct CacheFile {
  bool spill = false;
};

class SampleBlockCache {
 public:
  // The zero buffer holds one block of the widest format.
  static constexpr std::size_t kZeroBufferBytes = std::size_t(SampleBlock::kMaxFrames) * 8;

  // Publishes itself as the process-wide cache.
  SampleBlockCache();
  // Clears the process-wide pointer if it points here.
  ~SampleBlockCache();
  SampleBlockCache(const SampleBlockCache&) = delete;
  SampleBlockCache& operator=(const SampleBlockCache&) = delete;

  // The living cache, or null.
  static SampleBlockCache* Current() noexcept;

  // The cache lock: guards every block's residence, flags, samples and list
  // links. Re-entrant.
  std::recursive_mutex& Mutex() noexcept { return lock_; }

  const std::uint8_t* ZeroBuffer() const noexcept { return zeros_.get(); }
  std::uint64_t MemoryInUse() const noexcept { return memoryInUse_.load(std::memory_order_relaxed); }

  // A block that is not Resident becomes Resident with samples and an
  // overview table (not cleared: the caller fills them).
  void PrepareWrite(const LockToken& token, SampleBlock& block);
  // Makes a Stored block's samples present; false when they could not be
  // read (the block then stays Stored).
  bool EnsureLoaded(const LockToken& token, SampleBlock& block);
  // Moves a Resident block to the most recently used end.
  void TouchBlock(SampleBlock& block) noexcept;
  // Releases a saved block's memory (its file holds the samples); false when
  // the block could not be spilled.
  bool SpillBlock(const LockToken& token, SampleBlock& block);
  // Unbinds a block from its file.
  void DetachBlock(const LockToken& token, SampleBlock& block) noexcept;
  // Frees the samples and the overview table of a block, which becomes
  // Empty with its overview valid.
  void ReleaseSamples(SampleBlock& block) noexcept;
  // Gives a Resident block new samples of another size (format change).
  void ReplaceSamples(SampleBlock& block, std::uint8_t* samples, std::size_t oldBytes, std::size_t newBytes) noexcept;
  // Takes the block out of every list and destroys it with its memory.
  void FreeBlock(const LockToken& token, SampleBlock* block) noexcept;

  // Sample memory as every block gets it: 64-byte aligned.
  static std::uint8_t* AllocateSamples(std::size_t bytes);
  static void FreeSamples(std::uint8_t* samples) noexcept;

 private:
  void AdmitBlock(SampleBlock& block) noexcept;

  std::recursive_mutex lock_;
  std::unique_ptr<std::uint8_t[]> zeros_;
  std::atomic<std::uint64_t> memoryInUse_{0};
  IntrusiveList<SampleBlock, ResidentBlockTag> resident_;  // front = least recently used
};

// A scoped hold of the cache lock.
using SampleCacheLock = std::lock_guard<std::recursive_mutex>;
