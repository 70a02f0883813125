#include "gui/windows/modal_dialog.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "gui/widgets/window_application.h"
#include "gui/windows/dialog_placement.h"
#include "gui/windows/dialog_proc.h"
#include "gui/windows/window_manager.h"

namespace {

HWND DialogHwnd(void* hwnd) { return static_cast<HWND>(hwnd); }

Rect FromRECT(const RECT& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

// An extended dialog template without items: a visible popup with caption,
// system menu and modal frame, 100 x 100 units, font 8 "MS Shell Dlg".
const DLGTEMPLATE* EmptyDialogTemplate() {
  static const std::vector<WORD> words = [] {
    std::vector<WORD> t;
    const auto dword = [&t](DWORD v) {
      t.push_back(LOWORD(v));
      t.push_back(HIWORD(v));
    };
    t.push_back(1);       // dlgVer
    t.push_back(0xFFFF);  // signature
    dword(0);             // helpID
    dword(0);             // exStyle
    dword(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
    t.push_back(0);  // cDlgItems
    for (WORD v : {0, 0, 100, 100}) t.push_back(v);
    t.push_back(0);  // no menu
    t.push_back(0);  // the default window class
    t.push_back(0);  // empty title
    t.push_back(8);  // point size
    t.push_back(0);  // weight
    t.push_back(DEFAULT_CHARSET << 8);  // italic 0, then the character set
    for (const wchar_t* c = L"MS Shell Dlg"; *c != 0; ++c) t.push_back(*c);
    t.push_back(0);
    return t;
  }();
  return reinterpret_cast<const DLGTEMPLATE*>(words.data());
}

void PlaceOverOwner(HWND dialog, const Rect& frame, HWND owner) {
  RECT o;
  if (owner == nullptr || !GetWindowRect(owner, &o)) return;
  const Point at = CentreOver(FromRECT(o), {frame.width, frame.height});
  Rect placed{at.x, at.y, frame.width, frame.height};
  const RECT r{placed.x, placed.y, placed.Right(), placed.Bottom()};
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoW(MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST), &info)) {
    const Point clamped = ClampIntoWorkArea(placed, FromRECT(info.rcWork));
    placed.x = clamped.x;
    placed.y = clamped.y;
  }
  SetWindowPos(dialog, nullptr, placed.x, placed.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

ModalDialog::ModalDialog(int dialogResourceId, WindowClassRecord* cls)
    : WindowBase(cls, dialogResourceId, kWindowModalDialog) {}

void ModalDialog::EndDialog(int result) {
  OnEndDialog(result);
  ::EndDialog(DialogHwnd(Hwnd()), result);
}

int ModalDialog::RunLoop() {
  const LPARAM self = reinterpret_cast<LPARAM>(this);
  HWND owner = DialogHwnd(DisabledWindowHandle());
  const INT_PTR result =
      DialogResourceId() != 0
          ? DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(DialogResourceId()), owner, &DialogProc, self)
          : DialogBoxIndirectParamW(GetModuleHandleW(nullptr), EmptyDialogTemplate(), owner, &DialogProc, self);
  return result > 0 ? static_cast<int>(result) : 0;
}

bool ModalDialog::HandleModalStart(void* hwnd) {
  AdoptDialogHandle(hwnd);
  if (owner_ != nullptr) PlaceOverOwner(DialogHwnd(hwnd), FrameRect(), DialogHwnd(owner_->Hwnd()));
  const std::wstring caption = CurrentWindowApplication().GetDialogText(DialogResourceId());
  if (!caption.empty()) SetWindowTextW(DialogHwnd(hwnd), caption.c_str());
  AttachControls(hwnd);
  SetOpen(true);
  return OnInitDialog();
}

bool ModalDialog::HandleStandardCommand(std::uintptr_t wParam) {
  switch (wParam) {
    case IDOK:
    case IDYES:
      if (!CanAccept()) return false;
      EndDialog(static_cast<int>(wParam));
      return true;
    case IDCANCEL:
    case IDABORT:
    case IDRETRY:
    case IDIGNORE:
    case IDNO:
    case IDCLOSE:
      EndDialog(static_cast<int>(wParam));
      return true;
    default:
      return false;
  }
}

int RunModalDialog(ModalDialog& dialog, WindowBase* owner) {
  WindowManager* manager = CurrentWindowManager();
  if (owner == nullptr && manager != nullptr)
    owner = manager->focusedWindow != nullptr ? manager->focusedWindow : manager->mainWindow;
  dialog.owner_ = owner;
  dialog.disabledWindow_ = owner != nullptr && (owner->Flags() & kWindowModalDialog) != 0
                               ? owner
                               : (manager != nullptr ? manager->mainWindow : nullptr);
  if (manager != nullptr && manager->mouseWindow != nullptr) {
    WindowBase* hovered = manager->mouseWindow;
    hovered->OnMouseLeave();
    hovered->WidgetAt({-1, -1});
    manager->mouseWindow = nullptr;
  }
  if (manager != nullptr) {
    manager->modalStack.push_back(&dialog);
    manager->modalStackChanged.Emit();
  }
  HWND disabled = DialogHwnd(dialog.DisabledWindowHandle());
  if (disabled != nullptr) EnableWindow(disabled, FALSE);

  const int result = dialog.RunLoop();
  dialog.SetForeignHandle(nullptr);

  if (disabled != nullptr) EnableWindow(disabled, TRUE);
  if (manager != nullptr) {
    std::erase(manager->modalStack, &dialog);
    manager->modalStackChanged.Emit();
    if (manager->modalStack.empty()) {
      if (owner != nullptr && owner->Hwnd() != nullptr) SetFocus(DialogHwnd(owner->Hwnd()));
      manager->modalDialogsClosed.Emit();
    } else if (HWND top = DialogHwnd(manager->modalStack.back()->Hwnd())) {
      SetFocus(top);
    }
  }
  return result;
}
