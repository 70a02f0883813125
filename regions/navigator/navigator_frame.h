#pragma once
// Where the navigator's frame over the visible range and its two edge
// handles lie in the overview, and how many pixels each track row of an
// arrangement gets there.

#include <cstdint>

#include "gui/geometry/rect.h"

struct NavigatorFrame {
  Rect frame;
  Rect startHandle;
  Rect endHandle;
};

// The overview over columns x0 .. x0 + width - 1, height rows high, shows
// times 0 .. total; the visible range start .. end; handles unit pixels
// wide (reaching into a frame wider than two units). Without a total the
// frame is the whole overview and there are no handles.
NavigatorFrame PlaceNavigatorFrame(int x0, int width, int height, std::int64_t total, std::int64_t start,
                                   std::int64_t end, int unit);

// The overview's height shared by the rows, 1 to 5 pixels each.
int NavigatorRowPixels(int height, int rows);
