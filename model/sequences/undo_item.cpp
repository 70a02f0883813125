/*
 * Numbers items from one atomic counter, so ids rise in creation order across all histories, and
 * routes destruction through the history's Unlink.
 */
#include "model/sequences/undo_item.h"

#include <atomic>

#include "model/sequences/undo_history.h"

namespace {
std::atomic<std::int32_t> serialCounter{1};
}

std::int32_t PeekNextSerialId() noexcept { return serialCounter.load(std::memory_order_relaxed); }

UndoItem::UndoItem() : serialId_(serialCounter.fetch_add(1, std::memory_order_relaxed)) {}

UndoItem::~UndoItem() {
  if (history_ != nullptr) history_->Unlink(this);
}
