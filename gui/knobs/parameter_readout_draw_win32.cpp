// Draws a readout: label, value text and knob, or the compact row with a
// slider.
#include <windows.h>

#include <string>

#include "core/system/font.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/controls/color_setup.h"
#include "gui/images/image_registry.h"
#include "gui/knobs/parameter_readout.h"
#include "gui/painter/painter.h"
#include "model/tracks/track.h"

namespace {

constexpr ColorValue kNoReadoutColor = 0xFFFFFFFF;

struct ReadoutTextColors {
  bool draw = false;
  ColorValue value = 0;
  ColorValue label = 0;
};

ReadoutTextColors TextColorsOf(ColorValue text, ColorValue background, bool dimmed) {
  if (text == kNoReadoutColor) return {};
  if (dimmed) {
    const ColorValue grey = BlendColors(text, background, 160);
    return {true, grey, grey};
  }
  return {true, ResolveThemeColor(text), BlendColors(text, background, 128)};
}

void DrawReadoutText(Painter& painter, const Rect& area, const Rect& clip, std::uint32_t flags, const std::wstring& text,
                     ColorValue color) {
  painter.SetColor(color);
  painter.DrawText(area, clip, flags, text.data(), text.size());
}

std::int32_t WidthOf(Painter& painter, const wchar_t* text) {
  return painter.TextWidth(text, std::wcslen(text));
}

bool FaderControlEnabled(ReadoutKind kind, const Track& track) {
  if (kind == ReadoutKind::kPan) return track.Properties().panEnabled;
  return (kind == ReadoutKind::kGain || kind == ReadoutKind::kSend) && track.Properties().gainEnabled;
}

}  // namespace

std::int32_t MeasureReadoutValueWidth(const wchar_t* sample) {
  Painter painter;
  painter.InitMemory();
  painter.SelectFont(DefaultFont());
  const std::int32_t width = WidthOf(painter, sample);
  painter.Finish();
  return width + 5;
}

void ParameterReadout::Draw(Painter& painter, LockToken&, const Track& track, ColorValue background, ColorValue frame,
                            ColorValue text, const Rect& clip, const ColorSetup& colors) {
  Rect grown{rect.x - 1, rect.y - 1, rect.width + 2, rect.height + 2};
  Rect visible = grown;
  if (!knob || !IntersectRect(visible, clip)) return;
  if (frame != kNoReadoutColor) painter.DrawFrame(grown, frame, clip);
  knob->color = colors.shadeSets[ColorSetup::kPanelShades][1];
  const std::int32_t value = ReadTrackValue(kind, track);
  const ReadoutTextColors textColors = TextColorsOf(text, background, IsDimmed(track));
  if (textColors.draw) {
    painter.SelectFont(DefaultFont());
    const ReadoutKindInfo& info = InfoOf(kind);
    if (showLabel) {
      const std::int32_t labelWidth = WidthOf(painter, info.label);
      if (rect.width - rect.height - WidthOf(painter, info.widestSample) - 5 >= labelWidth + 3)
        DrawReadoutText(painter, {rect.x + 3, rect.y, rect.width - 6, rect.height}, clip, kTextCenterVertically,
                        info.label, textColors.label);
    }
    const std::int32_t valueWidth = rect.width - rect.height - 5;
    if (valueWidth > 0)
      DrawReadoutText(painter, {rect.x, rect.y, valueWidth, rect.height}, clip, valueTextFlags,
                      FormatReadoutValue(kind, value), textColors.value);
  }
  knob->DrawFrame(painter, value, clip, colors);
}

void ParameterReadout::DrawCompact(Painter& painter, LockToken&, const Track& track, ColorValue background,
                                   ColorValue frame, ColorValue text, const Rect& clip, const ColorSetup& colors) {
  Rect grown{rect.x - 1, rect.y - 1, rect.width + 2, rect.height + 2};
  Rect visible = grown;
  if (!slider || !IntersectRect(visible, clip)) return;
  if (frame != kNoReadoutColor) painter.DrawFrame(grown, frame, clip);
  const std::int32_t value = ReadTrackValue(kind, track);
  const bool lighter = slider->dragging || FaderControlEnabled(kind, track);
  // A dragging readout keeps its full colours.
  const ReadoutTextColors textColors = TextColorsOf(text, background, !slider->dragging && IsDimmed(track));
  painter.SelectFont(DefaultFont());
  if (textColors.draw && showLabel) {
    const ReadoutKindInfo& info = InfoOf(kind);
    const std::int32_t room = rect.width - sliderAreaWidth;
    if (room >= WidthOf(painter, info.label) + 3)
      DrawReadoutText(painter, {rect.x + 3, rect.y, room - 3, rect.height}, clip, kTextCenterVertically, info.label,
                      textColors.label);
  }
  if (slider->trackRect.width > 0) {
    if (ImageRegistry* registry = CurrentImageRegistry()) slider->UpdateImages(*registry, colors.sliderKnobColor, {});
    slider->Draw(painter, value, background, lighter, clip, colors);
  }
  if (!textColors.draw) return;
  Rect area;
  if (valueTextWidth != 0) {
    const std::int32_t column = std::min(valueTextWidth, sliderAreaWidth) - 5;
    area = {rect.Right() - 3 - column, rect.y, column, rect.height};
  } else {
    const Rect knobRect = slider->KnobRect(value);
    area = {knobRect.x + 2, knobRect.y, knobRect.width - 4, knobRect.height};
  }
  if (area.width < 12) return;
  DrawReadoutText(painter, area, clip, valueTextWidth != 0 ? valueTextFlags : kTextCenterHorizontally | kTextCenterVertically,
                  FormatReadoutValue(kind, value), textColors.value);
}
