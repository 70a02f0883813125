// Event moves in timeline panes: the time and vertical offsets of the
// moved material, the snap remainder that relative snapping keeps, and the
// direction locks that Alt sets.
#include <algorithm>
#include <cstdlib>

#include "editor/view/editor_view.h"
#include "editor/view/timeline_region.h"
#include "model/sequences/sequence.h"
#include "model/timeline/grid.h"

namespace {

// The last time an event may end at (99,998 whole notes).
constexpr std::int64_t kEndLimit = 0x1869e0000LL;

}  // namespace

// Starts a move with both offsets at 0 and no direction locked. The limits bound the vertical
// offset from limits[2] - limits[0] to limits[3] - limits[1]: with {60, 64, 0, 127} it runs from
// -60 to 63.
void TimelineRegion::SetSlideSpan(std::int64_t anchor, std::int64_t spanStart, std::int64_t spanEnd,
                                  int pressVertical, const std::int64_t (&limits)[4]) {
  anchorTime_ = anchor;
  spanStart_ = spanStart;
  spanEnd_ = spanEnd;
  pressVertical_ = pressVertical;
  std::copy(std::begin(limits), std::end(limits), std::begin(verticalLimits_));
  timeOffset_ = 0;
  verticalOffset_ = 0;
  verticalLock_ = horizontalLock_ = false;
}

std::int64_t TimelineRegion::SnapToGridAt(LockToken& token, std::int64_t viewTime) {
  const EditorView* view = View();
  Sequence* owner = RangeOwner(token);
  if (view == nullptr || owner == nullptr) return viewTime;
  const std::int64_t snapped = SnapToGridFloor(owner, viewTime, view->Grid());
  // SnapTime adds this remainder to the grid lines when snapping is relative: 100 snapped down to
  // 96 leaves 4.
  snapRemainder_ = viewTime - snapped;
  return snapped;
}

void TimelineRegion::UpdateSlideOffset(LockToken& token, std::int64_t viewTime, int verticalPosition, bool shift) {
  EditorView* view = View();
  if (view == nullptr) return;
  if (verticalLock_) {
    timeOffset_ = 0;
  } else {
    std::int64_t offset = view->FromViewTime(token, viewTime) - anchorTime_;
    // Keeps the start at or after 0 and the end within kEndLimit. For a span too long to fit, the
    // inner max raises the upper bound to the lower one, since std::clamp needs ordered bounds.
    offset = std::clamp(offset, -spanStart_, std::max(-spanStart_, kEndLimit - spanEnd_));
    // The moved start is snapped, not the pointer: with anchor 130, start 100 and pointer 190, the
    // offset is 60 and SnapTime gets 160 (where view and object times agree).
    const std::int64_t reference = view->ToViewTime(token, spanStart_ + offset);
    const std::int64_t snapped = view->FromViewTime(token, shift ? reference : SnapTime(token, reference, false));
    // A snap that lands before 0 puts the start at 0 instead.
    timeOffset_ = snapped < 0 ? -spanStart_ : snapped - spanStart_;
  }
  if (horizontalLock_) {
    verticalOffset_ = 0;
  } else {
    const std::int64_t lower = verticalLimits_[2] - verticalLimits_[0];
    const std::int64_t upper = verticalLimits_[3] - verticalLimits_[1];
    verticalOffset_ = std::clamp<std::int64_t>(verticalPosition - pressVertical_, lower, std::max(lower, upper));
  }
}

bool TimelineRegion::UpdateAltMode(Point pointer, bool alt) {
  bool vertical = false;
  bool horizontal = false;
  if (alt) {
    const Point press = DragOrigin();
    if (pointer == press) {
      vertical = horizontal = true;
    } else {
      // A tie counts as vertical, which holds the time offset at 0.
      vertical = std::abs(pointer.y - press.y) >= std::abs(pointer.x - press.x);
      horizontal = !vertical;
    }
  }
  const bool changed = vertical != verticalLock_ || horizontal != horizontalLock_;
  verticalLock_ = vertical;
  horizontalLock_ = horizontal;
  return changed;
}
