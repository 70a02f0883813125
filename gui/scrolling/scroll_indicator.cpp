/*
 * Computes the two position bars and runs their fade. SetBar stores a position and fraction and
 * repaints what changed, while Show starts the clock and connects OnFadeTick to the application's
 * tick. OnFadeTick derives the opacity from the time since fadeStart_ and disconnects through
 * StopFade when the fade is over or no bar is visible.
 */
#include "gui/scrolling/scroll_indicator.h"

#include <algorithm>

#include "gui/widgets/window_application.h"

namespace {

// The bounding box of two rectangles, ignoring empty ones.
Rect BoundingBox(const Rect& a, const Rect& b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  const std::int32_t left = std::min(a.x, b.x);
  const std::int32_t top = std::min(a.y, b.y);
  return {left, top, std::max(a.Right(), b.Right()) - left, std::max(a.Bottom(), b.Bottom()) - top};
}

}  // namespace

ScrollIndicator::ScrollIndicator() = default;

ScrollIndicator::~ScrollIndicator() { fadeCallback_.Close(); }

bool ScrollIndicator::BarOf(bool horizontal, double position, double fraction, Rect& bar) const {
  bar = {};
  const Rect& r = RectRef();
  const std::int32_t track =
      horizontal ? r.width - insetRight - insetLeft : r.height - insetBottom - insetTop;
  // Written as a negated range test, so that a NaN fraction also hides the bar.
  if (track <= 0 || !(fraction > 0.0 && fraction < 1.0)) return false;
  const auto length = static_cast<std::int32_t>(track * fraction);
  // Position is the part of the content before the view and runs up to 1 - fraction. With track
  // 200 and fraction 0.25 the length is 50; position 0.5 starts at 100, and 0.75 at 150, flush
  // with the track's end.
  const auto start = static_cast<std::int32_t>((track - length) * position / (1.0 - fraction) + 0.5);
  if (horizontal)
    bar = {start + insetLeft, r.height - insetBottom - thickness, length, thickness};
  else
    bar = {r.width - insetRight - thickness, start + insetTop, thickness, length};
  return length > 0 && thickness > 0;
}

bool ScrollIndicator::HorizontalIndicator(Rect& bar) const { return BarOf(true, hPosition_, hFraction_, bar); }
bool ScrollIndicator::VerticalIndicator(Rect& bar) const { return BarOf(false, vPosition_, vFraction_, bar); }

bool ScrollIndicator::SetBar(bool horizontal, double position, double fraction) {
  double& storedPosition = horizontal ? hPosition_ : vPosition_;
  double& storedFraction = horizontal ? hFraction_ : vFraction_;
  if (position == storedPosition && fraction == storedFraction) return false;
  // Both rectangles are taken before the new values are stored, so that the repaint covers the
  // place the bar leaves.
  Rect before, after;
  BarOf(horizontal, storedPosition, storedFraction, before);
  BarOf(horizontal, position, fraction, after);
  storedPosition = position;
  storedFraction = fraction;
  if (before != after) {
    const Rect area = BoundingBox(before, after);
    if (!area.IsEmpty()) Invalidate(area);
  }
  return true;
}

bool ScrollIndicator::SetHorizontal(double position, double fraction) { return SetBar(true, position, fraction); }
bool ScrollIndicator::SetVertical(double position, double fraction) { return SetBar(false, position, fraction); }

void ScrollIndicator::Show() {
  WindowApplication& application = CurrentWindowApplication();
  const std::uint32_t now = application.NowMs();
  // The unsigned difference stays right when the millisecond clock wraps. Without everStarted_, a
  // first call at a clock below 500 would be turned away.
  if (everStarted_ && now - fadeStart_ < kRestartSpacingMs) return;
  everStarted_ = true;
  fadeStart_ = now;
  startAlpha_ = alpha_;
  // Already connected to the tick: moving fadeStart_ and startAlpha_ is enough to restart.
  if (fading_) return;
  if (Signal* tick = application.TickSignal()) {
    fadeCallback_.ConnectTo(*tick);
    fading_ = true;
  }
}

void ScrollIndicator::InvalidateBars() {
  Rect bar;
  HorizontalIndicator(bar);
  if (!bar.IsEmpty()) Invalidate(bar);
  VerticalIndicator(bar);
  if (!bar.IsEmpty()) Invalidate(bar);
}

void ScrollIndicator::StopFade() {
  alpha_ = 0;
  InvalidateBars();
  fadeCallback_.DisconnectFromAll();
  fadeCallback_.CancelPending();
  fading_ = false;
}

void ScrollIndicator::OnFadeTick() {
  Rect bar;
  if (!HorizontalIndicator(bar) && !VerticalIndicator(bar)) {
    StopFade();
    return;
  }
  const std::uint32_t t = CurrentWindowApplication().NowMs() - fadeStart_;
  std::uint32_t a = maxAlpha;
  if (t < kFadeInMs) {
    // Rises from the opacity at the restart: at 250 ms with maximum 128 it is 64 from 0, while
    // from 100 the sum 164 is cut to 128.
    a = std::min<std::uint32_t>(maxAlpha, t * maxAlpha / kFadeInMs + startAlpha_);
  } else if (t >= kGoneAtMs) {
    StopFade();
    return;
  } else if (t >= kHoldUntilMs) {
    a = maxAlpha * (kGoneAtMs - t) / (kGoneAtMs - kHoldUntilMs);
  }
  // During the hold the opacity stays the same, so nothing is repainted.
  if (a == alpha_) return;
  alpha_ = static_cast<std::uint8_t>(a);
  InvalidateBars();
}
