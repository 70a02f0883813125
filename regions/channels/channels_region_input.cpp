// The Channels pane's pointer input: strokes of the pencil, eraser and
// scalpel (one "Edit waveform" step each, taken back by a right press
// during the stroke), the time selection of the select and segment tools,
// the value zoom on Shift+Ctrl+wheel, the cursor and the Edit menu.
#include <algorithm>
#include <memory>

#include "actions/samples/edit_waveform_action.h"
#include "editor/view/edit_tools.h"
#include "editor/view/editor_view.h"
#include "gui/skin/cursor_table.h"
#include "gui/skin/skin_bitmaps.h"
#include "model/sounds/sound.h"
#include "regions/channels/channel_lane.h"
#include "regions/channels/channels_region.h"
#include "regions/toolbar/pane_edit_menu.h"

namespace {

// These three must stay within the range 3 to 5 that IsStrokeTool tests.
constexpr int kPencil = 3;
constexpr int kEraser = 4;
constexpr int kScalpel = 5;

}  // namespace

std::int64_t ChannelsRegion::FrameAt(LockToken& token, int x) const {
  const EditorView* view = View();
  // The result can be negative for a column before the sound's start. OnLeftDown refuses such a
  // press, while moves and releases clamp it to 0.
  return view != nullptr ? view->FromViewTime(token, view->ColumnTime(x)) : 0;
}

std::int32_t ChannelsRegion::ValueAt(const ChannelLane& lane, int y) const {
  const SoundChannel* channel = lane.Channel();
  // y is relative to the pane and the painter expects it relative to the lane, so the lane's top
  // is taken off.
  return channel != nullptr ? lane.painter.ValueAtY(*channel, y - lane.RectRef().y) : 0;
}

// Drops only the pointers and the stamp. What was drawn stays in the history, and ending the drag
// is left to the caller.
void ChannelsRegion::ForgetStroke() noexcept {
  strokeLane_ = nullptr;
  strokeAction_ = nullptr;
  strokeStamp_ = 0;
}

void ChannelsRegion::DrawSample(LockToken& token, std::int64_t frame, std::int32_t value) {
  Sound* sound = EditedSound(token);
  SoundChannel* channel = strokeLane_ != nullptr ? strokeLane_->Channel() : nullptr;
  if (sound == nullptr || channel == nullptr) return;
  // The history owns the action, and strokeAction_ is only a plain pointer to it. An unchanged
  // stamp shows that the stroke's step is still the current one; after any other step or an undo
  // the pointer must not be used, so a new action is begun.
  if (strokeAction_ == nullptr || sound->History().CurrentStamp() != strokeStamp_) {
    auto action = std::make_unique<EditWaveformAction>(*channel);
    EditWaveformAction* made = action.get();
    if (!sound->PerformAction(token, std::move(action))) {
      // lastFrame_ and lastValue_ stay as they were, so the next point tries again with a line
      // from the last point drawn.
      strokeAction_ = nullptr;
      return;
    }
    strokeAction_ = made;
    // Read after PerformAction, so that it is the stamp of the history with this stroke's step in
    // it.
    strokeStamp_ = sound->History().CurrentStamp();
  }
  // Joins the previous point to the new one, so a fast pointer that skips frames leaves no gaps.
  // The first call of a pencil or eraser stroke has both ends on the same point.
  strokeAction_->DrawLine(token, *sound, lastFrame_, lastValue_, frame, value);
  lastFrame_ = frame;
  lastValue_ = value;
}

bool ChannelsRegion::OnLeftDown(WidgetEvent& event) {
  EditorView* view = View();
  if (view == nullptr) return false;
  // A left press while a drag is still running cancels it, just as a right press does.
  if (dragMode != 0) return OnRightDown(event);
  if (IsOnHeaderEdge({event.x, event.y})) {
    BeginHeaderResize({event.x, event.y});
    return true;
  }
  const int tool = view->EffectiveTool();
  if (event.x < view->LeftPaneWidth()) {
    if (tool == edit_tool::kSlide || tool == edit_tool::kZoomY || tool == edit_tool::kZoomXY)
      BeginChannelsViewDrag({event.x, event.y}, tool, true);
    return true;
  }
  if (IsViewTool(tool)) {
    BeginChannelsViewDrag({event.x, event.y}, tool, false);
    return true;
  }
  // Exclusive, because a stroke changes samples and history right from the press.
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sound* sound = EditedSound(token);
  if (sound == nullptr) return false;
  if (tool == 1 || tool == 2) {
    BeginSegmentDrag({event.x, event.y});
    return true;
  }
  ChannelLane* lane = LaneAt(event.y);
  // Nothing to draw into in a pane too low for a lane, an empty view or
  // before the sound's start.
  if (!IsStrokeTool(tool) || lane == nullptr || view->GetVisibleLength() <= 0) return true;
  const std::int64_t frame = FrameAt(token, event.x);
  if (frame < 0) return true;
  dragMode = kStrokeDrag;
  SetDragging(true);
  strokeLane_ = lane;
  strokeTool_ = tool;
  strokeAction_ = nullptr;
  // The starting point must be set before DrawSample, which draws from it.
  lastFrame_ = frame;
  lastValue_ = tool == kEraser ? 0 : ValueAt(*lane, event.y);
  // The scalpel only remembers its start here; OnLeftUp draws its line.
  if (tool != kScalpel) DrawSample(token, lastFrame_, lastValue_);
  BeginMouseDrag({event.x, event.y});
  return true;
}

