#pragma once
// What the program's progress records show through: the multimedia clock,
// the application's busy cursor and the Progress dialog. The dialog opens
// only for records of the thread that installed the observer (the GUI
// thread); records of workers get the cursor level and nothing else.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "core/progress_task.h"

class WaitCursor;

class ProgramProgressObserver final : public ProgressObserver {
 public:
  using Clock = std::function<std::uint32_t()>;
  using DialogMaker = std::function<std::unique_ptr<ProgressView>(const std::wstring& text)>;

  ProgramProgressObserver(WaitCursor& cursor, DialogMaker dialogs, Clock clock);

  std::uint32_t NowMs() override { return clock_(); }
  std::unique_ptr<ProgressHold> TakeBusyCursor() override;
  std::unique_ptr<ProgressView> OpenDialog(const std::wstring& text) override;

 private:
  WaitCursor& cursor_;
  DialogMaker dialogs_;
  Clock clock_;
  std::thread::id guiThread_;
};
