// A strip's faders: the fader scale in decibels, the parameter scale, the
// parameter fader with its value bar and the gain fader, each with its
// slot and a cap from the panel's value-field faces (or the strip's own
// narrowed ones), the value written on the cap when there is no value row.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>
#include <string>

#include "editor/view/timeline_services.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/controls/color_setup.h"
#include "gui/shading/shading.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/tracks/track.h"
#include "model/tracks/track_edit_owner.h"
#include "regions/mixer/mixer_paint_helpers.h"
#include "regions/mixer/mixer_strip.h"
#include "regions/mixer/mixer_strip_panel.h"
#include "regions/mixer/mixer_strip_texts.h"

namespace {

using mixer_paint::Meets;
using mixer_paint::PaletteEntry;
using mixer_paint::Text;

// The fader-scale marks of a density (0 sparse .. 4 dense).
std::span<const int> FaderMarks(int density) {
  // None of the lists holds 0, since both callers draw the 0 mark themselves. A caller also drops
  // the values its scale has no room above 0 for.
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

// Sixteen characters hold the longest 32-bit value, "-2147483648", with its terminator.
std::wstring Number(int value) {
  wchar_t text[16];
  std::swprintf(text, std::size(text), L"%d", value);
  return text;
}

// The slot a fader's cap runs in, with its edge shade.
void PaintSlot(Painter& painter, const Rect& slot, ColorValue background, const Rect& clip) {
  const ColorValue color = DarkenColor(background, 48);
  painter.FillSolidRect(slot, color, clip);
  DrawTintedEdgeShade(painter, kShadeAllSides, slot, clip, color);
}

}  // namespace

void MixerStrip::PaintScaleTick(Painter& painter, const Rect& clip, int x, int y, const std::wstring& label,
                                bool labelRight) {
  const MixerMetrics& m = panel_.Metrics();
  const ColorValue tick = BlendColors(ResolveThemeColor(PaletteEntry(4)), ResolveThemeColor(background_), 128);
  // The tick is three pixels wide and leaves room for its label: at x with the text from x + 5, or
  // at x + 2 with the text ending at x.
  painter.FillSolidRect({labelRight ? x : x + 2, y, 3, 1}, tick, clip);
  if (label.empty()) return;
  painter.SetColor(tick);
  // The label's box is an odd number of pixels high, so that its middle row is the tick's: a font
  // height of 11 gives 5 above y and 5 below.
  const int half = m.valueFontHeight / 2;
  if (labelRight)
    Text(painter, {x + 5, y - half, 40, 2 * half + 1}, clip, kTextCenterVertically, label);
  else
    Text(painter, {x - 40, y - half, 40, 2 * half + 1}, clip, kTextAlignRight | kTextCenterVertically, label);
}

void MixerStrip::PaintMeterScale(Painter& painter, const Rect& clip, int x) {
  const MeterScaleMarks& marks = panel_.MeterMarks();
  if (marks.setting < 2) return;
  const MixerScale& scale = panel_.Scale();
  const double u = panel_.Metrics().uiScale;
  const auto mark = [&](int db, const std::wstring& label) {
    PaintScaleTick(painter, clip, x, scale.MarkY(db), label, true);
  };
  // Each threshold reached adds one step of density. At a uiScale of 1 a length of 150 passes 70
  // and 140 and gives 2; at a uiScale of 2 it passes only 140 and gives 1.
  const int density = (scale.length >= 70 * u) + (scale.length >= 140 * u) + (scale.length >= 220 * u) +
                      (scale.length >= 300 * u);
  // The marks count from the meter's 0, which sits offset below the fader's.
  for (const int n : FaderMarks(density))
    if (n + marks.offsetDb <= 0) mark(n + marks.offsetDb, (n > 0 ? L"+" : L"") + std::to_wstring(n));
  // The meter's own 0 is in none of the lists. With an offset of -14 it lands at the fader's -14
  // dB, and the mark for 6 at -8 dB.
  mark(marks.offsetDb, L"+0");
  if (marks.setting == 2 && scale.length < 140) mark(0, L"+12");
  if (marks.setting == 3) mark(0, L"+14");
  if (scale.length >= 300 * u)
    for (const int above : {1, 2, 3}) mark(marks.offsetDb + above, L"");
}

void MixerStrip::PaintFaderScale(Painter& painter, const Rect& clip, int x, bool labels) {
  const MixerScale& scale = panel_.Scale();
  const double u = panel_.Metrics().uiScale;
  // Without labels the ticks stay and only their text goes.
  const auto mark = [&](int y, const std::wstring& label) { PaintScaleTick(painter, clip, x, y, labels ? label : L""); };
  const int bottom = scale.top + scale.length - 1;
  // A scale this short gets three bare ticks, at its top, 0 dB and bottom, and none of the marks
  // below.
  if (scale.length < 40 * u) {
    mark(scale.top, L"");
    mark(scale.MarkY(0), L"");
    mark(bottom, L"");
    return;
  }
  // A parameter's level has no part above 0 dB.
  const bool positive = !showsParameter_;
  // These are the meter scale's thresholds too, so both scales of a strip pick the same list of
  // marks.
  const int density = (scale.length >= 70 * u) + (scale.length >= 140 * u) + (scale.length >= 220 * u) +
                      (scale.length >= 300 * u);
  for (const int db : FaderMarks(density))
    if (positive || db < 0) mark(scale.MarkY(db), (db > 0 ? L"+" : L"") + std::to_wstring(db));
  // markY[0] is the first entry of the mark table, while MarkY(0) on the next line is the position
  // of 0 dB.
  if (positive && panel_.Settings().faderMode != MixerFaderMode::kEffectChain) mark(scale.markY[0], L"+12");
  mark(scale.MarkY(0), L"0");
  mark(bottom, L"-Inf");
  if (scale.length >= 200 * u) {
    for (const int db : {2, 1})
      if (positive) mark(scale.MarkY(db), L"");
    for (const int db : {-1, -2}) mark(scale.MarkY(db), L"");
  }
}

void MixerStrip::PaintParameterScale(Painter& painter, const Rect& clip, int x, bool labels, const Parameter& parameter) {
  const Rect rect = ShownParameterRect();
  // The scale is inset at both ends by half the text height, and by at least 7: a text height of
  // 20 gives 10, one of 12 gives 7.
  const int r = panel_.Metrics().textHeight < 16 ? 7 : panel_.Metrics().textHeight / 2;
  const int top = rect.y + r;
  const int bottom = rect.y + rect.height - 1 - r;
  const int length = bottom - top;
  const auto mark = [&](int y, const std::wstring& label) { PaintScaleTick(painter, clip, x, y, labels ? label : L""); };
  if (parameter.IsPan()) {
    mark(top, L"L");
    mark(top + length / 2, L"C");
    mark(bottom, L"R");
    return;
  }
  const std::int64_t from = parameter.GetFrom(), to = parameter.GetTo(), offset = parameter.GetZeroOffset();
  // The range runs upwards, with `from` at the bottom. For 0 to 127 over a length of 100, the
  // value 64 lies 6400 / 127 = 50 pixels above the bottom. An empty range puts every value at the
  // bottom instead of dividing by zero.
  const auto yOf = [&](std::int64_t value) {
    return to == from ? bottom : bottom - static_cast<int>((value - from) * length / (to - from));
  };
  // A zero point that coincides with an end gets no mark of its own, because the end's tick is
  // already there.
  const bool crossesZero = from < offset && offset < to;
  // Ranges that reach beyond three digits from their zero point are labelled as fractions. From 0
  // to 16383 with a zero offset of 8192, the ends are -8192 and 8191 and read "-1.0" and "1.0".
  const bool wide = from - offset < -999 || to - offset > 999 || parameter.GetKind() == parameter_kind::kPlugin;
  if (panel_.Rows().faderInnerHeight >= 100 && from == 0 && to == 127 && offset == 0) {
    // Steps of 32 mark 0, 32, 64 and 96, and steps of 16 end at 112. Neither reaches 127, which is
    // therefore marked after the loop.
    const int every = panel_.Rows().faderInnerHeight >= 200 ? 16 : 32;
    for (int v = 0; v < 127; v += every) mark(yOf(v), Number(v));
    mark(yOf(127), L"127");
    return;
  }
  const bool plain = panel_.Rows().faderInnerHeight < 100;
  mark(top, plain ? L"" : wide ? L"1.0" : Number(static_cast<int>(to - offset)));
  mark(bottom, plain ? L"" : wide ? (crossesZero ? L"-1.0" : L"0.0") : Number(static_cast<int>(from - offset)));
  if (crossesZero) mark(yOf(offset), plain ? L"" : L"0");
}

void MixerStrip::PaintCap(Painter& painter, const Rect& clip, const Rect& cap, bool tall, bool held, std::uint8_t alpha,
                          const std::wstring& text, bool silenced) {
  if (!Meets(cap, clip)) return;
  // A panel face wider than the cap means that CapImage gives the strip's own narrowed one, which
  // is too small for the value.
  const bool narrowed = panel_.ValueFieldImage(tall, held) != nullptr &&
                        panel_.ValueFieldImage(tall, held)->size.width > cap.width;
  if (GeneratedImage* face = CapImage(tall, held, cap.width)) face->DrawAlpha(painter, cap.Origin(), 0, alpha, clip);
  // Whenever no value is written on the cap, a line across its middle shows the exact position
  // instead.
  if (panel_.Rows().valueRowHeight > 0 || narrowed || text.empty()) {
    painter.FillRectClipped({cap.x + 1, cap.y + cap.height / 2, cap.width - 2, 1}, 0, 96, clip);
    return;
  }
  ColorValue color = ResolveThemeColor(PaletteEntry(4));
  // A silent track's value fades towards the cap's own field colour.
  if (silenced) color = BlendColors(color, panel_.ValueFieldColor(held), 160);
  painter.SetColor(color);
  Text(painter, {cap.x, cap.y, std::min(cap.width, panel_.Metrics().valueTextWidth - 3), cap.height}, clip,
       kTextAlignRight | kTextCenterVertically, text);
}

void MixerStrip::PaintParameterFader(Painter& painter, const Rect& clip) {
  const Track* track = GetTrack();
  const auto* parameter = track != nullptr ? dynamic_cast<const Parameter*>(track->GetParameter()) : nullptr;
  if (parameter == nullptr) return;
  const MixerMetrics& m = panel_.Metrics();
  const Rect rect = ShownParameterRect();
  if (!Meets(Inflated(rect, 4), clip)) return;
  const ColorValue background = ResolveThemeColor(hoverZone_ == kFaderZone ? hoverBackground_ : background_);
  // A fader too narrow for a value text moves its scale to the strip's right edge and drops the
  // labels.
  const bool narrowRect = rect.width < m.valueTextWidth;
  const int scaleX = narrowRect ? RectRef().width - 6 : rect.x + rect.width - 3;
  if (parameterIsLevel_)
    PaintFaderScale(painter, clip, scaleX, !narrowRect);
  else
    PaintParameterScale(painter, clip, scaleX, !narrowRect, *parameter);

  const int knob = m.knobHeight;
  // The slot stops half a knob short of each end, because the knob's centre travels it. A height
  // of 100 with a knob of 20 leaves a slot of 80.
  const Rect slot{rect.x + (rect.width - 3) / 2, rect.y + knob / 2, 3, std::max(rect.height - knob, 1)};
  PaintSlot(painter, slot, background, clip);
  const double value = ShownParameterValue();
  // A negative value means that there is none: the scale and the empty slot stay, without bar or
  // cap.
  if (value < 0.0) return;
  // A level follows the panel's decibel scale, other parameters run linearly with 1 at the top.
  // With a height of 100 and a knob of 20, 0.25 lies at 10 + 0.75 * 80 = 70 below the rectangle's
  // top.
  const auto centreOf = [&](double v) {
    return parameterIsLevel_ ? panel_.FaderFractionToY(static_cast<float>(v))
                             : rect.y + knob / 2 + static_cast<int>((1.0 - v) * (rect.height - knob));
  };
  const int centre = centreOf(value);
  const double origin = parameter->GetOriginFraction(dynamic_cast<const DeviceMap*>(track->FindDeviceMap()));
  const int originY = centreOf(origin);
  // The distance is measured against the side of the origin the value lies on, so the colour
  // reaches its last index at either end. With an origin of 0.5, a value of 0.75 gives 0.25 * 255
  // / 0.5, index 127. An origin of 1 leaves no span above it and gives index 0.
  const double span = value >= origin ? 1.0 - origin : origin;
  const int index = span > 0.0 ? std::clamp(static_cast<int>(std::fabs(value - origin) * 255.0 / span), 0, 255) : 0;
  // The bar joins the origin and the value whichever is higher, and has no height when they are
  // equal.
  const Rect bar{slot.x, std::min(centre, originY), 3, std::abs(centre - originY)};
  const ColorValue barColor = ResolveThemeColor(TimelineColors().GetParamColor(index));
  painter.FillSolidRect(bar, barColor, clip);
  DrawTintedEdgeShade(painter, kShadeAllSides, bar, clip, barColor);

  const bool held = dragMode_ == kParameterDrag;
  const bool valueRow = panel_.Rows().valueRowHeight > 0;
  // The cap is opaque when it carries the value itself. With a value row it is translucent, and
  // fainter still while it is neither dragged nor backed by a curve value.
  const std::uint8_t alpha = !valueRow ? 255 : (held || hadParamValue_) ? 160 : 96;
  const std::wstring text = MixerParameterText(*parameter, value, true);
  PaintCap(painter, clip, {rect.x, centre - knob / 2, rect.width, knob}, false, held, alpha, text, track->silent);
}

void MixerStrip::PaintGainFader(Painter& painter, const Rect& clip) {
  const Track* fader = GetFaderTrack();
  if (fader == nullptr) return;
  const MixerMetrics& m = panel_.Metrics();
  const MixerStripRows& rows = panel_.Rows();
  const Rect f = FaderRect();
  const ColorValue background = ResolveThemeColor(hoverZone_ == kFaderZone ? hoverBackground_ : background_);

  // The scale left of the meter (or at the fader's right end).
  const int meterX = (RectRef().width - meterWidth_ + 1) / 2;
  // The scale stands 6 pixels left of the centred meter, but not over the fader. With the fader's
  // right edge at 40, a meter at 50 puts it at 44, and a meter at 40 moves it from 34 to 37.
  const int scaleX = meterWidth_ > 0 && meterX - 6 < f.x + f.width - 3 ? f.x + f.width - 3 : meterX - 6;
  PaintFaderScale(painter, clip, scaleX, rows.wideScaleRoom || scaleX == f.x + f.width - 3);

  // The slot and, below the cap, the gain's part of it.
  const int capHeight = m.faderCapHeight;
  // The cap is centred on the gain's level, so it reaches half its height past the slot at either
  // end.
  const int capTop = panel_.LevelToY(MixerGainLevel(fader->GetGain())) - capHeight / 2;
  const Rect slot{f.x + (f.width - 3) / 2, f.y + capHeight / 2, 3, std::max(f.height - capHeight, 1)};
  if (rows.scaleRoom) {
    PaintSlot(painter, slot, background, clip);
    const int below = capTop + capHeight;
    // With the cap at the bottom of its travel nothing of the slot is left below it, and no
    // coloured part is drawn.
    if (below < slot.y + slot.height) {
      // The colour index runs from 0 at kGainOff to 255 at kGainTop, linear in the gain value and
      // not in the cap's position.
      const int index = std::clamp((fader->GetGain() - kGainOff) * 255 / (kGainTop - kGainOff), 0, 255);
      const ColorValue gainColor = ResolveThemeColor(TimelineColors().GetParamColor(index));
      const Rect part{slot.x, std::max(below, slot.y), 3, slot.y + slot.height - std::max(below, slot.y)};
      painter.FillSolidRect(part, gainColor, clip);
      DrawTintedEdgeShade(painter, kShadeAllSides, part, clip, gainColor);
    }
  }

  // The cap, with the gain written on it when there is no value row.
  const bool held = EditOwnerOf(*fader, TrackEditedValue::kGain) != nullptr;
  // The held face follows the track's edit owner and not this strip's drag mode, so the cap shows
  // as held whoever is editing the gain.
  PaintCap(painter, clip, {f.x, capTop, f.width, capHeight}, true, held, rows.valueRowHeight > 0 ? 160 : 255,
           MixerGainText(fader->GetGain(), true), fader->silent);
}
