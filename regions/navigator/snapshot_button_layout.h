#pragma once
// Where the navigator's zoom snapshot buttons and its add button go in the
// left pane: runs of snapshots that recall the same parts form joined
// groups, the add button joins the last group when that snapshot recalls
// everything, and all of it ends a spacing unit left of the time columns.

#include <array>
#include <cstdint>

#include "gui/geometry/rect.h"
#include "model/arrangement/arrangement.h"

// What a snapshot recalls (its flags).
enum SnapshotFlags : std::uint32_t {
  kSnapshotTimelineOffset = 1,
  kSnapshotTimelineZoom = 2,
  kSnapshotVerticalOffset = 4,
  kSnapshotVerticalZoom = 8,
  kSnapshotAllParts = 15,
};

constexpr int kMaxSnapshotButtons = kMaxZoomSnapshots - 1;

// How many snapshot buttons show (the table's count less the live entry,
// 0..9) and where the groups break: bit k (1 <= k < shown) when snapshot
// k + 1 recalls other parts than snapshot k, bit `shown` when the last
// shown snapshot does not recall all four parts.
struct SnapshotGrouping {
  int shown = 0;
  std::uint32_t breaks = 0;
  bool operator==(const SnapshotGrouping&) const noexcept = default;
};

SnapshotGrouping GroupSnapshots(const ZoomSnapshots& table) noexcept;

struct SnapshotButtonPlace {
  Rect face;
  // The hover and click area that the face grown by the shadow margin is
  // cut to.
  Rect bound;
  std::int32_t kind = 0;
  int leftInset = 0;
  int rightInset = 0;
};

struct SnapshotButtonsLayout {
  // Nothing shows in a navigator lower than a button and two units.
  bool shown = false;
  int count = 0;
  std::array<SnapshotButtonPlace, kMaxSnapshotButtons> buttons{};
  bool addShown = false;
  SnapshotButtonPlace add;
};

// buttonSize: the application's button size; roundness: its button
// roundness in percent; timelineStart: the first time column.
SnapshotButtonsLayout LayOutSnapshotButtons(const SnapshotGrouping& grouping, int timelineStart, int height,
                                            int buttonSize, int roundness) noexcept;

// The view a snapshot is compared with and recalled into: the visible
// start and length (view time), the Tracks pane's scroll top and zoom.
struct SnapshotViewState {
  std::int64_t start = 0;
  std::int64_t length = 0;
  std::int32_t scrollTop = 0;
  std::int32_t zoom = 0;
};

// Whether every part the snapshot recalls equals the view's (the vertical
// parts only when a Tracks pane exists); never for a snapshot recalling
// nothing.
bool SnapshotMatchesView(const ZoomSnapshot& snapshot, const SnapshotViewState& view, bool hasTracks) noexcept;
