// A track header's painting: its name in the top band and its level meter,
// one bar over the whole meter or two half bars for two channels, peak
// bars or RMS bars with a short peak marker.
#include <algorithm>
#include <string>

#include "editor/view/editor_view_services.h"
#include "editor/view/timeline_services.h"
#include "gui/controls/color_setup.h"
#include "gui/painter/painter.h"
#include "gui/shading/shading.h"
#include "model/tracks/track.h"
#include "regions/tracks/track_control_strip.h"

namespace {

// Turns the one-based entry numbers used in this file into the zero-based index ThemeColorRef
// takes, so entry 4 asks for index 3.
constexpr ColorValue PaletteEntry(int n) { return ThemeColorRef(n - 1); }
// The meter's background: the panel darkened most of the way to black;
// while the input is metered, tinted toward the record colour.
constexpr int kMeterBackgroundDarkening = 176;
constexpr int kInputTint = 48;
constexpr int kTickAlpha = 64;
constexpr int kShortestTickedMeter = 33;

// The meter gradient with its references resolved.
const std::array<ColorValue, ColorSetup::kGradientSize>& ResolvedMeterGradient() {
  // One static array is refilled on every call, so a changed theme or colour setup shows at the
  // next paint. The returned reference is overwritten by the next call and belongs to the GUI
  // thread alone.
  static std::array<ColorValue, ColorSetup::kGradientSize> gradient{};
  const ColorSetup::Gradient& source = TimelineColors().meterGradient;
  for (std::size_t i = 0; i < gradient.size(); ++i) gradient[i] = ResolveThemeColor(source[i]);
  return gradient;
}

// A bar along the meter from its low end, `length` pixels long; a marker
// of `marker` pixels ending there when marker > 0.
Rect BarRect(const Rect& lane, bool vertical, int length, int marker) {
  // With a lane bottom of 100, length 40 and marker 5, start is 35 and the vertical result covers
  // y 60 to 65, the top five pixels of the bar. A marker longer than the bar is cut to the bar.
  const int start = marker > 0 ? std::max(length - marker, 0) : 0;
  if (vertical) return {lane.x, lane.Bottom() - length, lane.width, length - start};
  return {lane.x + start, lane.y, length - start, lane.height};
}

}  // namespace

// Takes the shared lock before looking at the track and holds it through both helpers. PaintName
// dereferences the track unchecked and relies on the null test here. The clip test works on a
// copy, so meterRect_ stays as it was placed.
void TrackControlStrip::Paint(Painter& painter, const Rect& clip) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  if (GetTrack() == nullptr) return;
  Rect meter = meterRect_;
  if (meter.width > 0 && IntersectRect(meter, clip)) PaintMeter(painter, clip);
  PaintName(painter, token, clip);
}

void TrackControlStrip::PaintName(Painter& painter, LockToken& token, const Rect& clip) {
  const Track& track = *GetTrack();
  const int b = buttonSize_;
  const int margin = 5 * b / 18;
  // A meter as high as the strip is the column at the right end and costs the name its width. A
  // meter of another height reserves nothing here; the name is cut at its left edge below instead.
  const int reserve = meterRect_.width > 0 && meterRect_.height == RectRef().height ? meterRect_.width : 0;
  Rect name{margin + 1, 0, RectRef().width - 4 * b - reserve - 2 * margin - 4, b};
  if (meterRect_.width > 0 && meterRect_.height != RectRef().height && meterRect_.x < name.Right())
    name.width = meterRect_.x - name.x;
  // A narrow strip can leave no room or a negative width, and then no text is drawn.
  if (name.width <= 0) return;
  painter.SelectFont(GetEditorViewServices().normalFont);
  painter.SetColor(nameColor ? nameColor(token, track) : ResolveThemeColor(PaletteEntry(4)));
  const std::wstring text = track.GetDisplayName();
  painter.DrawText(name, clip, kTextCenterVertically, text.c_str(), text.size());
}

