// The ruler's pointer: what lies under it, its shape, the presses that move
// the edit cursor or draw, size and move the ranges, the right press that
// cancels a drag, and the wheel's zoom.
#include <algorithm>

#include "editor/profiles/time_ruler_region_type.h"
#include "editor/view/editor_view.h"
#include "editor/view/right_press_window.h"
#include "gui/skin/skin_bitmaps.h"
#include "gui/widgets/widget_event.h"
#include "model/sequences/sequence.h"
#include "regions/ruler/time_ruler_region.h"

namespace {

using S = TimeRulerRegionType;
using Part = RulerHoverPart;

// OnWheel declines the event when one of these is held, so only the bare wheel zooms.
constexpr std::uint32_t kModifiers = kEventShift | kEventCtrl | kEventAlt;

// The band, start and end parts of flag 0 (segment), 1 (punch), 2 (loop).
Part BandOf(int flag) { return static_cast<Part>(4 + 3 * flag); }

// Range kinds run one ahead of the flag indices: kind 1 gives flag 0, and kind 0 gives -1, which
// matches no flag in PartAt.
int FlagOfKind(RulerRangeKind kind) { return static_cast<int>(kind) - 1; }

// The drags that pull a single edge. Moving a whole range or drawing a new one keeps the arrow.
bool ResizesHorizontally(int mode) {
  return mode == TimelineRegion::kHeaderResizeDrag || mode == TimelineRegion::kSegmentStartDrag ||
         mode == TimelineRegion::kSegmentEndDrag || mode == TimelineRegion::kPunchInDrag ||
         mode == TimelineRegion::kPunchOutDrag || mode == TimelineRegion::kLoopStartDrag ||
         mode == TimelineRegion::kLoopEndDrag;
}

}  // namespace

// Tests from front to back and returns the first hit: the cursor mark, the ruler's own range, then
// the other ranges. This is the reverse of the painting order, so the part found is the one the
// user sees on top; change both together.
RulerHoverPart TimeRulerRegion::PartAt(LockToken& token, Point point) const {
  const EditorView* view = View();
  if (view == nullptr || point.x < 0 || point.y < 0 || point.x >= RectRef().width || point.y >= RectRef().height)
    return Part::kNone;
  const Rect area = TimeArea();
  if (point.x < area.x || point.x >= area.Right()) return Part::kOutsideTimeline;
  if (view->GetEditedObject(token) == nullptr) return Part::kPlain;
  Rect marker;
  // The edit mark is asked for first and the other only if that fails, so a single mark is tested.
  const bool edit = CursorMarkerRect(true, marker);
  // The mark is hit only in the strip at the bottom: with a height of 30 and a marker width of 11
  // it starts at y = 30 - 5 - 1 = 24.
  if ((edit || CursorMarkerRect(false, marker)) && point.y >= RectRef().height - MarkerWidth() / 2 - 1 &&
      point.x >= marker.x && point.x < marker.Right())
    return Part::kCursor;
  const int own = FlagOfKind(rangeKind_);
  // The first pass takes only the ruler's own flag, the second the remaining ones in index order.
  for (const bool ownPass : {true, false})
    for (int flag = 0; flag < 3; ++flag) {
      if ((flag == own) != ownPass || !flags_[flag].has_value()) continue;
      const RangeFlagZone& zone = *flags_[flag];
      // Relies on the enum listing band, start and end in a row for each flag: punch has its band
      // at 4 + 3 = 7, its start at 8 and its end at 9.
      const int base = static_cast<int>(BandOf(flag));
      if (zone.HitBand(point)) return static_cast<Part>(base);
      if (zone.HitStartFlag(point)) return static_cast<Part>(base + 1);
      if (zone.HitEndFlag(point)) return static_cast<Part>(base + 2);
    }
  return Part::kPlain;
}

// Repaints only when the part changes, and then the whole pane, because the hover picks the shades
// of the time area as well as of the flags.
void TimeRulerRegion::SetHover(RulerHoverPart part) {
  if (part == hover_) return;
  hover_ = part;
  InvalidateAll();
}

