#include "gui/windows/message_dialog.h"

#include <windows.h>

#include "core/system/resource_string.h"
#include "gui/controls/theme_palette.h"
#include "gui/painter/painter.h"
#include "gui/widgets/window_application.h"

namespace {

HWND AsHwnd(void* hwnd) { return static_cast<HWND>(hwnd); }

std::wstring& TitleText() {
  static std::wstring title;
  return title;
}

PixelSize IconSize(HICON icon) {
  ICONINFO info{};
  if (icon == nullptr || !GetIconInfo(icon, &info)) return {};
  PixelSize size;
  BITMAP bitmap{};
  if (info.hbmColor != nullptr && GetObjectW(info.hbmColor, sizeof bitmap, &bitmap) != 0)
    size = {bitmap.bmWidth, bitmap.bmHeight};
  if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
  if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
  return size;
}

}  // namespace

void SetMessageDialogTitle(std::wstring_view title) { TitleText() = title; }
const std::wstring& MessageDialogTitle() { return TitleText(); }

MessageDialog::MessageDialog() : ModalDialog(0), title_(MessageDialogTitle()) {
  font_.Create({8, 0, 0, L"MS Shell Dlg"});
  if (DefaultFont() == nullptr) SetDefaultFont(&font_);
  SetText(L"");
}

// The button windows went with the dialog.
MessageDialog::~MessageDialog() = default;

void MessageDialog::SetText(std::wstring_view text) {
  lines_ = SplitMessageLines(text);
  Painter painter;
  painter.InitMemory();
  painter.SelectFont(&font_);
  textWidth_ = 0;
  for (const std::wstring& line : lines_)
    textWidth_ = std::max(textWidth_, static_cast<int>(painter.TextWidth(line.c_str(), line.size())));
  painter.Finish();
  textHeight_ = font_.LineHeight() * static_cast<int>(lines_.size());
}

void MessageDialog::AddButton(int commandId, bool isDefault, bool isCancel, std::wstring_view label) {
  if (buttonCount_ >= kMessageDialogMaxButtons) return;
  Button& b = buttons_[static_cast<std::size_t>(buttonCount_++)];
  b = {commandId, std::wstring(label), 0, nullptr};
  if (b.label.empty()) b.label = CurrentWindowApplication().GetControlText(commandId);
  if (b.label.empty()) b.label = LoadResourceString(static_cast<std::uint32_t>(commandId));
  if (isDefault) defaultId_ = commandId;
  if (isCancel) cancelId_ = commandId;
}

void MessageDialog::AddButtons(int id1, int id2, int id3) {
  AddButton(id1, true, true);
  for (int id : {id2, id3})
    if (id != 0) AddButton(id, true, true);
}

void MessageDialog::SetSystemIcon(const wchar_t* iconId) { icon_ = LoadIconW(nullptr, iconId); }

void MessageDialog::SetWarningIcon() { SetSystemIcon(IDI_EXCLAMATION); }

int MessageDialog::ShowWarning() {
  AddButton(IDOK, true, true);
  SetWarningIcon();
  return RunModalDialog(*this, nullptr);
}

int MessageDialog::ShowError() {
  AddButton(IDOK, true, true);
  SetSystemIcon(IDI_HAND);
  return RunModalDialog(*this, nullptr);
}

bool MessageDialog::OnInitDialog() {
  HWND dialog = AsHwnd(Hwnd());
  SetWindowTextW(dialog, title_.c_str());
  RECT units{0, 0, 1000, 1000};
  MapDialogRect(dialog, &units);
  scale_ = {units.right / 1000.0, units.bottom / 1000.0};

  const PixelSize iconSize = IconSize(static_cast<HICON>(icon_));
  if (icon_ != nullptr) {
    iconWindow_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | WS_DISABLED | SS_ICON, 0, 0, 0, 0,
                                  dialog, reinterpret_cast<HMENU>(0xFFFF), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(AsHwnd(iconWindow_), STM_SETICON, reinterpret_cast<WPARAM>(icon_), 0);
  }
  Painter painter;
  painter.InitMemory();
  painter.SelectFont(&font_);
  std::vector<int> widths;
  for (int i = 0; i < buttonCount_; ++i) {
    Button& b = buttons_[static_cast<std::size_t>(i)];
    b.width = MessageButtonWidth(painter.TextWidth(b.label.c_str(), b.label.size()), scale_);
    widths.push_back(b.width);
    b.hwnd = CreateWindowExW(0, L"BUTTON", b.label.c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 0, 0, dialog,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(b.id)), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(AsHwnd(b.hwnd), WM_SETFONT, reinterpret_cast<WPARAM>(font_.Handle()), TRUE);
  }
  painter.Finish();

  layout_ = LayOutMessageDialog(scale_, {textWidth_, textHeight_}, icon_ != nullptr ? iconSize : PixelSize{}, widths);
  RECT frame{0, 0, layout_.client.width, layout_.client.height};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(dialog, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongW(dialog, GWL_EXSTYLE)) & ~WS_EX_CLIENTEDGE);
  SetWindowPos(dialog, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  CenterOnMainWindow();
  if (iconWindow_ != nullptr)
    SetWindowPos(AsHwnd(iconWindow_), nullptr, layout_.icon.x, layout_.icon.y, layout_.icon.width,
                 layout_.icon.height, SWP_NOZORDER | SWP_NOACTIVATE);
  for (int i = 0; i < buttonCount_; ++i) {
    const Rect& r = layout_.buttons[static_cast<std::size_t>(i)];
    SetWindowPos(AsHwnd(buttons_[static_cast<std::size_t>(i)].hwnd), nullptr, r.x, r.y, r.width, r.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (defaultId_ == 0) return true;
  SetFocus(GetDlgItem(dialog, defaultId_));
  SendMessageW(dialog, DM_SETDEFID, static_cast<WPARAM>(defaultId_), 0);
  return false;
}

void MessageDialog::PaintBackground(Painter& painter, const Rect& rect) {
  painter.SelectFont(&font_);
  painter.SetColor(ThemeColorRef(19));
  int y = layout_.textOrigin.y;
  for (const std::wstring& line : lines_) {
    if (!line.empty()) painter.DrawTextAt({layout_.textOrigin.x, y}, rect, line.c_str(), line.size());
    y += font_.LineHeight();
  }
}

bool MessageDialog::OnCommand(std::uintptr_t wParam, void* control) {
  const int id = LOWORD(wParam);
  int result = 0;
  if (cancelId_ != 0 && id == IDCANCEL) {
    result = cancelId_;
  } else {
    for (int i = 0; i < buttonCount_ && result == 0; ++i)
      if (buttons_[static_cast<std::size_t>(i)].id == id) result = id;
    if (result == 0) return false;
  }
  EndDialog(result);
  return true;
}

void MessageDialog::EndDialog(int result) {
  OnEndDialog(result);
  ::EndDialog(AsHwnd(Hwnd()), result);
  DestroyControls();
}

void MessageDialog::DestroyControls() {
  if (iconWindow_ != nullptr) DestroyWindow(AsHwnd(iconWindow_));
  iconWindow_ = nullptr;
  for (int i = 0; i < buttonCount_; ++i) {
    Button& b = buttons_[static_cast<std::size_t>(i)];
    if (b.hwnd != nullptr) DestroyWindow(AsHwnd(b.hwnd));
    b.hwnd = nullptr;
  }
  buttonCount_ = 0;
}
