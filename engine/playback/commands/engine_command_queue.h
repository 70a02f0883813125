#pragma once
// The playback engine's command nodes: the queue of posted requests (first
// in, first out) and the free list they come from and return to.
//
// The queue has no lock of its own: every call is made under the engine's
// command lock. Nodes are allocated only when the free list is empty and
// are freed only by the destructor.

#include <cstddef>
#include <cstdint>

#include "core/lists/intrusive_list.h"
#include "engine/playback/commands/engine_command.h"

class EngineCommandQueue {
 public:
  using List = IntrusiveList<EngineCommand, EngineCommandTag>;

  EngineCommandQueue() = default;
  ~EngineCommandQueue();
  EngineCommandQueue(const EngineCommandQueue&) = delete;
  EngineCommandQueue& operator=(const EngineCommandQueue&) = delete;

  // Drops the queued kinds of `dropMask`, then appends a node of `kind`
  // from the free list (or a new one) for the caller to fill.
  EngineCommand* Post(EngineCommandKind kind, std::uint32_t dropMask);
  // Moves every queued node whose kind bit is in the mask to the end of
  // the free list.
  void DropQueued(std::uint32_t dropMask) noexcept;

  // The first queued node of a kind that `matches` accepts, or null.
  template <class Match>
  EngineCommand* FindQueued(EngineCommandKind kind, Match&& matches) const {
    for (EngineCommand* node = queue_.First(); node != nullptr; node = queue_.Next(node))
      if (node->kind == kind && matches(*node)) return node;
    return nullptr;
  }
  // A queued node goes to the end of the queue.
  void MoveToEnd(EngineCommand* node) noexcept;

  // The head of the queue, unlinked, or null when it is empty.
  EngineCommand* TakeHead() noexcept;
  // A taken node, carried out, goes to the end of the free list.
  void Recycle(EngineCommand* node) noexcept;

  const List& Queued() const noexcept { return queue_; }
  std::size_t QueuedCount() const noexcept { return Count(queue_); }
  std::size_t FreeCount() const noexcept { return Count(free_); }

 private:
  static std::size_t Count(const List& list) noexcept;

  List free_;
  List queue_;
};
