#pragma once
// The arithmetic of the Tracks pane's rows: the height of a row from the
// track's stored height and the pane's zoom, the placement of the rows from
// top to bottom with the pane's track space between them, the scroll top
// that keeps its relative place when the content height changes, and the
// meter zone levels of a meter scale.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

// Zoom in percent, 0..200; 100 shows the stored heights.
inline constexpr int kMaxTrackZoom = 200;
inline constexpr int kDefaultTrackZoom = 100;
// The tallest row.
inline constexpr int kMaxTrackRowHeight = 1000;
// A row inside a collapsed group.
inline constexpr int kCollapsedRowHeight = 4;

// minimum + trunc((stored - minimum) × z² + 0.5) with z = zoom / 100, at
// most 1000; the minimum for a minimized lane, below it, or a stored height
// that is not finite.
int TrackRowHeight(float storedHeight, int minimum, int zoom, bool minimized) noexcept;

struct TrackRowInput {
  float storedHeight = 0;
  bool minimized = false;
  bool collapsedAway = false;
};

struct TrackRowPlace {
  int y = 0;
  int height = 0;
};

// Places the rows in order: the first at the track space, the others a
// track space below the one before, collapsed rows 4 high and 1 below.
// Returns the content height (the last row's bottom plus the track space;
// the track space alone without rows).
int PlaceTrackRows(std::span<const TrackRowInput> tracks, int trackSpace, int minimum, int zoom,
                   std::vector<TrackRowPlace>& rows);

// The rows whose group bracket marks stand on row `group`'s bracket: the
// deeper rows that follow it, each only when it does not lie inside the
// bracket of one taken before it (depths in row order).
std::vector<std::size_t> BracketDescendantRows(std::span<const int> depths, std::size_t group);

// (top × newHeight + oldHeight / 2) / oldHeight; the top itself when the
// old height is 0.
int RescaleScrollTop(int top, int oldHeight, int newHeight) noexcept;
// The scroll top after a zoom that keeps the content under the pane's y in
// place: RescaleScrollTop(top + y) − y.
int ScrollTopKeeping(int top, int y, int oldHeight, int newHeight) noexcept;

// The stored height a drag of a row's bottom edge gives, with the distance
// of the pointer below the row's minimum height (after the press offset):
// minimum + max(0, distance) / z² with z = zoom / 100, at most the tallest
// row. None at zoom 0, where a row height has no stored height behind it.
std::optional<float> DraggedTrackHeight(int distance, int minimum, int zoom) noexcept;

// The amplitudes of the reference level and of 4 dB above it for an
// arrangement's meter scale (2, 3, 4); 1 and 1 for any other.
std::pair<float, float> MeterZoneLevels(int meterScale) noexcept;
