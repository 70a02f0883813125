/*
 * Maps target ids to the places where the colour setup keeps its colours. Reading and writing go
 * through the same three steps: palette entries first, then the base colours of shade sets, then
 * single members and gradient ends. A new target needs its id in the matching helper or in both
 * switches, and within the range IsColorTarget checks.
 */
#include "pages/inspector/color_picker_targets.h"

#include "gui/controls/color_arithmetic.h"
#include "gui/controls/color_setup.h"

namespace {

// The targets that are theme palette entries, by target id.
int PaletteEntry(int target) {
  switch (target) {
    case 32886: return ThemePalette::kPanelBackground;
    case 32887: return ThemePalette::kListBackground;
    case 32888: return ThemePalette::kButtonFace;
    case 32890: return ThemePalette::kText;
    case 32891: return ThemePalette::kSelection;
    case 32892: return ThemePalette::kSelectionText;
    case 32893: return ThemePalette::kSecondSelection;
    case 32894: return ThemePalette::kSecondSelectionText;
    // -1 marks an id of another group. The callers test for >= 0, since 0 can be a valid entry.
    default: return -1;
  }
}

// The targets that are the base colours of shade sets.
int ShadeSetOf(int target) {
  switch (target) {
    case 32899: return ColorSetup::kPlayShades;
    case 32900: return ColorSetup::kEditShades;
    case 32901: return ColorSetup::kBounceShades;
    case 32902: return ColorSetup::kSoloShades;
    case 32903: return ColorSetup::kMuteShades;
    case 32904: return ColorSetup::kRecordShades;
    default: return -1;
  }
}

// The result reports a real change, which spares the caller from applying the appearance again for
// an equal colour.
bool Store(ColorValue& member, ColorValue color) {
  if (member == color) return false;
  member = color;
  return true;
}

constexpr std::size_t kGradientTop = ColorSetup::kGradientSize - 1;

}  // namespace

// The range includes the track target, for which the setup functions below find no entry and give
// kNoColor or false.
bool IsColorTarget(int commandId) { return commandId >= kFirstColorTarget && commandId <= kLastColorTarget; }

ColorValue ReadSetupTargetColor(int target, const ColorSetup& colors, const ThemePalette& palette) {
  if (const int entry = PaletteEntry(target); entry >= 0) return palette.Get(entry);
  if (const int set = ShadeSetOf(target); set >= 0) return colors.BaseColor(set);
  switch (target) {
    case 32889: return colors.sliderKnobColor;
    case 32895: return colors.timelineFill;
    case 32896: return colors.timelineText;
    case 32897: return colors.timelineGrid;
    case 32898: return colors.trackColor;
    case 32905: return colors.overloadColor;
    case 32906: return colors.paramGradient[0];
    case 32907: return colors.paramGradient[kGradientTop];
    case 32908: return colors.meterGradient[0];
    case 32909: return colors.meterGradient[kGradientTop];
    default: return kNoColor;
  }
}

bool WriteSetupTargetColor(int target, ColorValue color, ColorSetup& colors, ThemePalette& palette) {
  // The panel colour is the base for the automatic slider knob and track colours.
  const ColorValue panel = palette.Get(ThemePalette::kPanelBackground);
  // The limit in this branch refuses kNoColor as well as references: 0xFFFFFF is the highest
  // colour accepted, and palette entries have no automatic colour here.
  if (const int entry = PaletteEntry(target); entry >= 0) {
    // A palette entry never refers to another one.
    if (color >= 0x1000000 || palette.Get(entry) == color) return false;
    return palette.Set(entry, color);
  }
  if (const int set = ShadeSetOf(target); set >= 0) return colors.SetColor(set, color);
  switch (target) {
    // Automatic means the panel colour with its lightness adjusted by 50.
    case 32889: return Store(colors.sliderKnobColor, color == kNoColor ? AdjustColorLightness(panel, 50) : color);
    case 32895: return colors.SetTimelineFill(color);
    case 32896: return Store(colors.timelineText, color == kNoColor ? ThemeColorRef(ThemePalette::kText) : color);
    // The automatic text colour is stored as a reference, so it follows later changes of the
    // palette's text entry.
    case 32897:
      // Derived from the fill as it stands at this call.
      return Store(colors.timelineGrid, color == kNoColor ? AdjustColorLightness(colors.timelineFill, -80) : color);
    // Resolved before storing, so unlike the timeline text this member holds no palette reference
    // and keeps its colour when the palette changes.
    case 32898: return Store(colors.trackColor, ResolveThemeColor(color == kNoColor ? panel : color));
    // No automatic colour is derived here: kNoColor is stored as given.
    case 32905: return Store(colors.overloadColor, color);
    // Each gradient is set by both ends at once, so the end not being edited is passed back with
    // its present value.
    case 32906: return colors.SetParamColors(color, colors.paramGradient[kGradientTop]);
    case 32907: return colors.SetParamColors(colors.paramGradient[0], color);
    case 32908: return colors.SetMeterColors(color, colors.meterGradient[kGradientTop]);
    case 32909: return colors.SetMeterColors(colors.meterGradient[0], color);
    default: return false;
  }
}
