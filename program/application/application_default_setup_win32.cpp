// The restores of the default setup and of the default editor profiles.

#include "program/application/application.h"
#include "app/setup/default_setup_file.h"
#include "app/setup/folder_settings.h"
#include "app/setup/screen_size.h"
#include "core/files/path_utils.h"
#include "gui/windows/window_layout.h"

void Application::RestoreDefaultSetup() {
  const StandardPluginFolders standard = QueryStandardPluginFolders(ProgramFolder());
  // The restore gets its file check, folder notification and window layout step as callables, so
  // it needs no access to the application itself.
  const DefaultSetupRestore restore{folders_, standard, [](const std::wstring& path) { return FileExists(path); },
                                    FolderSettingsChanged, [](IniFile& setup) { RestoreWindowLayout(setup); }};
  ::RestoreDefaultSetup(setupFilePath_, PrimaryScreenSize(), restore);
}

// The leading :: selects the free function; without it the name would find this member, which
// takes no arguments.
void Application::RestoreDefaultEditorProfiles() { ::RestoreDefaultEditorProfiles(setupFilePath_, editorProfiles_); }
