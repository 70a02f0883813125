/*
 * Turns a range's columns into the flag's rectangle and tests points against it; Over sets the
 * fields that the three hit tests read.
 */
#include "regions/ruler/range_flag_zone.h"

#include <algorithm>

RangeFlagZone RangeFlagZone::Over(int first, int last, int startGrip, int endGrip, int paneHeight) noexcept {
  RangeFlagZone zone;
  const int height = std::clamp(paneHeight, 0, kMaxHeight);
  zone.spanWidth = std::max(0, last - first + 1);
  zone.startGrip = startGrip;
  zone.endGrip = endGrip;
  // The flag can be wider than its range: columns 10 to 12 with a start grip of 6 and height 16
  // give max(6 + 8, 3) = 14.
  zone.rect = {first, 0, std::max(startGrip + height / 2, zone.spanWidth), height};
  return zone;
}

bool RangeFlagZone::HitBand(Point point) const noexcept {
  return point.x >= rect.x && point.x < rect.x + rect.width && point.y >= rect.y && point.y <= rect.y + kBandRows;
}

bool RangeFlagZone::HitStartFlag(Point point) const noexcept {
  return startGrip > 0 && point.y >= rect.y && point.y < rect.y + rect.height && point.x >= rect.x &&
         point.x < rect.x + startGrip;
}

bool RangeFlagZone::HitEndFlag(Point point) const noexcept {
  // The end grip is measured from spanWidth, since rect.width may reach past the range's last
  // column.
  const int last = rect.x + spanWidth - 1;
  return endGrip > 0 && point.y >= rect.y && point.y < rect.y + rect.height && point.x <= last &&
         point.x > last - endGrip;
}
