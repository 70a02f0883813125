// The Velocity pane's pointer input: the drawing stroke (mode 33), the
// Ctrl adjustment of the selected notes (mode 34), the rectangle selection
// (mode 3), the segment drag of the base, a right press
// that takes a stroke back, and the cursors.
#include <algorithm>
#include <memory>

#include "actions/notes/adjust_velocities_action.h"
#include "actions/notes/draw_velocity_action.h"
#include "editor/view/editor_view.h"
#include "gui/skin/cursor_table.h"
#include "gui/skin/skin_bitmaps.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"
#include "regions/velocity/velocity_region.h"
#include "regions/velocity/velocity_rows.h"

namespace {

constexpr int kSelectTool = 1;
constexpr int kSegmentTool = 2;
constexpr int kPencilTool = 3;
constexpr int kEraserTool = 4;
// The style of the selection rectangle's highlight.
constexpr ColorValue kSelectionFeedback = 0x04000000;

// The select tool and the eraser draw here just as the pencil does; the segment tool has its own
// drag.
bool DrawsVelocities(int tool) noexcept { return tool == kSelectTool || tool == kPencilTool || tool == kEraserTool; }

}  // namespace

// The pointers own nothing, since PerformAction took the actions over. Clearing them ends the
// stroke but leaves its history step in place.
void VelocityRegion::ForgetActions() noexcept {
  drawAction_ = nullptr;
  drawStamp_ = 0;
  adjustAction_ = nullptr;
  adjustStamp_ = 0;
}

// The first call of a stroke performs a new action; later calls draw into that same action, which
// keeps the stroke one history step.
void VelocityRegion::DrawVelocityAt(LockToken& token, std::int64_t viewTime, int row) {
  Sequence* object = EditedObject(token);
  const int h = RectRef().height;
  if (object == nullptr || h <= 1) return;
  // A changed stamp means the history has moved on since the last step, so the old pointer must
  // not be used. Changed choices also need a new action, because it takes them when it is made.
  if (drawAction_ == nullptr || object->History().CurrentStamp() != drawStamp_ ||
      drawAction_->Attack() != attack_ || drawAction_->SelectedOnly() != onlySelected_) {
    auto action = std::make_unique<DrawVelocityAction>(attack_, onlySelected_, relative_);
    DrawVelocityAction* made = action.get();
    // Cleared before the attempt, so a refused action leaves no old pointer behind.
    drawAction_ = nullptr;
    if (!object->PerformAction(token, std::move(action))) return;
    drawAction_ = made;
    drawStamp_ = object->History().CurrentStamp();
  }
  // The relative value and the press velocity come from one row mapping,
  // so a stroke that keeps to the press row offsets nothing.
  const int value = relative_ ? VelocityAtRow(row, h) - pressVelocity_ : YToVelocity(row, h);
  // With 101 rows, a relative stroke pressed at row 50 (velocity 64) and now at row 40 (velocity
  // 77) passes an offset of 13.
  drawAction_->Draw(token, *object, View()->FromViewTime(token, viewTime), value);
}

// Each move works out new values from the old velocities kept in the records, not from the last
// result, so rounding does not build up and dragging back undoes the pull.
void VelocityRegion::AdjustByDrag(LockToken& token, int column, int row) {
  Sequence* object = EditedObject(token);
  const int h = RectRef().height;
  if (object == nullptr || h <= 1) return;
  if (adjustAction_ == nullptr || object->History().CurrentStamp() != adjustStamp_) {
    auto action = std::make_unique<AdjustVelocitiesAction>(token, *object);
    AdjustVelocitiesAction* made = action.get();
    adjustAction_ = nullptr;
    if (!object->PerformAction(token, std::move(action))) return;
    adjustAction_ = made;
    adjustStamp_ = object->History().CurrentStamp();
  }
  const int p = VelocityAtRow(row, h);
  const int c = pressVelocity_;
  // Moving left pulls toward the press velocity and moving right pushes away from it. For old
  // velocity 40, press 100, 50 columns left and pointer velocity 110, the pull gives 70 and the
  // shift of 10 makes it 80.
  const int d = std::clamp(pressPoint_.x - column, -100, 100);
  for (AdjustVelocitiesAction::Record& record : adjustAction_->Records()) {
    // Attack stays at 1 or more, as MIDI reads a note-on with velocity 0 as a note-off; release
    // may reach 0. The side not being shown is written with its old value.
    const int attack = std::clamp(record.oldVelocity, 1, 127);
    const int release = std::clamp(record.oldRelease, 0, 127);
    if (attack_) {
      record.newVelocity = std::clamp(AdjustedVelocity(record.oldVelocity, c, d, p), 1, 127);
      record.newRelease = release;
    } else {
      record.newRelease = std::clamp(AdjustedVelocity(record.oldRelease, c, d, p), 0, 127);
      record.newVelocity = attack;
    }
  }
  // Applies the refilled records through the action already performed, so no further history step
  // is added.
  adjustAction_->DoRedo(token, *object);
}

