// A strip's painting: the body and its title bar, the hover highlight, the
// value row, the pan control, the level meter with its bars and peak-hold
// box; the header's fill. The faders are mixer_strip_fader_paint_win32's.
// Every part draws only where it meets the clip rectangle.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "editor/view/editor_view_services.h"
#include "editor/view/timeline_services.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/controls/color_setup.h"
#include "gui/painter/painter.h"
#include "gui/shading/shading.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/tracks/track.h"
#include "regions/mixer/mixer_paint_helpers.h"
#include "regions/mixer/mixer_strip.h"
#include "regions/mixer/mixer_strip_panel.h"
#include "regions/mixer/mixer_strip_texts.h"

namespace {

using mixer_paint::Meets;
using mixer_paint::PaletteEntry;
using mixer_paint::Text;

// A level of 1e-7 is -140 dB. At or below it a bar counts as silent, so PaintMeter lights nothing
// and does not ask LevelToY for a position.
constexpr float kSilence = 1e-7f;
constexpr int kMeterBackgroundDarkening = 176;
// The pan control draws no frame of its own.
constexpr ColorValue kNoFrame = 0xFFFFFFFF;

// The meter gradient entry for a height over the bar (0 at the bottom,
// 255 at the 0 dB mark).
ColorValue GradientAt(int fromBottom, int zeroFromBottom) {
  // Scales the height so that the 0 dB mark lands on the last entry: with the mark 200 pixels up,
  // a height of 100 gives 127 and one of 230 is clamped to 255. A mark at or under the bar's foot
  // takes entry 255, which also keeps the division away from zero.
  const int index = zeroFromBottom > 0 ? std::clamp(255 * fromBottom / zeroFromBottom, 0, 255) : 255;
  return ResolveThemeColor(TimelineColors().meterGradient[std::size_t(index)]);
}

constexpr float kPlusThreeDecibels = 1.4125375f;  // 10^(3/20)

// An RMS bar's colour: the overload colour above the warning mark, blended
// toward it from the gradient's top between the reference and the warning
// marks, else the gradient at the bar's height.
ColorValue RmsColor(float level, const MeterScaleMarks& marks, ColorValue gradient, ColorValue overload) {
  if (level > marks.warningLevel) return overload;
  if (level > marks.referenceLevel) {
    const ColorValue warning = ResolveThemeColor(TimelineColors().meterGradient.back());
    // The level is above the reference here and not above the warning mark, so the divisor is
    // positive and the part stays between 0 and 1. Halfway between the marks it is 0.5, which
    // gives a blend weight of 127.
    const float part = (level - marks.referenceLevel) / (marks.warningLevel - marks.referenceLevel);
    return BlendColors(warning, overload, static_cast<int>(part * 255.0f));
  }
  return gradient;
}

}  // namespace

// Paints in the header's own coordinates, starting at 0, 0. The fill covers the whole header, so
// the bevels have to come after it. A strip without a track leaves its header unpainted.
void MixerStripHeader::Paint(Painter& painter, const Rect& clip) {
  Track* track = strip_.GetTrack();
  if (track == nullptr) return;
  const ColorValue color = ResolveThemeColor(strip_.Background());
  const Rect all{0, 0, RectRef().width, RectRef().height};
  painter.FillSolidRect(all, color, clip);
  const ColorValue edge = DarkenColor(color, 64);
  painter.FillSolidRect({0, 0, 1, all.height}, edge, clip);
  painter.FillSolidRect({all.width - 1, 0, 1, all.height}, edge, clip);
  PaintBevels(painter, clip, color);
}

