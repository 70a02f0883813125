#pragma once
// An owner-drawn static control (windows tree): filled with its colour and
// captioned, with its mouse input handed to the operations below for the
// kinds of control that derive from it.

#include "gui/controls/control_wrapper.h"
#include "gui/controls/theme_palette.h"
#include "gui/widgets/widget_event.h"

class OwnerDrawnStatic : public ControlWrapper {
 public:
  explicit OwnerDrawnStatic(int controlId = 0, std::uint32_t flags = 0)
      : ControlWrapper(kControlOwnerDrawn, controlId, flags), color_(ResolveThemeColor(0x11000000)) {}

  void Attach(void* hwnd) override;
  // A theme reference is resolved at once.
  void SetColor(ColorValue color);
  ColorValue Color() const { return color_; }
  void Paint(Painter& painter, const Rect& rect) override;
  virtual void OnLeftDown(WidgetEvent& /*event*/) {}
  virtual void OnLeftUp(WidgetEvent& /*event*/) {}
  virtual void OnRightDown(WidgetEvent& /*event*/) {}
  virtual void OnMouseMove(WidgetEvent& /*event*/) {}

 private:
  ColorValue color_;
};
