#pragma once
// The pixels of an anti-aliased line that is neither horizontal, vertical
// nor at 45 degrees. The walk runs from the end with the smaller y toward
// the other, one pixel along the major axis per step; a 32-bit fraction
// accumulator grows by floor(minor * 2^32 / major) per step and moves the
// base pixel along the minor axis when it wraps. With f its top 8 bits, the
// base pixel gets alpha 255 - f and its neighbour along the minor axis f.
// Point a is one opaque pixel, b one too when includeEnd is set. Clipping
// only leaves pixels out: a drawn pixel has the alpha it has unclipped.

#include <cstdint>
#include <functional>

#include "gui/geometry/rect.h"

using LinePixelSink = std::function<void(int x, int y, std::uint8_t alpha)>;

void WalkAntialiasedLine(Point a, Point b, const Rect& clip, bool includeEnd, const LinePixelSink& pixel);
