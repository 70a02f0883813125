/*
 * Changes an editor view's visible time range, hover time, tool, snapping and left pane width, and
 * announces each change by a signal. Wheel and zoom-drag input is turned into a range by helpers
 * that work on the axis, then goes through SetTimeRange, which bounds it, drops it when nothing
 * changed and hands it to StoreRange. The tool, snap, grid and pane width setters share one order:
 * return on an equal value, store, copy to the profile if there is one, then signal, so that
 * listeners find the new state.
 */
#include <algorithm>
#include <cmath>

#include "editor/profiles/editor_profile.h"
#include "editor/profiles/editor_tool_and_grid_names.h"
#include "editor/view/editor_view.h"
#include "editor/view/grid_plan.h"
#include "editor/view/modifier_tool.h"
#include "gui/skin/cursor_table.h"
#include "model/arrangement/arrangement.h"
#include "model/sequences/sequence.h"
#include "model/timeline/grid.h"

// ---------------------------------------------------------------------------
// The visible range.

void EditorView::StoreRange(LockToken& token, std::int64_t start, std::int64_t end) {
  axis_.SetRange(start, end);
  UpdateNestedMapping(token);
  // Comes last, so that listeners find both the axis and the nested mapping up to date.
  RangeChanged.Post();
}

bool EditorView::SetTimeRange(std::int64_t start, std::int64_t end) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  const EditorProfile* profile = Profile();
  RangeBounds bounds;
  bounds.nothingEdited = GetEditedObject(token) == nullptr;
  bounds.onlyNonNegative = embedded_ && (profile == nullptr || !profile->HasTimeRuler());
  bounds.startLimit = startLimit_;
  bounds.tickBased = tickBased_;
  const TimeRange range = BoundTimeRange(start, end, bounds);
  // The bounded range is compared, not the requested one: scrolling on against a limit already
  // reached returns false and posts nothing.
  if (range.start == axis_.Start() && range.end == axis_.End()) return false;
  StoreRange(token, range.start, range.end);
  // Entry 0 of an arrangement's snapshot table is the live view: it follows
  // every range change so that a stored or default snapshot sees the view.
  if (Arrangement* arrangement = GetEditedArrangement(token); arrangement != nullptr) {
    if (arrangement->Snapshots().count >= 1) {
      // The entry is copied and written back so that its fields other than the range keep their
      // values.
      ZoomSnapshot live = arrangement->Snapshots().entries[0];
      live.first = axis_.Start();
      live.second = axis_.Length();
      arrangement->SetSnapshot(0, live);
    }
  }
  return true;
}

// Goes straight to StoreRange, so the bounds and the no-change test of SetTimeRange do not apply
// and RangeChanged is posted even for an equal range.
void EditorView::ShowWholeObject() {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  const Sequence* object = GetEditedObject(token);
  if (object == nullptr) {
    StoreRange(token, 0, 0);
    return;
  }
  const std::int64_t start = ToViewTime(token, 0);
  // The least length shown is 65536 ticks, or one second of samples, so that an empty or very
  // short object still gets a usable range: an end at start + 10000 ticks becomes start + 65536.
  const std::int64_t least = object->IsTickBased() ? 65536 : object->EffectiveSampleRate();
  const std::int64_t end = std::max(ToViewTime(token, object->GetEndPosition()), start + least);
  StoreRange(token, start, end);
}

void EditorView::ShowSelection() {
  std::int64_t start = 0, end = 0;
  {
    // The lock covers only the reading and converting; it is released before SetTimeRange, which
    // takes its own.
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    const Sequence* object = GetEditedObject(token);
    if (object == nullptr || !object->GetSelectionExtent(start, end)) return;
    start = ToViewTime(token, start);
    end = ToViewTime(token, end);
  }
  SetTimeRange(start, end);
}

void EditorView::SetHoverTime(std::int64_t time) {
  // Stays kNoTime without an edited object or when the caller passes kNoTime; any other time is
  // clamped into the visible range, so a pointer moving beyond an edge causes no further signals.
  std::int64_t hover = kNoTime;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    if (GetEditedObject(token) != nullptr && time != kNoTime) hover = std::clamp(time, axis_.Start(), axis_.End());
  }
  if (hover == hoverTime_) return;
  hoverTime_ = hover;
  HoverTimeChanged.Emit();
}

void EditorView::ScrollByWheel(double notches) {
  const TimeRange range = WheelScrolledRange(axis_, notches, TimeLimit());
  SetTimeRange(range.start, range.end);
}

void EditorView::ZoomByWheel(double notches, int pointerX) {
  const TimeRange range = WheelZoomedRange(axis_, notches, pointerX);
  SetTimeRange(range.start, range.end);
}

