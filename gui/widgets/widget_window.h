#pragma once
// What a widget tree needs of the top-level window it is attached to. The
// window layer (WindowBase) provides it; headless trees get a stand-in.

#include <cstdint>

#include "gui/geometry/rect.h"
#include "gui/widgets/widget_event.h"

class Widget;

class WidgetWindow {
 public:
  virtual ~WidgetWindow() = default;

  virtual bool IsWindowShown() const = 0;
  // Whether the window is shown maximised.
  virtual bool IsMaximized() const { return false; }
  // Marks an area of the client area for repainting (background not erased).
  virtual void InvalidateClient(const Rect& rect) = 0;
  // Paints what is marked for repainting at once, before control returns
  // to the message loop (nothing in headless trees).
  virtual void UpdateNow() {}
  // The system mouse capture for the window, and its release.
  virtual void CaptureSystemMouse() = 0;
  virtual void ReleaseSystemMouse() = 0;
  // Queues one replay of the mouse move at the cursor (hover chain rebuilt
  // after geometry changes under the pointer).
  virtual void PostRehover() = 0;
  // Gives the system keyboard focus to the window.
  virtual void TakeSystemFocus() = 0;
  // The window's own command handler, offered after the widgets.
  virtual bool HandleCommand(int commandId) = 0;
  // The cursor position in client coordinates; false when it cannot be read.
  virtual bool CursorClientPosition(Point& point) = 0;
  // Shift, Ctrl and Alt of the moment as event flags.
  virtual std::uint32_t ModifierFlags() = 0;
  // Removes waiting button presses and double clicks inside the client
  // rectangle, one of each kind at most.
  virtual void DiscardPendingClicks(const Rect& clientRect) = 0;

  // What the internal drag and drop asks of the windows it passes over.
  // The window's own answer to a drag at a client point (1 move, 2 copy,
  // 4 link, 0 refuse, 8 ask the widgets), and the news that it left.
  virtual int OnDragOver(WidgetEvent& /*event*/, bool /*drop*/, int /*allowedEffects*/) { return 8; }
  virtual void OnDragLeave() {}
  // The widget under a client point, by the hover and capture rules.
  virtual Widget* WidgetAt(Point /*clientPoint*/) { return nullptr; }
  virtual Point ScreenToClient(Point screen) { return screen; }
  virtual Point ClientToScreen(Point client) { return client; }
  // Whether the window (still) has its system window, and whether that
  // holds the system mouse capture.
  virtual bool HasSystemWindow() const { return true; }
  virtual bool HoldsSystemCapture() const { return false; }
  // Shows the cursor of the widget under the pointer again.
  virtual void UpdateCursor() {}
};
