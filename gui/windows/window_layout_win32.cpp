#include "gui/windows/window_layout.h"

#include <windows.h>

#include <string>
#include <vector>

#include "core/setup/ini_file.h"
#include "core/text/utf8.h"
#include "gui/widgets/window_application.h"
#include "gui/windows/window_class_record.h"
#include "gui/windows/window_layout_reading.h"
#include "gui/windows/window_manager.h"

namespace {

bool IsTypedWindow(const WindowManager& manager, const WindowBase* w) {
  return w != manager.mainWindow && w->ClassRecord() != nullptr && w->ClassRecord()->IsWindowType();
}

// Puts a restored window back at its saved place in the list order: after
// the windows of lower index, before the run of higher ones in front of it.
void RestoreListPlace(WindowManager& manager, WindowBase* window) {
  manager.MoveWindowInList(window, nullptr);
  WindowBase* before = nullptr;
  for (WindowBase* w = manager.WindowOrder().Previous(window);
       w != nullptr && w->WindowListIndex() > window->WindowListIndex(); w = manager.WindowOrder().Previous(w))
    before = w;
  if (before != nullptr) manager.MoveWindowInList(window, before);
}

}  // namespace

bool SaveWindowLayout(IniFile& setup, std::wstring_view applicationName) {
  setup.Clear();
  setup.SetValue("Identity", "ApplicationName", ToUtf8(applicationName));
  WindowManager* manager = CurrentWindowManager();
  if (manager == nullptr) return true;
  int index = 0;
  for (WindowBase* w = manager->WindowOrder().First(); w != nullptr; w = manager->WindowOrder().Next(w))
    w->SetWindowListIndex(index++);
  manager->SortByZOrder();
  CurrentWindowApplication().SaveSetup(setup);
  if (manager->mainWindow != nullptr) manager->mainWindow->SavePlacement(setup, "AppWindow");
  int count = 0;
  for (WindowBase* w = manager->Windows().First(); w != nullptr; w = manager->Windows().Next(w)) {
    if (!IsTypedWindow(*manager, w)) continue;
    const std::string section = "Window" + std::to_string(++count);
    setup.SetValue(section, "WindowType", w->ClassRecord()->Name());
    w->SavePlacement(setup, section);
  }
  setup.SetValue("Settings", "CurrentScreenNo", std::to_string(manager->CurrentScreen()));
  setup.SetValue("Settings", "WindowCount", std::to_string(count));
  return true;
}

bool RestoreWindowLayout(IniFile& setup) {
  CurrentWindowApplication().LoadSetup(setup);
  WindowManager* manager = CurrentWindowManager();
  if (manager == nullptr) return true;
  const StoredWindowLayout stored = ReadStoredWindowLayout(setup);
  const int screen = stored.screen.value_or(manager->CurrentScreen());
  if (stored.replacesWindows) {
    if (manager->mainWindow != nullptr) manager->mainWindow->LoadPlacement(setup, "AppWindow");
    std::vector<WindowBase*> doomed;
    for (WindowBase* w = manager->Windows().First(); w != nullptr; w = manager->Windows().Next(w))
      if (IsTypedWindow(*manager, w)) doomed.push_back(w);
    for (WindowBase* w : doomed) delete w;
    manager->SetCurrentScreen(screen);
    for (const StoredWindow& entry : stored.windows) {
      WindowClassRecord* factory = WindowClassRecord::FindWindowType(entry.type);
      WindowBase* window = factory != nullptr ? factory->Create() : nullptr;
      if (window == nullptr) continue;
      window->LoadPlacement(setup, entry.section);
      RestoreListPlace(*manager, window);
    }
  }
  manager->SetCurrentScreen(screen);
  if (manager->mainWindow != nullptr && manager->mainWindow->Hwnd() != nullptr)
    SetActiveWindow(static_cast<HWND>(manager->mainWindow->Hwnd()));
  return true;
}