void EditorView::BeginZoomDrag(Point point, int tool) {
  zoomDrag_ = {};
  // The tool is fixed here for the whole drag, so pressing or releasing modifier keys midway does
  // not switch it.
  zoomDrag_.tool = tool != 0 ? tool : EffectiveTool();
  ZoomByDrag(point);
}

void EditorView::ZoomByDrag(Point point) {
  if (zoomDrag_.tool == 0) zoomDrag_.tool = EffectiveTool();
  TimeRange range;
  if (!ZoomDragRange(zoomDrag_, axis_, point.x, point.y, TimeLimit(), range)) return;
  SetTimeRange(range.start, range.end);
  // Read back from the axis because SetTimeRange may have bounded the range: the drag has to
  // remember what was really set.
  zoomDrag_.lastSet = {axis_.Start(), axis_.End()};
}

bool EditorView::OnWheel(WidgetEvent& event) {
  // Alt must be the only modifier held, whereas the zoom test below masks Shift out and takes
  // Ctrl+Alt with or without it.
  if ((event.flags & 7u) == kEventAlt) {
    ScrollByWheel(event.data2);
    return true;
  }
  if ((event.flags & 6u) == 6u && axis_.Width() >= 1) {
    ZoomByWheel(event.data2, event.x);
    return true;
  }
  return false;
}

bool EditorView::OnHWheel(WidgetEvent& event) {
  if ((event.flags & 7u) == 0) {
    const TimeRange range = HWheelScrolledRange(axis_, event.data2, TimeLimit());
    SetTimeRange(range.start, range.end);
    return true;
  }
  // Ctrl without Alt, Shift ignored. The notches are negated, so the horizontal wheel zooms in the
  // opposite sense to the vertical one.
  if ((event.flags & 6u) == kEventCtrl && axis_.Width() >= 1) {
    ZoomByWheel(-event.data2, event.x);
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Grid and snapping.

std::int64_t EditorView::GridStep(int beatsPerBar, int beatUnit, int minimumPixels) const noexcept {
  // Pixels are measured against the edited object's visible length, not the axis length, since the
  // result is a step in the object's time.
  return GridSpacing(objectLength_, axis_.Width(), beatsPerBar, beatUnit, minimumPixels);
}

std::int64_t EditorView::SnapToGridIfEnabled(LockToken& token, std::int64_t position) const {
  // An outer object takes precedence over the edited one. The position comes back unchanged unless
  // that object is tick-based, snapping is on and a snap mode is set.
  const Sequence* object = GetOuterObject() != nullptr ? GetOuterObject() : GetEditedObject(token);
  if (object == nullptr || !object->IsTickBased() || !snapEnabled_ || !(snapClosest || snapPrevious))
    return position;
  return SnapToGrid(object, position, grid_);
}

// ---------------------------------------------------------------------------
// Tools and settings.

void EditorView::SetTool(int tool) {
  if (tool == tool_) return;
  tool_ = tool;
  if (EditorProfile* profile = Profile()) profile->lastTool = tool;
  ToolChanged.Post();
}

int EditorView::EffectiveTool() const noexcept {
  // Held modifier keys win over the view's own tool without overwriting tool_, so releasing them
  // brings it back.
  const int modifier = CurrentModifierTool();
  return modifier != 0 ? modifier : tool_;
}

int EditorView::GetToolCursor() const noexcept {
  switch (EffectiveTool()) {
    case 2: return kCursorTextBeam;
    case 3: return kCursorPencil;
    case 4: return kCursorEraser;
    case 5: return kCursorScalpel;
    case 6: return kCursorOpenHand;
    case 7: return kCursorZoomInOut;
    case 8: return kCursorZoomPlusMinus;
    case 9: return kCursorZoomPlusBar;
    default: return kCursorArrow;
  }
}

void EditorView::SetSnapEnabled(bool on) {
  if (on == snapEnabled_) return;
  snapEnabled_ = on;
  if (EditorProfile* profile = Profile()) profile->snapEnabled = on;
  SnapChanged.Emit();
}

void EditorView::SetGrid(std::int32_t code) {
  // An unknown code falls back to 0 before the comparison, so it causes no signal when the grid is
  // 0 already.
  const std::int32_t valid = IsValidGridCode(code) ? code : 0;
  if (valid == grid_) return;
  grid_ = valid;
  if (EditorProfile* profile = Profile()) profile->SetGrid(valid);
  SnapChanged.Emit();
}

void EditorView::SetLeftPaneWidth(int width) {
  if (width == leftPaneWidth_) return;
  leftPaneWidth_ = width;
  // An embedded view keeps its width to itself; only a view that is not embedded changes the
  // profile's remembered width.
  if (EditorProfile* profile = Profile(); profile != nullptr && !embedded_) profile->lastLeftPaneWidth = width;
  LayoutChanged.Post();
}
