/*
 * Moves command nodes between two lists: Post takes one from the free list into the queue,
 * TakeHead hands it to the engine, and Recycle clears it and returns it. Commands that a newer
 * post replaces go back the same way through DropQueued.
 */
#include "engine/playback/commands/engine_command_queue.h"

void EngineCommand::Clear() noexcept {
  kind = EngineCommandKind::ReopenDevices;
  mergeable = 0;
  object.Reset();
  startPosition = 0;
  target.Reset();
  port.Reset();
  device.Reset();
  parameter.Reset();
  word = 0;
  gain = 0;
  value = 0;
}

EngineCommandQueue::~EngineCommandQueue() {
  // Queued commands that never ran die here with the free ones; each drops
  // its references as it goes.
  for (List* list : {&queue_, &free_})
    while (EngineCommand* node = list->First()) {
      List::Unlink(node);
      delete node;
    }
}

EngineCommand* EngineCommandQueue::Post(EngineCommandKind kind, std::uint32_t dropMask) {
  DropQueued(dropMask);
  EngineCommand* node = free_.First();
  if (node != nullptr) List::Unlink(node);
  else node = new EngineCommand;
  // Only the kind needs setting, as a free node was cleared when it was recycled and a new one
  // starts with the same defaults.
  node->kind = kind;
  queue_.PushBack(node);
  return node;
}

void EngineCommandQueue::DropQueued(std::uint32_t dropMask) noexcept {
  if (dropMask == 0) return;
  EngineCommand* node = queue_.First();
  while (node != nullptr) {
    // Read before the node is unlinked, because recycling links it into the free list. With the
    // mask of a stop, 0x180, only kinds 7 and 8 go.
    EngineCommand* next = queue_.Next(node);
    if ((dropMask & CommandBit(node->kind)) != 0) {
      List::Unlink(node);
      Recycle(node);
    }
    node = next;
  }
}

void EngineCommandQueue::MoveToEnd(EngineCommand* node) noexcept {
  List::Unlink(node);
  queue_.PushBack(node);
}

EngineCommand* EngineCommandQueue::TakeHead() noexcept {
  EngineCommand* node = queue_.First();
  if (node != nullptr) List::Unlink(node);
  return node;
}

void EngineCommandQueue::Recycle(EngineCommand* node) noexcept {
  // A free node keeps no object alive and carries nothing into its next use.
  node->Clear();
  free_.PushBack(node);
}

// Walks the whole list, so the cost grows with its length.
std::size_t EngineCommandQueue::Count(const List& list) noexcept {
  std::size_t count = 0;
  for (EngineCommand* node = list.First(); node != nullptr; node = list.Next(node)) ++count;
  return count;
}
