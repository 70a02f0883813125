#pragma once
// The window layout in the setup file: the main window's placement in
// [AppWindow], one [Window{n}] section per window of a registered type
// (bottom-most first, so restoring recreates the stacking order), the
// current screen layout and the window count in [Settings].

#include <string_view>

class IniFile;

bool SaveWindowLayout(IniFile& setup, std::wstring_view applicationName);
bool RestoreWindowLayout(IniFile& setup);
