#pragma once
// The wait cursor shown while any wait is open: the first wait remembers
// the cursor it replaced and the last one to end brings it back. Any thread
// may open and close waits.

#include <cstdint>
#include <mutex>

// The system's cursor calls: set returns the cursor it replaced.
struct CursorCalls {
  void* (*loadWaitCursor)();
  void* (*setCursor)(void* cursor);
};
const CursorCalls& SystemCursorCalls();

class WaitCursor {
 public:
  explicit WaitCursor(const CursorCalls& calls = SystemCursorCalls());

  void Begin();
  void End();
  std::int32_t Count() const;

 private:
  const CursorCalls& calls_;
  void* const waitCursor_;
  mutable std::mutex lock_;
  std::int32_t count_ = 0;
  void* savedCursor_ = nullptr;
};