void MixerStripHeader::PaintBevels(Painter& painter, const Rect& clip, ColorValue color) {
  // The headers of the group's members lie lower, inside this one: each
  // gets a raised frame and, over a strip of its own, a marker pointing
  // down at it.
  const MixerStripPanel& panel = strip_.Panel();
  const Rect& own = RectRef();
  const ColorValue light = AdjustColorLightness(color, 24);
  const ColorValue dark = DarkenColor(color, 48);
  const ColorValue quarter = DarkenColor(color, 64);
  const int b = panel.Metrics().buttonSize;
  // The panel keeps its strips in tree order, a group before its members, so a header lying inside
  // this one belongs to a strip further on. The flag turns true when the loop passes this header's
  // own strip.
  bool later = false;
  for (std::size_t i = 0; i < panel.StripCount(); ++i) {
    const MixerStrip& other = panel.Strip(i);
    if (&other == &strip_) {
      later = true;
      continue;
    }
    const Rect& o = other.Header().RectRef();
    // Skips a header that starts no lower than this one, lies wholly to its left or right, or has
    // no height.
    if (!later || o.y <= own.y || o.x >= own.x + own.width || o.x + o.width <= own.x || o.height <= 0) continue;
    // Both headers are children of the panel's header layer, so subtracting this one's origin
    // gives the other's place in the coordinates painted here.
    const Rect r{o.x - own.x, o.y - own.y, o.width, o.height};
    // The frame runs one pixel outside the member's header, where that header does not cover it.
    // Light on the left and top and dark on the right make it look raised.
    painter.FillSolidRect({r.x - 1, r.y - 1, 1, r.height + 1}, light, clip);
    painter.FillSolidRect({r.x - 1, r.y - 1, r.width + 2, 1}, light, clip);
    painter.FillSolidRect({r.x + r.width, r.y - 1, 1, r.height + 1}, dark, clip);
    if (other.RectRef().width <= MixerStrip::kMinimizedWidth) continue;
    const ColorValue below = ResolveThemeColor(other.Background());
    const int centre = r.x + b / 2;
    painter.FillSolidRect({centre - 3, r.y - 4, 7, 1}, quarter, clip);
    // Below the 7-pixel top line the marker narrows to a point: half runs 2, 1, 0, so the fill is
    // 5, 3 and 1 pixels wide on the rows r.y - 3 to r.y - 1, with a light pixel at its left and a
    // dark one at its right.
    for (int row = 1, half = 2; half >= 0; ++row, --half) {
      const int y = r.y - 4 + row;
      painter.FillSolidRect({centre - half - 1, y, 1, 1}, light, clip);
      painter.FillSolidRect({centre - half, y, 2 * half + 1, 1}, below, clip);
      painter.FillSolidRect({centre + half + 1, y, 1, 1}, dark, clip);
    }
  }
}

void MixerStrip::Paint(Painter& painter, const Rect& clip) {
  // The shared lock is held until the whole strip is drawn, as the parts read tracks and their
  // settings; PaintPanControl also gets it as its lock token. The track test that follows lets the
  // parts use GetTrack() without testing it again.
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  if (GetTrack() == nullptr) return;
  const int w = RectRef().width;
  const int h = RectRef().height;
  const ColorValue background = ResolveThemeColor(background_);
  const ColorValue edge = DarkenColor(background, 96);
  painter.FillSolidRect({0, 0, w, 1}, edge, clip);
  painter.FillSolidRect({0, h - 1, w, 1}, edge, clip);
  painter.FillSolidRect({0, 1, w, h - 2}, background, clip);
  const ColorValue corner = DarkenColor(background, 64);
  // The four corner pixels of the body get a tone between edge and background, which softens the
  // corners.
  for (const Point p : {Point{0, 1}, Point{w - 1, 1}, Point{0, h - 2}, Point{w - 1, h - 2}})
    painter.FillSolidRect({p.x, p.y, 1, 1}, corner, clip);
  painter.SelectFont(panel_.Metrics().font);
  // The highlight is a solid fill, so it must come before the texts, the pan control, the meter
  // and the faders that stand on it.
  PaintHover(painter, clip);
  PaintValueRow(painter, clip);
  PaintPanControl(painter, hold, clip);
  // Selected again so that the texts below do not depend on the font the pan control leaves in the
  // painter.
  painter.SelectFont(panel_.Metrics().font);
  PaintLatency(painter, clip);
  PaintSurfaceBadge(painter, clip);
  // LayoutRows sets the scale's length to 0 when the fader is too short for one, and the marks
  // then hold old values. The meter and the peak-hold box are left out in that case.
  if (panel_.Scale().length > 0 && channelLayout_ != 0) {
    PaintMeter(painter, clip);
    PaintPeakHold(painter, clip);
  }
  PaintGridBox(painter, clip);
  // The parameter fader takes precedence: a strip that shows a parameter draws no gain fader,
  // whatever the other flag says.
  if (showsParameter_)
    PaintParameterFader(painter, clip);
  else if (showsGainFader_)
    PaintGainFader(painter, clip);
  PaintTitle(painter, clip);
  if (w <= kMinimizedWidth) PaintStatusCells(painter, clip);
}

