#pragma once
// What a widget tree needs of the top-level window it is attached to. The
// window layer (WindowBase) provides it; headless trees get a stand-in.

#include <cstdint>

#include "gui/geometry/rect.h"

class WidgetWindow {
 public:
  virtual ~WidgetWindow() = default;

  virtual bool IsWindowShown() const = 0;
  // Marks an area of the client area for repainting (background not erased).
  virtual void InvalidateClient(const Rect& rect) = 0;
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
};
