#include "devices/hosting/dialogs/plugin_scan_dialog.h"

#include <windows.h>

#include <utility>

#include "core/files/shell_operations.h"
#include "gui/windows/remembered_position.h"
#include "gui/windows/message_dialog.h"
#include "gui/windows/window_manager.h"

namespace {

RememberedPosition lastScanDialogPosition;

}  // namespace

// The folder walk of this dialog: every import is handed to the GUI thread.
class PluginScanDialog::Walk : public PluginFolderScan {
 public:
  Walk(PluginScanDialog& dialog, PluginFileImporter& importer, std::wstring logPath, std::wstring quarantinePath)
      : PluginFolderScan(importer, std::move(logPath), std::move(quarantinePath)), dialog_(dialog) {}
  Thread* thread = nullptr;

 protected:
  void ImportFile(const std::wstring& path) override { dialog_.HandOver(path, *thread); }

 private:
  PluginScanDialog& dialog_;
};

PluginScanDialog::PluginScanDialog(PluginFileImporter& importer, std::wstring logPath, std::wstring quarantinePath,
                                   std::wstring caption)
    : ModalDialog(kResourceId),
      caption_(std::move(caption)),
      quarantinePath_(quarantinePath),
      walk_(std::make_unique<Walk>(*this, importer, std::move(logPath), std::move(quarantinePath))),
      worker_(&RunScan, this) {
  fileText_.Bind(*this, kFileTextId, 0);
  summaryText_.Bind(*this, kSummaryTextId, 0);
  fileListener_.SetPriority(0);
  finishedListener_.SetPriority(0);
}

PluginScanDialog::~PluginScanDialog() {
  StopWorker();
  fileListener_.Close();
  finishedListener_.Close();
}

bool PluginScanDialog::AddFolder(std::wstring folder) {
  if (folders_.size() >= PluginFolderScan::kMaxFolders) return false;
  folders_.push_back(std::move(folder));
  return true;
}

bool PluginScanDialog::OnInitDialog() {
  lastScanDialogPosition.MoveThere(Hwnd());
  if (!caption_.empty()) SetWindowTextW(static_cast<HWND>(Hwnd()), caption_.c_str());
  currentFile_.clear();
  fileText_.SetText(L"");
  walk_->LoadQuarantine();
  UpdateSummary();
  ended_ = false;
  if (!worker_.IsRunning()) {
    walk_->thread = &worker_;
    worker_.Start();
  }
  return true;
}

void PluginScanDialog::RunScan(void* user, Thread& thread) {
  auto& dialog = *static_cast<PluginScanDialog*>(user);
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
  if (!thread.StopRequested()) thread.Wait(nullptr, dialog.pauses.beforeWalk);
  if (thread.StopRequested()) return;
  dialog.walk_->Scan(dialog.folders_);
  if (thread.StopRequested()) return;
  dialog.finishedListener_.Post();
  dialog.WakeModalLoop();
}

void PluginScanDialog::WakeModalLoop() {
  // The loop's idle step then delivers what the worker posted.
  PostMessageW(static_cast<HWND>(Hwnd()), WM_NULL, 0, 0);
}

void PluginScanDialog::HandOver(const std::wstring& path, Thread& thread) {
  currentFile_ = path;
  fileListener_.Post();
  WakeModalLoop();
  if (thread.Wait(&importDone_, WaitableEvent::kInfinite) == &thread.StopEvent()) {
    walk_->RequestStop();
    return;
  }
  if (thread.Wait(nullptr, pauses.betweenFiles) == &thread.StopEvent()) walk_->RequestStop();
}

void PluginScanDialog::ImportCurrentFile() {
  if (ended_) return;
  fileText_.SetText(currentFile_);
  UpdateSummary();
  UpdateWindow(static_cast<HWND>(Hwnd()));
  if (walk_->ImportOne(currentFile_)) {
    UpdateSummary();
    ShowMessage(PluginScanFailureNotice(currentFile_), true);
  }
  importDone_.Set();
}

void PluginScanDialog::UpdateSummary() { summaryText_.SetText(PluginScanSummaryText(walk_->Counts())); }

void PluginScanDialog::OnScanFinished() {
  if (ended_) return;
  fileText_.SetText(L"Completed.");
  UpdateSummary();
  UpdateWindow(static_cast<HWND>(Hwnd()));
  Sleep(pauses.beforeEnd);
  if (const std::int32_t quarantined = walk_->Counts().quarantined; quarantined > 0) {
    if (ShowMessage(PluginScanQuarantineNotice(quarantined), false) == kOpenQuarantineList) {
      WindowManager* manager = CurrentWindowManager();
      WindowBase* main = manager != nullptr ? manager->mainWindow : nullptr;
      OpenWithShell(quarantinePath_, L"", main != nullptr ? main->Hwnd() : nullptr);
    }
  }
  EndDialog(1);
}

int PluginScanDialog::ShowMessage(const std::wstring& text, bool error) {
  MessageDialog message;
  message.SetTitle(L"Plugin Scanning");
  message.SetText(text);
  if (error) {
    message.SetSystemIcon(IDI_HAND);
    message.AddButtons(IDOK);
  } else {
    message.SetSystemIcon(IDI_ASTERISK);
    message.AddButton(kOpenQuarantineList, false, false, L"Open quarantine list");
    message.AddButton(IDOK, true, true);
  }
  return RunModalDialog(message, this);
}

void PluginScanDialog::OnEndDialog(int /*result*/) {
  ended_ = true;
  StopWorker();
  lastScanDialogPosition.Remember(Hwnd());
}

void PluginScanDialog::StopWorker() {
  walk_->RequestStop();
  worker_.Stop();
  fileListener_.CancelPending();
  finishedListener_.CancelPending();
}

Point PluginScanDialog::LastPosition() { return lastScanDialogPosition.Position(); }

void PluginScanDialog::ForgetLastPosition() { lastScanDialogPosition.Forget(); }

const PluginScanCounts& PluginScanDialog::Counts() const { return walk_->Counts(); }
