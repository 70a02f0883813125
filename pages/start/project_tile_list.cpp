/*
 * Scrolls a strip wider than the page by moving its own rect, and keeps the scroll indicator in
 * step. Place takes a new layout and derives x from the stored fraction, while wheel, pan and
 * jumps go through MoveTo, which derives the fraction from x. Both record the goal in target_, and
 * the indicator and the next scroll step read that, because the rect itself lags behind during an
 * animation.
 */
#include "pages/start/project_tile_list.h"

#include <algorithm>
#include <cstdlib>

#include "gui/scrolling/scroll_input.h"
#include "gui/widgets/widget_event.h"
#include "pages/start/start_page_layout.h"

void ProjectTileList::Place(const Rect& visible, std::int32_t contentWidth) {
  visible_ = visible;
  contentWidth_ = std::max(contentWidth, visible.width);
  std::int32_t x = visible.x;
  // The fraction runs over the hidden width: 800 visible of 2000 at 0.5 puts x at (800 - 2000) *
  // 0.5 = -600 from the page's left.
  if (Scrolls()) x = visible.x + static_cast<std::int32_t>((visible.width - contentWidth_) * fraction_);
  const Rect wanted{x, visible.y, contentWidth_, visible.height};
  target_ = wanted;
  if (RectRef().height > 0)
    AnimateRect(wanted, kMoveMs);
  else
    SetRect(wanted);
  UpdateIndicator();
}

void ProjectTileList::MoveTo(std::int32_t x, int durationMs) {
  x = visible_.x + ClampStripX(x - visible_.x, visible_.width, contentWidth_);
  // When the content just fits, the divisor would be 0, so the fraction is set to 0 instead.
  fraction_ = Scrolls() ? static_cast<double>(visible_.x - x) / (contentWidth_ - visible_.width) : 0.0;
  target_ = {x, visible_.y, contentWidth_, visible_.height};
  AnimateRect(target_, durationMs);
  UpdateIndicator();
  Show();
}

void ProjectTileList::ScrollToOffset(std::int32_t offset) {
  if (visible_.x - offset == target_.x) return;
  MoveTo(visible_.x - offset, kMoveMs);
}

void ProjectTileList::UpdateIndicator() {
  // The bar lies in the visible part of the strip, which moves inside it.
  const std::int32_t margin = insetTop;
  // With 800 of 2000 visible, a target of -600 and a margin of 5, both insets come to 605, which
  // leaves 790 for the bar.
  const std::int32_t left = visible_.x - target_.x + margin;
  const std::int32_t right = contentWidth_ - (visible_.x - target_.x) - visible_.width + margin;
  if (insetLeft != left || insetRight != right) {
    insetLeft = left;
    insetRight = right;
    InvalidateAll();
  }
  const double shown = contentWidth_ > 0 ? static_cast<double>(visible_.width) / contentWidth_ : 1.0;
  SetHorizontal(Scrolls() ? fraction_ : 0.0, Scrolls() ? shown : 0.0);
}

bool ProjectTileList::OnWheel(WidgetEvent& event) {
  if (!Scrolls()) return false;
  // Counting from the target lets quick wheel steps add up while the strip is still moving.
  const std::int32_t x = WheelScrolledX(target_.x - visible_.x, event.data2, visible_.width, contentWidth_);
  MoveTo(visible_.x + x, kMoveMs);
  return true;
}

bool ProjectTileList::OnHWheel(WidgetEvent& event) {
  WidgetEvent reversed = event;
  reversed.data2 = -event.data2;
  return OnWheel(reversed);
}

bool ProjectTileList::OnGesture(WidgetEvent& event) {
  if (event.code != kEventPan) return false;
  const bool ends = (event.flags & kEventReleased) != 0;
  if ((event.flags & kEventGestureBegins) != 0) {
    gesture_ = CurrentScrollInput().GestureSequence();
    panning_ = false;
    panStartX_ = target_.x;
    // The event's point moves with the strip; the start is kept in the page.
    panStart_ = {event.x + RectRef().x, event.y + RectRef().y};
    if (Captured() == nullptr) SetCapture();
  }
  // A pan whose beginning did not arrive here, or that a newer gesture has replaced, has no valid
  // start point and is left alone.
  if (gesture_ == 0 || gesture_ != CurrentScrollInput().GestureSequence()) return false;
  const std::int32_t dx = event.x + RectRef().x - panStart_.x;
  const std::int32_t dy = event.y + RectRef().y - panStart_.y;
  if (!panning_) panning_ = Scrolls() && std::abs(dx) > kPanThreshold && std::abs(dx) >= std::abs(dy);
  const bool handled = panning_;
  if (panning_) {
    if (Captured() != this) SetCapture();
    MoveTo(panStartX_ + dx, kPanMoveMs);
  }
  if (ends) {
    if (Captured() == this) ReleaseCapture();
    gesture_ = 0;
    panning_ = false;
  }
  return handled;
}
