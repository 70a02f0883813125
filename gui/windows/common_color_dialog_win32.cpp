#include "gui/windows/common_color_dialog.h"

#include <windows.h>
#include <commdlg.h>

#include <span>

#include "core/setup/ini_file.h"
#include "gui/windows/custom_colors.h"
#include "gui/windows/system_dialog_placement.h"

namespace {

Rect FromRECT(const RECT& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

void RememberPlace(CommonColorDialog& dialog, HWND hwnd) {
  RECT frame, client;
  if (GetWindowRect(hwnd, &frame) && GetClientRect(hwnd, &client))
    dialog.RememberRects(FromRECT(frame), FromRECT(client));
}

UINT_PTR CALLBACK ColorHookProc(HWND hwnd, UINT message, WPARAM /*wParam*/, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* dialog = reinterpret_cast<CommonColorDialog*>(reinterpret_cast<CHOOSECOLORW*>(lParam)->lCustData);
    dialog->SetForeignHandle(hwnd);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(dialog));
    SetWindowPos(hwnd, nullptr, dialog->FrameRect().x, dialog->FrameRect().y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
    return 0;
  }
  if (message == WM_MOVE)
    if (auto* dialog = reinterpret_cast<CommonColorDialog*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)))
      RememberPlace(*dialog, hwnd);
  return 0;
}

}  // namespace

CommonColorDialog::CommonColorDialog(WindowClassRecord* cls) : ModalDialog(0, cls) { SetFrameRect({100, 100, 0, 0}); }

int CommonColorDialog::RunLoop() {
  CHOOSECOLORW choose{};
  choose.lStructSize = sizeof choose;
  choose.hwndOwner = static_cast<HWND>(DisabledWindowHandle());
  choose.rgbResult = color;
  choose.lpCustColors = reinterpret_cast<COLORREF*>(customColors.data());
  choose.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ENABLEHOOK;
  choose.lCustData = reinterpret_cast<LPARAM>(this);
  choose.lpfnHook = &ColorHookProc;
  const BOOL confirmed = ChooseColorW(&choose);
  SetForeignHandle(nullptr);
  if (!confirmed) return 0;
  color = choose.rgbResult;
  return 1;
}

bool CommonColorDialog::LoadPlacement(IniFile& ini, std::string_view section) {
  LoadSystemDialogPlacement(*this, ini, section);
  const std::span<std::uint32_t, 16> all(customColors);
  if (auto v = ini.GetValue(section, "CustomColors1")) ParseCustomColors(*v, all.first<8>());
  if (auto v = ini.GetValue(section, "CustomColors2")) ParseCustomColors(*v, all.last<8>());
  return LoadSettings(ini, section);
}

bool CommonColorDialog::SavePlacement(IniFile& ini, std::string_view section) {
  SaveSystemDialogPlacement(*this, ini, section);
  const std::span<const std::uint32_t, 16> all(customColors);
  ini.SetValue(section, "CustomColors1", FormatCustomColors(all.first<8>()));
  ini.SetValue(section, "CustomColors2", FormatCustomColors(all.last<8>()));
  return SaveSettings(ini, section);
}
