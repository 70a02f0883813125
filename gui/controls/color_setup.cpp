/*
 * Holds the colour choices, loads and saves them by key, and keeps the derived colours in step.
 * Loading fills the theme palette first, because automatic values are computed from it, then the
 * timeline fill, on which the grid and the blended play and record shades depend. SetColor is the
 * centre of the shade sets: a change to one base colour passes on to its lighter and blended
 * partners. Load writes palette entries without touching the panel and selection shade sets, so
 * RebuildPaletteShades has to follow it.
 */
#include "gui/controls/color_setup.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "core/setup/ini_file.h"
#include "core/setup/setup_value_text.h"

namespace {

constexpr std::string_view kSection = "Colors";
constexpr int kLightenedStep = 20;
constexpr int kKnobLightness = 50;
constexpr int kGridLightness = -80;
constexpr int kFillBlendAmount = 64;
constexpr int kMaxOpacity = 100;

// The theme colours, in palette order; each names where its entry comes
// from when the key is missing from a file that has the panel key.
enum class PaletteDefault { kNone, kSystemEntry, kLightenedPanel };
struct PaletteKey {
  const char* key;
  PaletteDefault fallback;
  // Read only for kSystemEntry rows: the index of the palette entry whose value is copied.
  int systemEntry;
};
// The position in this table is the palette index for both Load and Save, so rows cannot be
// reordered freely. The panel row has to come first, because the fallbacks of the later rows
// depend on whether it was read.
constexpr PaletteKey kPaletteKeys[] = {
    {"SysColorPanelBG", PaletteDefault::kNone, 0},
    {"SysColorListBG", PaletteDefault::kSystemEntry, 17},
    {"SysColorButton", PaletteDefault::kLightenedPanel, 0},
    {"SysColorText", PaletteDefault::kSystemEntry, 19},
    {"SysColorSelect", PaletteDefault::kSystemEntry, 20},
    {"SysColorSelectText", PaletteDefault::kSystemEntry, 21},
    {"SysColorSelect2", PaletteDefault::kSystemEntry, 22},
    {"SysColorSelect2Text", PaletteDefault::kSystemEntry, 23},
};

struct StateColorKey {
  const char* key;
  int set;
  ColorValue startupDefault;
};
// Red is the lowest byte of a colour value: 0x002020E0 is red 224, green 32, blue 32.
constexpr StateColorKey kStateColorKeys[] = {
    {"ColorPlay", ColorSetup::kPlayShades, 0x0000FF40},   {"ColorEdit", ColorSetup::kEditShades, 0x0000FF40},
    {"ColorBounce", ColorSetup::kBounceShades, 0x0000FF40}, {"ColorSolo", ColorSetup::kSoloShades, 0x0000FF40},
    {"ColorMute", ColorSetup::kMuteShades, 0x0000E0FF},   {"ColorRecord", ColorSetup::kRecordShades, 0x002020E0},
};

using Opacity = std::uint8_t ColorSetup::*;
struct OpacityKey {
  const char* key;
  // A pointer to the member lets loading and saving share one table of keys.
  Opacity field;
};
constexpr OpacityKey kOpacityKeys[] = {
    {"TrackColorOpacity", &ColorSetup::TrackColorOpacity},
    {"TrackHeaderColorOpacity", &ColorSetup::TrackHeaderColorOpacity},
    {"TrackLaneColorOpacity", &ColorSetup::TrackLaneColorOpacity},
};

// The automatic value FFFFFFFF fails this test as palette references do, so neither can be stored
// as a palette entry from a file.
constexpr bool IsDirectColor(ColorValue color) { return (color >> 24) == 0; }
constexpr bool IsGrey(ColorValue color) { return RedOf(color) == GreenOf(color) && GreenOf(color) == BlueOf(color); }
ColorValue Lightened(ColorValue color) { return AdjustColorLightness(color, kLightenedStep); }
ColorValue PaletteValue(int entry) { return CurrentThemePalette().Get(entry); }
ColorValue AutomaticKnobColor() { return AdjustColorLightness(ThemeColorRef(ThemePalette::kPanelBackground), kKnobLightness); }

// A missing key and text that does not parse both give no value, so callers treat them alike and
// keep or derive the colour.
std::optional<ColorValue> ReadColor(IniFile& file, const char* key) {
  const std::optional<std::string> text = file.GetValue(kSection, key);
  return text ? ParseHexSetupValue(*text) : std::nullopt;
}

// The number stays 64 bits wide so that callers can check or clamp its range before narrowing it.
std::optional<std::int64_t> ReadNumber(IniFile& file, const char* key) {
  const std::optional<std::string> text = file.GetValue(kSection, key);
  return text ? ParseDecimalSetupValue(*text) : std::nullopt;
}

// The theme colours; true when the panel key was read (whatever its value).
bool LoadPaletteKeys(IniFile& file) {
  ThemePalette& palette = CurrentThemePalette();
  bool panelPresent = false;
  for (int entry = 0; entry < static_cast<int>(std::size(kPaletteKeys)); ++entry) {
    const PaletteKey& key = kPaletteKeys[entry];
    const std::optional<ColorValue> read = ReadColor(file, key.key);
    if (entry == ThemePalette::kPanelBackground) panelPresent = read.has_value();
    if (read) {
      // A value that is not a direct colour leaves the entry as it was, yet still counts as read,
      // so no fallback is applied either.
      if (IsDirectColor(*read) && *read != palette.Get(entry)) palette.Set(entry, *read);
      continue;
    }
    // Without the panel key the file is taken to say nothing about missing theme colours, and
    // their entries stay. With it, each missing entry is derived, so that colours of the previous
    // theme do not mix with the new panel.
    if (!panelPresent) continue;
    if (key.fallback == PaletteDefault::kSystemEntry) palette.Set(entry, palette.Get(key.systemEntry));
    // Entry 0 has already been loaded in this same loop, so the result follows the new panel
    // colour.
    if (key.fallback == PaletteDefault::kLightenedPanel) palette.Set(entry, Lightened(palette.Get(0)));
  }
  return panelPresent;
}

}  // namespace

