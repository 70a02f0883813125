#pragma once
// The "Saving File" dialog (windows tree): a worker thread writes a save's
// projects and sounds while the dialog shows the file being written, the
// file count and a bar, refreshed on the application's heartbeat. Abort
// and the close box end it: the worker begins no further item and a sound
// being written stops (kFileCancelled, which callers do not report); the
// dialog waits for the worker before it goes. It stays at least half a
// second. Where the user left it is remembered for the run.

#include <atomic>
#include <memory>

#include "app/saving/save_job.h"
#include "core/signals/signal.h"
#include "core/threads/callback_thread.h"
#include "dialogs/app/save_progress_display.h"
#include "gui/controls/static_text_control.h"
#include "gui/windows/modal_dialog.h"

class SaveProgressDialog : public ModalDialog {
 public:
  static constexpr int kResourceId = 1070;
  static constexpr int kFileTextId = 2633;
  static constexpr int kBarId = 2632;
  static constexpr int kCountTextId = 2634;
  static constexpr int kAbortId = 3;

  // The tick is the application's heartbeat (null: none, the display
  // stays as it began).
  SaveProgressDialog(SaveJob& job, Signal* tick);
  ~SaveProgressDialog() override;

  bool OnInitDialog() override;
  void OnEndDialog(int result) override;
  void PaintBackground(Painter& painter, const Rect& rect) override;

  // After the run: 0, the first failure, or kFileCancelled.
  FileStatus Status() const { return status_; }
  const StaticTextControl& FileText() const { return fileText_; }
  const StaticTextControl& CountText() const { return countText_; }
  const Rect& BarRect() const { return bar_; }
  int DrawnWidth() const { return display_.DrawnWidth(); }

  static Point LastPosition();
  static void ForgetLastPosition();

 private:
  static void WorkerBody(void* self, Thread& thread);
  static void OnWorkerDoneThunk(void* self) { static_cast<SaveProgressDialog*>(self)->OnWorkerDone(); }
  static void OnTickThunk(void* self) { static_cast<SaveProgressDialog*>(self)->OnTick(); }
  void OnWorkerDone();
  void OnTick();
  void StopTicks();
  void StopWorker();

  SaveJob& job_;
  Signal* tickSource_;
  StaticTextControl fileText_;
  StaticTextControl countText_;
  SaveProgressDisplay display_;
  Rect bar_;
  FileStatus status_ = kFileOk;
  std::atomic<bool> stop_{false};
  bool ended_ = false;
  SignalCallback tick_{this, &OnTickThunk};
  CallbackThread worker_;
};

// Runs the dialog over the job and gives its status: the program's runner
// of saves.
FileStatus RunSaveProgressDialog(SaveJob& job, Signal* tick);
