#include "gui/widgets/widget.h"

#include <algorithm>
#include <utility>

#include "core/signals/signal.h"
#include "gui/painter/painter.h"
#include "gui/widgets/mouse_button_dispatch.h"
#include "gui/widgets/widget_window.h"
#include "gui/widgets/window_application.h"

namespace {

Widget* captured = nullptr;
Widget* hovered = nullptr;
Widget* dropTarget = nullptr;
Point dragOrigin;
PixelSize dragRectangle{4, 4};

Rect Union(const Rect& a, const Rect& b) {
  const std::int32_t left = std::min(a.x, b.x);
  const std::int32_t top = std::min(a.y, b.y);
  return {left, top, std::max(a.Right(), b.Right()) - left, std::max(a.Bottom(), b.Bottom()) - top};
}

bool IsInSubtree(const Widget* widget, const Widget* top) {
  for (; widget != nullptr; widget = widget->Parent())
    if (widget == top) return true;
  return false;
}

}  // namespace

// The running animation of a widget: one step at every heartbeat.
struct WidgetAnimation {
  explicit WidgetAnimation(Widget* widget) : step(widget, &Step) {}

  static void Step(void* owner) { static_cast<Widget*>(owner)->AnimationStep(); }

  SignalCallback step;
  Signal end;
  Rect start;
  Rect target;
  std::uint32_t startTime = 0;
  int duration = 0;
};

Widget::Widget() = default;

Widget::~Widget() {
  animation_.reset();
  Detach();
  while (Widget* child = children_.First()) child->Detach();
  if (dropTarget == this) dropTarget = nullptr;
  // A root (no parent to detach from) may still hold the pointer state.
  if (captured == this) captured = nullptr;
  if (hovered == this) SetHovered(nullptr);
}

// ---------------------------------------------------------------------------
// Process-wide pointer state.

Widget* Widget::Captured() noexcept { return captured; }
Widget* Widget::Hovered() noexcept { return hovered; }

void Widget::SetHovered(Widget* widget) {
  if (hovered == widget) return;
  hovered = widget;
  if (Signal* signal = CurrentWindowApplication().HoverSignal()) signal->Emit();
}

Widget* Widget::DropTarget() noexcept { return dropTarget; }
void Widget::SetDropTarget(Widget* widget) noexcept { dropTarget = widget; }
Point Widget::DragOrigin() noexcept { return dragOrigin; }
void Widget::SetDragOrigin(Point point) noexcept { dragOrigin = point; }
void Widget::SetDragRectangle(PixelSize size) noexcept { dragRectangle = size; }

// ---------------------------------------------------------------------------
// Tree and geometry.

void Widget::SetParent(Widget* parent) {
  if (parent == parent_) return;
  Detach();
  if (parent == nullptr) return;
  parent->children_.PushBack(this);
  ++parent->childCount_;
  parent_ = parent;
  UpdateAbsolutePosition();
  if (visible_ && parent->shown_) {
    SetShown(true);
    InvalidateAll();
    if ((parent == hovered || parent->hoverChild_ != nullptr) && window_ != nullptr) window_->PostRehover();
  }
}

void Widget::BringToFront(Widget* parent) {
  if (parent != parent_) {
    SetParent(parent);
    return;
  }
  if (parent_ == nullptr) return;
  ChildList::Unlink(this);
  parent_->children_.PushBack(this);
}

void Widget::Detach() {
  Widget* parent = parent_;
  if (parent == nullptr) return;
  if (captured == this) ReleaseCaptureSilently();
  if (shown_) {
    InvalidateAll();
    SetShown(false);
  }
  ChildList::Unlink(this);
  --parent->childCount_;

  if (parent->hoverChild_ == this) {
    if (IsInSubtree(hovered, this)) SetHovered(nullptr);
    parent->hoverChild_ = nullptr;
    for (Widget* w = this; w != nullptr;) {
      if (w->tracksHover) w->OnHoverChanged(false);
      w = std::exchange(w->hoverChild_, nullptr);
    }
    if (window_ != nullptr) window_->PostRehover();
  }

  if (parent->focusChild_ == this) {
    parent->focusChild_ = nullptr;
    if (parent->focused_) {
      ClearFocusedChainSilently();
      parent->OnFocusChanged(true);
    }
  }

  parent_ = nullptr;
  SetWindow(nullptr);
}

