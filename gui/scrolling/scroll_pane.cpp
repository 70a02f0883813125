/*
 * Scrolls a content widget inside a viewport by giving it a position of 0 or less. Layout places
 * the bars and gives the viewport the rest, ScrollTo clamps and moves the content, and
 * UpdateScrollBars passes the result to the attached bars or, without them, to the fading
 * indicators. Wheel and pan call ScrollTo and then UpdateScrollBars; a bar the user moves reports
 * back through HandleEvent. Touch mode detaches both bars, and a bar's parent is the mark that it
 * is in use.
 */
#include "gui/scrolling/scroll_pane.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "gui/scrolling/scroll_input.h"

namespace {

// The content position on one axis: never beyond the start, never past the
// end, the start when everything fits.
std::int32_t ClampContentPosition(std::int32_t position, std::int32_t viewport, std::int32_t content) {
  // Viewport 100 and content 300 allow -200 to 0; with content 50 the lower bound is min(0, 50) =
  // 0, so only 0 is left.
  return std::clamp(position, std::min(0, viewport - content), 0);
}

// The wheel's step: an eighth of the viewport, at least a pixel.
std::int32_t WheelStep(std::int32_t viewport, double notches) {
  const std::int32_t eighth = std::max(viewport / 8, 1);
  // Truncated toward zero: a viewport of 400 and 1.5 notches give 75 pixels.
  return static_cast<std::int32_t>(std::trunc(eighth * notches));
}

}  // namespace

ScrollPane::ScrollPane() : touchMode_(CurrentScrollInput().LastInputFromTouch()) {
  // The bars get no parent here; Layout attaches them when their direction is enabled and touch
  // mode is off.
  horizontalBar_.style = ScrollBarBase::kSquareEnds;
  verticalBar_.style = ScrollBarBase::kSquareEnds | ScrollBarBase::kVertical;
  horizontalBar_.lineStep = 8;
  verticalBar_.lineStep = 8;
  content_.SetParent(&viewport_);
  viewport_.SetParent(this);
}

ScrollPane::~ScrollPane() = default;

void ScrollPane::SetScrollDirections(std::uint32_t flags) {
  flags &= kScrollVertically | kScrollHorizontally;
  if (flags == scrollFlags_) return;
  scrollFlags_ = flags;
  horizontalEnabled_ = (flags & kScrollHorizontally) != 0;
  verticalEnabled_ = (flags & kScrollVertically) != 0;
  Layout();
}

void ScrollPane::SetContentSize(std::int32_t width, std::int32_t height) {
  content_.SetSize(width, height);
  // Scrolling to the same place applies the new limits: in a viewport of 100, content at -200 that
  // shrinks to 150 moves to -50.
  ScrollTo(content_.RectRef().x, content_.RectRef().y);
  UpdateScrollBars();
}

void ScrollPane::SetScrollOffset(std::int32_t x, std::int32_t y) {
  // Offsets count up from the content's start, positions count down, hence the signs.
  ScrollTo(-x, -y);
  UpdateScrollBars();
}

// Does not tell the bars or indicators, so callers follow it with UpdateScrollBars, except where a
// bar caused the move.
void ScrollPane::ScrollTo(std::int32_t x, std::int32_t y) {
  const Rect& view = viewport_.RectRef();
  const Rect& content = content_.RectRef();
  content_.SetPosition(ClampContentPosition(x, view.width, content.width),
                       ClampContentPosition(y, view.height, content.height));
}

void ScrollPane::Layout() {
  const std::int32_t w = RectRef().width;
  const std::int32_t h = RectRef().height;
  Rect view{0, 0, w, h};
  ScrollInputSource& input = CurrentScrollInput();
  const std::int32_t across = input.ScrollBarThickness(false);
  const std::int32_t upright = input.ScrollBarThickness(true);
  const bool withHorizontal = !touchMode_ && horizontalEnabled_;
  const bool withVertical = !touchMode_ && verticalEnabled_;
  if (withHorizontal) {
    Rect face{0, h - across, w, across};
    // Border bits are 1 left, 2 top, 4 right and 8 bottom, one pixel apiece. With a pane of 200 by
    // 100, bars of 16 and all four bits, the horizontal face is {1, 83, 182, 16}, the vertical one
    // {183, 1, 16, 82} and the viewport 183 by 83.
    if ((barBorders & 8) != 0) face.y -= 1;
    if ((barBorders & 1) != 0) {
      face.x = 1;
      face.width -= 1;
    }
    // Leaves the corner where the two bars would meet to neither of them.
    if (verticalEnabled_) face.width -= upright;
    if ((barBorders & 4) != 0) face.width -= 1;
    horizontalBar_.SetRect(face);
    view.height = face.y;
    if (horizontalBar_.Parent() == nullptr) horizontalBar_.SetParent(this);
  } else {
    horizontalBar_.Detach();
  }
  if (withVertical) {
    Rect face{w - upright, 0, upright, h};
    if ((barBorders & 4) != 0) face.x -= 1;
    if ((barBorders & 2) != 0) {
      face.y = 1;
      face.height -= 1;
    }
    if (horizontalEnabled_) face.height -= across;
    if ((barBorders & 8) != 0) face.height -= 1;
    verticalBar_.SetRect(face);
    view.width = face.x;
    if (verticalBar_.Parent() == nullptr) verticalBar_.SetParent(this);
  } else {
    verticalBar_.Detach();
  }
  viewport_.SetRect(view);
  UpdateScrollBars();
}

void ScrollPane::OnResized() { Layout(); }

