#pragma once
// Memory for the blocks of an event pool, carved from slabs that hold many
// blocks each, so that a pool growing by thousands of blocks (a project
// being loaded, a large paste) calls the heap a few dozen times instead of
// once per block. A slab grows with the pool: it holds as many blocks as
// the pool already has, at least one and at most what fits kMaxSlabBytes
// (kept small enough that the heap serves slabs from its own free memory
// rather than mapping fresh pages for each). A returned block is reused
// before a new one is carved, and a slab goes back to the heap as soon as
// the last of its blocks is returned.
//
// Not locked: the owning pool calls it under its own lock.

#include <cstddef>
#include <cstdint>
#include <vector>

class EventBlockSlabs {
 public:
  static constexpr std::size_t kMaxSlabBytes = 64 * 1024;

  explicit EventBlockSlabs(std::size_t blockSize);
  ~EventBlockSlabs();  // frees every slab, including blocks still handed out
  EventBlockSlabs(const EventBlockSlabs&) = delete;
  EventBlockSlabs& operator=(const EventBlockSlabs&) = delete;

  // Uninitialised memory of one block, aligned to 8 bytes. blocksInUse (the
  // pool's block count) sizes a slab when a new one is needed.
  void* Take(std::size_t blocksInUse);
  void Give(void* block) noexcept;

  std::size_t SlabCount() const noexcept { return slabs_.size(); }

 private:
  struct Slab;
  std::size_t MaxBlocksPerSlab() const noexcept;
  Slab* NewSlab(std::size_t blocks);
  void Remove(std::vector<Slab*>& table, Slab* slab, std::uint32_t Slab::*index) noexcept;

  const std::size_t blockStride_;      // slab pointer + block
  std::vector<Slab*> slabs_;           // every slab
  std::vector<Slab*> open_;            // slabs with a block to hand out
};
