/*
 * Converts between a colour setup with the current theme palette and the flat values that a dialog
 * edits. One table ties each row to its control ids and its source. Reading looks up each source
 * and resolves the colour; applying first writes the palette rows and then builds a new setup,
 * since derived colours are computed from the palette just written. Applying changes the shared
 * palette at once, while the setup is only returned to the caller.
 */
#include "dialogs/app/colors_dialog_values.h"

#include <algorithm>

namespace {

constexpr int kKnobLightness = 50;
constexpr int kGridLightness = -80;
constexpr int kMaxOpacity = 100;

using S = ColorRowSource;

// Tests the top byte: 0x00336699 is plain, 0x01336699 is not.
bool IsPlain(ColorValue color) { return (color >> 24) == 0; }

ColorValue OrDerived(ColorValue color, ColorValue derived) { return color == kAutomaticColor ? derived : color; }

// A typed opacity taken as an unsigned byte and held to 100.
std::uint8_t Opacity(int value) {
  // The value wraps to a byte before the cap: 150 gives 100, 256 gives 0, and -1 becomes 255 and
  // then 100.
  return static_cast<std::uint8_t>(std::min<int>(kMaxOpacity, static_cast<std::uint8_t>(value)));
}

ColorValue StoredColor(const ColorSetup& setup, const ColorRow& row) {
  switch (row.source) {
    case S::kPalette: return CurrentThemePalette().Get(row.paletteEntry);
    case S::kSliderKnob: return setup.sliderKnobColor;
    case S::kTimelineFill: return setup.timelineFill;
    case S::kTimelineText: return setup.timelineText;
    case S::kTimelineGrid: return setup.timelineGrid;
    case S::kTrack: return setup.trackColor;
    case S::kPlay: return setup.BaseColor(ColorSetup::kPlayShades);
    case S::kEdit: return setup.BaseColor(ColorSetup::kEditShades);
    case S::kBounce: return setup.BaseColor(ColorSetup::kBounceShades);
    case S::kSolo: return setup.BaseColor(ColorSetup::kSoloShades);
    case S::kMute: return setup.BaseColor(ColorSetup::kMuteShades);
    case S::kRecord: return setup.BaseColor(ColorSetup::kRecordShades);
    case S::kOverload: return setup.overloadColor;
  }
  // The switch names each source and has no default, so a compiler can warn when a source is added
  // without a case.
  return kAutomaticColor;
}

// Returns the first row with the source, so it suits only sources that have a single row; kPalette
// has eight and is read by the loop in ApplyColorDialogValues instead.
ColorValue RowValue(const ColorDialogValues& values, ColorRowSource source) {
  for (int i = 0; i < kColorRowCount; ++i)
    if (kColorRows[static_cast<std::size_t>(i)].source == source) return values.rows[static_cast<std::size_t>(i)];
  return kAutomaticColor;
}

}  // namespace

// A row's position here is also its index in ColorDialogValues::rows and in the dialog's fields,
// so an order change carries over to both. Removing a row without lowering kColorRowCount would
// leave a zeroed one, which counts as a palette row.
const std::array<ColorRow, kColorRowCount> kColorRows{{
    {2128, 2129, S::kPalette, ThemePalette::kPanelBackground},
    {2111, 2112, S::kPalette, ThemePalette::kListBackground},
    {2101, 2102, S::kPalette, ThemePalette::kButtonFace},
    {2107, 2108, S::kSliderKnob, 0},
    {2149, 2150, S::kPalette, ThemePalette::kText},
    {2139, 2140, S::kPalette, ThemePalette::kSelection},
    {2141, 2142, S::kPalette, ThemePalette::kSelectionText},
    {2143, 2144, S::kPalette, ThemePalette::kSecondSelection},
    {2145, 2146, S::kPalette, ThemePalette::kSecondSelectionText},
    {2151, 2152, S::kTimelineFill, 0},
    {2155, 2156, S::kTimelineText, 0},
    {2153, 2154, S::kTimelineGrid, 0},
    {2157, 2158, S::kTrack, 0},
    {2135, 2136, S::kPlay, 0},
    {2103, 2104, S::kEdit, 0},
    {2099, 2100, S::kBounce, 0},
    {2147, 2148, S::kSolo, 0},
    {2122, 2123, S::kMute, 0},
    {2137, 2138, S::kRecord, 0},
    {2126, 2127, S::kOverload, 0},
}};

