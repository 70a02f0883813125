#include "gui/windows/system_dialog_placement.h"

#include <string>

#include "core/setup/ini_file.h"
#include "gui/windows/placement_values.h"
#include "gui/windows/window_base.h"

void LoadSystemDialogPlacement(WindowBase& dialog, IniFile& ini, std::string_view section) {
  if (auto v = ini.GetValue(section, "WindowListIndex"))
    if (auto n = ParseLeadingInt(*v)) dialog.SetWindowListIndex(*n);
  if (auto v = ini.GetValue(section, "WindowPos"))
    if (auto rect = ParseWindowPos(*v)) dialog.SetFrameRect(*rect);
}

void SaveSystemDialogPlacement(const WindowBase& dialog, IniFile& ini, std::string_view section) {
  const Rect& r = dialog.FrameRect();
  ini.SetValue(section, "WindowListIndex", std::to_string(dialog.WindowListIndex()));
  ini.SetValue(section, "WindowPos", std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) +
                                         "," + std::to_string(r.height));
}
