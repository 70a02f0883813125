#pragma once
// The base of scrollable widgets that show their position with fading
// indicators instead of (or besides) scroll bars: a thin translucent bar
// along the bottom edge for the horizontal position and one along the right
// edge for the vertical position. The owner tells each bar its position and
// visible fraction and calls Show after a change the user should see; the
// bars then fade in for half a second, stay until two seconds and fade out
// by three, stepped by the application's 25 ms tick. They are drawn over
// the content and its children. GUI thread only.

#include <cstdint>

#include "core/signals/signal.h"
#include "gui/controls/theme_palette.h"
#include "gui/widgets/widget.h"

class ScrollIndicator : public Widget {
 public:
  static constexpr std::uint32_t kFadeInMs = 500;
  static constexpr std::uint32_t kHoldUntilMs = 2000;
  static constexpr std::uint32_t kGoneAtMs = 3000;
  // Shows closer together than this do not restart the fade.
  static constexpr std::uint32_t kRestartSpacingMs = 500;

  ScrollIndicator();
  ~ScrollIndicator() override;

  // False when both values are the stored ones; else stored, the area of
  // the old and the new bar repainted, true.
  bool SetHorizontal(double position, double fraction);
  bool SetVertical(double position, double fraction);
  // Restarts the fade from the present opacity (not within 500 ms of the
  // previous restart).
  void Show();
  // One step of the fade at the application's clock.
  void OnFadeTick();
  void PaintOver(Painter& painter, const Rect& clip) override;

  // The bars' rectangles for the present size; false when a bar is hidden
  // (a fraction of 0, or 1 and more, or no room for its track).
  bool HorizontalIndicator(Rect& bar) const;
  bool VerticalIndicator(Rect& bar) const;

  std::uint8_t Alpha() const { return alpha_; }
  bool IsFading() const { return fading_; }

  ColorValue indicatorColor = ThemeColorRef(3);
  std::uint8_t maxAlpha = 128;
  std::int32_t thickness = 5;
  std::int32_t insetLeft = 5;
  std::int32_t insetTop = 5;
  std::int32_t insetRight = 5;
  std::int32_t insetBottom = 5;

 private:
  static void FadeTick(void* self) { static_cast<ScrollIndicator*>(self)->OnFadeTick(); }
  bool BarOf(bool horizontal, double position, double fraction, Rect& bar) const;
  bool SetBar(bool horizontal, double position, double fraction);
  void InvalidateBars();
  void StopFade();

  double hPosition_ = 0, hFraction_ = 0;
  double vPosition_ = 0, vFraction_ = 0;
  std::uint32_t fadeStart_ = 0;
  bool everStarted_ = false;
  std::uint8_t alpha_ = 0;
  std::uint8_t startAlpha_ = 0;
  bool fading_ = false;
  SignalCallback fadeCallback_{this, &ScrollIndicator::FadeTick};
};
