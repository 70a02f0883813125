#include "gui/windows/window_layout_reading.h"

#include <algorithm>

#include "core/setup/ini_file.h"
#include "gui/windows/placement_values.h"

StoredWindowLayout ReadStoredWindowLayout(IniFile& setup) {
  StoredWindowLayout layout;
  if (auto v = setup.GetValue("Settings", "CurrentScreenNo")) layout.screen = ParseLeadingInt(*v);
  std::optional<int> count;
  if (auto v = setup.GetValue("Settings", "WindowCount")) count = ParseLeadingInt(*v);
  if (!count) return layout;
  layout.replacesWindows = true;
  for (int i = 1; i <= std::min(*count, kMaxRestoredWindows); ++i) {
    std::string section = "Window" + std::to_string(i);
    if (!setup.HasSection(section)) break;
    std::optional<std::string> type = setup.GetValue(section, "WindowType");
    if (type) layout.windows.push_back({std::move(section), std::move(*type)});
  }
  return layout;
}
