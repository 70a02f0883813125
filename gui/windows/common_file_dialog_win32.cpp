#include "gui/windows/common_file_dialog.h"

#include <windows.h>
#include <commdlg.h>

#include <algorithm>

#include "core/setup/ini_file.h"
#include "core/text/utf8.h"
#include "gui/windows/file_dialog_layout.h"
#include "gui/windows/system_dialog_placement.h"

namespace {

constexpr DWORD kFileBufferLength = 65536;

Rect FileDialogRect(const RECT& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

CommonFileDialog* DialogOf(HWND hwnd) {
  return reinterpret_cast<CommonFileDialog*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

LRESULT CALLBACK SizedDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CommonFileDialog* dialog = DialogOf(hwnd);
  if (dialog == nullptr || dialog->savedProc == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  if (message == WM_GETMINMAXINFO) {
    auto& info = *reinterpret_cast<MINMAXINFO*>(lParam);
    info.ptMinTrackSize = {dialog->MinimumSize().width, dialog->MinimumSize().height};
    return 0;
  }
  return CallWindowProcW(reinterpret_cast<WNDPROC>(dialog->savedProc), hwnd, message, wParam, lParam);
}

struct Growth {
  HWND dialog;
  int x;
  int y;
};

BOOL CALLBACK FollowSize(HWND control, LPARAM param) {
  const auto& growth = *reinterpret_cast<const Growth*>(param);
  HWND parent = GetParent(control);
  wchar_t cls[32] = {};
  GetClassNameW(control, cls, 32);
  const ControlShift shift = FileDialogControlShift(GetDlgCtrlID(control), lstrcmpiW(cls, L"ToolbarWindow32") == 0,
                                                    parent != growth.dialog ? GetDlgCtrlID(parent) : 0, growth.x,
                                                    growth.y);
  if (shift.IsNone()) return TRUE;
  RECT r;
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  SetWindowPos(control, nullptr, r.left + shift.dx, r.top + shift.dy, r.right - r.left + shift.dw,
               r.bottom - r.top + shift.dh, SWP_NOZORDER | SWP_NOACTIVATE);
  return TRUE;
}

void OnInitDone(CommonFileDialog& dialog, HWND system) {
  SetWindowLongPtrW(system, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&dialog));
  dialog.savedProc = reinterpret_cast<void*>(
      SetWindowLongPtrW(system, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SizedDialogProc)));
  RECT now;
  GetWindowRect(system, &now);
  dialog.minimumSize_ = {now.right - now.left, now.bottom - now.top};
  Rect frame = dialog.FrameRect();
  frame.width = std::max(frame.width, dialog.minimumSize_.width);
  frame.height = std::max(frame.height, dialog.minimumSize_.height);
  dialog.RememberRects(frame, dialog.ClientRect());
  SetWindowPos(system, nullptr, frame.x, frame.y, frame.width, frame.height, SWP_NOZORDER);
  Growth growth{system, frame.width - dialog.minimumSize_.width, frame.height - dialog.minimumSize_.height};
  if (growth.x != 0 || growth.y != 0) EnumChildWindows(system, FollowSize, reinterpret_cast<LPARAM>(&growth));
}

UINT_PTR CALLBACK FileHookProc(HWND hook, UINT message, WPARAM /*wParam*/, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      auto* dialog = reinterpret_cast<CommonFileDialog*>(reinterpret_cast<OPENFILENAMEW*>(lParam)->lCustData);
      dialog->SetForeignHandle(hook);
      SetWindowLongPtrW(hook, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(dialog));
      return 0;
    }
    case WM_NOTIFY:
      if (reinterpret_cast<const NMHDR*>(lParam)->code == static_cast<UINT>(CDN_INITDONE))
        if (CommonFileDialog* dialog = DialogOf(hook)) OnInitDone(*dialog, GetParent(hook));
      return 0;
    case WM_DESTROY:
      if (CommonFileDialog* dialog = DialogOf(hook)) {
        HWND system = GetParent(hook);
        RECT frame, client;
        if (GetWindowRect(system, &frame) && GetClientRect(system, &client))
          dialog->RememberRects(FileDialogRect(frame), FileDialogRect(client));
        if (dialog->savedProc != nullptr) {
          SetWindowLongPtrW(system, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(dialog->savedProc));
          dialog->savedProc = nullptr;
        }
      }
      return 0;
    default:
      return 0;
  }
}

}  // namespace

CommonFileDialog::CommonFileDialog(WindowClassRecord* cls) : ModalDialog(0, cls) { SetFrameRect({100, 100, 0, 0}); }

CommonFileDialog::~CommonFileDialog() = default;

void CommonFileDialog::SetFilters(const std::vector<std::wstring>& strings, int index) {
  filters_ = BuildFileFilters(strings, index);
}

int CommonFileDialog::RunLoop() {
  results.clear();
  const std::wstring folder = directory.substr(0, std::min<std::size_t>(directory.size(), 259));
  std::vector<wchar_t> buffer(kFileBufferLength, L'\0');
  std::copy_n(fileName.begin(), std::min<std::size_t>(fileName.size(), kFileBufferLength - 1), buffer.begin());

  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = static_cast<HWND>(DisabledWindowHandle());
  ofn.lpstrFilter = filters_.buffer.empty() ? nullptr : filters_.buffer.data();
  ofn.nFilterIndex = static_cast<DWORD>(filters_.index + 1);
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = kFileBufferLength;
  ofn.lpstrInitialDir = folder.c_str();
  ofn.lpstrTitle = title.empty() ? nullptr : title.c_str();
  ofn.lpstrDefExt = defaultExtension.empty() ? nullptr : defaultExtension.c_str();
  ofn.lCustData = reinterpret_cast<LPARAM>(this);
  ofn.lpfnHook = &FileHookProc;
  if (saveDialog)
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_ENABLEHOOK | OFN_EXPLORER |
                OFN_ENABLESIZING;
  else
    ofn.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_ENABLEHOOK | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST |
                OFN_EXPLORER | OFN_ENABLESIZING | (multipleSelection ? OFN_ALLOWMULTISELECT : 0);

  const BOOL confirmed = saveDialog ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
  SetForeignHandle(nullptr);
  if (!confirmed) return 0;
  filters_.index = std::max(static_cast<int>(ofn.nFilterIndex) - 1, 0);
  ChosenFiles chosen = ParseChosenFiles(buffer.data(), buffer.size(), ofn.nFileOffset);
  directory = std::move(chosen.directory);
  results = std::move(chosen.names);
  return 1;
}

bool CommonFileDialog::LoadPlacement(IniFile& ini, std::string_view section) {
  LoadSystemDialogPlacement(*this, ini, section);
  if (auto v = ini.GetValue(section, "DirectoryPath")) directory = FromUtf8(*v);
  return LoadSettings(ini, section);
}

bool CommonFileDialog::SavePlacement(IniFile& ini, std::string_view section) {
  SaveSystemDialogPlacement(*this, ini, section);
  ini.SetValue(section, "DirectoryPath", ToUtf8(directory));
  return SaveSettings(ini, section);
}
