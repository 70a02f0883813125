// Time and value to pixels and back.
#include <algorithm>
#include <limits>

#include "gui/knobs/curve_painter.h"

namespace {

// a * b / c truncated toward zero, a and b not negative, c above 0.
std::int64_t ScaleDown(std::int64_t a, std::int64_t b, std::int64_t c) {
  std::int64_t product;
  if (!__builtin_mul_overflow(a, b, &product)) return product / c;
  return static_cast<std::int64_t>(static_cast<__int128>(a) * b / c);
}

std::int64_t ScaleUp(std::int64_t a, std::int64_t b, std::int64_t c) {
  const __int128 product = static_cast<__int128>(a) * b;
  return static_cast<std::int64_t>((product + c - 1) / c);
}

std::int32_t ToPixel(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

std::int32_t CurvePainter::XOf(std::int64_t time) const {
  // A lane that covers no time has all of it at its left edge.
  if (timeSpan <= 0 || width <= 0) return left;
  if (time >= timeOrigin) return ToPixel(left + ScaleDown(time - timeOrigin, width, timeSpan));
  return ToPixel(left - ScaleUp(timeOrigin - time, width, timeSpan));
}

std::int32_t CurvePainter::YOf(std::int64_t value) const {
  return ToPixel(top + static_cast<std::int64_t>(height) - static_cast<std::int64_t>(height) * value / 0x80000001LL - 1);
}

std::int64_t CurvePainter::TimeAtX(std::int32_t x) const {
  if (timeSpan <= 0 || width <= 0) return timeOrigin;
  std::int64_t time;
  if (x >= left)
    time = timeOrigin + ScaleUp(static_cast<std::int64_t>(x) - left, timeSpan, width);
  else
    time = timeOrigin - ScaleDown(static_cast<std::int64_t>(left) - x, timeSpan, width);
  return std::max<std::int64_t>(time, 0);
}
