#pragma once
// What a pane adds to its Edit context menu, recorded with [Settings]
// ToolMenus on or off: "menu:what" lines cut to their first 11 characters
// after the menu number, each followed by ";".

#include <string>
#include <utility>

#include "core/project_lock.h"
#include "gui/windows/menu_builder.h"
#include "regions/toolbar/toolbar_services.h"
#include "tests/gui/windows/recording_menu_sink.h"

namespace tarvik_test {

template <class Pane>
std::wstring OwnMenuItems(Pane& pane, bool toolMenus) {
  ToolbarServices services = GetToolbarServices();
  services.toolMenus = [toolMenus] { return toolMenus; };
  SetToolbarServices(std::move(services));
  RecordingMenuSink sink;
  {
    MenuBuilder menu(sink);
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    pane.BuildContextMenu(token, menu);
  }
  std::wstring items;
  for (const std::wstring& line : sink.log) items += line.substr(line.find(':') + 1, 11) + L";";
  return items;
}

}  // namespace tarvik_test
