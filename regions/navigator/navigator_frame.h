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

// The pitch window of a sequence's overview: count pitches from lowest
// (each a row of the overview), centred on the notes' average pitch.
struct NotePitchWindow {
  int lowest = 0;
  int count = 48;
  // The overview row of a pitch; pitches outside the window sit on the
  // nearer edge.
  int RowOf(int pitch, int height) const noexcept;
  // The bars' height, 1 to 5 pixels.
  int BarHeight(int height) const noexcept;
};

// The overview's height rounded down to a multiple of 12 within 48..96
// pitches, the lowest a multiple of 12 (0 when the average is low).
NotePitchWindow PitchWindowFor(int height, int averagePitch);
