#pragma once
// The modal dialog of a plug-in scan: it shows the file being imported and
// the running counts while a worker thread at below-normal priority walks
// up to four folders. Each import runs on the GUI thread (the worker posts
// the file and waits), so at most one plug-in loads at a time and the
// dialog stays responsive between files. Ends with 1 when the scan
// completed, 3 for "Abort", 2 for Escape or the close box.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/platform/waitable_event.h"
#include "core/signals/signal.h"
#include "core/threads/callback_thread.h"
#include "devices/hosting/scan/plugin_folder_scan.h"
#include "devices/hosting/scan/plugin_scan_texts.h"
#include "gui/controls/static_text_control.h"
#include "gui/geometry/rect.h"
#include "gui/windows/modal_dialog.h"

class PluginScanDialog : public ModalDialog {
 public:
  static constexpr int kResourceId = 1050;
  static constexpr int kFileTextId = 2453;
  static constexpr int kSummaryTextId = 2452;
  // The result of the quarantine notice's "Open quarantine list" button.
  static constexpr int kOpenQuarantineList = 6;

  // The pauses of the scan in milliseconds.
  struct Pauses {
    std::uint32_t beforeWalk = 100;
    std::uint32_t betweenFiles = 50;
    std::uint32_t beforeEnd = 1000;
  };

  // The importer turns files into mappings of the target; the two paths
  // are the scan log and the quarantine list; a caption that is not empty
  // replaces the window title.
  PluginScanDialog(PluginFileImporter& importer, std::wstring logPath, std::wstring quarantinePath,
                   std::wstring caption);
  ~PluginScanDialog() override;

  // At most four folders; false for a fifth.
  bool AddFolder(std::wstring folder);
  const std::vector<std::wstring>& Folders() const { return folders_; }
  Pauses pauses;

  bool OnInitDialog() override;
  void OnEndDialog(int result) override;

  const PluginScanCounts& Counts() const;
  const StaticTextControl& FileText() const { return fileText_; }
  const StaticTextControl& SummaryText() const { return summaryText_; }

  // The remembered top-left corner (x 32767 before the first close).
  static Point LastPosition();
  static void ForgetLastPosition();

 protected:
  // The message boxes of the scan: an error (one OK button) or a notice
  // with the extra "Open quarantine list" button; the button's result.
  virtual int ShowMessage(const std::wstring& text, bool error);

 private:
  class Walk;
  static void RunScan(void* user, Thread& thread);
  static void ImportThunk(void* owner) { static_cast<PluginScanDialog*>(owner)->ImportCurrentFile(); }
  static void FinishedThunk(void* owner) { static_cast<PluginScanDialog*>(owner)->OnScanFinished(); }

  // Worker side: hands one file over and waits for its import.
  void HandOver(const std::wstring& path, Thread& thread);
  // GUI side.
  void ImportCurrentFile();
  void OnScanFinished();
  void UpdateSummary();
  void StopWorker();
  void WakeModalLoop();

  StaticTextControl fileText_;
  StaticTextControl summaryText_;
  std::wstring caption_;
  std::wstring quarantinePath_;
  std::vector<std::wstring> folders_;
  std::wstring currentFile_;
  std::unique_ptr<Walk> walk_;
  WaitableEvent importDone_{WaitableEvent::ResetMode::Auto};
  bool ended_ = false;
  SignalCallback fileListener_{this, &ImportThunk};
  // Posted by the worker when the walk completed.
  SignalCallback finishedListener_{this, &FinishedThunk};
  CallbackThread worker_;
};
