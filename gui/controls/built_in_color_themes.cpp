/*
 * Builds the text of a built-in theme from one table whose rows hold a key and one value per
 * theme. The function writes a fixed header, then a key=value line for each row, taking the same
 * column throughout, so the themes share their keys and key order. Values are strings copied as
 * they stand, without parsing.
 */
#include "gui/controls/built_in_color_themes.h"

namespace {

// Column theme - 1 belongs to a theme. A row with too few strings would compile and leave null
// pointers, which append cannot take.
struct ThemeKey {
  const char* key;
  const char* values[kBuiltInColorThemeCount];
};

constexpr ThemeKey kThemeKeys[] = {
    {"SysColorPanelBG", {"008C8C8C", "00333333", "00EEEEEE"}},
    {"SysColorListBG", {"00C8C8C8", "00666666", "00FFFFFF"}},
    {"SysColorButton", {"009C9C9C", "00474747", "00D4D4D4"}},
    {"SysColorText", {"00000000", "00DDDDDD", "00000000"}},
    {"SysColorSelect", {"00FF9933", "00FF9933", "00444444"}},
    {"SysColorSelectText", {"00FFFFFF", "00FFFFFF", "00FFFFFF"}},
    {"SysColorSelect2", {"00F8C491", "00F8C491", "00787878"}},
    {"SysColorSelect2Text", {"00FFFFFF", "00FFFFFF", "00FFFFFF"}},
    {"ColorSliderKnob", {"00C8C8C8", "00656565", "005F5F5F"}},
    {"ColorTimelineFill", {"00303030", "002F2F2F", "00FFFFFF"}},
    {"ColorTimelineText", {"00FFFFFF", "00FFFFFF", "00000000"}},
    {"ColorTrack", {"00796860", "00303030", "00C0C0C0"}},
    {"ColorPlay", {"0000FF40", "0000A6FF", "00FF6666"}},
    {"ColorEdit", {"0000FF40", "0000A6FF", "00FF6666"}},
    {"ColorBounce", {"00D8D8D8", "0000A6FF", "005F5F5F"}},
    {"ColorSolo", {"0000FF40", "0000A6FF", "00FF5E5E"}},
    {"ColorMute", {"0000E0FF", "0060FFFF", "00C69A84"}},
    {"ColorRecord", {"002020E0", "001818C0", "002020E0"}},
    {"ColorOverload", {"000000FF", "000000FF", "000000FF"}},
    {"ColorParamLo", {"00BBBBBB", "00005288", "00DA6221"}},
    {"ColorParamHi", {"00FFFFFF", "0088D6FF", "00FBCB9F"}},
    {"ColorMeterLo", {"0020A060", "00005288", "00A2271E"}},
    {"ColorMeterHi", {"0060E0A0", "0088D6FF", "00E4675C"}},
    {"TrackColorOpacity", {"100", "50", "25"}},
    {"TrackHeaderColorOpacity", {"20", "20", "0"}},
    {"TrackLaneColorOpacity", {"10", "10", "10"}},
    {"GroupTrackLumOffset", {"-20", "-20", "-20"}},
    {"ParamTrackLumOffset", {"20", "20", "20"}},
    {"SliderKnobGlass", {"0", "0", "1"}},
    {"SliderKnobRound", {"1", "1", "1"}},
};

}  // namespace

std::string BuiltInColorThemeText(int theme) {
  // Numbers such as 0 or 4 end here, which also keeps theme - 1 inside the columns.
  if (theme < 1 || theme > kBuiltInColorThemeCount) return {};
  std::string text = "[Identity]\r\nApplicationName=Tarvik\r\n[Colors]\r\n";
  // For theme 2 the first row gives SysColorPanelBG=00333333.
  for (const ThemeKey& key : kThemeKeys) text.append(key.key).append("=").append(key.values[theme - 1]).append("\r\n");
  return text;
}
