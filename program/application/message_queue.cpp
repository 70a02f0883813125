/*
 * Holds texts from any thread until the GUI thread shows them. The lock covers the list but is
 * never held during a callback.
 */
#include "program/application/message_queue.h"

#include <algorithm>

void MessageQueue::Queue(std::wstring_view text, bool error) {
  {
    std::lock_guard hold(lock_);
    if (std::any_of(waiting_.begin(), waiting_.end(), [&](const MessageQueueEntry& e) { return e.text == text; }))
      return;
    if (waiting_.size() < kMaxWaiting) waiting_.push_back({std::wstring(text), error});
  }
  // Called after the lock is released, so the callback may use the queue itself without a
  // deadlock.
  if (post_) post_();
}

void MessageQueue::ShowAll(const std::function<void(const MessageQueueEntry&)>& show) {
  if (showing_) return;
  showing_ = true;
  std::unique_lock hold(lock_);
  while (!waiting_.empty()) {
    // Taken out before unlocking, as other threads may change the list during show.
    const MessageQueueEntry entry = std::move(waiting_.front());
    waiting_.erase(waiting_.begin());
    hold.unlock();
    show(entry);
    hold.lock();
  }
  hold.unlock();
  showing_ = false;
}

std::size_t MessageQueue::WaitingCount() {
  std::lock_guard hold(lock_);
  return waiting_.size();
}
