/*
 * Hands out message ids and gives consumed records back for reuse.
 */
#include "engine/messages/engine_message.h"

std::atomic<std::int32_t>& EngineMessagesFreed() noexcept {
  static std::atomic<std::int32_t> freed{0};
  return freed;
}

std::uint32_t NextEngineMessageId() noexcept {
  static std::atomic<std::uint32_t> counter{0};
  // An old count of 0xFFFFFFFF wraps to 0, so the loop draws again.
  std::uint32_t id = counter.fetch_add(1, std::memory_order_relaxed) + 1;
  while (id == 0) id = counter.fetch_add(1, std::memory_order_relaxed) + 1;
  return id;
}

void FreeEngineMessage(EngineMessage* message) noexcept {
  EngineMessageList::Unlink(message);
  message->owner.store(nullptr, std::memory_order_relaxed);
  // Stored after the unlink and owner reset, because Allocate may reuse the record once it reads
  // this state.
  message->state.store(kMessageFree, std::memory_order_release);
  EngineMessagesFreed().fetch_add(1, std::memory_order_release);
}
