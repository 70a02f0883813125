#pragma once
// The flattened automation curve of one track: every point that plays, in
// arrangement position order, with the handles of curve-shape points in
// arrangement time. Tracks rebuild it from their curve events when their
// event stamps moved (Track::GetFlattenedCurves).

#include <cstdint>
#include <vector>

struct PointEvent;

struct CurveEntry {
  std::int64_t position;     // arrangement position of the point
  const PointEvent* point;   // shape and value are read from it
  float handleAngle;         // curve shape only: tangent angle in arrangement time
  std::uint32_t outHandle;   // curve shape only: handle length towards the next entry
  std::uint32_t inHandle;    // curve shape only: handle length towards the previous entry
};

class CurveCache {
 public:
  std::vector<CurveEntry> entries;
  // Advanced as (n + 1) | 1 each time the cache is rebuilt.
  std::uint32_t stamp = 0;

  // The index of the last entry whose position is at most position (the
  // later of equal positions); -1 when there is none.
  std::int64_t FindEntry(std::int64_t position) const noexcept;
  std::int64_t Count() const noexcept { return static_cast<std::int64_t>(entries.size()); }
  const CurveEntry& operator[](std::int64_t index) const noexcept { return entries[static_cast<std::size_t>(index)]; }
};