bool Widget::ParentTracksHover() const {
  return parent_ == nullptr || parent_ == hovered || parent_->hoverChild_ != nullptr;
}

void Widget::StoreRect(const Rect& rect, bool updateAbsolute, bool callResized) {
  const Rect old = rect_;
  rect_ = rect;
  if (updateAbsolute) UpdateAbsolutePosition();
  if (shown_ && ParentTracksHover() && window_ != nullptr) window_->PostRehover();
  if (parent_ != nullptr) {
    if (old.width != 0)
      parent_->Invalidate(Union(old, rect_));
    else if (callResized)
      parent_->Invalidate(rect_);
  }
  if (callResized) OnResized();
}

void Widget::SetRect(const Rect& rect) {
  if (rect == rect_) return;
  StoreRect(rect, true, true);
}

void Widget::SetPosition(std::int32_t x, std::int32_t y) {
  if (x == rect_.x && y == rect_.y) return;
  StoreRect({x, y, rect_.width, rect_.height}, true, false);
}

void Widget::SetSize(std::int32_t width, std::int32_t height) {
  if (width == rect_.width && height == rect_.height) return;
  StoreRect({rect_.x, rect_.y, width, height}, false, true);
}

void Widget::UpdateAbsolutePosition() {
  if (parent_ != nullptr) {
    absolute_ = {parent_->absolute_.x + rect_.x, parent_->absolute_.y + rect_.y};
    window_ = parent_->window_;
  } else {
    absolute_ = rect_.Origin();
  }
  for (Widget* child = children_.First(); child != nullptr; child = children_.Next(child))
    child->UpdateAbsolutePosition();
}

void Widget::SetWindow(WidgetWindow* window) {
  window_ = window;
  for (Widget* child = children_.First(); child != nullptr; child = children_.Next(child)) child->SetWindow(window);
}

void Widget::AttachToWindow(WidgetWindow* window) {
  if (shown_) {
    InvalidateAll();
    SetShown(false);
  }
  SetWindow(window);
  if (visible_ && window != nullptr && window->IsWindowShown()) {
    SetShown(true);
    InvalidateAll();
  }
}

void Widget::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  if (parent_ == nullptr || !parent_->shown_) return;
  InvalidateAll();
  SetShown(visible);
  InvalidateAll();
}

void Widget::SetShown(bool shown) {
  if (tracksHover && hovered == this) OnHoverChanged(false);
  shown_ = shown;
  OnShown(shown);
  for (Widget* child = children_.First(); child != nullptr; child = children_.Next(child))
    if (child->visible_ && child->shown_ != shown) child->SetShown(shown);
}

// ---------------------------------------------------------------------------
// Animation.

void Widget::AnimateRect(const Rect& target, int durationMs) {
  const Rect current = GetRect();
  if (current == target) return;
  if (animation_ == nullptr) animation_ = std::make_unique<WidgetAnimation>(this);
  WidgetAnimation& a = *animation_;
  a.start = current;
  a.target = target;
  a.duration = durationMs;
  a.startTime = CurrentWindowApplication().NowMs() - 25;
  if (Signal* tick = CurrentWindowApplication().TickSignal()) a.step.ConnectTo(*tick);
  a.step.Post();
}

Signal* Widget::AnimationEndSignal() { return animation_ != nullptr ? &animation_->end : nullptr; }

