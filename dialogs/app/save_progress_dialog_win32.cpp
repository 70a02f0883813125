#include "dialogs/app/save_progress_dialog.h"

#include <windows.h>

#include "core/project_lock.h"
#include "dialogs/app/progress_bar_paint.h"
#include "dialogs/app/save_worker.h"
#include "gui/windows/remembered_position.h"

namespace {

RememberedPosition lastSaveProgressDialogPosition;

}  // namespace

SaveProgressDialog::SaveProgressDialog(SaveJob& job, Signal* tick)
    : ModalDialog(kResourceId),
      job_(job),
      tickSource_(tick),
      worker_(&WorkerBody, this, std::make_unique<SignalCallback>(this, &OnWorkerDoneThunk)) {
  fileText_.Bind(*this, kFileTextId, 0);
  countText_.Bind(*this, kCountTextId, 0);
  tick_.SetPriority(0);
}

SaveProgressDialog::~SaveProgressDialog() {
  StopWorker();
  StopTicks();
  tick_.Close();
}

void SaveProgressDialog::WorkerBody(void* self, Thread& thread) {
  auto& dialog = *static_cast<SaveProgressDialog*>(self);
  const SaveWorkerClock clock{[] { return static_cast<std::uint32_t>(GetTickCount()); },
                              [&thread](std::uint32_t ms) { thread.Wait(nullptr, ms); }};
  dialog.status_ = RunSaveWorker(dialog.job_, &dialog.stop_, clock);
}

bool SaveProgressDialog::OnInitDialog() {
  lastSaveProgressDialogPosition.MoveThere(Hwnd());
  fileText_.SetText({});
  countText_.SetText({});
  GetControlPosition(kBarId, bar_);
  job_.ResetProgress();
  stop_.store(false);
  status_ = kFileOk;
  ended_ = false;
  display_.Reset();
  if (!worker_.IsRunning() && !worker_.Start()) {
    // No thread: the job is written here, and the dialog ends at once.
    status_ = job_.WriteItems(&stop_);
    if (Signal* done = worker_.Completion()) done->Post();
  }
  if (tickSource_ != nullptr) tick_.ConnectTo(*tickSource_);
  OnTick();
  return true;
}

void SaveProgressDialog::OnTick() {
  if (ended_ || Hwnd() == nullptr) return;
  const SaveProgressLook look = display_.Tick(job_, bar_.width);
  if (look.textsChanged) {
    fileText_.SetText(look.fileText);
    countText_.SetText(look.countText);
  }
  if (look.barChanged) Invalidate(bar_);
}

void SaveProgressDialog::OnWorkerDone() {
  if (ended_) return;
  OnTick();  // the full bar and the last count
  StopTicks();
  EndDialog(IDOK);
}

void SaveProgressDialog::StopTicks() {
  tick_.DisconnectFromAll();
  tick_.CancelPending();
}

void SaveProgressDialog::StopWorker() {
  job_.Cancel();
  stop_.store(true);
  worker_.Stop();  // waits for the worker, unless called on it
  if (Signal* done = worker_.Completion()) done->CancelPending();
}

void SaveProgressDialog::OnEndDialog(int /*result*/) {
  StopTicks();
  StopWorker();  // its status is the run's: kFileCancelled when the abort stopped it
  ended_ = true;
  lastSaveProgressDialogPosition.Remember(Hwnd());
}

void SaveProgressDialog::PaintBackground(Painter& painter, const Rect& rect) {
  PaintProgressDialog(painter, {0, 0, ClientRect().width, ClientRect().height}, bar_, display_.DrawnWidth(), rect);
}

Point SaveProgressDialog::LastPosition() { return lastSaveProgressDialogPosition.Position(); }

void SaveProgressDialog::ForgetLastPosition() { lastSaveProgressDialogPosition.Forget(); }

FileStatus RunSaveProgressDialog(SaveJob& job, Signal* tick) {
  // A caller that holds the project lock would keep the worker from the
  // holds it takes: its job is written on its own thread.
  if (ProjectLock::Global().HeldByCurrentThread()) return job.WriteItems();
  SaveProgressDialog dialog(job, tick);
  if (RunModalDialog(dialog) <= 0) {
    // The dialog could not be shown: the job is written all the same.
    if (job.DoneCount() == 0 && !job.Cancelled()) return job.WriteItems();
  }
  return dialog.Status();
}
