#include "gui/windows/popup_menu.h"

#include <windows.h>

#include <string>

#include "core/text/utf8.h"
#include "gui/windows/window_base.h"
#include "gui/windows/window_manager.h"

PopupMenu::PopupMenu() : root_(CreatePopupMenu()) {}

PopupMenu::~PopupMenu() {
  for (OpenSubMenu& sub : open_) DestroyMenu(static_cast<HMENU>(sub.menu));
  if (root_ != nullptr) DestroyMenu(static_cast<HMENU>(root_));
}

void PopupMenu::BeginSubMenuText(std::string_view text) {
  const std::wstring caption = FromUtf8(text);
  open_.push_back({CreatePopupMenu(), std::vector<wchar_t>(caption.c_str(), caption.c_str() + caption.size() + 1)});
}

void PopupMenu::AddItemText(int commandId, std::string_view text) {
  AppendMenuW(static_cast<HMENU>(Current()), MF_STRING, static_cast<UINT_PTR>(commandId), FromUtf8(text).c_str());
}

void PopupMenu::AddSeparator() { AppendMenuW(static_cast<HMENU>(Current()), MF_SEPARATOR, 0, nullptr); }

void PopupMenu::CloseSubMenu() {
  if (open_.empty()) return;
  OpenSubMenu sub = std::move(open_.back());
  open_.pop_back();
  AppendMenuW(static_cast<HMENU>(Current()), MF_POPUP, reinterpret_cast<UINT_PTR>(sub.menu), sub.caption.data());
}

namespace {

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
  ClientToScreen(static_cast<HWND>(hwnd_), &at);
  return static_cast<int>(TrackPopupMenuEx(static_cast<HMENU>(menu.RootHandle()),
                                           extraFlags | TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y,
                                           MenuOwner(hwnd_), nullptr));
}

int WindowBase::TrackPopupMenuBelow(PopupMenu& menu, const Rect& clientRect, int margin) {
  if (hwnd_ == nullptr || menu.RootHandle() == nullptr) return 0;
  POINT corners[2] = {{clientRect.x, clientRect.y}, {clientRect.Right(), clientRect.Bottom()}};
  MapWindowPoints(static_cast<HWND>(hwnd_), nullptr, corners, 2);
  TPMPARAMS avoid{};
  avoid.cbSize = sizeof avoid;
  avoid.rcExclude = {corners[0].x - margin, corners[0].y - margin, corners[1].x + margin, corners[1].y + margin};
  return static_cast<int>(TrackPopupMenuEx(static_cast<HMENU>(menu.RootHandle()),
                                           TPM_RETURNCMD | TPM_VERTICAL | TPM_RIGHTBUTTON, corners[0].x,
                                           corners[1].y + margin, MenuOwner(hwnd_), &avoid));
}