void Widget::AnimationStep() {
  if (animation_ == nullptr) return;
  WidgetAnimation& a = *animation_;
  // The clock wraps; the difference of two readings does not.
  const std::int64_t since = static_cast<std::uint32_t>(CurrentWindowApplication().NowMs() - a.startTime);
  const std::int64_t elapsed = std::min<std::int64_t>(std::max(a.duration, 0), since);
  Rect next = a.target;
  if (a.duration > 0) {  // a duration of 0 or less lands on the target at once
    const auto at = [&](std::int32_t from, std::int32_t to) {
      return static_cast<std::int32_t>(from + elapsed * (std::int64_t{to} - from) / a.duration);
    };
    next = {at(a.start.x, a.target.x), at(a.start.y, a.target.y), at(a.start.width, a.target.width),
            at(a.start.height, a.target.height)};
  }
  SetRect(next);
  if (elapsed < a.duration) return;
  std::unique_ptr<WidgetAnimation> finished = std::move(animation_);
  finished->end.Emit();
}

// ---------------------------------------------------------------------------
// Painting.

void Widget::Invalidate(const Rect& rect) {
  if (!shown_ || window_ == nullptr) return;
  Rect area = rect;
  for (const Widget* w = this; w != nullptr; w = w->parent_) {
    if (!IntersectRect(area, {0, 0, w->rect_.width, w->rect_.height})) return;
    area.x += w->rect_.x;
    area.y += w->rect_.y;
  }
  window_->InvalidateClient(area);
}

void Widget::PaintTree(Painter& painter, const Rect& clip) {
  const Rect self{absolute_.x, absolute_.y, rect_.width, rect_.height};
  painter.SetWidgetRect(self);
  Rect area = clip;
  if (!painter.IntersectClip(area)) return;
  Paint(painter, area);
  for (Widget* child = children_.First(); child != nullptr; child = children_.Next(child)) {
    if (!child->shown_) continue;
    Rect part = area;
    if (!IntersectRect(part, child->rect_)) continue;
    part.x -= child->rect_.x;
    part.y -= child->rect_.y;
    child->PaintTree(painter, part);
  }
  painter.SetWidgetRect(self);
  PaintOver(painter, area);
}

// ---------------------------------------------------------------------------
// Focus and capture.

void Widget::SetChainFocused(bool focused) {
  Widget* deepest = this;
  for (Widget* w = this; w != nullptr; w = w->focusChild_) {
    w->focused_ = focused;
    deepest = w;
  }
  for (Widget* w = deepest;; w = w->parent_) {
    w->OnFocusChanged(focused);
    if (w == this || w->parent_ == nullptr) break;
  }
}

void Widget::ClearFocusedChainSilently() {
  for (Widget* w = this; w != nullptr; w = w->focusChild_) w->focused_ = false;
}

void Widget::SetFocus() {
  if (focused_) {
    if (focusChild_ == nullptr) return;
    if (focusChild_->focused_) focusChild_->SetChainFocused(false);
    focusChild_ = nullptr;
    OnFocusChanged(true);
    return;
  }
  focusChild_ = nullptr;
  Widget* anchor = parent_;
  while (anchor != nullptr && !anchor->focused_) anchor = anchor->parent_;
  const bool anchorHadChild = anchor != nullptr && anchor->focusChild_ != nullptr;
  if (anchorHadChild && anchor->focusChild_->focused_) anchor->focusChild_->SetChainFocused(false);
  for (Widget* w = this; w->parent_ != nullptr; w = w->parent_) {
    w->parent_->focusChild_ = w;
    if (w->parent_ == anchor) break;
  }
  if (anchor != nullptr) {
    anchor->focusChild_->SetChainFocused(true);
    if (!anchorHadChild) anchor->OnFocusChanged(true);
  } else if (window_ != nullptr) {
    window_->TakeSystemFocus();
  }
}

