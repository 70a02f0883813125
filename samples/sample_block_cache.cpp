#include "samples/sample_block_cache.h"

#include <new>

#include "core/platform/clock.h"
#include "core/platform/thread_services.h"
#include "core/system/temp_folder.h"
#include "samples/sample_buffer_pool.h"

namespace {
std::atomic<SampleBlockCache*> current{nullptr};
}  // namespace

SampleBlockCache::SampleBlockCache()
    : zeros_(new std::uint8_t[kZeroBufferBytes]()),
      spillPrefix_(L"P" + std::to_wstring(CurrentProcessId()) + L"-"),
      readMemoryStatus_(&ReadMemoryStatus) {
  current.store(this, std::memory_order_release);
}

SampleBlockCache::~SampleBlockCache() {
  Stop();
  SampleBlockCache* self = this;
  current.compare_exchange_strong(self, nullptr);
  SampleCacheLock hold(lock_);
  for (FileList* files : {&spillFiles_, &soundFiles_}) {
    while (CacheFile* file = files->First()) {
      for (SampleBlock* b = file->blocks.First(); b != nullptr; b = file->blocks.Next(b)) b->file_ = nullptr;
      file->blocks.UnlinkAll();
      DestroyFile(file);
    }
  }
  preloads_.UnlinkAll();
  resident_.UnlinkAll();
}

SampleBlockCache* SampleBlockCache::Current() noexcept { return current.load(std::memory_order_acquire); }

void SampleBlockCache::StartUp(const std::wstring& fallbackFolder, bool startWorker) {
  {
    SampleCacheLock hold(lock_);
    std::wstring folder;
    cacheFolder_ = GetTempFolder(&folder) ? folder : fallbackFolder;
    AdvanceSoundFileCounter();
  }
  UpdateBudget(true);
  if (startWorker) Start();
}

std::uint8_t* SampleBlockCache::AllocateSamples(std::size_t bytes) { return TheSampleBufferPool().Take(bytes); }

void SampleBlockCache::FreeSamples(std::uint8_t* samples) noexcept { TheSampleBufferPool().Give(samples); }

void SampleBlockCache::Reserve(std::unique_ptr<std::uint8_t[]>& buffer, std::size_t& capacity, std::size_t bytes) {
  if (capacity >= bytes) return;
  buffer.reset(new std::uint8_t[bytes]);
  capacity = bytes;
}

void SampleBlockCache::LinkResident(SampleBlock& block) noexcept {
  resident_.PushBack(&block);
  memoryInUse_.fetch_add(block.SampleBytes(), std::memory_order_relaxed);
}

void SampleBlockCache::UnlinkResident(SampleBlock& block) noexcept {
  if (!ResidentList::IsLinked(&block)) return;
  ResidentList::Unlink(&block);
  memoryInUse_.fetch_sub(block.SampleBytes(), std::memory_order_relaxed);
}

void SampleBlockCache::AdmitBlock(const LockToken& token, SampleBlock& block) {
  std::uint64_t needed = block.SampleBytes();
  if (MemoryLimit() < MemoryInUse() + needed) {
    SampleBlock* b = resident_.First();
    while (b != nullptr && needed > 0) {
      SampleBlock* next = resident_.Next(b);
      if (b->pinCount_ == 0) {
        const std::uint64_t size = b->SampleBytes();
        SpillBlock(token, *b);
        needed = needed > size ? needed - size : 0;
      }
      b = next;
    }
  }
  LinkResident(block);
}

void SampleBlockCache::PrepareWrite(const LockToken& token, SampleBlock& block) {
  if (block.residence_ == BlockResidence::Resident) return;
  block.EnsureOverviewTable();
  if (block.samples_ == nullptr) block.samples_ = AllocateSamples(block.SampleBytes());
  block.residence_ = BlockResidence::Resident;
  AdmitBlock(token, block);
}

void SampleBlockCache::TouchBlock(SampleBlock& block) noexcept {
  if (block.residence_ != BlockResidence::Resident || !ResidentList::IsLinked(&block)) return;
  ResidentList::Unlink(&block);
  resident_.PushBack(&block);
}

void SampleBlockCache::ReleaseSamples(SampleBlock& block) noexcept {
  UnlinkResident(block);
  FreeSamples(block.samples_);
  delete[] block.minimums_;
  block.samples_ = nullptr;
  block.minimums_ = nullptr;
  block.maximums_ = nullptr;
  block.residence_ = BlockResidence::Empty;
}

void SampleBlockCache::ReplaceSamples(SampleBlock& block, std::uint8_t* samples, std::size_t oldBytes,
                                      std::size_t newBytes) noexcept {
  FreeSamples(block.samples_);
  block.samples_ = samples;
  if (ResidentList::IsLinked(&block)) {
    memoryInUse_.fetch_add(newBytes, std::memory_order_relaxed);
    memoryInUse_.fetch_sub(oldBytes, std::memory_order_relaxed);
  }
}

void SampleBlockCache::FreeBlock(const LockToken& token, SampleBlock* block) noexcept {
  if (block == nullptr) return;
  SampleCacheLock hold(lock_);
  if (block->file_ != nullptr) DetachBlock(token, *block);
  LeavePreloadQueue(*block);
  ReleaseSamples(*block);
  ListNode<ChannelBlockTag>* channelLink = block;
  channelLink->UnlinkLinks();
  delete block;
}

void SampleBlockCache::UpdateBudget(bool force) {
  SampleCacheLock hold(lock_);
  const std::uint32_t now = MillisecondTime();
  if (!force && budgetComputed_ && now - lastBudgetTime_ <= kBudgetIntervalMs) return;
  lastBudgetTime_ = now;
  budgetComputed_ = true;
  MemoryStatus status;
  // Without figures the budget stays as it is.
  if (!readMemoryStatus_(&status)) return;
  memoryLimit_.exchange(SampleMemoryLimit(maxMemMB_.load(std::memory_order_relaxed), status, MemoryInUse()),
                        std::memory_order_relaxed);
}

bool SampleBlockCache::SpillPass() {
  if (MemoryInUse() <= MemoryLimit()) return false;
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  SampleCacheLock hold(lock_);
  int writes = 0;
  SampleBlock* b = resident_.First();
  while (b != nullptr && MemoryInUse() > MemoryLimit()) {
    SampleBlock* next = resident_.Next(b);
    if (b->pinCount_ == 0) {
      const bool written = !b->saved_;
      SpillBlock(token, *b);
      if (written && ++writes >= kWritesPerSpillPass) break;
    }
    b = next;
  }
  return MemoryInUse() > MemoryLimit();
}