void ScrollPane::UpdateScrollBars() {
  const Rect& view = viewport_.RectRef();
  const Rect& content = content_.RectRef();
  bool indicatorsMoved = false;
  const auto update = [&](bool enabled, ScrollBarBase& bar, std::int32_t viewLength, std::int32_t contentLength,
                          std::int32_t position, bool horizontal) {
    const auto setIndicator = [&](double start, double length) {
      return horizontal ? SetHorizontal(start, length) : SetVertical(start, length);
    };
    // An attached bar replaces the indicator, and content that fits needs none; 0, 0 hides it.
    // SetRange sends no event, so this cannot loop back into HandleEvent.
    if (!enabled || bar.Parent() != nullptr || contentLength <= viewLength) {
      if (enabled && bar.Parent() != nullptr) bar.SetRange(0, contentLength, viewLength, -position);
      setIndicator(0, 0);
      return;
    }
    const double total = contentLength;
    // Content 400 at -100 in a view of 100 gives start 0.25 and length 0.25.
    indicatorsMoved |= setIndicator(-position / total, viewLength / total);
  };
  update(horizontalEnabled_, horizontalBar_, view.width, content.width, content.x, true);
  update(verticalEnabled_, verticalBar_, view.height, content.height, content.y, false);
  // Hiding an indicator does not count as a move, so it starts no fade.
  if (indicatorsMoved) Show();
}

void ScrollPane::SetTouchMode(bool touch) {
  if (touch == touchMode_) return;
  touchMode_ = touch;
  // Laid out before the signal, so that listeners find the new arrangement in place.
  Layout();
  touchModeChanged_.Emit();
}

bool ScrollPane::HandleEvent(WidgetEvent& event) {
  if (event.code == kEventScrollChanged) {
    const Rect& content = content_.RectRef();
    if (event.data1 == reinterpret_cast<std::uintptr_t>(&horizontalBar_)) {
      // The bar already holds the new position, so only the content has to follow.
      ScrollTo(static_cast<std::int32_t>(-horizontalBar_.Position()), content.y);
      return true;
    }
    if (event.data1 == reinterpret_cast<std::uintptr_t>(&verticalBar_)) {
      ScrollTo(content.x, static_cast<std::int32_t>(-verticalBar_.Position()));
      return true;
    }
    return false;
  }
  if (event.code == kEventMetricsChanged) Layout();
  return false;
}

bool ScrollPane::OnWheel(WidgetEvent& event) {
  // A wheel means a mouse, so the bars come back first; that changes the viewport size the step is
  // taken from.
  SetTouchMode(false);
  if ((event.flags & kEventAlt) != 0) return OnHWheel(event);
  if (!verticalEnabled_) return false;
  const Rect& content = content_.RectRef();
  ScrollTo(content.x, content.y + WheelStep(viewport_.RectRef().height, event.data2));
  UpdateScrollBars();
  return true;
}

bool ScrollPane::OnHWheel(WidgetEvent& event) {
  SetTouchMode(false);
  if (!horizontalEnabled_) return false;
  const Rect& content = content_.RectRef();
  // Subtracted, unlike in OnWheel: a positive turn moves toward the right end here, and so does
  // Alt with a positive wheel turn.
  ScrollTo(content.x - WheelStep(viewport_.RectRef().width, event.data2), content.y);
  UpdateScrollBars();
  return true;
}

bool ScrollPane::OnMouseButton(WidgetEvent& event) {
  SetTouchMode((event.flags & kEventFromTouch) != 0);
  return Widget::OnMouseButton(event);
}

// With one direction enabled the movement must also run mainly along it, ties included, so a
// sideways drag over a vertical pane does not start a pan.
bool ScrollPane::PanStarts(std::int32_t dx, std::int32_t dy) const {
  const std::int32_t ax = std::abs(dx);
  const std::int32_t ay = std::abs(dy);
  if (horizontalEnabled_ && verticalEnabled_) return ax > kPanThreshold || ay > kPanThreshold;
  if (verticalEnabled_) return ay > kPanThreshold && ay >= ax;
  if (horizontalEnabled_) return ax > kPanThreshold && ax >= ay;
  return false;
}

bool ScrollPane::OnGesture(WidgetEvent& event) {
  // A zoom is reported as handled but changes nothing here.
  if (event.code != kEventPan) return event.code == kEventZoom;
  const bool ends = (event.flags & kEventReleased) != 0;
  if ((event.flags & kEventGestureBegins) != 0) {
    gestureId_ = CurrentScrollInput().GestureSequence();
    panAxisDecided_ = false;
    panStartOffset_ = ScrollOffset();
    panStartPoint_ = {event.x, event.y};
    // A capture held by another widget is left alone until the movement has passed the threshold.
    if (Captured() == nullptr) SetCapture();
    SetTouchMode(true);
  }
  // Steps of a gesture that did not begin here, or that a newer one has replaced, are refused.
  if (gestureId_ == 0 || gestureId_ != CurrentScrollInput().GestureSequence()) return false;
  const std::int32_t dx = event.x - panStartPoint_.x;
  const std::int32_t dy = event.y - panStartPoint_.y;
  if (!panAxisDecided_) panAxisDecided_ = PanStarts(dx, dy);
  if (!panAxisDecided_) {
    if (ends) ReleaseCapture();
    return true;
  }
  if (Captured() != this) SetCapture();
  // Computed from the start of the pan and not from the last step, so clamping at an edge adds no
  // drift. A start offset of 100 and dy of -30 give position -130; a disabled direction keeps its
  // start.
  ScrollTo(horizontalEnabled_ ? dx - panStartOffset_.x : -panStartOffset_.x,
           verticalEnabled_ ? dy - panStartOffset_.y : -panStartOffset_.y);
  UpdateScrollBars();
  // Called here as well because UpdateScrollBars shows the indicators only when they moved, which
  // a pan against the edge does not cause.
  Show();
  if (ends) {
    ReleaseCapture();
    gestureId_ = 0;
  }
  return true;
}
