/*
 * Computes the geometry of the navigator: the visible-range frame with its handles, the track row
 * height and the pitch window of a note overview. Both frame edges go through OverviewColumn. The
 * functions depend only on their arguments and, for the window methods, its two fields.
 */
#include "regions/navigator/navigator_frame.h"

#include <algorithm>

#include "regions/navigator/overview_columns.h"

NavigatorFrame PlaceNavigatorFrame(int x0, int width, int height, std::int64_t total, std::int64_t start,
                                   std::int64_t end, int unit) {
  NavigatorFrame placed;
  if (total <= 0 || width <= 0) {
    placed.frame = {x0, 0, std::max(0, width), height};
    return placed;
  }
  const auto column = [&](std::int64_t time) { return OverviewColumn(time, width, total); };
  const int left = column(start);
  placed.frame = {x0 + left, 0, column(end) - left, height};
  const Rect& f = placed.frame;
  placed.startHandle = {f.x - unit, 0, unit, height};
  placed.endHandle = {f.Right(), 0, unit, height};
  if (f.width > 2 * unit) {
    // Each handle may grow inward by up to a unit, but 2 * unit pixels stay free between them: a
    // frame of 14 with unit 5 gives a reach of 2.
    const int reach = std::min(unit, (f.width - 2 * unit) / 2);
    placed.startHandle.width += reach;
    placed.endHandle.x -= reach;
    placed.endHandle.width += reach;
  }
  return placed;
}

int NavigatorRowPixels(int height, int rows) { return rows <= 0 ? 5 : std::clamp(height / rows, 1, 5); }

NotePitchWindow PitchWindowFor(int height, int averagePitch) {
  NotePitchWindow window;
  window.count = std::clamp(std::max(0, height) / 12 * 12, 48, 96);
  // Adding 6 rounds to the nearest multiple of 12: with count 60 and average 64, 40 / 12 * 12
  // gives 36.
  window.lowest = averagePitch <= window.count / 2 ? 0 : (averagePitch - window.count / 2 + 6) / 12 * 12;
  return window;
}

int NotePitchWindow::RowOf(int pitch, int height) const noexcept {
  if (pitch < lowest) return height - 1;
  if (pitch > lowest + count) return 0;
  // Rows count downwards, so lowest lands on the bottom row and lowest + count on row 0.
  return (height - 1) * (count + lowest - pitch) / count;
}

int NotePitchWindow::BarHeight(int height) const noexcept { return std::clamp(height / count, 1, 5); }