void TimeRulerRegion::OnMouseEnter(Point point) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  SetHover(PartAt(token, point));
}

// The hover time is cleared as well, so that no pointer line is left for a pointer that has gone.
void TimeRulerRegion::OnMouseLeave() {
  if (EditorView* view = View()) view->SetHoverTime(EditorView::kNoTime);
  SetHover(Part::kNone);
}

// A running drag decides the shape first, so it stays put when the pointer strays off the part
// that was pressed. After that come the header edge, the view's tools 6 to 9 inside the time area,
// and last the part stored in hover_.
bool TimeRulerRegion::UpdateCursor(Point point) {
  const EditorView* view = View();
  int index = kCursorArrow;
  if (dragMode != 0) {
    index = ResizesHorizontally(dragMode) ? kCursorSizeLeftRight : kCursorArrow;
  } else if (IsOnHeaderEdge(point)) {
    index = kCursorSizeLeftRight;
  } else if (view != nullptr && point.x >= view->FirstColumn() &&
             point.x < view->FirstColumn() + view->TimeAreaWidth() && view->EffectiveTool() >= 6 &&
             view->EffectiveTool() <= 9) {
    index = view->GetToolCursor();
  } else {
    switch (hover_) {
      case Part::kSegmentStart:
      case Part::kSegmentEnd:
      case Part::kPunchStart:
      case Part::kPunchEnd:
      case Part::kLoopStart:
      case Part::kLoopEnd:
        index = kCursorSizeLeftRight;
        break;
      default:
        break;
    }
  }
  cursor = &ProgramSkin().cursors[static_cast<std::size_t>(index)];
  return true;
}

bool TimeRulerRegion::OnLeftDown(WidgetEvent& event) {
  // A left press while a drag is running cancels it, just as a right press does.
  if (dragMode != 0) return OnRightDown(event);
  EditorView* view = View();
  if (view == nullptr) return true;
  view->SetFocus();
  const Point point{event.x, event.y};
  // Tested before the time area, whose check would drop a press on the header side.
  if (IsOnHeaderEdge(point)) {
    BeginHeaderResize(point);
    return true;
  }
  const Rect area = TimeArea();
  if (point.x < area.x || point.x >= area.Right()) return true;
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  if (view->GetEditedObject(token) == nullptr) return true;
  // A view tool takes the press whatever part lies under the pointer.
  if (IsViewTool(view->EffectiveTool())) {
    BeginViewDrag(point);
    return true;
  }
  // The part is read afresh rather than taken from the last move, since the ranges may have
  // changed meanwhile.
  hover_ = PartAt(token, point);
  // Kept unsnapped: UpdateRangeMove measures the pointer's travel from it.
  pressColumnTime_ = view->ColumnTime(point.x);
  const std::int64_t pressTime = SnapTime(token, pressColumnTime_, false);
  const Sequence* top = RangeOwner(token);
  const Sequence* edited = view->GetEditedObject(token);
  const bool ctrl = (event.flags & kEventCtrl) != 0;
  switch (hover_) {
    case Part::kPlain:
      PressPlain(token, event, pressTime, pressColumnTime_);
      return true;
    case Part::kCursor:
      PressCursor(token, event, pressTime);
      return true;
    case Part::kSegmentBand:
      // anchorTime_ is the start of the range at the press. The selection is kept in the edited
      // object's time and must be converted to view time, while punch and loop are taken from the
      // range owner as they are.
      anchorTime_ = view->ToViewTime(token, edited->GetSelectionStart());
      StartRangeDrag(token, kMoveSegmentDrag, point);
      return true;
    case Part::kPunchBand:
      anchorTime_ = top->GetPunchStart();
      StartRangeDrag(token, kMovePunchDrag, point);
      return true;
    case Part::kLoopBand:
      anchorTime_ = top->GetLoopStart();
      StartRangeDrag(token, kMoveLoopDrag, point);
      return true;
    case Part::kSegmentStart:
    case Part::kSegmentEnd:
      // Ctrl on the start flag pulls the end instead; on the end flag it changes nothing. The
      // punch and loop flags follow the same rule.
      StartRangeDrag(token, hover_ == Part::kSegmentEnd || ctrl ? kSegmentEndDrag : kSegmentStartDrag, point);
      return true;
    case Part::kPunchStart:
    case Part::kPunchEnd:
      StartRangeDrag(token, hover_ == Part::kPunchEnd || ctrl ? kPunchOutDrag : kPunchInDrag, point);
      return true;
    case Part::kLoopStart:
    case Part::kLoopEnd:
      StartRangeDrag(token, hover_ == Part::kLoopEnd || ctrl ? kLoopEndDrag : kLoopStartDrag, point);
      return true;
    default:
      return true;
  }
}

