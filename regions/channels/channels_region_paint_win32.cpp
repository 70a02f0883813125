// The pane's own pixels around its lanes: the time background with the
// loop range, the separators between lanes and the side column; over the
// lanes, the selected channels' segment and the cursors.
#include "editor/view/editor_view.h"
#include "editor/view/timeline_services.h"
#include "gui/painter/painter.h"
#include "gui/shading/shading.h"
#include "regions/channels/channel_lane.h"
#include "regions/channels/channel_lane_layout.h"
#include "regions/channels/channels_region.h"
#include "samples/sound_channel.h"

namespace {

// The separator between two lanes: a dark line at the gap's top, the
// panel's shade in between and a light line just above the next lane.
constexpr int kSeparatorShades[3] = {-2, 0, 1};

}  // namespace

void ChannelsRegion::Paint(Painter& painter, const Rect& clip) {
  const EditorView* view = View();
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    FillRangeBackground(painter, token, true, kTimelineSet, clip);
  }
  DrawLoopRange(painter, clip);
  if (lanes_.empty()) {
    DrawCursors(painter, clip);
    DrawSoftShadow(painter, kShadeAllSides, TimeArea(), clip);
  }
  const int width = RectRef().width - (view != nullptr ? view->ScrollBarSize() : 0);
  for (std::size_t i = 0; i + 1 < lanes_.size(); ++i) {
    const int top = lanes_[i]->RectRef().y + lanes_[i]->RectRef().height;
    const int next = lanes_[i + 1]->RectRef().y;
    painter.FillSolidRect({0, top, width, 1}, ShadeOf(kPanelSet, kSeparatorShades[0]), clip);
    if (next - top > 2) painter.FillSolidRect({0, top + 1, width, next - top - 2}, ShadeOf(kPanelSet, kSeparatorShades[1]), clip);
    painter.FillSolidRect({0, next - 1, width, 1}, ShadeOf(kPanelSet, kSeparatorShades[2]), clip);
  }
  PaintSideColumn(painter, clip);
}

void ChannelsRegion::PaintOver(Painter& painter, const Rect& clip) {
  for (const auto& lane : lanes_) {
    Rect area = lane->RectRef();
    if (!IntersectRect(area, clip)) continue;
    const SoundChannel* channel = lane->Channel();
    if (channel != nullptr && channel->IsSelected() && SegmentColumns().first >= 0) DrawSegmentRange(painter, area);
    DrawCursors(painter, area);
  }
}
