#pragma once
// The flag a ruler shows over a range (segment, punch or loop): a band along
// the top of the range's columns with a grip at its start and one at its
// end, each grip present only while that end of the range is set.

#include "gui/geometry/rect.h"

struct RangeFlagZone {
  // The rows of the band at the top that a press grabs the range by.
  static constexpr int kBandRows = 6;
  static constexpr int kGripWidth = 6;
  static constexpr int kMaxHeight = 16;

  // The flag over columns first..last (inclusive) of a pane that high.
  static RangeFlagZone Over(int first, int last, int startGrip, int endGrip, int paneHeight) noexcept;

  bool HitBand(Point point) const noexcept;
  bool HitStartFlag(Point point) const noexcept;
  bool HitEndFlag(Point point) const noexcept;

  Rect rect;
  int spanWidth = 0;
  int startGrip = kGripWidth;
  int endGrip = kGripWidth;
};