// Shows the button states of a minimized strip as coloured cells across its full width, one slot
// of b + 1 pixels for each button.
void MixerStrip::PaintStatusCells(Painter& painter, const Rect& clip) {
  const MixerMetrics& m = panel_.Metrics();
  const int w = RectRef().width;
  const int b = m.buttonSize;
  const ColorValue background = ResolveThemeColor(background_);
  const std::array<ButtonState, kButtonCount> states = ButtonStates();
  for (std::size_t k = 0; k < kButtonCount; ++k) {
    // A missing bounce track leaves its slot empty. The other cells do not move up, because their
    // place comes from k.
    if (k == kBounce && GetBounceTrack() == nullptr) continue;
    const ButtonState& state = states[k];
    const Rect cell{0, panel_.Rows().buttonsTop + m.spacing + static_cast<int>(k) * (b + 1), w, b};
    if (state.lit) {
      const ColorValue color = ResolveThemeColor(state.color);
      // A lit state that is not full is blended about halfway into the background, so the two can
      // be told apart.
      painter.FillSolidRect(cell, state.full ? color : BlendColors(color, background, 128), clip);
    }
    if (state.mark) painter.FillSolidRect({cell.x + 1, cell.y + 3, cell.width - 2, cell.height - 6}, 0, clip);
  }
}

void MixerStrip::PaintHover(Painter& painter, const Rect& clip) {
  const MixerStripRows& rows = panel_.Rows();
  const int w = RectRef().width;
  Rect zone;
  switch (hoverZone_) {
    // The value row is split as in PaintValueRow: at a width of 61 the gain half covers 0 to 29,
    // pixel 30 is the divider and the pan half covers 31 to 60. Both places must change together,
    // or the highlight no longer fits the texts.
    case kGainTextZone: zone = {0, rows.valueRowTop, w / 2, rows.valueRowHeight}; break;
    case kPanTextZone: zone = {w / 2 + 1, rows.valueRowTop, w - w / 2 - 1, rows.valueRowHeight}; break;
    case kPanZone: zone = {0, rows.panRowTop, w, rows.panRowHeight}; break;
    case kFaderZone:
      if (showsGainFader_) zone = Inflated(FaderRect(), 2);
      break;
    case kMeterZone: zone = Inflated(MeterRect(), 2); break;
    case kGridZone: zone = gridRect_; break;
    case kPeakHoldZone: zone = peakHoldRect_; break;
    default: return;
  }
  if (Meets(zone, clip)) painter.FillSolidRect(zone, ResolveThemeColor(hoverBackground_), clip);
}

void MixerStrip::PaintPanControl(Painter& painter, LockToken& token, const Rect& clip) {
  const Track* fader = GetFaderTrack();
  if (fader == nullptr || panRect_.IsEmpty() || !Meets(Inflated(panRect_, 1), clip)) return;
  // The control is given the ground it stands on, so while the pointer is over it the colour has
  // to match the highlight PaintHover has just laid under it.
  const ColorValue background = ResolveThemeColor(hoverZone_ == kPanZone ? hoverBackground_ : background_);
  const ColorValue text = ResolveThemeColor(PaletteEntry(4));
  if (panIsDial_)
    panControl_.Draw(painter, token, *fader, background, kNoFrame, text, clip, TimelineColors());
  else
    panControl_.DrawCompact(painter, token, *fader, background, kNoFrame, text, clip, TimelineColors());
}

