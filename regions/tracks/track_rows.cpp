/*
 * Computes the vertical layout of the track rows from plain numbers, without touching tracks or
 * widgets. PlaceTrackRows calls TrackRowHeight for rows outside collapsed groups and sums heights
 * and gaps; ScrollTopKeeping builds on RescaleScrollTop; DraggedTrackHeight inverts the zoom step
 * of TrackRowHeight.
 */
#include "regions/tracks/track_rows.h"

#include <algorithm>
#include <cmath>

int TrackRowHeight(float storedHeight, int minimum, int zoom, bool minimized) noexcept {
  // A project file may hold any float: a height that is no number counts
  // as the minimum.
  if (minimized || !std::isfinite(storedHeight)) return minimum;
  const double z = zoom / 100.0;
  // A stored 60 over a minimum of 20 at zoom 50 gives trunc(40 × 0.25 + 0.5) = 10, so the row is
  // 30 high.
  const double grown = std::trunc((double(storedHeight) - minimum) * z * z + 0.5);
  const double h = minimum + grown;
  if (h < minimum) return minimum;
  return static_cast<int>(std::min<double>(h, kMaxTrackRowHeight));
}

int PlaceTrackRows(std::span<const TrackRowInput> tracks, int trackSpace, int minimum, int zoom,
                   std::vector<TrackRowPlace>& rows) {
  rows.clear();
  int y = trackSpace;
  for (const TrackRowInput& track : tracks) {
    int height = 0;
    if (track.collapsedAway) {
      if (y > trackSpace) y += 1;
      height = kCollapsedRowHeight;
    } else {
      if (y > trackSpace) y += trackSpace;
      height = TrackRowHeight(track.storedHeight, minimum, zoom, track.minimized);
    }
    rows.push_back({y, height});
    y += height;
  }
  return rows.empty() ? trackSpace : y + trackSpace;
}

int RescaleScrollTop(int top, int oldHeight, int newHeight) noexcept {
  if (oldHeight == 0) return top;
  // The product is formed in 64 bits, so a large top times a large height does not overflow before
  // the division. Top 100 with 400 growing to 600 gives 150.
  return static_cast<int>((std::int64_t(top) * newHeight + oldHeight / 2) / oldHeight);
}

int ScrollTopKeeping(int top, int y, int oldHeight, int newHeight) noexcept {
  if (oldHeight == 0) return top;
  return RescaleScrollTop(top + y, oldHeight, newHeight) - y;
}

std::optional<float> DraggedTrackHeight(int distance, int minimum, int zoom) noexcept {
  if (zoom <= 0) return std::nullopt;
  const double z = zoom / 100.0;
  const double height = minimum + std::max(0, distance) / (z * z);
  return static_cast<float>(std::min<double>(height, kMaxTrackRowHeight));
}

std::pair<float, float> MeterZoneLevels(int meterScale) noexcept {
  const auto level = [](double db) { return static_cast<float>(std::pow(10.0, db / 20.0)); };
  switch (meterScale) {
    case 2:
      return {level(-12), level(-8)};
    case 3:
      return {level(-14), level(-10)};
    case 4:
      return {level(-20), level(-16)};
    default:
      return {1.0f, 1.0f};
  }
}

std::vector<std::size_t> BracketDescendantRows(std::span<const int> depths, std::size_t group) {
  std::vector<std::size_t> rows;
  std::size_t j = group + 1;
  while (j < depths.size() && depths[j] > depths[group]) {
    rows.push_back(j);
    // Depths 0, 1, 2, 1 with group 0 give rows 1 and 3: row 2 is skipped because it lies deeper
    // than row 1.
    const int depth = depths[j];
    ++j;
    while (j < depths.size() && depths[j] > depth) ++j;
  }
  return rows;
}
