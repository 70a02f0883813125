#pragma once
// One level of the busy cursor for as long as the token lives: the cursor
// goes back to what it was when the last level is given back.

#include "app/platform/wait_cursor.h"
#include "core/progress_task.h"

class BusyCursor final : public ProgressHold {
 public:
  explicit BusyCursor(WaitCursor& cursor) : cursor_(cursor) { cursor_.Begin(); }
  ~BusyCursor() override { cursor_.End(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  WaitCursor& cursor_;
};
