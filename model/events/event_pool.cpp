#include "model/events/event_pool.h"

#include <algorithm>
#include <bit>
#include <new>

#include "core/memory/address_poisoning.h"
#include "model/events/event.h"

namespace {
constexpr std::size_t kHeaderSize = 8;    // block: {position, used mask}
constexpr std::size_t kSlotPrefix = 8;    // slot: {slot number, padding}
constexpr std::uint32_t kAllUsed = 0xFFFFFFFFu;

constexpr std::size_t AlignTo8(std::size_t n) { return (n + 7) & ~std::size_t{7}; }
}  // namespace

EventPool::EventPool(std::size_t recordSize) : slotStride_(kSlotPrefix + AlignTo8(recordSize)) {}

EventPool::~EventPool() {
  std::lock_guard<std::mutex> hold(lock_);
  for (BlockHeader* b : blocks_) DeleteBlock(b);
  blocks_.clear();
}

void* EventPool::RecordAt(BlockHeader* block, unsigned slot) const noexcept {
  char* base = reinterpret_cast<char*>(block) + kHeaderSize + slot * slotStride_;
  return base + kSlotPrefix;
}

EventPool::BlockHeader* EventPool::HeaderOf(const void* record) const noexcept {
  const char* slotBase = static_cast<const char*>(record) - kSlotPrefix;
  const std::uint32_t slot = *reinterpret_cast<const std::uint32_t*>(slotBase);
  return reinterpret_cast<BlockHeader*>(const_cast<char*>(slotBase) - slot * slotStride_ - kHeaderSize);
}

std::size_t EventPool::RecordBytes() const noexcept { return slotStride_ - kSlotPrefix; }

void EventPool::DeleteBlock(BlockHeader* block) const noexcept {
  UnpoisonMemory(block, kHeaderSize + kSlotsPerBlock * slotStride_);
  ::operator delete(block);
}

void EventPool::SwapBlocks(std::size_t a, std::size_t b) noexcept {
  if (a == b) return;
  std::swap(blocks_[a], blocks_[b]);
  blocks_[a]->position = static_cast<std::uint32_t>(a);
  blocks_[b]->position = static_cast<std::uint32_t>(b);
}

void* EventPool::Allocate() {
  std::lock_guard<std::mutex> hold(lock_);
  if (fullCount_ < blocks_.size()) {
    BlockHeader* block = blocks_.back();
    const unsigned slot = static_cast<unsigned>(std::countr_one(block->used));
    block->used |= 1u << slot;
    if (block->used == kAllUsed) {
      SwapBlocks(block->position, fullCount_);
      ++fullCount_;
    }
    void* record = RecordAt(block, slot);
    UnpoisonMemory(record, RecordBytes());
    return record;
  }
  // Room in the table first, so that a failing push cannot lose the block.
  if (blocks_.size() == blocks_.capacity()) blocks_.reserve(std::max<std::size_t>(16, 2 * blocks_.size()));
  // (Plain new: its alignment is at least that of every record field.)
  auto* block = static_cast<BlockHeader*>(::operator new(kHeaderSize + kSlotsPerBlock * slotStride_));
  for (unsigned i = 0; i < kSlotsPerBlock; ++i) {
    *reinterpret_cast<std::uint32_t*>(static_cast<char*>(RecordAt(block, i)) - kSlotPrefix) = i;
    if (i != 0) PoisonMemory(RecordAt(block, i), RecordBytes());
  }
  block->used = 1;
  block->position = static_cast<std::uint32_t>(blocks_.size());
  blocks_.push_back(block);
  return RecordAt(block, 0);
}

void EventPool::Free(void* record) {
  if (record == nullptr) return;
  BlockHeader* block = HeaderOf(record);
  const std::uint32_t slot = *reinterpret_cast<const std::uint32_t*>(static_cast<char*>(record) - kSlotPrefix);
  // The slot goes back to its block, not to the heap: under AddressSanitizer
  // its record is poisoned, so that a read of the freed event is reported
  // (the slot number before it stays readable).
  PoisonMemory(record, RecordBytes());
  std::lock_guard<std::mutex> hold(lock_);
  if (block->used == kAllUsed) {
    --fullCount_;
    block->used &= ~(1u << slot);
    if (block->position < fullCount_) SwapBlocks(block->position, fullCount_);
    return;
  }
  block->used &= ~(1u << slot);
  if (block->used == 0 && blocks_.size() > 8 && fullCount_ < blocks_.size() / 2) {
    const std::size_t at = block->position;
    const std::size_t last = blocks_.size() - 1;
    if (at != last) {
      blocks_[at] = blocks_[last];
      blocks_[at]->position = static_cast<std::uint32_t>(at);
    }
    blocks_.pop_back();
    DeleteBlock(block);
  }
}

std::size_t EventPool::BlockCount() const {
  std::lock_guard<std::mutex> hold(lock_);
  return blocks_.size();
}

std::size_t EventPool::FullCount() const {
  std::lock_guard<std::mutex> hold(lock_);
  return fullCount_;
}

std::size_t EventPool::BlockPositionOf(const void* record) const {
  std::lock_guard<std::mutex> hold(lock_);
  return HeaderOf(record)->position;
}

std::uint32_t EventPool::UsedMaskAt(std::size_t position) const {
  std::lock_guard<std::mutex> hold(lock_);
  return position < blocks_.size() ? blocks_[position]->used : 0;
}

EventPool* EventPool::ForKind(std::uint8_t kind) noexcept {
  // Created on first use, freed at exit.
  static EventPool tempo(sizeof(TempoEvent)), point(sizeof(PointEvent)), param(sizeof(ParamEvent)),
      sysex(sizeof(SysExEvent)), marker(sizeof(MarkerEvent)), note(sizeof(NoteEvent)), seq(sizeof(SourceEvent)),
      sound(sizeof(SoundEvent));
  switch (static_cast<EventKind>(kind)) {
    case EventKind::Tempo: return &tempo;
    case EventKind::Point: return &point;
    case EventKind::Param: return &param;
    case EventKind::SysEx: return &sysex;
    case EventKind::Marker: return &marker;
    case EventKind::Note: return &note;
    case EventKind::Seq: return &seq;
    case EventKind::Sound: return &sound;
  }
  return nullptr;
}