void TimeRulerRegion::PressCursor(LockToken& token, WidgetEvent& event, std::int64_t pressTime) {
  if ((event.flags & kEventDoubleClick) != 0) {
    // It plays from there; the transport takes the lock itself.
    token.Release();
    LocateAndPlay(pressTime);
    return;
  }
  // The mouse drag starts only if the position drag was accepted.
  if (BeginPositionDrag(token, pressTime, false)) BeginMouseDrag({event.x, event.y});
}

void TimeRulerRegion::PressPlain(LockToken& token, WidgetEvent& event, std::int64_t pressTime,
                                 std::int64_t columnTime) {
  const EditorView* view = View();
  const Point point{event.x, event.y};
  // Shift or Ctrl adjusts the nearer edge of the existing range; without them a press draws a new
  // one.
  const bool nearer = (event.flags & (kEventShift | kEventCtrl)) != 0;
  const Sequence* top = RangeOwner(token);
  // With this switch on, a plain press slides the view and the range kind is not looked at.
  if (Switch(TimeRulerRegionType::kMouseSlide)) {
    BeginViewDrag(point, kSlideTool);
    return;
  }
  switch (rangeKind_) {
    case RulerRangeKind::kCursor:
      PressCursor(token, event, pressTime);
      return;
    case RulerRangeKind::kSegment: {
      if (!nearer) {
        BeginSegmentDrag(point);
        return;
      }
      const Sequence* edited = view->GetEditedObject(token);
      // The middle is taken in view time to compare with the column. For a selection from 1000 to
      // 3000 a press at 1500 pulls the start and one at 2500 the end; a press exactly on 2000
      // takes the end.
      const std::int64_t middle = (view->ToViewTime(token, edited->GetSelectionStart()) +
                                   view->ToViewTime(token, edited->GetSelectionEnd())) / 2;
      StartRangeDrag(token, columnTime >= middle ? kSegmentEndDrag : kSegmentStartDrag, point);
      return;
    }
    case RulerRangeKind::kPunch:
      // If the range owner does not own punch and loop there is no edge to pull, so Shift and Ctrl
      // draw a new range too. The loop case does the same.
      if (!nearer || !OwnsPunchAndLoop(top))
        StartRangeDrag(token, kPunchRangeDrag, point);
      else
        StartRangeDrag(token, pressTime >= (top->GetPunchStart() + top->GetPunchEnd()) / 2 ? kPunchOutDrag : kPunchInDrag,
                       point);
      return;
    case RulerRangeKind::kLoop:
      if (!nearer || !OwnsPunchAndLoop(top))
        StartRangeDrag(token, kLoopRangeDrag, point);
      else
        StartRangeDrag(token, pressTime >= (top->GetLoopStart() + top->GetLoopEnd()) / 2 ? kLoopEndDrag : kLoopStartDrag,
                       point);
      return;
  }
}

