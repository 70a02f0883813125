#pragma once
// What the scrolling widgets read of the window layer: whether the last
// input came from a finger or pen, the left-press, right-press and gesture counters,
// the record of the window of the last right press, and the scroll bar
// thickness of the moment. The windows tree answers from the window
// manager and the system metrics; headless trees get fixed answers. Tests
// install their own source.

#include <cstdint>

class ScrollInputSource {
 public:
  virtual ~ScrollInputSource() = default;

  virtual bool LastInputFromTouch() = 0;
  // Advanced by every left press; a press and its release see the same.
  virtual std::int32_t LeftPressCount() = 0;
  // Advanced by every right press.
  virtual std::int32_t RightPressCount() { return 1; }
  // Advanced when a gesture begins.
  virtual std::int32_t GestureSequence() = 0;
  // So that the owners open no context menu on the coming right release.
  virtual void ForgetRightPressWindow() = 0;
  // The [Appearance] scroll-bar size when set, else the system's metric
  // (width of a vertical bar, height of a horizontal one) within 12..64.
  virtual std::int32_t ScrollBarThickness(bool vertical) = 0;
};

// The installed source, else the platform's own (never null).
ScrollInputSource& CurrentScrollInput() noexcept;
void SetScrollInputSource(ScrollInputSource* source) noexcept;

// Clamps a system metric to the thickness range of the program's bars.
std::int32_t ClampScrollBarThickness(std::int32_t pixels) noexcept;