void MixerStrip::PaintValueRow(Painter& painter, const Rect& clip) {
  const MixerStripRows& rows = panel_.Rows();
  const Track* fader = GetFaderTrack();
  const int w = RectRef().width;
  // LayoutRows gives the row a height in slider mode alone; in the other fader modes it is 0 and
  // there is nothing to draw.
  if (rows.valueRowHeight <= 0) return;
  // Past this test a strip that shows no parameter has a fader track, which the code below the
  // parameter branch uses without asking again.
  if (!showsParameter_ && (fader == nullptr || (!showsGainFader_ && panRect_.IsEmpty()))) return;
  const Rect row{0, rows.valueRowTop, w, rows.valueRowHeight};
  if (!Meets(row, clip)) return;
  const ColorValue line = DarkenColor(ResolveThemeColor(background_), 32);
  // The two lines lie just outside the row, in the pixels LayoutRows reserves by starting the row
  // at y + 1 and advancing by its height plus 2.
  painter.FillSolidRect({0, row.y - 1, w, 1}, line, clip);
  painter.FillSolidRect({0, row.y + row.height, w, 1}, line, clip);
  const std::uint32_t centred = kTextCenterHorizontally | kTextCenterVertically;
  if (showsParameter_) {
    const auto* parameter = dynamic_cast<const Parameter*>(GetTrack()->GetParameter());
    const double value = ShownParameterValue();
    // A negative value means there is none to show. The lines are drawn by then, so the row stays
    // visible but empty.
    if (parameter == nullptr || value < 0.0) return;
    ColorValue text = ResolveThemeColor(PaletteEntry(4));
    if (GetTrack()->silent) text = BlendColors(text, ResolveThemeColor(background_), 160);
    painter.SetColor(text);
    Text(painter, row, clip, centred, MixerParameterText(*parameter, value, panel_.ZoomFactor() >= 0.6));
    return;
  }
  // From a zoom of 0.6 the row has room for gain and pan side by side. Below that one text gets
  // the whole width: the pan while the pointer is over the pan control or when there is no gain
  // fader, else the gain.
  const bool both = panel_.ZoomFactor() >= 0.6;
  if (both) painter.FillSolidRect({w / 2, row.y, 1, row.height}, line, clip);
  ColorValue text = ResolveThemeColor(PaletteEntry(4));
  if (fader->silent) text = BlendColors(text, ResolveThemeColor(background_), 160);
  painter.SetColor(text);
  // A pan dial gets no text in this row, so with a dial the pan half stays blank.
  const bool pan = !panRect_.IsEmpty() && !panIsDial_;
  const std::wstring gainText = MixerGainText(fader->GetGain(), rows.scaleRoom);
  if (both) {
    if (showsGainFader_) Text(painter, {0, row.y, w / 2, row.height}, clip, centred, gainText);
    if (pan) Text(painter, {w / 2 + 1, row.y, w - w / 2 - 1, row.height}, clip, centred, MixerPanText(fader->GetPan()));
  } else if (!showsGainFader_ || (pan && hoverZone_ == kPanZone)) {
    if (pan) Text(painter, row, clip, centred, MixerPanText(fader->GetPan()));
  } else {
    Text(painter, row, clip, centred, gainText);
  }
}

