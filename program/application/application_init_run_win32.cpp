// Start-up, last group: the window layout (and with it every setting), the
// main window shown, the projects reopened, the editor profiles of an older
// setup upgraded, the threads started, the interrupted plug-in scan
// reported and the user's folders checked.

#include <windows.h>

#include "program/application/application.h"
#include "devices/hosting/scan/scan_log.h"
#include "program/application/main_window.h"
#include "program/application/program_engine_devices.h"
#include "app/setup/setup_upgrade.h"
#include "core/files/path_utils.h"
#include "core/files/shell_operations.h"
#include "core/setup/ini_file.h"
#include "core/signals/signal_queue.h"
#include "engine/playback/playback_engine.h"
#include "gui/windows/message_dialog.h"
#include "gui/windows/window_layout.h"
#include "gui/windows/window_manager.h"

namespace {

constexpr int kOpenQuarantineListButton = 6;

void PaintShownWindows() {
  WindowManager* manager = CurrentWindowManager();
  if (manager == nullptr) return;
  for (WindowBase* w = manager->Windows().First(); w != nullptr; w = manager->Windows().Next(w))
    if (w->IsWindowShown() && w->Hwnd() != nullptr) UpdateWindow(static_cast<HWND>(w->Hwnd()));
}

}  // namespace

void Application::InitRun(IniFile& setup) {
  // 32., 33.
  RestoreWindowLayout(setup);
  if (!mainWindow_->IsWindowShown()) mainWindow_->Show();
  mainWindow_->ApplyTitle();
  SetMainWindow(mainWindow_->Hwnd());
  PaintShownWindows();
  // 34.
  InitProjectCommands();
  InitFileWorkHooks();
  InitEditorViews();
  InitEditorCommands();
  InitToolbarElements();
  InitDialogHooks();
  InitTrackCommandHooks();
  InitPluginEditorWindows();
  ReopenProjects(setup);
  mainWindow_->ShowFrame();
  // 35.
  UpgradeSetup(setup, editorProfiles_);
  // 36.
  splash_.reset();
  // 37.
  SignalQueue::DeliverPending();
  StartWakeTimer();
  playbackEngine_->Start();
  engineDevices_->StartInputThread();
  // 38.
  ReportInterruptedScan();
}

void Application::ReportInterruptedScan() {
  const std::optional<std::wstring> plugin = QuarantineInterruptedScan(pluginScanLogPath_, quarantineListPath_);
  if (!plugin) return;
  MessageDialog dialog;
  dialog.SetText(L"The previous Tarvik session was terminated while scanning the plugin:\n\n" + *plugin +
                 L"\n\nThe plugin has been added to the quarantine list and will be ignored in future scans.");
  dialog.AddButton(kOpenQuarantineListButton, false, false, L"Open quarantine list");
  dialog.AddButton(IDOK, true, true);
  dialog.SetSystemIcon(IDI_ERROR);
  const int answer = RunModalDialog(dialog);
  WindowManager* manager = CurrentWindowManager();
  if (answer == kOpenQuarantineListButton && manager != nullptr && manager->mainWindow != nullptr)
    OpenWithShell(quarantineListPath_, L"", manager->mainWindow->Hwnd());
}

// 39. Every set plug-in scan folder, the three roots (which must be set)
// and the set cache and metronome sound folders must exist.
bool Application::UserFoldersExist() const {
  for (int i = 0; i < 4; ++i) {
    const std::wstring& scan = folders_.Plugin64ScanPath(i);
    if (!scan.empty() && !FileExists(scan)) return false;
  }
  for (FolderPath root : {FolderPath::kProjectRoot, FolderPath::kProjectTemplateRoot, FolderPath::kTrackTemplateRoot})
    if (folders_.Path(root).empty() || !FileExists(folders_.Path(root))) return false;
  const std::wstring& cache = folders_.Path(FolderPath::kCache);
  if (!cache.empty() && !FileExists(cache)) return false;
  return metronome_.soundFolder.empty() || FileExists(metronome_.soundFolder);
}

// The Preferences dialog that should follow comes with the setup dialogs.
void Application::ReportMissingUserFolders() {
  MessageDialog dialog;
  dialog.SetText(L"Not all user configured folders could be found.\n\nPlease set up the folders in the Preferences dialog.");
  dialog.ShowWarning();
}
