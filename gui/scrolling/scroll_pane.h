#pragma once
// A container that shows a larger content widget through a viewport and
// scrolls it horizontally, vertically or both. With the mouse it has
// skinned scroll bars for the enabled directions; in touch mode (entered by
// a touch press or a pan gesture, left by a mouse press or a wheel turn) it
// has no bars, shows the fading indicators of its base instead and follows
// the finger once a pan has gone more than 20 pixels along an enabled axis.
//
// The owner puts its children into Content() and gives the content its full
// size with SetContentSize; the content's position is always the negated
// scroll offset. The wheel scrolls an eighth of the viewport per notch.

#include <cstdint>

#include "core/signals/signal.h"
#include "gui/scrolling/scroll_bar_base.h"
#include "gui/scrolling/scroll_indicator.h"

class ScrollPane : public ScrollIndicator {
 public:
  // Direction bits of SetScrollDirections.
  static constexpr std::uint32_t kScrollVertically = 4;
  static constexpr std::uint32_t kScrollHorizontally = 8;
  // A pan starts scrolling only beyond this distance.
  static constexpr std::int32_t kPanThreshold = 20;

  ScrollPane();
  ~ScrollPane() override;

  // Keeps the direction bits; a change lays the pane out again.
  void SetScrollDirections(std::uint32_t flags);
  // Resizes the content and re-applies the present position.
  void SetContentSize(std::int32_t width, std::int32_t height);
  // Shows the content from (x, y) on, clamped.
  void SetScrollOffset(std::int32_t x, std::int32_t y);
  // Moves the content to (x, y), clamped to [viewport - content, 0] on each
  // axis (0 where the content is smaller than the viewport).
  void ScrollTo(std::int32_t x, std::int32_t y);
  // The bars' ranges, or in touch mode the indicators, from the content's
  // position and size.
  void UpdateScrollBars();
  // Places viewport and bars for the present size and mode.
  void Layout();
  // Switches between touch and mouse mode (layout and touchModeChanged on a
  // change).
  void SetTouchMode(bool touch);

  void OnResized() override;
  void Paint(Painter& painter, const Rect& clip) override;
  void PaintOver(Painter& painter, const Rect& clip) override;
  bool OnGesture(WidgetEvent& event) override;
  bool OnMouseButton(WidgetEvent& event) override;
  bool OnWheel(WidgetEvent& event) override;
  bool OnHWheel(WidgetEvent& event) override;
  bool HandleEvent(WidgetEvent& event) override;

  Widget& Content() { return content_; }
  Widget& Viewport() { return viewport_; }
  ScrollBarBase& HorizontalBar() { return horizontalBar_; }
  ScrollBarBase& VerticalBar() { return verticalBar_; }
  // The scroll offset: the negated content position.
  Point ScrollOffset() const { return {-content_.RectRef().x, -content_.RectRef().y}; }
  std::uint32_t ScrollFlags() const { return scrollFlags_; }
  bool IsTouchMode() const { return touchMode_; }
  Signal& TouchModeChanged() { return touchModeChanged_; }

  // Sides of the viewport with an inner shade (1 left, 2 top, 4 right, 8
  // bottom); the soft shadow instead of the inner shade; sides on which the
  // bars keep a one-pixel frame line.
  std::int32_t shadeSides = 15;
  bool softShadow = false;
  std::int32_t barBorders = 15;

 private:
  bool PanStarts(std::int32_t dx, std::int32_t dy) const;
  void DrawShade(Painter& painter, std::int32_t sides, const Rect& rect, const Rect& clip);

  Widget viewport_;
  Widget content_;
  ScrollBarBase horizontalBar_;
  ScrollBarBase verticalBar_;
  std::uint32_t scrollFlags_ = 0;
  bool horizontalEnabled_ = false;
  bool verticalEnabled_ = false;
  bool touchMode_ = false;
  std::int32_t gestureId_ = 0;
  bool panAxisDecided_ = false;
  Point panStartOffset_;
  Point panStartPoint_;
  Signal touchModeChanged_;
};