void VelocityRegion::ShowSelectionRectangle(LockToken& token, std::int64_t viewTime, int row) {
  const EditorView* view = View();
  const int h = RectRef().height;
  const int pointer = YToVelocity(row, h);
  const int x0 = view->TimeToXClamped(DragStartTime());
  const int x1 = view->TimeToXClamped(SnapTime(token, viewTime, false));
  // Rows count downward, so the higher velocity gives the top edge whichever way the pointer went.
  SetHighlightRect(x0, VelocityToY(std::max<int>(pressVelocity_, pointer), h), x1,
                   VelocityToY(std::min<int>(pressVelocity_, pointer), h), kSelectionFeedback);
}

void VelocityRegion::SelectInRectangle(LockToken& token, std::int64_t viewTime, int row) {
  Sequence* object = EditedObject(token);
  EditorView* view = View();
  if (object == nullptr || view == nullptr) return;
  const std::int64_t a = view->FromViewTime(token, DragStartTime());
  const std::int64_t b = view->FromViewTime(token, SnapTime(token, viewTime, false));
  // The drag may run leftward, so the two times are put in order before the loop tests against
  // them.
  const std::int64_t from = std::min(a, b), to = std::max(a, b);
  const int pointer = YToVelocity(row, RectRef().height);
  const int low = std::min<int>(pressVelocity_, pointer), high = std::max<int>(pressVelocity_, pointer);
  EventEditScope scope(token, *object);
  scope.Begin();
  // Stopping at the first event at or after the end relies on the sequence giving events in order
  // of position.
  for (Event* e = object->FirstEvent(); e != nullptr && e->position < to; e = object->NextEvent(e)) {
    if (!e->IsNote() || e->IsSelected() || e->End() <= from) continue;
    const int velocity = BarVelocity(*static_cast<NoteEvent*>(e));
    if (velocity < low || velocity > high) continue;
    // A note of a lane brings its whole lane.
    if (e->bundle != 0)
      scope.SelectBundle(e->bundle, true);
    else
      scope.SetSelected(e, true);
  }
  scope.Commit();
}

bool VelocityRegion::OnLeftDown(WidgetEvent& event) {
  EditorView* view = View();
  if (view == nullptr) return false;
  // A left press during a running drag acts like a right press and takes the stroke back.
  if (dragMode != 0) return OnRightDown(event);
  if (!TakePress(event)) return true;
  const Point point{event.x, event.y};
  const int h = RectRef().height;
  const int tool = view->EffectiveTool();
  if (IsViewTool(tool)) {
    BeginViewDrag(point);
    return true;
  }
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* object = EditedObject(token);
  if (object == nullptr) return true;
  if (tool == kSegmentTool) {
    BeginSegmentDrag(point);
    return true;
  }
  if (!DrawsVelocities(tool)) return true;
  // The value is already held to 0..127, so the cast loses nothing. The rectangle, the adjustment
  // and the relative drawing all measure from it.
  pressVelocity_ = static_cast<std::uint8_t>(YToVelocity(event.y, h));
  pressPoint_ = point;
  // Shift is tested before Ctrl, so with both held the press starts a selection. The old selection
  // goes at once; the new one is made on release.
  if ((event.flags & kEventShift) != 0) {
    EventEditScope scope(token, *object);
    scope.Begin();
    scope.DeselectAll();
    scope.Commit();
    BeginTimeDrag(token, point);
    return true;
  }
  // Nothing is changed yet: the first move makes the action, so a Ctrl press without a move adds
  // no history step.
  if ((event.flags & kEventCtrl) != 0) {
    dragMode = kAdjustDrag;
    SetDragging(true);
    SetCapture();
    return true;
  }
  dragMode = kDrawDrag;
  SetDragging(true);
  // Must be set before the first DrawVelocityAt, which hands it to the new action.
  relative_ = (event.flags & kEventAlt) != 0;
  BeginMouseDrag(point);
  DrawVelocityAt(token, view->ColumnTime(event.x), event.y);
  // The guide line crosses the whole pane, so more than the drawn notes needs repainting.
  if (relative_) InvalidateAll();
  return true;
}

