// Start-up, first group: the catalogue and program images, the splash, the
// documents folder (with the first-run question), the program's file paths,
// the crash handler, the folder defaults and the default setup file (also in
// place of a damaged one).

#include <windows.h>

#include "program/application/application.h"
#include "program/application/first_run_dialog.h"
#include "program/application/window_types.h"
#include "app/documents/documents_folder.h"
#include "app/platform/program_version_info.h"
#include "app/setup/damaged_setup_file.h"
#include "app/setup/default_setup_file.h"
#include "app/setup/screen_size.h"
#include "core/files/path_utils.h"
#include "core/log/log_file.h"
#include "core/platform/clock.h"
#include "core/system/crash_dump.h"
#include "gui/images/image_registry.h"
#include "gui/windows/message_dialog.h"
#include "gui/windows/scrollbar_size.h"
#include "gui/windows/window_base.h"
#include "pages/windows/splash_window.h"

namespace {

constexpr int kStartScrollbarSize = 14;


}  // namespace

bool Application::InitFolders() {
  // 1. Program images and the default texts.
  if (ImageRegistry* images = CurrentImageRegistry()) images->LoadProgramImages();
  catalogue_.LoadDefaults();

  // 2. The splash window, seeded by the clock.
  const WindowTypeRow& splashRow = WindowTypeRows()[kSplashType];
  windowTypes_[kSplashType] = std::make_unique<WindowTypeFactory>(
      splashRow.name, splashRow.iconId, splashRow.registered, [](WindowTypeFactory& factory) -> WindowBase* {
        return new SplashWindow(&factory, MillisecondTime(), L"Tarvik", ProgramVersionInfo());
      });
  splash_.reset(windowTypes_[kSplashType]->Create());
  if (splash_ && splash_->Show()) UpdateWindow(static_cast<HWND>(splash_->Hwnd()));

  // 3. The message boxes' caption and the scroll-bar size.
  SetMessageDialogTitle(L"Tarvik");
  SetScrollbarSize(kStartScrollbarSize);

  // 4. - 7. The documents folder.
  if (documentsPlaces_)
    DocumentsFolder::Locate(documentsPlaces_(), userDocumentsPath_, documentsPath_, setupPath_);
  else
    DocumentsFolder::Locate(userDocumentsPath_, documentsPath_, setupPath_);
  if (userDocumentsPath_.empty()) {
    splash_.reset();
    ReportNoDocumentsFolder();
    return false;
  }
  if (documentsPath_.empty() || setupPath_.empty()) {
    splash_.reset();
    if (!AskToCreateDocumentsFolder()) return false;
    DocumentsFolder::Create(userDocumentsPath_, documentsPath_);
    setupPath_ = documentsPath_;
  }
  if (documentsPath_.empty() || !FileExists(documentsPath_)) documentsPath_ = userDocumentsPath_;
  if (setupPath_.empty() || !FileExists(setupPath_)) setupPath_ = documentsPath_;

  // 8. The file paths.
  setupFilePath_ = JoinPath(setupPath_, kSetupFileName);
  debugLogFilePath_ = JoinPath(documentsPath_, kDebugLogFileName);
  pluginScanLogPath_ = JoinPath(setupPath_, L"PluginScanLog_x64.txt");
  quarantineListPath_ = JoinPath(setupPath_, L"PluginQuarantine_x64.txt");
  pluginDatabasePath_ = JoinPath(setupPath_, L"PluginDatabase_x64.tvk");

  // 9. - 11.
  InstallCrashHandler();
  folders_.ApplyDefaults(documentsPath_, ApplicationDataFolder(), QueryStandardPluginFolders(ProgramFolder()),
                         [](const std::wstring& path) { return FileExists(path); });
  if (!IsAbsolutePath(setupFilePath_) || !FileExists(setupFilePath_))
    WriteDefaultSetupFile(setupFilePath_, PrimaryScreenSize());
  else if (const auto message = ReplaceDamagedSetupFile(setupFilePath_, PrimaryScreenSize()))
    QueueMessage(*message, false);
  return true;
}

void Application::InstallCrashHandler() {
  const std::wstring path = MakeCrashDumpPath(documentsPath_, Version().productName, Version().productVersion);
  if (path.empty()) return;
  SetCrashDumpPath(path);
  InstallCrashDumpFilter();
}
