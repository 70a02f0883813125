#pragma once
// The flag of a marker, tempo or time-signature event in a ruler pane: a
// seven-row label strip at the top with slanted feet running down to the
// pane's bottom, hit only on its shape so that the pointer between the feet
// reaches what lies below. The panes draw their flags themselves.

#include <cstdint>

#include "regions/tracks/event_zones.h"

class EventFlagZone : public EventZone {
 public:
  // The label strip's rows below the top (inclusive).
  static constexpr int kLabelRows = 6;

  EventFlagZone() noexcept : EventZone(EventZoneKind::kFlag) {}

  // The label strip, else either foot.
  bool HitTest(Point point) const noexcept override;
  // The left foot: widest at the top, one pixel narrower every two rows,
  // the slope's width at the bottom row; nothing without a slope.
  bool HitLeftEdge(Point point) const noexcept;
  bool HitRightEdge(Point point) const noexcept;

  void PaintBackground(Painter&, bool, bool, const Rect&) override {}
  void PaintContent(Painter&, LockToken&, const Rect&) override {}

  std::int32_t labelWidth = 0;
  std::int32_t leftSlope = 0;
  std::int32_t rightSlope = 0;
};