void TrackControlStrip::PaintMeter(Painter& painter, const Rect& clip) {
  const ColorSetup& colors = TimelineColors();
  const ColorValue panel = ResolveThemeColor(PaletteEntry(1));
  ColorValue background = DarkenColor(panel, kMeterBackgroundDarkening);
  if (inputMonitoring_) background = BlendColors(background, ShadeOf(ColorSetup::kRecordShades, 0), kInputTint);
  const Rect& m = meterRect_;
  // The direction comes from the rectangle's shape, not from the frame's meter mode; a square
  // meter counts as horizontal.
  const bool vertical = m.height > m.width;
  painter.FillSolidRect(m, background, clip);
  DrawTintedEdgeShade(painter, vertical ? kShadeLeft | kShadeRight : kShadeAllSides, m, clip, background);

  const int length = vertical ? m.height : m.width;
  if (length >= kShortestTickedMeter) {
    for (const int tick : meterTicks_) {
      // A vertical tick is an offset added to the meter's top, while a horizontal tick is used as
      // the x itself, so whatever fills meterTicks_ must keep to these two meanings.
      const Rect line = vertical ? Rect{m.x, m.y + tick, m.width, 1} : Rect{tick, m.y, 1, m.height};
      painter.FillRectClipped(line, ResolveThemeColor(PaletteEntry(4)), kTickAlpha, clip);
    }
  }

  const Track* source = LevelSource();
  const Track* meterTrack = MeterTrack();
  // A silent source keeps its bar lengths but has them drawn in the panel colour. Input monitoring
  // overrides both this and the RMS style, since the levels then aren't the track's own.
  const bool dimmed = !inputMonitoring_ && source != nullptr && source->silent;
  const bool rmsStyle = !inputMonitoring_ && meterTrack != nullptr && meterTrack->Properties().rmsMeter;
  // rmsStyle is tested first because it implies that meterTrack is not null.
  const bool marker = rmsStyle && meterTrack->Properties().peakMeter;
  // The channel count sits in the top byte, so 0x02000000 means two channels. Any count other than
  // two gets a single bar fed from index 0 of the levels.
  const int channels = static_cast<int>(meterLayout_ >> 24);
  const int lanes = channels == 2 ? 2 : 1;
  const MeterColors barColors{ResolvedMeterGradient(), ResolveThemeColor(colors.overloadColor)};
  for (int lane = 0; lane < lanes; ++lane) {
    Rect area = m;
    if (lanes == 2) {
      if (vertical) {
        // Integer halves: a meter 9 pixels wide gets two lanes of 4, and the last column keeps the
        // background.
        area.width = m.width / 2;
        if (lane == 1) area.x += area.width;
      } else {
        area.height = m.height / 2;
        if (lane == 1) area.y += area.height;
      }
    }
    // Each half is shaded only on its outer edge, so no edge line runs down the middle where the
    // two lanes meet.
    const std::int32_t outer = vertical ? (lanes == 1 ? kShadeLeft | kShadeRight : lane == 0 ? kShadeLeft : kShadeRight)
                                        : (lanes == 1 ? kShadeTop | kShadeBottom : lane == 0 ? kShadeTop : kShadeBottom);
    const auto drawBar = [&](float level, int markerLength, bool rmsBar) {
      if (level <= kMeterFloor) return;
      // Levels above 1.0 fill the whole meter without asking the scale. Below that a fraction of
      // 0.5 on 100 pixels reaches 50, and a bar that rounds down to 0 pixels is skipped.
      const int reach = level > 1.0f ? length
                                     : std::clamp(static_cast<int>(MeterFraction(level) * float(length)), 0, length);
      if (reach <= 0) return;
      ColorValue color = ResolveThemeColor(PaletteEntry(1));
      if (!dimmed) {
        color = rmsBar ? RmsBarColor(barColors, level, zoneLow_, zoneHigh_, reach, length)
                       : PeakBarColor(barColors, level, levels_.overload[std::size_t(lane)], reach, length);
      }
      const Rect bar = BarRect(area, vertical, reach, markerLength);
      painter.FillSolidRect(bar, color, clip);
      DrawTintedEdgeShade(painter, outer, bar, clip, color);
    };
    const std::size_t i = static_cast<std::size_t>(lane);
    if (!rmsStyle) {
      drawBar(levels_.peak[i], 0, false);
      continue;
    }
    drawBar(ScaledRmsLevel(levels_.rms[i], meterScale_), 0, true);
    // Drawn after the RMS bar, which could otherwise cover it. The marker is 5 pixels at length
    // 100, 2 at length 40 and 1 at length 10; it must not become 0, which BarRect takes as a
    // request for the full bar.
    if (marker) drawBar(levels_.peak[i], std::max(1, std::min(5, length / 16)), false);
  }
}
