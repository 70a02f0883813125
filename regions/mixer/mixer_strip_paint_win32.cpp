// A strip's painting: the body and its title bar, the value row, the level
// meter with its bars and peak-hold box, the fader scale and the gain fader
// with its cap; the header's fill. Every part draws only where it meets
// the clip rectangle.
#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "editor/view/timeline_services.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/controls/color_setup.h"
#include "gui/painter/painter.h"
#include "gui/shading/shading.h"
#include "model/tracks/track.h"
#include "regions/mixer/mixer_strip.h"
#include "regions/mixer/mixer_strip_panel.h"
#include "regions/mixer/mixer_strip_texts.h"

namespace {

constexpr ColorValue PaletteEntry(int n) { return ThemeColorRef(n - 1); }
constexpr float kSilence = 1e-7f;
constexpr int kMeterBackgroundDarkening = 176;

bool Meets(const Rect& r, const Rect& clip) {
  Rect c = r;
  return !r.IsEmpty() && IntersectRect(c, clip);
}

void Text(Painter& painter, const Rect& r, const Rect& clip, std::uint32_t flags, const std::wstring& text) {
  painter.DrawText(r, clip, flags, text.c_str(), text.size());
}

// The meter gradient entry for a height over the bar (0 at the bottom,
// 255 at the 0 dB mark).
ColorValue GradientAt(int fromBottom, int zeroFromBottom) {
  const int index = zeroFromBottom > 0 ? std::clamp(255 * fromBottom / zeroFromBottom, 0, 255) : 255;
  return ResolveThemeColor(TimelineColors().meterGradient[std::size_t(index)]);
}

// The fader-scale marks of a density (0 sparse .. 4 dense).
std::span<const int> FaderMarks(int density) {
  static constexpr int k0[] = {-12, -24};
  static constexpr int k1[] = {-6, -12, -24, -40};
  static constexpr int k2[] = {3, -3, -6, -12, -18, -24, -30, -40, -60};
  static constexpr int k3[] = {6, 3, -3, -6, -9, -12, -15, -18, -24, -30, -40, -60};
  static constexpr int k4[] = {6, 3, -3, -6, -9, -12, -15, -18, -21, -24, -27, -30, -40, -60};
  switch (density) {
    case 0: return {k0, std::size(k0)};
    case 1: return {k1, std::size(k1)};
    case 2: return {k2, std::size(k2)};
    case 3: return {k3, std::size(k3)};
    default: return {k4, std::size(k4)};
  }
}

}  // namespace

void MixerStripHeader::Paint(Painter& painter, const Rect& clip) {
  Track* track = strip_.GetTrack();
  if (track == nullptr) return;
  const ColorValue color = ResolveThemeColor(strip_.Background());
  const Rect all{0, 0, RectRef().width, RectRef().height};
  painter.FillSolidRect(all, color, clip);
  const ColorValue edge = DarkenColor(color, 64);
  painter.FillSolidRect({0, 0, 1, all.height}, edge, clip);
  painter.FillSolidRect({all.width - 1, 0, 1, all.height}, edge, clip);
}

void MixerStrip::Paint(Painter& painter, const Rect& clip) {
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
  for (const Point p : {Point{0, 1}, Point{w - 1, 1}, Point{0, h - 2}, Point{w - 1, h - 2}})
    painter.FillSolidRect({p.x, p.y, 1, 1}, corner, clip);
  painter.SelectFont(panel_.Metrics().font);
  if (hoverZone_ == kFaderZone && showsGainFader_) {
    const Rect f = FaderRect();
    painter.FillSolidRect({f.x - 2, f.y - 2, f.width + 4, f.height + 4}, ResolveThemeColor(hoverBackground_), clip);
  }
  PaintValueRow(painter, clip);
  if (panel_.Scale().length > 0 && channelLayout_ != 0) {
    PaintMeter(painter, clip);
    PaintPeakHold(painter, clip);
  }
  if (showsGainFader_) PaintGainFader(painter, clip);
  PaintTitle(painter, clip);
}