ColorSetup::ColorSetup() {
  for (ShadeSet& set : shadeSets) set.fill(kAutomaticColor);
}

void ColorSetup::SetStartupDefaults() {
  sliderKnobColor = AutomaticKnobColor();
  // The fill comes before the grid, which is computed from it, and before the state colours, whose
  // SetColor calls blend play and record over it.
  SetTimelineFill(kAutomaticColor);
  timelineText = PaletteValue(ThemePalette::kText);
  timelineGrid = AdjustColorLightness(timelineFill, kGridLightness);
  trackColor = PaletteValue(ThemePalette::kPanelBackground);
  overloadColor = 0x000000FF;
  for (const StateColorKey& key : kStateColorKeys) SetColor(key.set, key.startupDefault);
  SetParamColors(0x0000D0FF, 0x0080E8FF);
  SetMeterColors(0x0060A0A0, 0x0060E0A0);
}

void ColorSetup::RebuildPaletteShades() {
  // Passing references makes each set resolve to the palette as it stands now. A changed panel
  // colour also recomputes the two track colours, and a changed selection colour its lighter set.
  SetColor(kPanelShades, ThemeColorRef(ThemePalette::kPanelBackground));
  SetColor(kSelectionShades, ThemeColorRef(ThemePalette::kSelection));
  SetColor(kSecondSelectionShades, ThemeColorRef(ThemePalette::kSecondSelection));
}

