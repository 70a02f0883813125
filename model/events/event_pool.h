#pragma once
// Per-kind allocator of event records: blocks of 32 slots with a used mask,
// full blocks kept at the front of the block table. Each pool has its own
// lock, taken by allocation and release only.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "model/events/event_kind.h"

class EventPool {
 public:
  static constexpr int kSlotsPerBlock = 32;

  explicit EventPool(std::size_t recordSize);
  ~EventPool();
  EventPool(const EventPool&) = delete;
  EventPool& operator=(const EventPool&) = delete;

  // An uninitialised record, aligned to 8 bytes.
  void* Allocate();
  void Free(void* record);

  // The pool of a kind; none for an unknown kind.
  static EventPool* ForKind(std::uint8_t kind) noexcept;

  // State for tests and diagnostics.
  std::size_t BlockCount() const;
  std::size_t FullCount() const;
  // Table position of the block that holds a record, and its used mask.
  std::size_t BlockPositionOf(const void* record) const;
  std::uint32_t UsedMaskAt(std::size_t position) const;

 private:
  struct BlockHeader {
    std::uint32_t position;
    std::uint32_t used;
  };
  BlockHeader* HeaderOf(const void* record) const noexcept;
  void* RecordAt(BlockHeader* block, unsigned slot) const noexcept;
  void SwapBlocks(std::size_t a, std::size_t b) noexcept;
  void DeleteBlock(BlockHeader* block) const noexcept;
  // The bytes of a slot after its slot number.
  std::size_t RecordBytes() const noexcept;

  const std::size_t slotStride_;
  mutable std::mutex lock_;
  std::vector<BlockHeader*> blocks_;
  std::size_t fullCount_ = 0;
};
