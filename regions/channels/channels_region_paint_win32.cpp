// The pane's own pixels around its lanes: the time background with the
// loop range, the separators between lanes and the side column; over the
// lanes, the selected channels' segment and the cursors.
#include <algorithm>
#include <cstdint>
#include <tuple>

#include "editor/view/editor_view.h"
#include "editor/view/editor_view_services.h"
#include "editor/view/timeline_services.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/controls/color_setup.h"
#include "gui/painter/painter.h"
#include "gui/shading/shading.h"
#include "regions/channels/channel_lane.h"
#include "regions/channels/channel_lane_layout.h"
#include "regions/channels/channels_region.h"
#include "model/sounds/sound.h"
#include "samples/sound_channel.h"

namespace {

// The separator between two lanes: a dark line at the gap's top, the
// panel's shade in between and a light line just above the next lane.
constexpr int kSeparatorShades[3] = {-2, 0, 1};
// Lanes this high or lower show no ±50 % lines.
constexpr int kHalfLineMinLaneHeight = 30;
constexpr std::int64_t kHalfScale = std::int64_t(1) << 30;
constexpr int kHalfLineGridMix = 80;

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

// Right of the sound's end one shade darker; inside the punch range, while
// the transport plays this sound, the record shades; over each lane the
// ±50 % lines.
void ChannelsRegion::FillThemeRect(Painter& painter, LockToken& token, int colorSet, int shade, const Rect& rect) {
  const EditorView* view = View();
  const Sound* sound = EditedSound(token);
  int end = rect.Right();
  if (view != nullptr && sound != nullptr)
    end = std::clamp(view->ObjectTimeToX(token, sound->GetLength()), rect.x, rect.Right());
  const auto& engineObject = GetEditorViewServices().engineObject;
  const RangeColumns punch = PunchColumns();
  const bool punchShown =
      sound != nullptr && punch.Shown() && engineObject && engineObject() == static_cast<const Sequence*>(sound);
  for (const auto& [left, right, partShade] : {std::tuple{rect.x, end, shade}, std::tuple{end, rect.Right(), shade - 1}}) {
    if (!punchShown) {
      FillBackgroundPart(painter, colorSet, partShade, left, right, rect);
      continue;
    }
    const int in = std::clamp(punch.first, left, right);
    const int out = std::clamp(punch.last + 1, left, right);
    FillBackgroundPart(painter, colorSet, partShade, left, in, rect);
    FillBackgroundPart(painter, ColorSetup::kRecordShades, partShade, in, out, rect);
    FillBackgroundPart(painter, colorSet, partShade, out, right, rect);
  }
}

void ChannelsRegion::FillBackgroundPart(Painter& painter, int colorSet, int shade, int left, int right,
                                        const Rect& rect) {
  if (right <= left) return;
  const Rect pane{0, 0, RectRef().width, RectRef().height};
  const Rect part{left, rect.y, right - left, rect.height};
  const ColorValue fill = ShadeOf(colorSet, shade);
  painter.FillSolidRect(part, fill, pane);
  const ColorValue line = BlendColors(fill, ResolveThemeColor(TimelineColors().timelineGrid), kHalfLineGridMix);
  const ChannelValueRange& range = ValueRange();
  for (const auto& lane : lanes_) {
    if (lane->RectRef().height <= kHalfLineMinLaneHeight) continue;
    const Rect wave = lane->painter.GetRect();
    for (const std::int64_t value : {kHalfScale, -kHalfScale}) {
      if (value > range.top || value < range.bottom) continue;
      const int y = lane->RectRef().y + wave.y + static_cast<int>(lane->painter.RowOfValue(value));
      Rect row{part.x, y, part.width, 1};
      if (IntersectRect(row, part)) painter.FillSolidRect(row, line, pane);
    }
  }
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
