#include "gui/windows/popup_menu.h"

#include <windows.h>

#include <string>

#include "core/system/resource_string.h"
#include "gui/windows/pointer_clip.h"
#include "gui/windows/window_base.h"
#include "gui/windows/window_manager.h"

namespace {

class SystemMenuSink final : public MenuSink {
 public:
  void* CreateMenu() override { return CreatePopupMenu(); }
  void DestroyMenu(void* menu) override { ::DestroyMenu(static_cast<HMENU>(menu)); }
  void AppendSeparator(void* menu) override { AppendMenuW(static_cast<HMENU>(menu), MF_SEPARATOR, 0, nullptr); }
  void AppendItem(void* menu, std::uint32_t id, bool columnBreak, const std::wstring& text) override {
    AppendMenuW(static_cast<HMENU>(menu), MF_STRING | (columnBreak ? MF_MENUBARBREAK : 0), id, text.c_str());
  }
  void AppendSubMenu(void* parent, void* subMenu, bool columnBreak, bool disabled,
                     const std::wstring& caption) override {
    const UINT flags = MF_POPUP | (columnBreak ? MF_MENUBARBREAK : 0) | (disabled ? MF_DISABLED | MF_GRAYED : 0);
    AppendMenuW(static_cast<HMENU>(parent), flags, reinterpret_cast<UINT_PTR>(subMenu), caption.c_str());
  }
  void EnableItem(void* menu, std::uint32_t id, bool enable) override {
    EnableMenuItem(static_cast<HMENU>(menu), id, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
  }
  void CheckItem(void* menu, std::uint32_t id, bool check) override {
    CheckMenuItem(static_cast<HMENU>(menu), id, MF_BYCOMMAND | (check ? MF_CHECKED : MF_UNCHECKED));
  }
  std::wstring ResourceText(std::uint32_t id) override { return LoadResourceString(id); }
};

// Without state: one serves every menu.
SystemMenuSink systemMenus;

}  // namespace

PopupMenu::PopupMenu() : MenuBuilder(systemMenus) {}

namespace {

// The chosen command of the menu tracked with the flags at the point.
int TrackMenu(PopupMenu& menu, UINT flags, POINT at, HWND owner, TPMPARAMS* avoid) {
  const int chosen = static_cast<int>(TrackPopupMenuEx(static_cast<HMENU>(menu.RootHandle()), flags | TPM_RETURNCMD,
                                                       at.x, at.y, owner, avoid));
  RenewPointerClipAfterMenu();
  return chosen;
}

HWND MenuOwner(void* fallback) {
  WindowManager* manager = CurrentWindowManager();
  if (manager != nullptr && manager->mainWindow != nullptr && manager->mainWindow->Hwnd() != nullptr)
    return static_cast<HWND>(manager->mainWindow->Hwnd());
  return static_cast<HWND>(fallback);
}

}  // namespace

int WindowBase::TrackPopupMenuAt(PopupMenu& menu, Point clientPoint, unsigned extraFlags) {
  if (hwnd_ == nullptr || menu.RootHandle() == nullptr) return 0;
  POINT at{clientPoint.x, clientPoint.y};
  ::ClientToScreen(static_cast<HWND>(hwnd_), &at);
  return TrackMenu(menu, extraFlags | TPM_RIGHTBUTTON, at, MenuOwner(hwnd_), nullptr);
}

int WindowBase::TrackPopupMenuBelow(PopupMenu& menu, const Rect& clientRect, int margin) {
  if (hwnd_ == nullptr || menu.RootHandle() == nullptr) return 0;
  POINT corners[2] = {{clientRect.x, clientRect.y}, {clientRect.Right(), clientRect.Bottom()}};
  MapWindowPoints(static_cast<HWND>(hwnd_), nullptr, corners, 2);
  TPMPARAMS avoid{};
  avoid.cbSize = sizeof avoid;
  avoid.rcExclude = {corners[0].x - margin, corners[0].y - margin, corners[1].x + margin, corners[1].y + margin};
  return TrackMenu(menu, TPM_VERTICAL | TPM_RIGHTBUTTON, {corners[0].x, corners[1].y + margin}, MenuOwner(hwnd_),
                   &avoid);
}

int WindowBase::TrackPopupMenuBeside(PopupMenu& menu, const Rect& anchor) {
  if (hwnd_ == nullptr || menu.RootHandle() == nullptr) return 0;
  POINT corners[2] = {{anchor.x, anchor.y}, {anchor.Right(), anchor.Bottom()}};
  MapWindowPoints(static_cast<HWND>(hwnd_), nullptr, corners, 2);
  const POINT at{corners[1].x, (corners[0].y + corners[1].y) / 2};
  TPMPARAMS avoid{};
  avoid.cbSize = sizeof avoid;
  avoid.rcExclude = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  UINT flags = TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_VCENTERALIGN;
  if (at.y < corners[0].y || at.y >= corners[1].y) flags |= TPM_VERTICAL;
  return TrackMenu(menu, flags, at, MenuOwner(hwnd_), &avoid);
}
