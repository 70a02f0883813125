#include "app/platform/wait_cursor.h"

WaitCursor::WaitCursor(const CursorCalls& calls)
    : calls_(calls),
      waitCursor_(calls.loadWaitCursor()),
      ownThread_(std::this_thread::get_id()),
      showCount_(this, &WaitCursor::ShowRaised) {
  showCount_.SetPriority(Signal::kImmediate);
  showCount_.ConnectTo(countChanged_);
}

WaitCursor::~WaitCursor() { showCount_.DisconnectFromAll(); }

void WaitCursor::Begin() {
  const std::lock_guard<std::mutex> hold(lock_);
  if (++count_ <= 0) count_ = 0;
  ShowCount();
}

void WaitCursor::End() {
  const std::lock_guard<std::mutex> hold(lock_);
  if (--count_ < 1) count_ = 0;
  ShowCount();
}

std::int32_t WaitCursor::Count() const {
  const std::lock_guard<std::mutex> hold(lock_);
  return count_;
}

void WaitCursor::ShowCount() {
  if (std::this_thread::get_id() == ownThread_)
    SetCursors();
  else
    countChanged_.Raise();
}

void WaitCursor::SetCursors() {
  if (count_ < 1) {
    calls_.setCursor(savedCursor_);
    waitShown_ = false;
    return;
  }
  void* const replaced = calls_.setCursor(waitCursor_);
  if (!waitShown_) savedCursor_ = replaced;
  waitShown_ = true;
}

void WaitCursor::ShowRaised(void* self) {
  auto& cursor = *static_cast<WaitCursor*>(self);
  const std::lock_guard<std::mutex> hold(cursor.lock_);
  cursor.SetCursors();
}
