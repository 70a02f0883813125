#pragma once
// The base of every custom-drawn element: a rectangle in the parent's
// coordinates, an ordered list of children (list order is paint order, its
// reverse the hit-test order), the effective shown state, invalidation
// clipped at every ancestor, the keyboard focus chain, the hover chain, the
// single mouse capture, painting of the tree and event and command routing.
//
// A parent never owns its children; destroying a widget detaches it and its
// remaining children. Points passed to the slots are in the receiving
// widget's own coordinates. GUI thread only; the process-wide captured,
// hovered and drop-target widgets are plain globals.

#include <cstdint>
#include <memory>

#include "core/lists/intrusive_list.h"
#include "gui/geometry/rect.h"
#include "gui/widgets/widget_event.h"

class Painter;
class Signal;
class WidgetWindow;
struct WidgetAnimation;

// A cursor chosen by a widget: its resource id and, once loaded, its handle.
struct CursorRecord {
  std::int32_t resourceId = 0;
  void* handle = nullptr;
};

struct WidgetSiblingTag {};

class Widget : public ListNode<WidgetSiblingTag> {
 public:
  using ChildList = IntrusiveList<Widget, WidgetSiblingTag>;

  Widget();
  virtual ~Widget();
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;

  // Slots; defaults do nothing or decline.
  virtual Rect GetRect() const { return rect_; }
  virtual void SetRect(const Rect& rect);
  virtual void OnShown(bool /*shown*/) {}
  virtual void OnFocusChanged(bool /*focused*/) {}
  virtual void OnResized() {}
  virtual void Paint(Painter& /*painter*/, const Rect& /*clip*/) {}
  // After the children are painted.
  virtual void PaintOver(Painter& /*painter*/, const Rect& /*clip*/) {}
  virtual bool OnGesture(WidgetEvent& /*event*/) { return false; }
  // By button to the down or up slot (a double click reaches the down slot).
  virtual bool OnMouseButton(WidgetEvent& event);
  virtual bool OnMouseMove(WidgetEvent& /*event*/) { return false; }
  virtual bool HitTest(Point point) const;
  // True keeps a hit on this widget instead of searching its children.
  virtual bool InterceptsHitTest(Point /*point*/) const { return false; }
  virtual void OnMouseEnter(Point /*point*/) {}
  virtual void OnMouseLeave() {}
  // May choose a cursor for the point; true stops the walk up.
  virtual bool UpdateCursor(Point /*point*/) { return false; }
  virtual void OnCaptureLost() {}
  virtual bool OnLeftDown(WidgetEvent& /*event*/) { return false; }
  virtual bool OnLeftUp(WidgetEvent& /*event*/) { return false; }
  virtual bool OnRightDown(WidgetEvent& /*event*/) { return false; }
  virtual bool OnRightUp(WidgetEvent& /*event*/) { return false; }
  virtual bool OnMiddleDown(WidgetEvent& /*event*/) { return false; }
  virtual bool OnMiddleUp(WidgetEvent& /*event*/) { return false; }
  virtual bool OnX1Down(WidgetEvent& /*event*/) { return false; }
  virtual bool OnX1Up(WidgetEvent& /*event*/) { return false; }
  virtual bool OnX2Down(WidgetEvent& /*event*/) { return false; }
  virtual bool OnX2Up(WidgetEvent& /*event*/) { return false; }
  virtual bool OnWheel(WidgetEvent& /*event*/) { return false; }
  virtual bool OnHWheel(WidgetEvent& /*event*/) { return false; }
  // 1 move, 2 copy, 4 link, 0 refuse, 8 ask the parent.
  virtual int OnDragOver(WidgetEvent& /*event*/, bool /*drop*/, int /*allowedEffects*/) { return 8; }
  virtual void OnDragLeave() {}
  virtual bool OnKey(int /*virtualKey*/, int /*keyFlags*/) { return false; }
  // Sends hover entered or left (bubbling) with this widget as data.
  virtual void OnHoverChanged(bool hovered);
  virtual bool HandleEvent(WidgetEvent& /*event*/) { return false; }
  virtual bool HandleCommand(int /*commandId*/) { return false; }