bool TimeRulerRegion::OnMouseMove(WidgetEvent& event) {
  EditorView* view = View();
  if (view == nullptr) return false;
  pointerX_ = event.x;
  {
    // Held only for this block: UpdateRangeMove, further down, takes the lock exclusively.
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    const bool edited = view->GetEditedObject(token) != nullptr;
    view->SetHoverTime(edited ? SnapTime(token, view->ColumnTime(event.x), false) : EditorView::kNoTime);
    // The hover is frozen during a drag, so the pressed part stays lit.
    if (dragMode == 0) SetHover(PartAt(token, {event.x, event.y}));
  }
  Invalidate(TimeArea());
  if (dragMode == kPositionDrag) {
    // The ruler's cursor drag keeps to the grid, as its press did.
    std::int64_t time = view->ColumnTime(event.x);
    // Shift lets the cursor move freely between grid positions.
    if ((event.flags & kEventShift) == 0) {
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      time = SnapTime(token, time, false);
    }
    LocateCursor(time);
    return true;
  }
  if (dragMode == kMoveSegmentDrag || dragMode == kMovePunchDrag || dragMode == kMoveLoopDrag) {
    // A move snaps the range, so it waits until the pointer has left the drag box; a mere click
    // then leaves the range where it was.
    if (HasLeftDragBox(event)) UpdateRangeMove(view->ColumnTime(event.x));
    return true;
  }
  // The remaining drags, such as the edge and new range drags, are carried on by the base class.
  TimelineRegion::OnMouseMove(event);
  return true;
}

// Moves a range without changing its length. The travel is measured from the press and not from
// the last move, so snapping errors do not add up.
void TimeRulerRegion::UpdateRangeMove(std::int64_t columnTime) {
  EditorView* view = View();
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* top = RangeOwner(token);
  Sequence* edited = view->GetEditedObject(token);
  if (top == nullptr || edited == nullptr) return;
  SetDragging(true);
  // With an anchor of 4000, a press at 4300 and the pointer now at 5300, the start goes to 5000
  // before snapping.
  const std::int64_t shifted = anchorTime_ + columnTime - pressColumnTime_;
  if (dragMode == kMoveSegmentDrag) {
    const std::int64_t length = edited->GetSelectionLength();
    // Snapping is done in view time, the clamp to zero in the edited object's own time.
    const std::int64_t start = std::max<std::int64_t>(0, view->FromViewTime(token, SnapTime(token, shifted, false)));
    edited->SetSelectionRange(token, start, start + length);
    return;
  }
  const std::int64_t p = shifted < 0 ? 0 : SnapTime(token, shifted, false);
  if (dragMode == kMovePunchDrag) {
    // Both ends are read before the first setter runs, so the length comes from the old values:
    // 2000 to 3000 moved to 2500 ends at 3000 + 2500 - 2000 = 3500.
    const std::int64_t in = top->GetPunchStart();
    const std::int64_t out = top->GetPunchEnd();
    top->SetPunchStart(token, p);
    top->SetPunchEnd(token, out + p - in);
  } else {
    top->SetLoopRange(token, p, top->GetLoopEnd() + p - top->GetLoopStart());
  }
}

bool TimeRulerRegion::OnLeftUp(WidgetEvent& /*event*/) {
  if (dragMode != 0) EndDrag();
  return true;
}

// Also reached from OnLeftDown during a drag. Without a drag it only takes the focus; the press is
// forgotten only when it was spent on cancelling.
bool TimeRulerRegion::OnRightDown(WidgetEvent& /*event*/) {
  if (EditorView* view = View()) view->SetFocus();
  if (dragMode == 0) return true;
  CancelDrag();
  ForgetRightPress();
  return true;
}

bool TimeRulerRegion::OnWheel(WidgetEvent& event) {
  EditorView* view = View();
  // Returning false reports the wheel as not handled. The width check keeps the zoom away from a
  // time area without columns.
  if ((event.flags & kModifiers) != 0 || !Switch(S::kMouseZoom) || view == nullptr || view->TimeAreaWidth() < 1)
    return false;
  view->ZoomByWheel(event.data2, event.x);
  return true;
}
