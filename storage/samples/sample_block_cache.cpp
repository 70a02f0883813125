/*
 * Moves blocks between Empty, Resident and Stored while keeping three things in step: a block's
 * residence, its place in the resident list and the bytes counted in memoryInUse_. PrepareWrite
 * brings a block into the list and the count through AdmitBlock; SpillBlock and ReleaseSamples
 * take it out of both before its samples are freed. Overview tables are allocated and freed here
 * as well but are not counted. Of these methods FreeBlock alone takes the cache lock, so callers
 * of the others must hold it already.
 */
#include "storage/samples/sample_block_cache.h"

#include <new>

namespace {
std::atomic<SampleBlockCache*> current{nullptr};
constexpr std::align_val_t kSampleAlignment{64};
}  // namespace

SampleBlockCache::SampleBlockCache() : zeros_(new std::uint8_t[kZeroBufferBytes]()) {
  current.store(this, std::memory_order_release);
}

SampleBlockCache::~SampleBlockCache() {
  SampleBlockCache* self = this;
  // Clears the pointer if it still names this cache; a cache constructed later has put itself
  // there and stays current.
  current.compare_exchange_strong(self, nullptr);
  resident_.UnlinkAll();
}

SampleBlockCache* SampleBlockCache::Current() noexcept { return current.load(std::memory_order_acquire); }

std::uint8_t* SampleBlockCache::AllocateSamples(std::size_t bytes) {
  return static_cast<std::uint8_t*>(::operator new(bytes, kSampleAlignment));
}

void SampleBlockCache::FreeSamples(std::uint8_t* samples) noexcept {
  if (samples != nullptr) ::operator delete(samples, kSampleAlignment);
}

void SampleBlockCache::AdmitBlock(SampleBlock& block) noexcept {
  resident_.PushBack(&block);
  memoryInUse_.fetch_add(block.SampleBytes(), std::memory_order_relaxed);
}

void SampleBlockCache::PrepareWrite(const LockToken&, SampleBlock& block) {
  if (block.residence_ == BlockResidence::Resident) return;
  if (block.minimums_ == nullptr) {
    const std::int32_t capacity = SampleBlock::OverviewCapacity(block.frames_);
    // One allocation holds both tables, so freeing minimums_ frees maximums_ too. With a capacity
    // of 100 it has 200 values and the maximums start at index 100.
    block.minimums_ = new std::int16_t[2 * std::size_t(capacity)];
    block.maximums_ = block.minimums_ + capacity;
  }
  if (block.samples_ == nullptr) block.samples_ = AllocateSamples(block.SampleBytes());
  block.residence_ = BlockResidence::Resident;
  AdmitBlock(block);
}

bool SampleBlockCache::EnsureLoaded(const LockToken&, SampleBlock& block) {
  // Nothing can be read back yet: a Stored block stays Stored.
  return block.residence_ != BlockResidence::Stored;
}

void SampleBlockCache::TouchBlock(SampleBlock& block) noexcept {
  if (block.residence_ != BlockResidence::Resident) return;
  decltype(resident_)::Unlink(&block);
  resident_.PushBack(&block);
}

bool SampleBlockCache::SpillBlock(const LockToken&, SampleBlock& block) {
  if (block.residence_ != BlockResidence::Resident || block.pinCount_ > 0) return false;
  if (!block.saved_ || block.file_ == nullptr) return false;  // no spill files to write to yet
  // The size is taken off the count and the samples are freed, but the overview tables stay, so a
  // Stored block keeps its minimums and maximums.
  decltype(resident_)::Unlink(&block);
  memoryInUse_.fetch_sub(block.SampleBytes(), std::memory_order_relaxed);
  FreeSamples(block.samples_);
  block.samples_ = nullptr;
  block.residence_ = BlockResidence::Stored;
  return true;
}

void SampleBlockCache::DetachBlock(const LockToken&, SampleBlock& block) noexcept {
  block.file_ = nullptr;
  block.fileOffset_ = 0;
  block.saved_ = false;
}

void SampleBlockCache::ReleaseSamples(SampleBlock& block) noexcept {
  if (block.residence_ == BlockResidence::Resident) {
    decltype(resident_)::Unlink(&block);
    memoryInUse_.fetch_sub(block.SampleBytes(), std::memory_order_relaxed);
  }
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
  if (block.residence_ == BlockResidence::Resident) {
    // Adding before subtracting keeps a concurrent reader of the unsigned count from seeing it too
    // low, or wrapped below zero.
    memoryInUse_.fetch_add(newBytes, std::memory_order_relaxed);
    memoryInUse_.fetch_sub(oldBytes, std::memory_order_relaxed);
  }
}

void SampleBlockCache::FreeBlock(const LockToken& token, SampleBlock* block) noexcept {
  if (block == nullptr) return;
  SampleCacheLock hold(lock_);
  if (block->file_ != nullptr) DetachBlock(token, *block);
  ReleaseSamples(*block);
  // A block carries links for several lists; the conversion to this base picks the channel's
  // links, which must be undone before the block is destroyed.
  ListNode<ChannelBlockTag>* channelLink = block;
  channelLink->UnlinkLinks();
  delete block;
}