// Draws each channel as an unlit part above a lit part that meet at the level, then the marks on
// top. The two parts cover the bar completely, so no old pixels remain when the level changes.
void MixerStrip::PaintMeter(Painter& painter, const Rect& clip) {
  const MixerScale& scale = panel_.Scale();
  const Track* meterTrack = GetMeterTrack();
  const Track* source = GetMeterSourceTrack();
  // A track's own meter settings, for the output of an audio track; the
  // monitored input shows its peaks.
  const bool trackMeter = !hasOwnLayout_ && meterTrack != nullptr && source != nullptr && source->Derived().audioTrack;
  const bool rms = trackMeter && meterTrack->Properties().rmsMeter;
  // A meter that is not a track's own shows peaks whatever the settings say. With both kinds on,
  // the bar shows the RMS and the peak becomes a separate marker.
  const bool peak = !trackMeter || meterTrack->Properties().peakMeter;
  const bool dim = trackMeter && source->silent;
  const ColorValue overload = ResolveThemeColor(TimelineColors().overloadColor);
  ColorValue unlit = DarkenColor(ResolveThemeColor(PaletteEntry(1)), kMeterBackgroundDarkening);
  if (hasOwnLayout_) unlit = BlendColors(unlit, ResolveThemeColor(ShadeOf(ColorSetup::kRecordShades, 0)), 48);
  // A silent track's unlit part takes the colour of the ground behind it, hover included, so the
  // bar seems to vanish. This does not meet the record tint above, as dim requires a strip without
  // a layout of its own.
  if (dim) unlit = ResolveThemeColor(hoverZone_ == kMeterZone ? hoverBackground_ : background_);
  const int zeroY = scale.markY[MixerScale::kZeroMark];
  const MeterScaleMarks& marks = panel_.MeterMarks();
  // Two zero positions are in use: peaks take their gradient from the plain 0 dB mark, the RMS bar
  // from the mark shifted by the chosen scale's offset.
  const int meterZeroY = scale.MarkY(marks.offsetDb);
  const ColorValue zeroLine = BlendColors(unlit, ResolveThemeColor(PaletteEntry(4)), 64);
  const bool surround = meterChannels_ > 2 && channel_layout::SpeakerMask(channelLayout_) != 0;
  const Rect meter = MeterRect();
  // Without a fader of its own the strip scales its meter on the left; an
  // RMS meter shows the K scales' marks on the right.
  if (meterChannels_ > 0 && !showsParameter_ && !showsGainFader_)
    PaintFaderScale(painter, clip, meter.x - 7, panel_.Rows().wideScaleRoom);
  if (rms && panel_.Rows().wideScaleRoom) PaintMeterScale(painter, clip, meter.x + meter.width + 2);
  // The RMS reads 3 dB higher on the scales that are not plain peak scales.
  const float rmsGain = marks.setting != 0 ? kPlusThreeDecibels : 1.0f;
  // The limit keeps the index inside the stored readings when a layout has more channels than the
  // meter can show.
  for (std::int32_t c = 0; c < std::min(meterChannels_, kMaxMeterChannels); ++c) {
    const Rect bar = MeterChannelRect(c);
    if (!Meets(bar, clip)) continue;
    const ChannelMeterReading& r = shown_[std::size_t(c)];
    const int bottom = bar.y + bar.height;
    const float level = rms ? r.rms * rmsGain : (peak ? r.peak : 0.0f);
    // The clamp keeps a level beyond either end of the scale inside the bar. A silent channel gets
    // top equal to bottom, which makes the whole bar unlit.
    const int top = level > kSilence ? std::clamp(panel_.LevelToY(level), bar.y, bottom) : bottom;
    const Rect dark{bar.x, bar.y, bar.width, top - bar.y};
    painter.FillSolidRect(dark, unlit, clip);
    DrawTintedEdgeShade(painter, kShadeLeft | kShadeRight, dark, clip, unlit);
    if (top < bottom) {
      ColorValue color = ResolveThemeColor(PaletteEntry(1));
      if (!dim && rms) {
        color = RmsColor(level, marks, GradientAt(bottom - top, bottom - meterZeroY), overload);
      } else if (!dim) {
        color = level > 1.0f ? overload : GradientAt(bottom - top, bottom - zeroY);
        // A stored overload still tints the bar after the level is back at 1.0 or below: a value
        // of 0.5 blends with weight 127, and values over 1 count as 1.
        if (r.overload > 0.0f && level <= 1.0f)
          color = BlendColors(color, overload, static_cast<int>(std::min(r.overload, 1.0f) * 255.0f));
      }
      const Rect lit{bar.x, top, bar.width, bottom - top};
      painter.FillSolidRect(lit, color, clip);
      DrawTintedEdgeShade(painter, kShadeLeft | kShadeRight, lit, clip, color);
    }
    if (rms && peak && r.peak > kSilence) {
      // Stopping at bottom - 1 leaves at least one pixel of the marker visible for a very low
      // peak; the marker's height is cut at the bar's foot below.
      const int y = std::clamp(panel_.LevelToY(r.peak), bar.y, bottom - 1);
      const int tall = scale.length < 100 ? 3 : scale.length < 200 ? 4 : 5;
      const ColorValue color = dim ? ResolveThemeColor(PaletteEntry(1))
                                   : (r.peak > 1.0f ? overload : GradientAt(bottom - y, bottom - zeroY));
      painter.FillSolidRect({bar.x, y, bar.width, std::min(tall, bottom - y)}, color, clip);
    }
    // Drawn only while the mark lies in the unlit part; once the level reaches it, the lit bar
    // covers that place.
    if (zeroY >= bar.y && zeroY < top) painter.FillSolidRect({bar.x, zeroY, bar.width, 1}, zeroLine, clip);
    // The icon is 7 pixels wide, so a narrower bar gets none and neighbouring icons do not
    // overlap.
    if (surround && bar.width > 6) PaintSpeakerIcon(painter, clip, bar, MeterChannelSpeaker(c));
  }
}