void ColorSetup::Load(IniFile& file) {
  const bool panelPresent = LoadPaletteKeys(file);

  const std::optional<ColorValue> knob = ReadColor(file, "ColorSliderKnob");
  // An explicit automatic value and a missing key beside a present panel key both derive the knob
  // from the new panel. With neither key in the file the knob stays.
  if (knob) sliderKnobColor = *knob == kAutomaticColor ? AutomaticKnobColor() : *knob;
  else if (panelPresent) sliderKnobColor = AutomaticKnobColor();

  const std::optional<ColorValue> fill = ReadColor(file, "ColorTimelineFill");
  if (fill) SetTimelineFill(*fill);

  if (const std::optional<ColorValue> text = ReadColor(file, "ColorTimelineText"))
    timelineText = *text == kAutomaticColor ? PaletteValue(ThemePalette::kText) : *text;

  const std::optional<ColorValue> grid = ReadColor(file, "ColorTimelineGrid");
  // Computed after the fill has been applied, so it matches the new one. It is used when the grid
  // key says automatic, and also when the file gives a fill but no grid, so that an old grid does
  // not stay on a new fill.
  const ColorValue automaticGrid = AdjustColorLightness(timelineFill, kGridLightness);
  if (grid) timelineGrid = *grid == kAutomaticColor ? automaticGrid : *grid;
  else if (fill) timelineGrid = automaticGrid;

  if (const std::optional<ColorValue> track = ReadColor(file, "ColorTrack"))
    trackColor = *track == kAutomaticColor ? PaletteValue(ThemePalette::kPanelBackground) : ResolveThemeColor(*track);

  for (const StateColorKey& key : kStateColorKeys)
    if (const std::optional<ColorValue> color = ReadColor(file, key.key)) SetColor(key.set, *color);

  if (const std::optional<ColorValue> overload = ReadColor(file, "ColorOverload")) overloadColor = *overload;

  // An end missing from the file keeps its current colour, so a file may change just one end of a
  // gradient.
  const ColorValue paramLow = ReadColor(file, "ColorParamLo").value_or(paramGradient.front());
  const ColorValue paramHigh = ReadColor(file, "ColorParamHi").value_or(paramGradient.back());
  SetParamColors(paramLow, paramHigh);
  const ColorValue meterLow = ReadColor(file, "ColorMeterLo").value_or(meterGradient.front());
  const ColorValue meterHigh = ReadColor(file, "ColorMeterHi").value_or(meterGradient.back());
  SetMeterColors(meterLow, meterHigh);

  // Capped before narrowing, so that 356 does not come back as 100 - 256.
  for (const OpacityKey& key : kOpacityKeys)
    if (const std::optional<std::int64_t> number = ReadNumber(file, key.key))
      this->*key.field = static_cast<std::uint8_t>(std::clamp<std::int64_t>(*number, 0, kMaxOpacity));

  const auto readOffset = [&](const char* key, std::int32_t& offset, ColorValue& derived) {
    const std::optional<std::int64_t> number = ReadNumber(file, key);
    // The range is checked before the cast to 32 bits; a number outside it is ignored, not
    // clamped. An unchanged offset leaves the derived colour alone, even if the panel entry has
    // changed; RecomputeTrackColors takes care of that case.
    if (!number || *number < INT32_MIN || *number > INT32_MAX || *number == offset) return;
    offset = static_cast<std::int32_t>(*number);
    derived = TrackColorForOffset(offset);
  };
  readOffset("GroupTrackLumOffset", GroupTrackLumOffset, groupTrackColor);
  readOffset("ParamTrackLumOffset", ParamTrackLumOffset, paramTrackColor);
}

void ColorSetup::Save(IniFile& file) const {
  const auto write = [&](const char* key, ColorValue color) { file.SetValue(kSection, key, FormatHexSetupValue(color)); };
  // Only chosen colours are written; lighter sets, blends and track colours are derived again.
  // Automatic choices for fill, knob, text and grid were replaced by real colours when set, so
  // those are what the file receives.
  for (int entry = 0; entry < static_cast<int>(std::size(kPaletteKeys)); ++entry)
    write(kPaletteKeys[entry].key, PaletteValue(entry));
  write("ColorSliderKnob", sliderKnobColor);
  write("ColorTimelineFill", timelineFill);
  write("ColorTimelineText", timelineText);
  write("ColorTimelineGrid", timelineGrid);
  write("ColorTrack", trackColor);
  for (const StateColorKey& key : kStateColorKeys) write(key.key, BaseColor(key.set));
  write("ColorOverload", overloadColor);
  write("ColorParamLo", paramGradient.front());
  write("ColorParamHi", paramGradient.back());
  write("ColorMeterLo", meterGradient.front());
  write("ColorMeterHi", meterGradient.back());
  for (const OpacityKey& key : kOpacityKeys) file.SetInt(kSection, key.key, this->*key.field);
  file.SetInt(kSection, "GroupTrackLumOffset", GroupTrackLumOffset);
  file.SetInt(kSection, "ParamTrackLumOffset", ParamTrackLumOffset);
}