void MixerStrip::PaintValueRow(Painter& painter, const Rect& clip) {
  const MixerStripRows& rows = panel_.Rows();
  const Track* fader = GetFaderTrack();
  const int w = RectRef().width;
  if (rows.valueRowHeight <= 0 || fader == nullptr || (!showsGainFader_ && panRect_.IsEmpty())) return;
  const Rect row{0, rows.valueRowTop, w, rows.valueRowHeight};
  if (!Meets(row, clip)) return;
  const ColorValue line = DarkenColor(ResolveThemeColor(background_), 32);
  painter.FillSolidRect({0, row.y - 1, w, 1}, line, clip);
  painter.FillSolidRect({0, row.y + row.height, w, 1}, line, clip);
  const bool both = panel_.ZoomFactor() >= 0.6;
  if (both) painter.FillSolidRect({w / 2, row.y, 1, row.height}, line, clip);
  ColorValue text = ResolveThemeColor(PaletteEntry(4));
  if (fader->silent) text = BlendColors(text, ResolveThemeColor(background_), 160);
  painter.SetColor(text);
  const std::uint32_t centred = kTextCenterHorizontally | kTextCenterVertically;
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

void MixerStrip::PaintMeter(Painter& painter, const Rect& clip) {
  const MixerScale& scale = panel_.Scale();
  const Track* meterTrack = GetMeterTrack();
  const Track* source = GetMeterSourceTrack();
  const bool own = GetTrack()->Derived().outputLayout != 0;
  const bool rms = !own && meterTrack != nullptr && meterTrack->Properties().rmsMeter;
  const bool peak = own || meterTrack == nullptr || meterTrack->Properties().peakMeter;
  const bool dim = !own && source != nullptr && source->silent;
  const ColorValue overload = ResolveThemeColor(TimelineColors().overloadColor);
  ColorValue unlit = DarkenColor(ResolveThemeColor(PaletteEntry(1)), kMeterBackgroundDarkening);
  if (own) unlit = BlendColors(unlit, ResolveThemeColor(ShadeOf(ColorSetup::kRecordShades, 0)), 48);
  if (dim) unlit = ResolveThemeColor(hoverZone_ == kMeterZone ? hoverBackground_ : background_);
  const int zeroY = scale.markY[MixerScale::kZeroMark];
  const ColorValue zeroLine = BlendColors(unlit, ResolveThemeColor(PaletteEntry(4)), 64);
  for (std::int32_t c = 0; c < std::min(meterChannels_, kMaxMeterChannels); ++c) {
    const Rect bar = MeterChannelRect(c);
    if (!Meets(bar, clip)) continue;
    const ChannelMeterReading& r = shown_[std::size_t(c)];
    const int bottom = bar.y + bar.height;
    const float level = rms ? r.rms : (peak ? r.peak : 0.0f);
    const int top = level > kSilence ? std::clamp(panel_.LevelToY(level), bar.y, bottom) : bottom;
    const Rect dark{bar.x, bar.y, bar.width, top - bar.y};
    painter.FillSolidRect(dark, unlit, clip);
    DrawTintedEdgeShade(painter, kShadeLeft | kShadeRight, dark, clip, unlit);
    if (top < bottom) {
      ColorValue color = ResolveThemeColor(PaletteEntry(1));
      if (!dim) {
        color = level > 1.0f ? overload : GradientAt(bottom - top, bottom - zeroY);
        if (!rms && r.overload > 0.0f && level <= 1.0f)
          color = BlendColors(color, overload, static_cast<int>(std::min(r.overload, 1.0f) * 255.0f));
      }
      const Rect lit{bar.x, top, bar.width, bottom - top};
      painter.FillSolidRect(lit, color, clip);
      DrawTintedEdgeShade(painter, kShadeLeft | kShadeRight, lit, clip, color);
    }
    if (rms && peak && r.peak > kSilence) {
      const int y = std::clamp(panel_.LevelToY(r.peak), bar.y, bottom - 1);
      const int tall = scale.length < 100 ? 3 : scale.length < 200 ? 4 : 5;
      const ColorValue color = dim ? ResolveThemeColor(PaletteEntry(1))
                                   : (r.peak > 1.0f ? overload : GradientAt(bottom - y, bottom - zeroY));
      painter.FillSolidRect({bar.x, y, bar.width, std::min(tall, bottom - y)}, color, clip);
    }
    if (zeroY >= bar.y && zeroY < top) painter.FillSolidRect({bar.x, zeroY, bar.width, 1}, zeroLine, clip);
  }
}

void MixerStrip::PaintPeakHold(Painter& painter, const Rect& clip) {
  if (!Meets(peakHoldRect_, clip)) return;
  const Track* track = GetTrack();
  const bool split = track->Derived().masterChainMember && meterChannels_ == 2;
  const int parts = split ? 2 : 1;
  const bool twoDecimals = panel_.Rows().scaleRoom;
  for (int i = 0; i < parts; ++i) {
    Rect box = peakHoldRect_;
    if (split) {
      box.width = peakHoldRect_.width / 2;
      if (i == 1) {
        box.x += box.width;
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
      if (hoverZone_ == kPeakHoldZone) fill = AdjustColorLightness(fill, 20);
      painter.FillSolidRect(box, fill, clip);
    }
    painter.DrawFrame(box, DarkenColor(ResolveThemeColor(background_), 32), clip);
    painter.SetColor(over ? 0 : ResolveThemeColor(PaletteEntry(4)));
    Text(painter, box, clip, kTextCenterHorizontally | kTextCenterVertically, MixerPeakHoldText(held, twoDecimals));
  }
}

void MixerStrip::PaintGainFader(Painter& painter, const Rect& clip) {
  const Track* fader = GetFaderTrack();
  if (fader == nullptr) return;
  const MixerScale& scale = panel_.Scale();
  const MixerMetrics& m = panel_.Metrics();
  const MixerStripRows& rows = panel_.Rows();
  const Rect f = FaderRect();
  const ColorValue background = ResolveThemeColor(hoverZone_ == kFaderZone ? hoverBackground_ : background_);

  // The scale left of the meter (or at the fader's right end).
  const ColorValue tick = BlendColors(ResolveThemeColor(PaletteEntry(4)), ResolveThemeColor(background_), 128);
  const int meterX = (RectRef().width - meterWidth_ + 1) / 2;
  const int scaleX = meterWidth_ > 0 && meterX - 6 < f.x + f.width - 3 ? f.x + f.width - 3 : meterX - 6;
  const bool labels = rows.wideScaleRoom || scaleX == f.x + f.width - 3;
  const double u = m.uiScale;
  const int density = (scale.length >= 70 * u) + (scale.length >= 140 * u) + (scale.length >= 220 * u) + (scale.length >= 300 * u);
  painter.SetColor(tick);
  const auto mark = [&](int y, const wchar_t* label) {
    painter.FillSolidRect({scaleX + 2, y, 3, 1}, tick, clip);
    if (labels && label != nullptr && *label != 0) {
      const std::wstring text = label;
      const int half = m.valueFontHeight / 2;
      Text(painter, {scaleX - 40, y - half, 40, 2 * half + 1}, clip, kTextAlignRight | kTextCenterVertically, text);
    }
  };
  if (scale.length < 40 * u) {
    mark(scale.top, nullptr);
    mark(scale.MarkY(0), nullptr);
    mark(scale.top + scale.length - 1, nullptr);
  } else {
    for (const int db : FaderMarks(density)) {
      const std::wstring label = (db > 0 ? L"+" : L"") + std::to_wstring(db);
      mark(scale.MarkY(db), label.c_str());
    }
    if (panel_.Settings().faderMode != MixerFaderMode::kEffectChain) mark(scale.markY[0], L"+12");
    mark(scale.MarkY(0), L"0");
    mark(scale.top + scale.length - 1, L"-Inf");
  }

  // The slot and, below the cap, the gain's part of it.
  const int capHeight = m.faderCapHeight;
  const int capTop = panel_.LevelToY(MixerGainLevel(fader->GetGain())) - capHeight / 2;
  const Rect slot{f.x + (f.width - 3) / 2, f.y + capHeight / 2, 3, std::max(f.height - capHeight, 1)};
  if (rows.scaleRoom) {
    const ColorValue slotColor = DarkenColor(background, 48);
    painter.FillSolidRect(slot, slotColor, clip);
    DrawTintedEdgeShade(painter, kShadeAllSides, slot, clip, slotColor);
    const int below = capTop + capHeight;
    if (below < slot.y + slot.height) {
      const int index = std::clamp((fader->GetGain() - kGainOff) * 255 / (kGainTop - kGainOff), 0, 255);
      const ColorValue gainColor = ResolveThemeColor(TimelineColors().paramGradient[std::size_t(index)]);
      const Rect part{slot.x, std::max(below, slot.y), 3, slot.y + slot.height - std::max(below, slot.y)};
      painter.FillSolidRect(part, gainColor, clip);
    }
  }

  // The cap, with the gain written on it when there is no value row.
  const Rect cap{f.x, capTop, f.width, capHeight};
  if (!Meets(cap, clip)) return;
  const bool held = fader->valueHoldOwner != nullptr;
  ColorValue face = ResolveThemeColor(TimelineColors().sliderKnobColor);
  if (held) face = BlendColors(face, ResolveThemeColor(PaletteEntry(5)), 96);
  painter.FillRectClipped(cap, face, rows.valueRowHeight > 0 ? 160 : 255, clip);
  DrawTintedEdgeShade(painter, kShadeAllSides, cap, clip, face);
  if (rows.valueRowHeight > 0) {
    painter.FillRectClipped({cap.x + 1, cap.y + capHeight / 2, cap.width - 2, 1}, 0, 96, clip);
    return;
  }
  ColorValue text = ResolveThemeColor(PaletteEntry(4));
  if (fader->silent) text = BlendColors(text, face, 160);
  painter.SetColor(text);
  Text(painter, {cap.x, cap.y, m.valueTextWidth - 3, cap.height}, clip, kTextAlignRight | kTextCenterVertically,
       MixerGainText(fader->GetGain(), true));
}

void MixerStrip::PaintTitle(Painter& painter, const Rect& clip) {
  const int w = RectRef().width;
  const int t = panel_.Metrics().smallRowHeight - 1;
  const bool selected = panel_.SelectedStrip() == this;
  const bool focused = panel_.IsFocused();
  const ColorValue frame = ResolveThemeColor(PaletteEntry(selected ? (focused ? 5 : 7) : 1));
  const ColorValue bar = selected ? frame : DarkenColor(ResolveThemeColor(background_), 24);
  const Rect title{0, 1, w, t};
  if (!Meets(title, clip)) return;
  painter.FillSolidRect(title, bar, clip);
  if (w < 5) return;
  painter.SetColor(ResolveThemeColor(PaletteEntry(selected ? (focused ? 6 : 8) : 4)));
  const std::wstring name = GetTrack()->GetDisplayName();
  const int width = painter.TextWidth(name.c_str(), name.size());
  const Rect place = width > w - 6 ? Rect{3, 1, w - 3, t} : title;
  Text(painter, place, clip, (width > w - 6 ? 0u : kTextCenterHorizontally) | kTextCenterVertically, name);
}
