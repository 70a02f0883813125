#include "gui/windows/window_class_record.h"

#include <windows.h>

#include "core/text/utf8.h"
#include "gui/windows/top_level_window_proc.h"
#include "gui/windows/window_base.h"

namespace {

IntrusiveList<WindowClassRecord, WindowTypeTag>& WindowTypes() {
  static IntrusiveList<WindowClassRecord, WindowTypeTag> types;
  return types;
}

}  // namespace

WindowClassRecord::WindowClassRecord(std::string name, int iconId, bool registerAsType)
    : name_(std::move(name)), iconId_(iconId), registeredAsType_(registerAsType) {
  if (registerAsType) WindowTypes().PushBack(this);
}

WindowClassRecord::~WindowClassRecord() {
  while (WindowBase* window = windows_.First()) {
    window->Hide();
    delete window;
  }
  IntrusiveList<WindowClassRecord, WindowTypeTag>::Unlink(this);
  if (atom_ != 0) UnregisterClassW(FromUtf8(name_).c_str(), GetModuleHandleW(nullptr));
}

bool WindowClassRecord::EnsureRegistered() {
  if (atom_ != 0) return true;
  const std::wstring className = FromUtf8(name_);
  WNDCLASSEXW cls{};
  cls.cbSize = sizeof cls;
  cls.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_OWNDC;
  cls.lpfnWndProc = &TopLevelWindowProc;
  cls.hInstance = GetModuleHandleW(nullptr);
  if (iconId_ != 0) cls.hIcon = LoadIconW(cls.hInstance, MAKEINTRESOURCEW(iconId_));
  cls.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  cls.lpszClassName = className.c_str();
  atom_ = RegisterClassExW(&cls);
  return atom_ != 0;
}

WindowClassRecord* WindowClassRecord::FindWindowType(std::string_view name) {
  for (WindowClassRecord* r = WindowTypes().First(); r != nullptr; r = WindowTypes().Next(r))
    if (r->name_ == name) return r;
  return nullptr;
}