bool ChannelsRegion::OnMouseMove(WidgetEvent& event) {
  if (dragMode == kViewDrag) {
    OnViewDrag({event.x, event.y});
    return true;
  }
  if (dragMode != kStrokeDrag) return TimelineRegion::OnMouseMove(event);
  // strokeLane_ can be null in the middle of a drag, when UpdateLanes has removed the lane. The
  // rest of the drag then draws nothing.
  if (strokeTool_ == kScalpel || strokeLane_ == nullptr) return true;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  const std::int64_t frame = std::max<std::int64_t>(FrameAt(token, event.x), 0);
  // The value is taken from the lane where the stroke began, even when the pointer has moved over
  // another one.
  DrawSample(token, frame, strokeTool_ == kEraser ? 0 : ValueAt(*strokeLane_, event.y));
  return true;
}

bool ChannelsRegion::OnLeftUp(WidgetEvent& event) {
  if (dragMode == 0) return false;
  // Applies the release position before EndDrag, as it may differ from that of the last move.
  if (dragMode == kViewDrag) OnViewDrag({event.x, event.y});
  if (dragMode == kStrokeDrag && strokeTool_ == kScalpel && strokeLane_ != nullptr) {
    // The scalpel draws one straight line from the press to the release.
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    DrawSample(token, std::max<std::int64_t>(FrameAt(token, event.x), 0), ValueAt(*strokeLane_, event.y));
  }
  ForgetStroke();
  EndDrag();
  return true;
}

bool ChannelsRegion::CancelStroke() {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sound* sound = EditedSound(token);
  // Decided before ForgetStroke clears the fields it reads. If the stamp has moved on, Undo would
  // take back some other step, so nothing is undone. The same goes for a scalpel stroke before its
  // release, which has no action yet.
  const bool undo = sound != nullptr && strokeAction_ != nullptr && sound->History().CurrentStamp() == strokeStamp_;
  ForgetStroke();
  return undo && sound->History().Undo();
}

bool ChannelsRegion::OnRightDown(WidgetEvent& /*event*/) {
  // False tells the caller that no drag was there to cancel and the press was not used.
  if (dragMode == 0) return false;
  if (dragMode == kViewDrag) {
    CancelViewDrag();
  } else if (dragMode == kStrokeDrag) {
    CancelStroke();
    EndDrag();
  } else {
    CancelDrag();
  }
  return true;
}

void ChannelsRegion::OnCaptureLost() {
  if (dragMode == 0 && strokeLane_ == nullptr) return;
  // Unlike a right press, losing the capture keeps the samples drawn so far, and a view drag is
  // dropped without putting its start values back.
  ForgetStroke();
  viewDrag_ = {};
  EndDrag();
}

bool ChannelsRegion::OnWheel(WidgetEvent& event) {
  constexpr std::uint32_t kShiftCtrl = kEventShift | kEventCtrl;
  // Both keys must be down; Shift or Ctrl alone goes to the base class.
  if ((event.flags & kShiftCtrl) != kShiftCtrl) return TimelineRegion::OnWheel(event);
  EditorView* view = View();
  const ChannelLane* lane = LaneAt(event.y);
  if (view == nullptr || lane == nullptr) return true;
  // With Alt held as well, the same wheel turn zooms the time axis around the pointer's column and
  // then the values below.
  if ((event.flags & kEventAlt) != 0 && view->TimeAreaWidth() > 0) view->ZoomByWheel(event.data2, event.x);
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  if (EditedSound(token) == nullptr) return true;
  // The row is counted from the top of the lane under the pointer, but the new range applies to
  // all lanes, as they share range_.
  SetValueRange(WheelZoomedRange(ValueRange(), event.data2, event.y - lane->RectRef().y, lane->RectRef().height,
                                 MinimumRange(token)));
  return true;
}

bool ChannelsRegion::UpdateCursor(Point point) {
  const EditorView* view = View();
  if (view == nullptr) return false;
  int index = kCursorArrow;
  // A running drag decides the cursor before the pointer's position does, so the shape stays the
  // same when the pointer leaves the area where the drag began.
  if (dragMode == kViewDrag)
    index = ViewDragCursor();
  else if (dragMode == kHeaderResizeDrag || (dragMode == 0 && IsOnHeaderEdge(point)))
    index = kCursorSizeLeftRight;
  else if (dragMode != 0)
    index = view->GetToolCursor();
  else if (point.x < view->LeftPaneWidth())
    index = LeftPaneCursor();
  else if (point.y >= 0 && point.y < RectRef().height)
    index = view->EffectiveTool() <= 2 ? kCursorTextBeam : view->GetToolCursor();
  cursor = &ProgramSkin().cursors[std::size_t(index)];
  return true;
}

void ChannelsRegion::ShowContextMenu(Point point) { ShowPaneEditMenu(*this, point); }