// Draws a small square above the bar, with a dot for the place of the channel's speaker.
void MixerStrip::PaintSpeakerIcon(Painter& painter, const Rect& clip, const Rect& bar, std::uint32_t speaker) {
  struct Place {
    std::uint32_t speaker;
    int x, y;
  };
  // The offsets give the dot's top left corner. They run from 0 to 4, so the 3-pixel dot stays
  // within the 7-pixel square. A speaker outside the table, such as 0x008, gets the square without
  // a dot.
  static constexpr Place kPlaces[] = {{0x001, 0, 0}, {0x002, 4, 0}, {0x004, 2, 0}, {0x040, 1, 0}, {0x080, 3, 0},
                                      {0x010, 0, 4}, {0x020, 4, 4}, {0x100, 2, 4}, {0x200, 0, 2}, {0x400, 4, 2}};
  constexpr int kSide = 7;
  // Centred over the bar with two free pixels under it: a bar 11 wide puts the icon 2 pixels in,
  // and its top lies 9 pixels above the bar.
  const Rect icon{bar.x + (bar.width - kSide) / 2, bar.y - 2 - kSide, kSide, kSide};
  if (!Meets(icon, clip)) return;
  const ColorValue text = ResolveThemeColor(PaletteEntry(4));
  const ColorValue background = ResolveThemeColor(background_);
  // The weight is the background's share, so the lower numbers stand out more: the fill is
  // faintest, the frame stronger and the dot strongest.
  painter.FillSolidRect(icon, BlendColors(text, background, 248), clip);
  painter.DrawFrame(icon, BlendColors(text, background, 208), clip);
  for (const Place& place : kPlaces)
    if (place.speaker == speaker)
      painter.FillSolidRect({icon.x + place.x, icon.y + place.y, 3, 3}, BlendColors(text, background, 128), clip);
}

void MixerStrip::PaintLatency(Painter& painter, const Rect& clip) {
  const MixerStripRows& rows = panel_.Rows();
  const Rect row{0, rows.latencyRowTop, RectRef().width, rows.latencyRowHeight};
  const Track* track = GetTrack();
  if (rows.latencyRowHeight <= 0 || !Meets(row, clip)) return;
  // Only the engine's object has latencies to show.
  const Arrangement* arrangement = track->GetArrangement();
  const auto& engineObject = GetEditorViewServices().engineObject;
  // The accessor may be unset, so it is tested before it is called.
  if (arrangement == nullptr || !engineObject || engineObject() != arrangement) return;
  // A relaxed load is enough, since this one number is just displayed and no other data is read on
  // the strength of it.
  const std::int32_t samples = track->delayValues[0][Track::kDelayTotal].load(std::memory_order_relaxed);
  // An audio track shows its latency even when it is 0; other tracks show it when there is one.
  if (!track->Derived().audioTrack && samples == 0) return;
  painter.SetColor(ResolveThemeColor(PaletteEntry(4)));
  Text(painter, row, clip, kTextCenterHorizontally | kTextCenterVertically,
       MixerLatencyText(samples, arrangement->GetSampleRate(), panel_.ZoomFactor()));
}

void MixerStrip::PaintSurfaceBadge(Painter& painter, const Rect& clip) {
  const Rect badge = SurfaceBadgeRect();
  if (!Meets(badge, clip)) return;
  const ColorValue background = ResolveThemeColor(background_);
  const ColorValue fill = BlendColors(ResolveThemeColor(PaletteEntry(2)), background, 96);
  painter.FillSolidRect(badge, fill, clip);
  painter.DrawFrame(badge, DarkenColor(background, 64), clip);
  // The shade is drawn one pixel further in, so that it leaves the frame visible.
  DrawTintedEdgeShade(painter, kShadeAllSides, Inflated(badge, -1), clip, fill);
  painter.SetColor(ResolveThemeColor(PaletteEntry(4)));
  // The stored strip number counts from 0 and the badge from 1, so strip 0 reads "1".
  Text(painter, {badge.x + 2, badge.y, badge.width - 2, badge.height}, clip,
       kTextCenterHorizontally | kTextCenterVertically, std::to_wstring(GetTrack()->surfaceStrip + 1));
}