bool VelocityRegion::OnMouseMove(WidgetEvent& event) {
  EditorView* view = View();
  if (view == nullptr || RectRef().height <= 1) return false;
  UpdateHoverTime(event);
  if (dragMode == kTimeDrag) {
    // Until the pointer leaves the drag box this is still a click, and OnLeftUp then selects
    // nothing.
    if (!IsDragging() && !HasLeftDragBox(event)) return true;
    SetDragging(true);
    // The rectangle only reads the project, so a shared lock is enough; the two strokes below
    // change notes and need the exclusive one.
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    ShowSelectionRectangle(token, view->ColumnTime(event.x), event.y);
    return true;
  }
  if (dragMode == kDrawDrag) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    DrawVelocityAt(token, view->ColumnTime(event.x), event.y);
    return true;
  }
  if (dragMode == kAdjustDrag) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    AdjustByDrag(token, event.x, event.y);
    return true;
  }
  return TimelineRegion::OnMouseMove(event);
}

bool VelocityRegion::OnLeftUp(WidgetEvent& event) {
  EditorView* view = View();
  if (view == nullptr) return false;
  if (dragMode == 0) return false;
  if (dragMode == kViewDrag) DragView({event.x, event.y});
  if (dragMode == kTimeDrag && IsDragging()) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    SelectInRectangle(token, view->ColumnTime(event.x), event.y);
  }
  // Tested before the flag is cleared, or the guide line would stay on screen.
  if (relative_) InvalidateAll();
  relative_ = false;
  ForgetActions();
  EndDrag();
  return true;
}

// Undoes a stroke only while its stamp is still the current one, so a later edit by something else
// is not undone in its place.
bool VelocityRegion::CancelStroke() {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* object = EditedObject(token);
  bool undone = false;
  if (object != nullptr) {
    if (drawAction_ != nullptr && object->History().CurrentStamp() == drawStamp_) undone = object->History().Undo();
    if (adjustAction_ != nullptr && object->History().CurrentStamp() == adjustStamp_)
      undone = object->History().Undo() || undone;
  }
  ForgetActions();
  return undone;
}

// With no drag running, a right press here only takes the focus.
bool VelocityRegion::OnRightDown(WidgetEvent& /*event*/) {
  TakeFocus();
  if (dragMode != 0) {
    CancelStroke();
    if (relative_) InvalidateAll();
    relative_ = false;
    CancelDrag();
  }
  return true;
}

// Unlike a right press, losing the capture keeps what was drawn: the drag ends and nothing is
// undone.
void VelocityRegion::OnCaptureLost() {
  if (dragMode != 0) EndDrag();
  if (relative_) InvalidateAll();
  relative_ = false;
  ForgetActions();
}

// A running drag decides the cursor wherever the pointer is; the position counts only when there
// is none. Outside the time area and off the header edge the arrow stays.
bool VelocityRegion::UpdateCursor(Point point) {
  const EditorView* view = View();
  if (view == nullptr) return false;
  int index = kCursorArrow;
  const bool inArea = InTimeArea(point);
  if (dragMode == kHeaderResizeDrag || (dragMode == 0 && IsOnHeaderEdge(point)))
    index = kCursorSizeLeftRight;
  else if (dragMode == kDrawDrag || dragMode == kAdjustDrag)
    index = kCursorPencil;
  else if (dragMode == kTimeDrag)
    index = kCursorArrow;
  else if (dragMode != 0)
    index = view->GetToolCursor();
  else if (inArea)
    index = DrawsVelocities(view->EffectiveTool()) ? kCursorPencil : view->GetToolCursor();
  cursor = &ProgramSkin().cursors[std::size_t(index)];
  return true;
}
