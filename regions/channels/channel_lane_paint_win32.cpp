// A lane's pixels: the percent scale in the left pane, the waveform and its
// soft shadow in the time area.
#include <algorithm>
#include <string>

#include "editor/view/editor_view.h"
#include "editor/view/editor_view_services.h"
#include "editor/view/timeline_services.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/controls/color_setup.h"
#include "gui/painter/painter.h"
#include "core/messages/label_texts.h"
#include "gui/shading/shading.h"
#include "model/sounds/sound.h"
#include "regions/channels/channel_lane.h"
#include "regions/channels/channel_lane_layout.h"
#include "regions/channels/channels_region.h"
#include "samples/sample_block.h"
#include "samples/sound_channel.h"

namespace {

// The scale's ticks darken the panel colour step by step toward the wave.
constexpr int kTickLightness[4] = {-10, -25, -45, -70};
constexpr int kMinScaleHeight = 30;
// Also the distance beyond the lane within which a division is still drawn.
constexpr int kLabelHeight = 14;

}  // namespace

// Holds a shared project lock for the whole paint, since the sound and channel are read
// throughout. Background parts come first: scale and diagram in the left pane, then the waveform,
// the shadow over it and finally the note, which must stay readable on top. It relies on the
// waveform rectangle set by Layout.
void ChannelLane::Paint(Painter& painter, const Rect& clip) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  const Sound* sound = region_.EditedSound(token);
  const SoundChannel* channel = Channel();
  if (sound == nullptr || channel == nullptr) return;
  const Rect wave = this->painter.GetRect();
  // A clip that starts inside the wave touches nothing in the left pane, so the scale's text and
  // ticks are skipped.
  if (clip.x < wave.x) {
    PaintScale(painter, clip);
    PaintSpeakerDiagram(painter, clip);
  }
  this->painter.color = TimelineColors().timelineText;
  // The waveform painter takes the channel's position in the sound's list, found by comparing
  // pointers.
  const std::int32_t index = static_cast<std::int32_t>(
      std::find(sound->Channels().begin(), sound->Channels().end(), channel) - sound->Channels().begin());
  this->painter.Paint(painter, token, *sound, index, nullptr, clip);
  std::int32_t sides = kShadeLeft | kShadeRight;
  const bool top = RectRef().y == 0;
  const bool bottom = RectRef().y + RectRef().height >= region_.RectRef().height;
  // Only the outermost lanes can border a neighbouring pane, so inner lanes keep both shadows. The
  // bottom one drops its lower shadow when a recess follows, the top one its upper shadow when a
  // recess precedes.
  if (!(bottom && region_.IsRecessBelow())) sides |= kShadeBottom;
  if (!(top && region_.IsRecessAbove())) sides |= kShadeTop;
  DrawSoftShadow(painter, sides, wave, clip);
  PaintProfilingNote(painter, *channel, clip);
}

void ChannelLane::PaintSpeakerDiagram(Painter& painter, const Rect& clip) {
  SpeakerDiagram diagram;
  if (!GetSpeakerDiagram(diagram)) return;
  // The box in the panel colour a shade darker, framed and dotted in the
  // scale's text colour.
  const ColorValue ink = ResolveThemeColor(ThemeColorRef(3));
  // The fill goes first, because the four frame lines lie inside the same box and would be covered
  // by it.
  painter.FillSolidRect(diagram.box, AdjustColorLightness(ResolveThemeColor(ThemeColorRef(1)), -15), clip);
  const Rect& b = diagram.box;
  painter.FillSolidRect({b.x, b.y, b.width, 1}, ink, clip);
  painter.FillSolidRect({b.x, b.y + b.height - 1, b.width, 1}, ink, clip);
  painter.FillSolidRect({b.x, b.y, 1, b.height}, ink, clip);
  painter.FillSolidRect({b.x + b.width - 1, b.y, 1, b.height}, ink, clip);
  if (diagram.dot.width > 0) painter.FillSolidRect(diagram.dot, ink, clip);
}

// Shows a text over the wave while the channel's first block has no valid overview; a channel
// without blocks gets none. Only the first block is tested, so later blocks do not affect the
// note.
void ChannelLane::PaintProfilingNote(Painter& painter, const SoundChannel& channel, const Rect& clip) {
  const SampleBlock* first = channel.FirstBlock();
  if (first == nullptr || first->IsOverviewValid()) return;
  const Rect wave = this->painter.GetRect();
  // The array's size includes the terminating null, which is not drawn.
  const std::size_t length = std::size(kLabelProfilingWaveform) - 1;
  painter.SelectFont(GetEditorViewServices().normalFont);
  painter.SetColor(TimelineColors().timelineText);
  painter.DrawText({wave.x + margin_, margin_, std::max(wave.width - margin_, 0), kLabelHeight + 4}, clip, 0,
                   kLabelProfilingWaveform, length);
}

void ChannelLane::PaintScale(Painter& painter, const Rect& clip) {
  const int h = RectRef().height;
  const int left = this->painter.GetRect().x;
  // Lanes of 30 rows or fewer have no scale at all, which also avoids searching for a division
  // count.
  if (h <= kMinScaleHeight) return;
  const ChannelValueRange& range = region_.ValueRange();
  const int divisions = PercentDivisions(range.top, range.bottom, h, 1.0);
  painter.SelectFont(GetEditorViewServices().normalFont);
  painter.SetColor(ThemeColorRef(3));
  const ColorValue tick = ResolveThemeColor(ThemeColorRef(0));
  // Both full-scale ends are left out. With 8 divisions the labels read 75, 50, 25, 0, 25, 50, 75,
  // as the sign is dropped.
  for (int k = 1; k < divisions; ++k) {
    const std::int64_t value = PercentDivisionValue(k, divisions);
    const auto y = static_cast<int>(PercentScaleRow(value, range.top, range.bottom, h));
    // Divisions slightly outside are kept, because part of their label may still reach into the
    // lane.
    if (y < -kLabelHeight || y > h + kLabelHeight) continue;
    // Four single pixels fill the columns directly left of the wave, the last one touching it.
    for (int i = 0; i < 4; ++i)
      painter.FillSolidRect({left - 4 + i, y, 1, 1}, AdjustColorLightness(tick, kTickLightness[i]), clip);
    const std::wstring text = std::to_wstring(PercentLabel(value));
    // The box starts 7 rows above the tick to centre the text on it, and ends one column before
    // the tick's first pixel.
    painter.DrawText({0, y - kLabelHeight / 2, left - 5, kLabelHeight}, clip, kTextAlignRight | kTextCenterVertically,
                     text.c_str(), text.size());
  }
}
