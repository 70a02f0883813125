#include "app/platform/wait_cursor.h"

WaitCursor::WaitCursor(const CursorCalls& calls) : calls_(calls), waitCursor_(calls.loadWaitCursor()) {}

void WaitCursor::Begin() {
  const std::lock_guard<std::mutex> hold(lock_);
  if (++count_ <= 0) {
    count_ = 0;
    calls_.setCursor(savedCursor_);
    return;
  }
  void* const replaced = calls_.setCursor(waitCursor_);
  if (count_ == 1) savedCursor_ = replaced;
}

void WaitCursor::End() {
  const std::lock_guard<std::mutex> hold(lock_);
  if (--count_ < 1) {
    count_ = 0;
    calls_.setCursor(savedCursor_);
    return;
  }
  calls_.setCursor(waitCursor_);
}

std::int32_t WaitCursor::Count() const {
  const std::lock_guard<std::mutex> hold(lock_);
  return count_;
}
