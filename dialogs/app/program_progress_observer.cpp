/*
 * Gives progress records a clock, a busy-cursor hold and, on the constructing thread only, a
 * dialog.
 */
#include "dialogs/app/program_progress_observer.h"

#include "dialogs/app/busy_cursor.h"

ProgramProgressObserver::ProgramProgressObserver(WaitCursor& cursor, DialogMaker dialogs, Clock clock)
    : cursor_(cursor), dialogs_(std::move(dialogs)), clock_(std::move(clock)), guiThread_(std::this_thread::get_id()) {}

std::unique_ptr<ProgressHold> ProgramProgressObserver::TakeBusyCursor() { return std::make_unique<BusyCursor>(cursor_); }

std::unique_ptr<ProgressView> ProgramProgressObserver::OpenDialog(const std::wstring& text) {
  // An empty dialog maker gives null too, so the function object is never called while empty.
  if (!dialogs_ || std::this_thread::get_id() != guiThread_) return nullptr;
  return dialogs_(text);
}
