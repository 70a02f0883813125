#pragma once
// The placement keys the system's file and colour dialogs keep in the setup
// file: the window-list index and the window position ("x,y,w,h").

#include <string_view>

class IniFile;
class WindowBase;

void LoadSystemDialogPlacement(WindowBase& dialog, IniFile& ini, std::string_view section);
void SaveSystemDialogPlacement(const WindowBase& dialog, IniFile& ini, std::string_view section);