void MixerStrip::PaintGridBox(Painter& painter, const Rect& clip) {
  // The frame lies one pixel outside the grid, hence the wider test against the clip.
  if (!Meets(Inflated(gridRect_, 1), clip)) return;
  const ColorValue background = ResolveThemeColor(background_);
  painter.DrawFrame(Inflated(gridRect_, 1), DarkenColor(background, 32), clip);
  const ColorValue on = ResolveThemeColor(PaletteEntry(4));
  const ColorValue cellBackground = ResolveThemeColor(hoverZone_ == kGridZone ? hoverBackground_ : background_);
  const ColorValue off = BlendColors(on, cellBackground, 192);
  // From the strip's track up its chain, one row of two cells a level.
  int y = gridRect_.y + gridRect_.height - 7;
  // Rows go upward in steps of 6 pixels until the box is full; further chain levels are left out.
  // In a box 20 high they start at offsets 13, 7 and 1, which makes three rows.
  for (const Track* t = GetTrack(); t != nullptr && y >= gridRect_.y; t = t->IsChainChild() ? t->GetChainHost() : nullptr) {
    const auto* map = dynamic_cast<const DeviceMap*>(t->FindDeviceMap());
    const bool hollow = map != nullptr && map->IsBusWithAudioOutput();
    const Rect fader{gridRect_.x + 2, y, 5, 5};
    const Rect meter{fader.x + 7, y, 5, 5};
    painter.FillSolidRect(fader, t->HasFaderControl() ? on : off, clip);
    painter.FillSolidRect(meter, t->HasMeter() ? on : off, clip);
    // For a bus with audio output the inner 3 by 3 pixels of both cells are painted over with the
    // ground, leaving an outline.
    if (hollow)
      for (const Rect& cell : {fader, meter}) painter.FillSolidRect(Inflated(cell, -1), cellBackground, clip);
    y -= 6;
  }
}

void MixerStrip::PaintPeakHold(Painter& painter, const Rect& clip) {
  if (!Meets(peakHoldRect_, clip)) return;
  const Track* track = GetTrack();
  // A two-channel meter in the master chain gets a box for each channel. Otherwise one box shows
  // the highest value held by any of the channels.
  const bool split = track->Derived().masterChainMember && meterChannels_ == 2;
  const int parts = split ? 2 : 1;
  const bool twoDecimals = panel_.Rows().scaleRoom;
  for (int i = 0; i < parts; ++i) {
    Rect box = peakHoldRect_;
    if (split) {
      box.width = peakHoldRect_.width / 2;
      if (i == 1) {
        box.x += box.width;
        // The second box takes what the first left, so an odd width loses no pixel: 41 is split
        // into 20 and 21.
        box.width = peakHoldRect_.width - box.width;
      }
    }
    float held = shown_[std::size_t(i)].held;
    if (!split)
      for (std::int32_t c = 1; c < std::min(meterChannels_, kMaxMeterChannels); ++c)
        held = std::max(held, shown_[std::size_t(c)].held);
    const bool over = held > 1.0f;
    if (over) {
      ColorValue fill = ResolveThemeColor(TimelineColors().overloadColor);
      // The overload fill hides the highlight PaintHover drew beneath it, so the hover has to show
      // in the fill itself.
      if (hoverZone_ == kPeakHoldZone) fill = AdjustColorLightness(fill, 20);
      painter.FillSolidRect(box, fill, clip);
    }
    painter.DrawFrame(box, DarkenColor(ResolveThemeColor(background_), 32), clip);
    painter.SetColor(over ? 0 : ResolveThemeColor(PaletteEntry(4)));
    Text(painter, box, clip, kTextCenterHorizontally | kTextCenterVertically, MixerPeakHoldText(held, twoDecimals));
  }
}

void MixerStrip::PaintTitle(Painter& painter, const Rect& clip) {
  const int w = RectRef().width;
  const int t = panel_.Metrics().smallRowHeight - 1;
  const bool selected = panel_.SelectedStrip() == this;
  const bool focused = panel_.IsFocused();
  // The palette entries go in pairs with the text colour chosen below: bar 5 with text 6 for a
  // selected strip in a focused panel, 7 with 8 without focus. An unselected strip uses a darkened
  // background and text 4.
  const ColorValue frame = ResolveThemeColor(PaletteEntry(selected ? (focused ? 5 : 7) : 1));
  const ColorValue bar = selected ? frame : DarkenColor(ResolveThemeColor(background_), 24);
  const Rect title{0, 1, w, t};
  if (!Meets(title, clip)) return;
  painter.FillSolidRect(title, bar, clip);
  if (w < 5) return;
  painter.SetColor(ResolveThemeColor(PaletteEntry(selected ? (focused ? 6 : 8) : 4)));
  const std::wstring name = GetTrack()->GetDisplayName();
  const int width = painter.TextWidth(name.c_str(), name.size());
  // A name too wide to be centred starts 3 pixels from the left, so its beginning stays readable.
  // At a strip width of 60, names over 54 pixels are placed this way.
  const Rect place = width > w - 6 ? Rect{3, 1, w - 3, t} : title;
  Text(painter, place, clip, (width > w - 6 ? 0u : kTextCenterHorizontally) | kTextCenterVertically, name);
}