ColorDialogValues ReadColorDialogValues(const ColorSetup& setup) {
  ColorDialogValues values;
  for (int i = 0; i < kColorRowCount; ++i) {
    const ColorRow& row = kColorRows[static_cast<std::size_t>(i)];
    values.rows[static_cast<std::size_t>(i)] = ResolveThemeColor(StoredColor(setup, row));
  }
  // Only the two ends of each gradation are edited; applying passes just these to the setup.
  values.paramLow = setup.paramGradient.front();
  values.paramHigh = setup.paramGradient.back();
  values.meterLow = setup.meterGradient.front();
  values.meterHigh = setup.meterGradient.back();
  values.trackOpacity = setup.TrackColorOpacity;
  values.headerOpacity = setup.TrackHeaderColorOpacity;
  values.laneOpacity = setup.TrackLaneColorOpacity;
  values.groupLuminance = setup.GroupTrackLumOffset;
  values.paramLuminance = setup.ParamTrackLumOffset;
  return values;
}

ColorSetup ApplyColorDialogValues(const ColorDialogValues& values) {
  ThemePalette& palette = CurrentThemePalette();
  for (int i = 0; i < kColorRowCount; ++i) {
    const ColorRow& row = kColorRows[static_cast<std::size_t>(i)];
    const ColorValue color = values.rows[static_cast<std::size_t>(i)];
    // A palette row that is not plain is skipped, and its entry keeps the colour it had.
    if (row.source == S::kPalette && IsPlain(color)) palette.Set(row.paletteEntry, color);
  }
  // Read after the loop, so that an automatic slider knob or track colour follows a panel colour
  // changed in the same call.
  const ColorValue panel = palette.Get(ThemePalette::kPanelBackground);

  ColorSetup setup;
  setup.sliderKnobColor = OrDerived(RowValue(values, S::kSliderKnob), AdjustColorLightness(panel, kKnobLightness));
  // The fill is set before the grid, because an automatic grid colour is derived from
  // setup.timelineFill.
  setup.SetTimelineFill(RowValue(values, S::kTimelineFill));
  setup.timelineText = OrDerived(RowValue(values, S::kTimelineText), palette.Get(ThemePalette::kText));
  setup.timelineGrid =
      OrDerived(RowValue(values, S::kTimelineGrid), AdjustColorLightness(setup.timelineFill, kGridLightness));
  setup.trackColor = ResolveThemeColor(OrDerived(RowValue(values, S::kTrack), panel));
  setup.SetColor(ColorSetup::kPlayShades, ResolveThemeColor(RowValue(values, S::kPlay)));
  setup.SetColor(ColorSetup::kRecordShades, ResolveThemeColor(RowValue(values, S::kRecord)));
  setup.SetColor(ColorSetup::kEditShades, RowValue(values, S::kEdit));
  setup.SetColor(ColorSetup::kBounceShades, RowValue(values, S::kBounce));
  setup.SetColor(ColorSetup::kSoloShades, RowValue(values, S::kSolo));
  setup.SetColor(ColorSetup::kMuteShades, RowValue(values, S::kMute));
  setup.overloadColor = RowValue(values, S::kOverload);
  setup.SetParamColors(values.paramLow, values.paramHigh);
  setup.SetMeterColors(values.meterLow, values.meterHigh);
  setup.TrackColorOpacity = Opacity(values.trackOpacity);
  setup.TrackHeaderColorOpacity = Opacity(values.headerOpacity);
  setup.TrackLaneColorOpacity = Opacity(values.laneOpacity);
  // The offsets may be negative, so they do not go through Opacity; they must be set before the
  // shades are rebuilt.
  setup.GroupTrackLumOffset = values.groupLuminance;
  setup.ParamTrackLumOffset = values.paramLuminance;
  // The panel, selection and second selection shades follow the palette;
  // building the panel's also derives the group and parameter track colours
  // from the offsets.
  setup.RebuildPaletteShades();
  return setup;
}