bool ColorSetup::SetColor(int set, ColorValue color) {
  // Stops before any rebuild, so partner sets are not refreshed either. This is why
  // SetTimelineFill renews the blends itself when only the fill changes.
  if (ResolveThemeColor(color) == BaseColor(set)) return false;
  MakeColorShades(shadeSets[static_cast<std::size_t>(set)], color);
  switch (set) {
    case kPanelShades:
      RecomputeTrackColors();
      break;
    case kSelectionShades:
    case kTimelineShades:
    case kPlayOnTimelineShades:
    case kRecordOnTimelineShades:
      // Relies on each lighter set being numbered directly after its base set. The nested call
      // ends there, because lighter sets fall to the default case.
      SetColor(set + 1, Lightened(color));
      break;
    case kPlayShades:
    case kRecordShades:
      SetColor(set + 1, Lightened(color));
      // The blended set has a lighter partner too, so one new play colour can rebuild four sets:
      // 6, 7, 14 and 15.
      SetBlendWithFill(set == kPlayShades ? kPlayOnTimelineShades : kRecordOnTimelineShades, color);
      break;
    default:
      break;
  }
  return true;
}

bool ColorSetup::SetTimelineFill(ColorValue color) {
  if (color == kAutomaticColor) color = PaletteValue(ThemePalette::kPanelBackground);
  if (color == timelineFill) return false;
  // Has to be stored before the blends below, since SetBlendWithFill reads it.
  timelineFill = color;
  SetColor(kTimelineShades, color);
  SetBlendWithFill(kPlayOnTimelineShades, BaseColor(kPlayShades));
  SetBlendWithFill(kRecordOnTimelineShades, BaseColor(kRecordShades));
  return true;
}

bool ColorSetup::SetParamColors(ColorValue low, ColorValue high) { return SetColorGradient(paramGradient, low, high); }
bool ColorSetup::SetMeterColors(ColorValue low, ColorValue high) { return SetColorGradient(meterGradient, low, high); }

void ColorSetup::SetBlendWithFill(int set, ColorValue color) {
  SetColor(set, BlendColors(timelineFill, color, kFillBlendAmount));
}

ColorValue ColorSetup::TrackColorForOffset(std::int32_t offset) const {
  const ColorValue panel = ThemeColorRef(ThemePalette::kPanelBackground);
  // Offset 0 returns the panel colour exactly, without the rounding of a trip through HSL.
  return offset == 0 ? ResolveThemeColor(panel) : AdjustColorLightness(panel, offset);
}

void ColorSetup::RecomputeTrackColors() {
  groupTrackColor = TrackColorForOffset(GroupTrackLumOffset);
  paramTrackColor = TrackColorForOffset(ParamTrackLumOffset);
}

bool SetColorGradient(ColorSetup::Gradient& gradient, ColorValue low, ColorValue high) {
  if (low == gradient.front() && high == gradient.back()) return false;
  const ColorValue lowColor = ResolveThemeColor(low);
  const ColorValue highColor = ResolveThemeColor(high);
  const HslColor from = RgbToHsl(lowColor);
  const HslColor to = RgbToHsl(highColor);
  // A grey end has no hue of its own: it takes the other end's.
  const int startHue = IsGrey(lowColor) ? to.hue : from.hue;
  // With a grey high end the low end's hue is kept throughout; otherwise the high end's own hue is
  // used, which is 0 when both are grey.
  const int endHue = IsGrey(lowColor) || !IsGrey(highColor) ? to.hue : from.hue;
  // The extra 1 makes up for dividing by 256 when a value rises. From lightness 100 to 200 the
  // span is 101, so k = 128 gives 150 and k = 254 reaches 200; a span of 100 would stop at 199.
  const int hueSpan = endHue - startHue + 1;
  const int saturationSpan = to.saturation - from.saturation + 1;
  const int lightnessSpan = to.lightness - from.lightness + 1;
  for (int k = 1; k < ColorSetup::kGradientSize - 1; ++k)
    gradient[static_cast<std::size_t>(k)] =
        HslToRgb(startHue + k * hueSpan / 256, from.saturation + k * saturationSpan / 256, from.lightness + k * lightnessSpan / 256);
  gradient.front() = low;
  gradient.back() = high;
  return true;
}
