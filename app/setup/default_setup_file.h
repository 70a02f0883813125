#pragma once
// Writing the built-in default setup text as the setup file: at a first
// start, and for the commands that restore the default setup or the default
// editor profiles.

#include <functional>
#include <string>

#include "app/setup/screen_size.h"

class EditorProfileList;
class FolderSettings;
class IniFile;
class Signal;
struct StandardPluginFolders;

// The main window's first placement, "x,y,width,height": a margin of 10
// pixels on every side of the screen.
std::string DefaultWindowPosText(ScreenSize screen);

// Deletes the file (a failure is ignored), creates it anew exclusively and
// writes the default text to it byte for byte. False when it could not be
// created or written.
bool WriteDefaultSetupText(const std::wstring& setupPath);

// The default text with [AppWindow] WindowPos fitted to the screen.
void WriteDefaultSetupFile(const std::wstring& setupPath, ScreenSize screen);

// What restoring the default setup changes besides the file.
struct DefaultSetupRestore {
  FolderSettings& folders;
  const StandardPluginFolders& standardPluginFolders;
  std::function<bool(const std::wstring&)> folderExists;
  Signal& folderSettingsChanged;
  // Reads the window layout, and with it every setting, from the file.
  std::function<void(IniFile&)> restoreWindowLayout;
};
void RestoreDefaultSetup(const std::wstring& setupPath, ScreenSize screen, const DefaultSetupRestore& restore);

// The default text, then only the editor profiles are loaded from it.
void RestoreDefaultEditorProfiles(const std::wstring& setupPath, EditorProfileList& profiles);
