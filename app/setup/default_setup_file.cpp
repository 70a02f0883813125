#include "app/setup/default_setup_file.h"

#include "app/setup/default_setup_text.h"
#include "app/setup/editor_profile_list.h"
#include "app/setup/folder_settings.h"
#include "core/files/file_handle.h"
#include "core/files/temporary_save.h"
#include "core/setup/ini_file.h"
#include "core/signals/signal.h"

namespace {

void PlaceMainWindow(IniFile& setup, ScreenSize screen) {
  setup.SetValue("AppWindow", "WindowPos", DefaultWindowPosText(screen));
}

}  // namespace

std::string DefaultWindowPosText(ScreenSize screen) {
  return "10,10," + std::to_string(screen.width - 20) + "," + std::to_string(screen.height - 20);
}

bool WriteDefaultSetupText(const std::wstring& setupPath) {
  DiscardTemporary(setupPath);
  FileHandle file(setupPath);
  if (!Succeeded(file.Create(kFileExclusive | kFileCreateNew))) return false;
  const std::string_view text = DefaultSetupText();
  FileStatus status = kFileOk;
  if (!text.empty()) status = file.Write(text.data(), std::uint32_t(text.size()));
  return Succeeded(file.Close(status));
}

void WriteDefaultSetupFile(const std::wstring& setupPath, ScreenSize screen) {
  WriteDefaultSetupText(setupPath);
  IniFile setup(setupPath);
  PlaceMainWindow(setup, screen);
  if (setup.IsModified()) setup.Save();
}

void RestoreDefaultSetup(const std::wstring& setupPath, ScreenSize screen, const DefaultSetupRestore& restore) {
  WriteDefaultSetupText(setupPath);
  restore.folders.SetDefaultPluginScanPaths(restore.standardPluginFolders, restore.folderExists);
  restore.folderSettingsChanged.Emit();
  IniFile setup(setupPath);
  PlaceMainWindow(setup, screen);
  if (restore.restoreWindowLayout) restore.restoreWindowLayout(setup);
  if (setup.IsModified()) setup.Save();
}

void RestoreDefaultEditorProfiles(const std::wstring& setupPath, EditorProfileList& profiles) {
  WriteDefaultSetupText(setupPath);
  IniFile setup(setupPath);
  LoadEditorProfiles(setup, profiles);
  if (setup.IsModified()) setup.Save();
}