void Widget::SetFocusChild(Widget* child) {
  if (focused_) {
    if (child != nullptr) {
      Widget* deepest = child;
      while (deepest->focusChild_ != nullptr) deepest = deepest->focusChild_;
      deepest->SetFocus();
    } else if (focusChild_ != nullptr) {
      SetFocus();
    }
    return;
  }
  if (child == nullptr) {
    focusChild_ = nullptr;
    return;
  }
  for (Widget* w = child; w != this && w->parent_ != nullptr; w = w->parent_) w->parent_->focusChild_ = w;
}

void Widget::SetCapture() {
  if (captured == this || window_ == nullptr) return;
  Widget* previous = std::exchange(captured, this);
  if (previous != nullptr) previous->OnCaptureLost();
  window_->CaptureSystemMouse();
}

void Widget::ReleaseCaptureSilently() {
  captured = nullptr;
  if (window_ != nullptr) window_->ReleaseSystemMouse();
  OnCaptureLost();
}

void Widget::ReleaseCapture() {
  if (captured == this) ReleaseCaptureSilently();
}

// ---------------------------------------------------------------------------
// Events and commands.

bool Widget::OnMouseButton(WidgetEvent& event) { return DispatchMouseButton(*this, event); }

bool Widget::HitTest(Point point) const {
  return point.x >= 0 && point.x < rect_.width && point.y >= 0 && point.y < rect_.height;
}

void Widget::OnHoverChanged(bool isHovered) {
  WidgetEvent event;
  event.code = isHovered ? kEventHoverEntered : kEventHoverLeft;
  event.data1 = reinterpret_cast<std::uintptr_t>(this);
  SendEvent(event);
}

bool Widget::SendEvent(WidgetEvent& event) {
  if (HandleEvent(event)) return true;
  const bool shownOnly = (event.code & kEventShownOnly) != 0;
  if ((event.code & kEventBubbles) != 0) {
    for (Widget* w = this; w->parent_ != nullptr; w = w->parent_) {
      Widget* parent = w->parent_;
      if (shownOnly && !parent->shown_) return false;
      event.x += w->rect_.x;
      event.y += w->rect_.y;
      if (parent->HandleEvent(event)) return true;
    }
    return false;
  }
  if ((event.code & kEventBroadcast) != 0) {
    for (Widget* child = children_.First(); child != nullptr; child = children_.Next(child))
      if ((!shownOnly || child->shown_) && child->SendEvent(event)) return true;
  }
  return false;
}

bool Widget::RouteCommand(int commandId) {
  for (Widget* w = this; w != nullptr; w = w->parent_)
    if (w->HandleCommand(commandId)) return true;
  if (window_ != nullptr && window_->HandleCommand(commandId)) return true;
  return CurrentWindowApplication().ExecuteCommand(commandId);
}

// ---------------------------------------------------------------------------
// Pointer.

bool Widget::UpdateCursorChain(Point point) {
  for (Widget* w = this; w != nullptr; w = w->parent_) {
    if (w->UpdateCursor(point)) return true;
    point.x += w->rect_.x;
    point.y += w->rect_.y;
  }
  return false;
}

bool Widget::SendMouseMoveAtCursor() {
  if (window_ == nullptr) return false;
  Point at;
  if (!window_->CursorClientPosition(at)) at = {-1, -1};
  WidgetEvent event;
  event.code = kEventMouseMove;
  event.flags = window_->ModifierFlags() & (kEventShift | kEventCtrl | kEventAlt);
  event.x = at.x - absolute_.x;
  event.y = at.y - absolute_.y;
  return OfferUpwards(event, &Widget::OnMouseMove);
}

void Widget::DiscardPendingClicks() {
  if (window_ != nullptr) window_->DiscardPendingClicks({absolute_.x, absolute_.y, rect_.width, rect_.height});
}

bool Widget::IsBeyondDragThreshold(Point point) const {
  return IsOutsideCentredRect(dragOrigin, dragRectangle, point);
}
