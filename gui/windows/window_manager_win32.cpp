#include "gui/windows/window_manager.h"

#include <windows.h>

#include "gui/widgets/widget.h"
#include "gui/windows/window_class_record.h"

namespace {

WindowManager* current = nullptr;

HWND AsHwnd(void* hwnd) { return static_cast<HWND>(hwnd); }

BOOL CALLBACK MoveToFront(HWND hwnd, LPARAM context) {
  auto* manager = reinterpret_cast<WindowManager*>(context);
  WindowManager::WindowList& windows = manager->Windows();
  for (WindowBase* w = windows.First(); w != nullptr; w = windows.Next(w)) {
    if (w->Hwnd() != hwnd) continue;
    WindowManager::WindowList::Unlink(w);
    windows.PushFront(w);
    break;
  }
  return TRUE;
}

}  // namespace

WindowManager* CurrentWindowManager() noexcept { return current; }
void SetCurrentWindowManager(WindowManager* manager) noexcept { current = manager; }

std::shared_ptr<WindowManager> MakeCurrentWindowManager() {
  std::shared_ptr<WindowManager> manager(new WindowManager, [](WindowManager* m) {
    if (CurrentWindowManager() == m) SetCurrentWindowManager(nullptr);
    delete m;
  });
  SetCurrentWindowManager(manager.get());
  return manager;
}

WindowManager::WindowManager() {
  // Resolved by name: older systems lack them.
  if (HMODULE user32 = LoadLibraryExW(L"User32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
    setGestureConfig = reinterpret_cast<void*>(GetProcAddress(user32, "SetGestureConfig"));
    getGestureInfo = reinterpret_cast<void*>(GetProcAddress(user32, "GetGestureInfo"));
    closeGestureInfoHandle = reinterpret_cast<void*>(GetProcAddress(user32, "CloseGestureInfoHandle"));
    registerTouchWindow = reinterpret_cast<void*>(GetProcAddress(user32, "RegisterTouchWindow"));
  }
}

WindowManager::~WindowManager() {
  windows_.UnlinkAll();
  windowOrder_.UnlinkAll();
  if (current == this) current = nullptr;
}

void WindowManager::MoveWindowInList(WindowBase* window, WindowBase* before) {
  if (window == nullptr || window == before) return;
  OrderList::Unlink(window);
  windowOrder_.Insert(window, before);
  windowListChanged.Emit();
}

void WindowManager::SortByZOrder() { EnumWindows(&MoveToFront, reinterpret_cast<LPARAM>(this)); }

void WindowManager::SetCurrentScreen(int screen) {
  if (screen == currentScreen_) return;
  currentScreen_ = screen;
  SortByZOrder();
  const auto takesPart = [this](const WindowBase* w) { return w->ClassRecord() != nullptr && w != mainWindow; };
  for (WindowBase* w = windows_.First(); w != nullptr; w = windows_.Next(w)) {
    if (!takesPart(w) || w->ScreenNumber() == screen || !w->IsShown()) continue;
    w->Hide();
    w->MarkOpen();  // reopens when its screen comes back
  }
  for (WindowBase* w = windows_.First(); w != nullptr; w = windows_.Next(w))
    if (takesPart(w) && w->ScreenNumber() == screen && w->IsOpen()) w->Show();
  windowListChanged.Emit();
  if (mainWindow != nullptr && mainWindow->Hwnd() != nullptr) SetFocus(AsHwnd(mainWindow->Hwnd()));
}

WindowBase* WindowManager::WindowAt(Point screenPoint) {
  for (HWND hwnd = WindowFromPoint({screenPoint.x, screenPoint.y}); hwnd != nullptr; hwnd = GetParent(hwnd)) {
    auto* object = reinterpret_cast<WindowBase*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (object == nullptr) continue;
    if (object == mainWindow && mainWindow->Hwnd() == hwnd) return mainWindow;
    // Only the pointers of known windows are trusted (controls keep their
    // wrappers in the same slot).
    for (WindowBase* w = windows_.First(); w != nullptr; w = windows_.Next(w))
      if (w == object && w->Hwnd() == hwnd) return w;
  }
  return nullptr;
}

void WindowManager::BroadcastMetricsChanged() {
  for (WindowBase* w = windows_.First(); w != nullptr; w = windows_.Next(w)) {
    Widget* root = w->RootWidget();
    if (root == nullptr) continue;
    WidgetEvent event{kEventMetricsChanged};
    event.data1 = reinterpret_cast<std::uintptr_t>(root);
    root->SendEvent(event);
  }
}
