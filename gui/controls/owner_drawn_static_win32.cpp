/*
 * Turns the mouse messages of a static control window into WidgetEvents for the virtual handlers,
 * then passes them on to the previous procedure. Painting is separate: Paint fills the rectangle,
 * adds the shadow and centres the window's own text over both. The colour is stored already
 * resolved, so a later palette change shows only after another SetColor.
 */
#include "gui/controls/owner_drawn_static.h"

#include <windows.h>

#include <algorithm>

#include "gui/painter/painter.h"
#include "gui/shading/shading.h"
#include "gui/windows/window_base.h"

namespace {

std::uint32_t Modifiers(const ControlWrapper& control) {
  return control.Window() != nullptr ? control.Window()->ModifierFlags() : 0;
}

std::intptr_t StaticSubclassProc(HWND hwnd, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  auto* control = dynamic_cast<OwnerDrawnStatic*>(ControlWrapper::FromHandle(hwnd));
  if (control == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  // The casts to short keep the sign, since a captured mouse can be left of or above the control:
  // a low word of 0xFFFB is -5, not 65531.
  const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP: {
      WidgetEvent event{kEventLeftButton, Modifiers(*control), x, y};
      if (message == WM_LBUTTONUP)
        control->OnLeftUp(event);
      else
        control->OnLeftDown(event);
      break;
    }
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: {
      WidgetEvent event{kEventRightButton, Modifiers(*control) | (message == WM_RBUTTONDBLCLK ? kEventDoubleClick : 0u),
                        x, y};
      control->OnRightDown(event);
      break;
    }
    case WM_MOUSEMOVE: {
      WidgetEvent event{kEventMouseMove, Modifiers(*control) | ((wParam & MK_LBUTTON) != 0 ? kEventLeftHeld : 0u), x,
                        y};
      control->OnMouseMove(event);
      break;
    }
    default:
      break;
  }
  return control->CallPrevious(message, wParam, lParam);
}

}  // namespace

void OwnerDrawnStatic::Attach(void* hwnd) {
  ControlWrapper::Attach(hwnd);
  if (hwnd == nullptr) return;
  Subclass(&StaticSubclassProc);
  ApplyWindowFont();
}

void OwnerDrawnStatic::SetColor(ColorValue color) {
  color_ = ResolveThemeColor(color);
  if (Hwnd() != nullptr) InvalidateRect(static_cast<HWND>(Hwnd()), nullptr, FALSE);
}

void OwnerDrawnStatic::Paint(Painter& painter, const Rect& rect) {
  painter.FillSolidRect(rect, color_, rect);
  DrawSoftShadow(painter, kShadeAllSides, rect, rect);
  // The caption is kept by the window, so without one only the fill and the shadow are drawn.
  if (Hwnd() == nullptr) return;
  wchar_t text[128] = {};
  const int length = GetWindowTextW(static_cast<HWND>(Hwnd()), text, 128);
  if (length <= 0) return;
  HDC dc = static_cast<HDC>(painter.Dc());
  SIZE extent{};
  GetTextExtentPoint32W(dc, text, length, &extent);
  const Rect& widget = painter.WidgetRect();
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  // TextOutW writes to the device context directly, so the widget's origin is added by hand. A
  // text 60 wide in a rectangle 100 wide starts 20 in; one that is too wide starts at 0.
  TextOutW(dc, widget.x + std::max(0, static_cast<int>(rect.width - extent.cx) / 2),
           widget.y + std::max(0, static_cast<int>(rect.height - extent.cy) / 2), text, length);
  SetBkMode(dc, oldMode);
}
