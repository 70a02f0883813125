/*
 * Keeps a push button window in step with the wrapper's kControlPressed flag and paints it from a
 * DRAWITEMSTRUCT. Input arrives in ButtonSubclassProc, which flips the flag of a toggle button and
 * sends the command of a press where asked. SetPressed and Attach send BM_SETSTATE themselves, and
 * that message comes back through the same procedure, which tells it from the system's by
 * settingState. Draw works from back to front: system frame, pressed tint, focus line, picture,
 * caption.
 */
#include "gui/controls/owner_drawn_button.h"

#include <windows.h>

#include <algorithm>

#include "gui/bitmap/bitmap.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/controls/theme_palette.h"
#include "gui/painter/painter.h"
#include "gui/windows/window_base.h"

namespace {

// The command event of a press, with the modifiers, the point and the
// double-click flag, to the owning window.
void SendPressCommand(OwnerDrawnButton& button, std::uint32_t extraFlags, Point point) {
  WindowBase* window = button.Window();
  if (window == nullptr) return;
  WidgetEvent event{kEventControlCommand, window->ModifierFlags() | extraFlags, point.x, point.y};
  window->OnControlEvent(button.ControlId(), event);
}

std::intptr_t ButtonSubclassProc(HWND hwnd, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  auto* button = dynamic_cast<OwnerDrawnButton*>(ControlWrapper::FromHandle(hwnd));
  if (button == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  const bool toggle = (button->Flags() & kControlToggle) != 0;
  const bool onPress = (button->Flags() & kControlCommandOnPress) != 0;
  switch (message) {
    case BM_SETSTATE: {
      const bool wanted = wParam != 0;
      const WindowBase* window = button->Window();
      const bool modal = window != nullptr && (window->Flags() & kWindowModalDialog) != 0;
      // The system highlights on press and clears on release by itself; for a toggle, a change
      // that disagrees with the flag is swallowed here. After a press has set the flag, the
      // highlight passes and the clearing on release is dropped.
      if (toggle && wanted != button->IsPressed()) return 0;
      // In a modal dialog the wrapper's own request to highlight stops here, while the system's
      // still passes. The button looks pressed all the same, as Draw also checks the flag.
      if (modal && button->settingState && wanted) return 0;
      break;
    }
    case WM_KEYDOWN:
      // Bit 30 of lParam is set when the key was already down, so holding space toggles and sends
      // once; its repeats are offered to the window like other keys.
      if (wParam == VK_SPACE && (lParam & (1 << 30)) == 0) {
        if (toggle) button->SetPressed(!button->IsPressed());
        if (onPress) SendPressCommand(*button, 0, {});
      } else {
        button->OfferKeyToWindow(message, wParam, lParam);
      }
      break;
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      button->OfferKeyToWindow(message, wParam, lParam);
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // The flag flips before the previous procedure runs, because the BM_SETSTATE that procedure
      // causes is compared with it.
      if (toggle) button->SetPressed(!button->IsPressed());
      // A double click is a press like any other.
      const std::intptr_t result = button->CallPrevious(WM_LBUTTONDOWN, wParam, lParam);
      if (onPress)
        SendPressCommand(*button, message == WM_LBUTTONDBLCLK ? kEventDoubleClick : 0,
                         {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      return result;
    }
    default:
      break;
  }
  return button->CallPrevious(message, wParam, lParam);
}

}  // namespace

void OwnerDrawnButton::Attach(void* hwnd) {
  ControlWrapper::Attach(hwnd);
  if (hwnd == nullptr) return;
  // The subclass must be in place before the state is sent, so that the message below passes the
  // checks of ButtonSubclassProc.
  Subclass(&ButtonSubclassProc);
  settingState = true;
  SendMessageW(static_cast<HWND>(hwnd), BM_SETSTATE, IsPressed() ? TRUE : FALSE, 0);
  settingState = false;
  ApplyWindowFont();
}

void OwnerDrawnButton::SetPressed(bool pressed) {
  if (pressed == IsPressed()) return;
  // The flag changes before the message goes out; with the old value a toggle button would swallow
  // its own update.
  SetFlag(kControlPressed, pressed);
  if (Hwnd() == nullptr) return;
  InvalidateRect(static_cast<HWND>(Hwnd()), nullptr, FALSE);
  settingState = true;
  SendMessageW(static_cast<HWND>(Hwnd()), BM_SETSTATE, pressed ? TRUE : FALSE, 0);
  settingState = false;
}

bool OwnerDrawnButton::Draw(void* drawItemStruct) {
  const auto& item = *static_cast<const DRAWITEMSTRUCT*>(drawItemStruct);
  const bool pressed = (item.itemState & ODS_SELECTED) != 0 || IsPressed();
  const bool focusFrame = (item.itemState & ODS_FOCUS) != 0 && (Flags() & kControlTabStop) != 0;
  RECT client{};
  GetClientRect(item.hwndItem, &client);
  const int width = client.right, height = client.bottom;
  RECT frame = client;
  // Leaves a border one pixel wide for the focus line drawn further down.
  if (focusFrame) InflateRect(&frame, -1, -1);
  DrawFrameControl(item.hDC, &frame, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));

  Painter painter;
  painter.InitBorrowed(item.hDC, nullptr);
  painter.SetWidgetRect({0, 0, width, height});
  if (pressed)
    painter.FillSolidRect({2, 2, width - 4, height - 4}, AdjustColorLightness(ResolveThemeColor(0x11000000), 30),
                          {0, 0, width, height});
  if (focusFrame) painter.DrawFrame({0, 0, width, height}, 0x000000, {0, 0, width, height});

  Bitmap* picture = pressed && pressedImage != nullptr ? pressedImage : image;
  // A pressed button moves its picture and caption by one pixel right and down: a picture 16 wide
  // on a button 100 wide starts at 42, or at 43 when pressed.
  const int shift = pressed ? 1 : 0;
  if (picture != nullptr && !picture->IsEmpty()) {
    const PixelSize size = picture->Size();
    const Point at{(width - size.width) / 2 + shift, (height - size.height) / 2 + shift};
    if ((item.itemState & ODS_DISABLED) != 0) {
      picture->Realize();
      DrawStateW(item.hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(picture->handle), 0, at.x, at.y, size.width,
                 size.height, DST_BITMAP | DSS_DISABLED);
    } else {
      painter.DrawBitmapAlpha(at, *picture, 255);
    }
  }
  painter.Finish();

  wchar_t text[128] = {};
  // The buffer holds 127 characters and the terminator; a longer caption is cut.
  const int length = GetWindowTextW(item.hwndItem, text, 128);
  if (length > 0) {
    SIZE extent{};
    GetTextExtentPoint32W(item.hDC, text, length, &extent);
    const int oldMode = SetBkMode(item.hDC, TRANSPARENT);
    // A caption wider than the button starts at the left edge instead of at a negative place: 120
    // on 100 would give -10 and is held at 0.
    TextOutW(item.hDC, std::max(0, static_cast<int>(width - extent.cx) / 2) + shift,
             std::max(0, static_cast<int>(height - extent.cy) / 2) + shift, text, length);
    SetBkMode(item.hDC, oldMode);
  }
  return true;
}
