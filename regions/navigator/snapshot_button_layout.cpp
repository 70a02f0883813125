/*
 * Groups the zoom snapshots into runs of buttons, places those buttons, and tests whether a
 * snapshot equals the current view. GroupSnapshots turns the table into a shown count and break
 * bits, and LayOutSnapshotButtons needs only that result and the sizes, not the table. Placement
 * runs from right to left, starting beside the time columns with the add button.
 */
#include "regions/navigator/snapshot_button_layout.h"

#include <algorithm>

namespace {

// Face kinds: all corners rounded, the left or the right ones, none.
constexpr std::int32_t kWholeFace = 0, kLeftEndFace = 1, kRightEndFace = 2, kMiddleFace = 5;
constexpr int kShadowMargin = 4;

std::uint32_t PartsOf(const ZoomSnapshots& table, int entry) noexcept {
  return table.entries[static_cast<std::size_t>(entry)].word & kSnapshotAllParts;
}

bool BreaksAt(const SnapshotGrouping& grouping, int bit) noexcept { return (grouping.breaks >> bit & 1u) != 0; }

Rect Grown(const Rect& r, int by) noexcept { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

}  // namespace

// With parts 15, 15 and 3 in entries 1 to 3, bit 2 is set for the change and bit 3 because the
// last one is not full, so breaks is 12. Entry 0 is the live one and is left out; an empty table
// gives shown 0.
SnapshotGrouping GroupSnapshots(const ZoomSnapshots& table) noexcept {
  SnapshotGrouping grouping;
  grouping.shown = std::clamp(table.count - 1, 0, kMaxSnapshotButtons);
  for (int k = 1; k < grouping.shown; ++k)
    if (PartsOf(table, k + 1) != PartsOf(table, k)) grouping.breaks |= 1u << k;
  if (grouping.shown > 0 && PartsOf(table, grouping.shown) != kSnapshotAllParts)
    grouping.breaks |= 1u << grouping.shown;
  return grouping;
}

SnapshotButtonsLayout LayOutSnapshotButtons(const SnapshotGrouping& grouping, int timelineStart, int height,
                                            int buttonSize, int roundness) noexcept {
  SnapshotButtonsLayout layout;
  const int c = buttonSize;
  // A button size of 21 gives a spacing u of 5 and a width w of 24, so a height under 31 shows
  // nothing.
  const int u = c * 5 / 18;
  const int w = c + c / 7;
  const int r = c * roundness / 700;
  if (height < c + 2 * u) return layout;
  layout.shown = true;
  layout.count = std::clamp(grouping.shown, 0, kMaxSnapshotButtons);
  const int y = (height - c) / 2;
  const int end = timelineStart - u;
  const bool addJoins = layout.count > 0 && !BreaksAt(grouping, layout.count);
  int right = end;
  layout.addShown = layout.count < kMaxSnapshotButtons;
  if (layout.addShown) {
    SnapshotButtonPlace& add = layout.add;
    const int width = addJoins ? w + r : w + 2 * r;
    add.face = {end - width, y, width, c};
    if (addJoins) {
      add.kind = kRightEndFace;
      add.rightInset = r;
      add.bound = {add.face.x - 1, y - u, width + 1 + u, c + 2 * u};
      right = add.face.x - 1;
    } else {
      add.kind = kWholeFace;
      add.bound = Grown(add.face, kShadowMargin);
      right = add.face.x - u;
    }
  }
  for (int i = layout.count - 1; i >= 0; --i) {
    // At the maximum count there is no add button, so the last button ends its group even if it
    // recalls all parts.
    const bool joinedRight = i == layout.count - 1 ? addJoins && layout.addShown : !BreaksAt(grouping, i + 1);
    const bool joinedLeft = i > 0 && !BreaksAt(grouping, i);
    SnapshotButtonPlace& place = layout.buttons[static_cast<std::size_t>(i)];
    int width = w;
    if (joinedLeft && joinedRight) {
      place.kind = kMiddleFace;
    } else if (joinedRight) {
      place.kind = kLeftEndFace;
      width = w + r;
      place.leftInset = r;
    } else if (joinedLeft) {
      place.kind = kRightEndFace;
      width = w + r;
      place.rightInset = r;
    } else {
      place.kind = kWholeFace;
      width = w + 2 * r;
    }
    place.face = {right - width, y, width, c};
    // A joined side leaves one pixel to its neighbour and an open side a whole unit; right then
    // moves to the bound's left edge, where the next face ends.
    const int before = joinedLeft ? 1 : u;
    const int after = joinedRight ? 1 : u;
    place.bound = {place.face.x - before, y - u, width + before + after, c + 2 * u};
    right = place.face.x - before;
  }
  return layout;
}

bool SnapshotMatchesView(const ZoomSnapshot& snapshot, const SnapshotViewState& view, bool hasTracks) noexcept {
  const std::uint32_t parts = snapshot.word & kSnapshotAllParts;
  if (parts == 0) return false;
  if ((parts & kSnapshotTimelineOffset) != 0 && view.start != snapshot.first) return false;
  if ((parts & kSnapshotTimelineZoom) != 0 && view.length != snapshot.second) return false;
  // Without a Tracks pane, a snapshot of vertical parts alone matches whatever the view shows.
  if (!hasTracks) return true;
  if ((parts & kSnapshotVerticalOffset) != 0 && view.scrollTop != snapshot.third) return false;
  if ((parts & kSnapshotVerticalZoom) != 0 && view.zoom != snapshot.fourth) return false;
  return true;
}
