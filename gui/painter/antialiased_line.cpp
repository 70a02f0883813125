#include "gui/painter/antialiased_line.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool Inside(const Rect& clip, int x, int y) { return x >= clip.x && x < clip.Right() && y >= clip.y && y < clip.Bottom(); }

}  // namespace

void WalkAntialiasedLine(Point a, Point b, const Rect& clip, bool includeEnd, const LinePixelSink& pixel) {
  if (Inside(clip, a.x, a.y)) pixel(a.x, a.y, 255);
  const Point start = a.y <= b.y ? a : b;
  const Point end = a.y <= b.y ? b : a;
  const int dx = end.x - start.x;
  const int dy = end.y - start.y;  // never negative
  const bool steep = dy > std::abs(dx);
  const std::int64_t major = steep ? dy : std::abs(dx);
  const std::int64_t minor = steep ? std::abs(dx) : dy;
  if (major > 0) {
    const std::uint64_t increment = (static_cast<std::uint64_t>(minor) << 32) / static_cast<std::uint64_t>(major);
    const int majorStep = steep ? 1 : (dx < 0 ? -1 : 1);
    const int minorStep = steep ? (dx < 0 ? -1 : 1) : 1;
    // Only the steps whose major coordinate lies inside the clip can draw;
    // the accumulator of the first of them follows from its step number.
    const int majorStart = steep ? start.y : start.x;
    const int clipLow = steep ? clip.y : clip.x;
    const int clipHigh = (steep ? clip.Bottom() : clip.Right()) - 1;
    std::int64_t first = 1;
    std::int64_t last = major - 1;
    if (majorStep > 0) {
      first = std::max<std::int64_t>(first, static_cast<std::int64_t>(clipLow) - majorStart);
      last = std::min<std::int64_t>(last, static_cast<std::int64_t>(clipHigh) - majorStart);
    } else {
      first = std::max<std::int64_t>(first, static_cast<std::int64_t>(majorStart) - clipHigh);
      last = std::min<std::int64_t>(last, static_cast<std::int64_t>(majorStart) - clipLow);
    }
    for (std::int64_t step = first; step <= last; ++step) {
      const std::uint64_t total = increment * static_cast<std::uint64_t>(step);
      const auto f = static_cast<std::uint8_t>((total >> 24) & 0xFF);
      const auto shift = static_cast<int>(total >> 32);
      const int m = static_cast<int>(majorStart + majorStep * step);
      const int n = (steep ? start.x : start.y) + minorStep * shift;
      const int x = steep ? n : m;
      const int y = steep ? m : n;
      const int nx = steep ? n + minorStep : m;
      const int ny = steep ? m : n + minorStep;
      if (Inside(clip, x, y)) pixel(x, y, static_cast<std::uint8_t>(255 - f));
      if (Inside(clip, nx, ny)) pixel(nx, ny, f);
    }
  }
  if (includeEnd && Inside(clip, b.x, b.y)) pixel(b.x, b.y, 255);
}
