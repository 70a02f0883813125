#pragma once
// Scrolling a view while a drag rests near its top or bottom edge. Inside
// a band along each edge the speed grows with the square of the depth into
// the band, up to pixelsPerSecond at the edge itself; fractions of a pixel
// add up from one step to the next. The view tells where the pointer is on
// every drag query and asks for a step on every heartbeat.

#include <cstdint>

class DragAutoScroll {
 public:
  std::int32_t bandWidth = 14;
  std::int32_t pixelsPerSecond = 500;

  // The pointer's y in a view of that height at a time (ms). True while it
  // lies in a band; a pointer that enters a band starts the clock there.
  bool Track(std::int32_t y, std::int32_t height, std::uint32_t nowMs);
  // The pixels to scroll at that time (negative: towards the top); 0
  // outside the bands.
  std::int32_t Step(std::uint32_t nowMs);
  void Stop();
  bool IsActive() const { return direction_ != 0; }

 private:
  std::int32_t direction_ = 0;  // -1 top band, 1 bottom band
  std::int32_t depth_ = 0;      // 1 .. band width
  std::uint32_t lastMs_ = 0;
  double pending_ = 0.0;
};