  // Tree and geometry.
  void SetParent(Widget* parent);
  void BringToFront(Widget* parent);
  void Detach();
  void SetPosition(std::int32_t x, std::int32_t y);
  void SetSize(std::int32_t width, std::int32_t height);
  void UpdateAbsolutePosition();
  void SetWindow(WidgetWindow* window);
  // Makes this widget the root of a window.
  void AttachToWindow(WidgetWindow* window);
  void SetVisible(bool visible);
  void SetShown(bool shown);
  // Moves the rect to the target over the duration, one step per heartbeat.
  void AnimateRect(const Rect& target, int durationMs);
  // Emitted when the running animation reaches its target; null without one.
  Signal* AnimationEndSignal();

  // Painting; rects in widget coordinates.
  void Invalidate(const Rect& rect);
  void InvalidateAll() { Invalidate({0, 0, rect_.width, rect_.height}); }
  void PaintTree(Painter& painter, const Rect& clip);

  // Focus and capture.
  void SetFocus();
  void SetFocusChild(Widget* child);
  void SetChainFocused(bool focused);
  void SetCapture();
  void ReleaseCapture();

  // Events and commands.
  bool SendEvent(WidgetEvent& event);
  bool RouteCommand(int commandId);

  // Pointer.
  bool UpdateCursorChain(Point point);
  bool SendMouseMoveAtCursor();
  void DiscardPendingClicks();
  bool IsBeyondDragThreshold(Point point) const;

  // Process-wide pointer state.
  static Widget* Captured() noexcept;
  static Widget* Hovered() noexcept;
  // Changes the hovered widget, announcing every change.
  static void SetHovered(Widget* widget);
  static Widget* DropTarget() noexcept;
  static void SetDropTarget(Widget* widget) noexcept;
  static Point DragOrigin() noexcept;
  static void SetDragOrigin(Point point) noexcept;
  // The system drag rectangle (read at start-up and after settings changes).
  static void SetDragRectangle(PixelSize size) noexcept;

  // Offers the event to a slot of this widget and then of each ancestor,
  // the point moved into each one's coordinates, until one takes it.
  template <class Slot>
  bool OfferUpwards(WidgetEvent& event, Slot slot) {
    for (Widget* w = this; w != nullptr; w = w->parent_) {
      if ((w->*slot)(event)) return true;
      event.x += w->rect_.x;
      event.y += w->rect_.y;
    }
    return false;
  }

  // State.
  std::int32_t id = 0;
  bool enabled = true;
  bool tracksHover = false;
  bool focusable = false;
  CursorRecord* cursor = nullptr;

  const Rect& RectRef() const { return rect_; }
  Point AbsolutePosition() const { return absolute_; }
  bool IsVisible() const { return visible_; }
  bool IsShown() const { return shown_; }
  bool IsFocused() const { return focused_; }
  WidgetWindow* Window() const { return window_; }
  Widget* Parent() const { return parent_; }
  const ChildList& Children() const { return children_; }
  int ChildCount() const { return childCount_; }
  Widget* HoverChild() const { return hoverChild_; }
  void SetHoverChild(Widget* child) { hoverChild_ = child; }
  Widget* FocusChild() const { return focusChild_; }
  bool IsAnimating() const { return animation_ != nullptr; }

 private:
  friend struct WidgetAnimation;

  void StoreRect(const Rect& rect, bool updateAbsolute, bool callResized);
  bool ParentTracksHover() const;
  void LeaveHoverChainBelow();
  void ClearFocusedChainSilently();
  void ReleaseCaptureSilently();
  void AnimationStep();

  Point absolute_;
  Rect rect_;
  bool visible_ = true;
  bool shown_ = false;
  bool focused_ = false;
  WidgetWindow* window_ = nullptr;
  Widget* parent_ = nullptr;
  ChildList children_;
  int childCount_ = 0;
  Widget* hoverChild_ = nullptr;
  Widget* focusChild_ = nullptr;
  std::unique_ptr<WidgetAnimation> animation_;
};
