// The Channels pane's view tools. The slide tool drags the time and lets
// the values follow the pointer's height; zoom X drags the time only; zoom
// Y and XY over the left pane weigh the lane's share of the height, over
// the time area they size the values around the one under the press
// (zoom XY dragging the time as well). A cancel restores all of it.
#include <algorithm>
#include <cmath>

#include "editor/view/edit_tools.h"
#include "editor/view/editor_view.h"
#include "editor/view/view_tool_cursor.h"
#include "gui/skin/cursor_table.h"
#include "model/sounds/sound.h"
#include "regions/channels/channel_lane.h"
#include "regions/channels/channel_lane_layout.h"
#include "regions/channels/channels_region.h"

namespace {

// Twenty pixels double or halve the values a zoom drag sizes.
constexpr double kPixelsPerDoubling = 20.0;

}  // namespace

void ChannelsRegion::BeginChannelsViewDrag(Point point, int tool, bool inLeftPane) {
  const ChannelLane* lane = LaneAt(point.y);
  viewDrag_ = {};
  viewDrag_.tool = tool;
  viewDrag_.inLeftPane = inLeftPane;
  viewDrag_.pressY = point.y;
  viewDrag_.range = range_;
  for (int i = 0; i < LaneCount(); ++i)
    if (&Lane(i) == lane) viewDrag_.lane = i;
  if (lane != nullptr) viewDrag_.weight = lane->weight;
  BeginViewDrag(point, tool);
}

void ChannelsRegion::OnViewDrag(Point point) {
  const int tool = viewDrag_.tool;
  if (tool == edit_tool::kSlide || tool == edit_tool::kZoomX || !viewDrag_.inLeftPane) DragView(point);
  if (tool == edit_tool::kZoomX || viewDrag_.lane < 0 || viewDrag_.lane >= LaneCount()) return;
  ChannelLane& lane = Lane(viewDrag_.lane);
  const int height = std::max(lane.RectRef().height, 1);
  const int dy = point.y - viewDrag_.pressY;
  const ChannelValueRange& pressed = viewDrag_.range;
  if (tool == edit_tool::kSlide) {
    // The values move with the pointer, a lane's height for its range.
    const std::int64_t top = pressed.top + std::int64_t{dy} * pressed.Size() / height;
    SetValueRange(ScrolledValueRange(pressed, ChannelValueRange::kTop - top));
    return;
  }
  if (viewDrag_.inLeftPane) {
    const int clamped = DraggedLaneWeight(viewDrag_.weight, dy);
    if (clamped != lane.weight) {
      lane.weight = clamped;
      rebuildCallback.Post();
    }
    return;
  }
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  if (EditedSound(token) == nullptr) return;
  // Four wheel notches halve the size: dy pixels are -dy/5 notches.
  SetValueRange(WheelZoomedRange(pressed, -dy * 4 / kPixelsPerDoubling, viewDrag_.pressY - lane.RectRef().y,
                                 height, MinimumRange(token)));
}

void ChannelsRegion::CancelViewDrag() {
  if (viewDrag_.lane >= 0 && viewDrag_.lane < LaneCount()) {
    ChannelLane& lane = Lane(viewDrag_.lane);
    if (viewDrag_.inLeftPane && lane.weight != viewDrag_.weight) {
      lane.weight = std::clamp(viewDrag_.weight, kLaneWeightMin, kLaneWeightMax);
      rebuildCallback.Post();
    }
  }
  if (!viewDrag_.inLeftPane) SetValueRange(viewDrag_.range);
  viewDrag_ = {};
  CancelDrag();
}

int ChannelsRegion::ViewDragCursor() const { return ViewToolCursor(viewDrag_.tool); }

int ChannelsRegion::LeftPaneCursor() const {
  // Only the tools that drag over the left pane show theirs there; zoom XY
  // only zooms the values there.
  const EditorView* view = View();
  const int tool = view->EffectiveTool();
  if (tool == edit_tool::kZoomXY) return kCursorZoomPlusBar;
  return tool == edit_tool::kSlide || tool == edit_tool::kZoomY ? view->GetToolCursor() : kCursorArrow;
}
