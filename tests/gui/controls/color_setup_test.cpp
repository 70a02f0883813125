/*
 * Checks how the colour setup gets its defaults, loads and saves a [Colors] section, and derives
 * shade sets and gradients from base colours. Loading writes to two places: theme colour keys go
 * into the shared current palette, the other keys into the ColorSetup object. Many defaults are
 * computed from the palette, so its entries have to be in place before defaults or a load are
 * requested, and tests that load repeatedly reset it in between. The last test takes every
 * built-in theme through load and save.
 */
#include "gui/controls/color_setup.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "core/setup/ini_file.h"
#include "core/setup/setup_value_text.h"
#include "gui/controls/built_in_color_themes.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

using tarvik_test::ReadFileBytes;
using tarvik_test::TempFolder;
using tarvik_test::WriteFileBytes;

// Known system colours in entries 16-23, copied into the theme colours as at
// start-up; the palette is put back afterwards.
constexpr std::array<ColorValue, 8> kSystem = {0x00D0D0D0, 0x00F0F0F0, 0x00D0D0D0, 0x00101010,
                                               0x00A06020, 0x00FEFEFE, 0x00B89878, 0x00FDFDFD};
// The play and record base colours that SetStartupDefaults is expected to use, red in the low
// byte: kPlay is mostly green, kRecord mostly red.
constexpr ColorValue kPlay = 0x0000FF40;
constexpr ColorValue kRecord = 0x002020E0;

// Gives each test the known palette and a temporary folder for its setup files. The palette is
// shared by the whole process, so all its entries are saved first and written back afterwards.
class ColorSetupTest : public ::testing::Test {
 protected:
  ColorSetupTest() {
    // The save has to come before the next two steps, which overwrite entries 16 to 23 and the
    // theme colours.
    for (int i = 0; i < ThemePalette::kSize; ++i) saved_[static_cast<std::size_t>(i)] = Palette().Get(i);
    for (int i = 0; i < 8; ++i) Palette().Set(16 + i, kSystem[static_cast<std::size_t>(i)]);
    Palette().CopySystemColorsToTheme();
  }
  ~ColorSetupTest() override {
    for (int i = 0; i < ThemePalette::kSize; ++i) Palette().Set(i, saved_[static_cast<std::size_t>(i)]);
  }
  static ThemePalette& Palette() { return CurrentThemePalette(); }
  static std::array<ColorValue, 8> ThemeColors() {
    std::array<ColorValue, 8> colors{};
    for (int i = 0; i < 8; ++i) colors[static_cast<std::size_t>(i)] = Palette().Get(i);
    return colors;
  }
  // Loads a [Colors] section with these lines into the setup.
  void LoadColors(ColorSetup& setup, const std::string& lines) {
    // Each call writes a new file, so a load sees only the lines passed to it and no keys from an
    // earlier call.
    const std::wstring path = folder_.Path(L"colors" + std::to_wstring(files_++) + L".ini");
    WriteFileBytes(path, "[Colors]\r\n" + lines);
    IniFile file(path);
    setup.Load(file);
  }
  // The defaults are computed from the palette as it is at this moment, so a test that has changed
  // theme colours must reset them first.
  ColorSetup Defaults() {
    ColorSetup setup;
    setup.SetStartupDefaults();
    return setup;
  }

  TempFolder folder_;

 private:
  std::array<ColorValue, ThemePalette::kSize> saved_{};
  int files_ = 0;
};

TEST_F(ColorSetupTest, FreshSetupHasItsOwnDefaultsAndNoShades) {
  const ColorSetup setup;
  EXPECT_EQ(setup.TrackColorOpacity, 100);
  EXPECT_EQ(setup.TrackHeaderColorOpacity, 20);
  EXPECT_EQ(setup.TrackLaneColorOpacity, 10);
  EXPECT_EQ(setup.GroupTrackLumOffset, -20);
  EXPECT_EQ(setup.ParamTrackLumOffset, 20);
  for (const ShadeSet& set : setup.shadeSets)
    for (const ColorValue shade : set) EXPECT_EQ(shade, kAutomaticColor);
  // A gradient that was never set is all zero, unlike the shades, which start as the automatic
  // colour.
  EXPECT_EQ(setup.paramGradient[128], 0u);
}

TEST_F(ColorSetupTest, StartupDefaultsFollowTheSystemColours) {
  const ColorSetup setup = Defaults();
  const ColorValue face = kSystem[0];
  EXPECT_EQ(setup.sliderKnobColor, AdjustColorLightness(face, 50));
  EXPECT_EQ(setup.timelineFill, face);
  EXPECT_EQ(setup.timelineText, kSystem[3]);
  EXPECT_EQ(setup.timelineGrid, AdjustColorLightness(face, -80));
  EXPECT_EQ(setup.trackColor, face);
  EXPECT_EQ(setup.overloadColor, 0x000000FFu);
  // Three rules cover the table: a light set is its base made 20 lighter, an on-timeline set is
  // the colour mixed into the timeline fill with weight 64 of 255, and a light on-timeline set
  // applies both in that order.
  const struct {
    int set;
    ColorValue base;
  } bases[] = {
      {ColorSetup::kTimelineShades, face},
      {ColorSetup::kTimelineLightShades, AdjustColorLightness(face, 20)},
      {ColorSetup::kPlayShades, kPlay},
      {ColorSetup::kPlayLightShades, AdjustColorLightness(kPlay, 20)},
      {ColorSetup::kPlayOnTimelineShades, BlendColors(face, kPlay, 64)},
      {ColorSetup::kPlayOnTimelineLightShades, AdjustColorLightness(BlendColors(face, kPlay, 64), 20)},
      {ColorSetup::kEditShades, kPlay},
      {ColorSetup::kBounceShades, kPlay},
      {ColorSetup::kSoloShades, kPlay},
      {ColorSetup::kMuteShades, 0x0000E0FF},
      {ColorSetup::kRecordShades, kRecord},
      {ColorSetup::kRecordLightShades, AdjustColorLightness(kRecord, 20)},
      {ColorSetup::kRecordOnTimelineShades, BlendColors(face, kRecord, 64)},
      {ColorSetup::kRecordOnTimelineLightShades, AdjustColorLightness(BlendColors(face, kRecord, 64), 20)},
  };
  for (const auto& b : bases) EXPECT_EQ(setup.BaseColor(b.set), b.base) << "set " << b.set;
  EXPECT_EQ(setup.BaseColor(ColorSetup::kPanelShades), kAutomaticColor) << "built after the load";
  // The two ends of a gradient are the given colours themselves; only the entries between them are
  // interpolated.
  EXPECT_EQ(setup.paramGradient.front(), 0x0000D0FFu);
  EXPECT_EQ(setup.paramGradient.back(), 0x0080E8FFu);
  EXPECT_EQ(setup.meterGradient.front(), 0x0060A0A0u);
  EXPECT_EQ(setup.meterGradient.back(), 0x0060E0A0u);
}

TEST_F(ColorSetupTest, ThemeColourKeysAndTheirDefaults) {
  // Entries 1-7 hold markers first, so the cases show which defaults apply.
  const auto marker = [](int i) { return 0x00000100u * static_cast<ColorValue>(i); };
  const ColorValue panel = 0x00405060;
  const auto& s = kSystem;
  // With the panel key present, an absent key gives its entry the system colour, except the button
  // entry, which becomes the panel colour made 20 lighter. A key that is present but refused gets
  // no default: in the last case the button entry keeps marker(2), while the panel entry keeps its
  // old colour.
  const struct {
    const char* name;
    std::string lines;
    std::array<ColorValue, 8> expected;
  } cases[] = {
      {"nothing present leaves all", "ColorPlay=00000000\r\n",
       {s[0], marker(1), marker(2), marker(3), marker(4), marker(5), marker(6), marker(7)}},
      {"without the panel key only present keys count", "SysColorText=00112233\r\nSysColorListBG=zz\r\n",
       {s[0], marker(1), marker(2), 0x00112233, marker(4), marker(5), marker(6), marker(7)}},
      {"the panel key defaults the others", "SysColorPanelBG=00405060\r\nSysColorSelect=00ABCDEF\r\n",
       {panel, s[1], AdjustColorLightness(panel, 20), s[3], 0x00ABCDEF, s[5], s[6], s[7]}},
      {"a referring value is refused; the panel key still counts as present",
       "SysColorPanelBG=01000003\r\nSysColorButton=02000000\r\n",
       {s[0], s[1], marker(2), s[3], s[4], s[5], s[6], s[7]}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Brings entry 0 back to the system colour, since an earlier case may have loaded a panel
    // colour; the markers then cover entries 1 to 7.
    Palette().CopySystemColorsToTheme();
    for (int i = 1; i < 8; ++i) Palette().Set(i, marker(i));
    ColorSetup setup;
    LoadColors(setup, c.lines);
    EXPECT_EQ(ThemeColors(), c.expected);
  }
}

TEST_F(ColorSetupTest, SingleColourKeys) {
  const ColorValue face = kSystem[0];
  // FFFFFFFF selects the automatic colour, so the field gets its computed default. A reference
  // such as 05000000 is kept as it is by the knob, the text and the overload colour, but the track
  // colour is resolved at load. Blanks around a value are allowed; a 0x prefix or a ninth digit
  // makes it unreadable and the field keeps what it had.
  const struct {
    const char* lines;
    // A pointer to member lets each row name the one field that it checks.
    ColorValue ColorSetup::*field;
    ColorValue expected;
  } cases[] = {
      {"ColorTimelineFill=00303030\r\n", &ColorSetup::timelineGrid, 0x00000000},
      {"ColorTimelineFill=00FFFFFF\r\n", &ColorSetup::timelineGrid, AdjustColorLightness(0x00FFFFFF, -80)},
      {"ColorTimelineFill=00FFFFFF\r\nColorTimelineGrid=00123456\r\n", &ColorSetup::timelineGrid, 0x00123456},
      {"ColorTimelineFill=00FFFFFF\r\nColorTimelineGrid=FFFFFFFF\r\n", &ColorSetup::timelineGrid,
       AdjustColorLightness(0x00FFFFFF, -80)},
      {"ColorTimelineFill=FFFFFFFF\r\n", &ColorSetup::timelineFill, face},
      {"ColorSliderKnob=FFFFFFFF\r\n", &ColorSetup::sliderKnobColor, AdjustColorLightness(face, 50)},
      {"ColorSliderKnob=05000000\r\n", &ColorSetup::sliderKnobColor, 0x05000000},
      {"SysColorPanelBG=00808080\r\n", &ColorSetup::sliderKnobColor, AdjustColorLightness(0x00808080, 50)},
      {"ColorTimelineText=FFFFFFFF\r\n", &ColorSetup::timelineText, kSystem[3]},
      {"ColorTimelineText=04000000\r\n", &ColorSetup::timelineText, 0x04000000},
      {"ColorTrack=FFFFFFFF\r\n", &ColorSetup::trackColor, face},
      {"ColorTrack=05000000\r\n", &ColorSetup::trackColor, kSystem[4]},
      {"ColorTrack=  00abcdef \r\n", &ColorSetup::trackColor, 0x00ABCDEF},
      {"ColorTrack=0x123456\r\n", &ColorSetup::trackColor, 0x77777777},
      {"ColorTrack=123456789\r\n", &ColorSetup::trackColor, 0x77777777},
      {"ColorOverload=05000000\r\n", &ColorSetup::overloadColor, 0x05000000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    ColorSetup setup;
    // A value that no case expects from a successful load, so a refused key can be told from one
    // that was given a default.
    setup.trackColor = 0x77777777;
    LoadColors(setup, c.lines);
    EXPECT_EQ(setup.*c.field, c.expected);
    // The SysColorPanelBG case changes the palette; without the reset, the later
    // ColorTrack=FFFFFFFF would yield that panel colour and not the system one.
    Palette().CopySystemColorsToTheme();
  }
  ColorSetup untouched;
  untouched.sliderKnobColor = untouched.timelineGrid = 0x00010203;
  LoadColors(untouched, "ColorTrack=00000000\r\n");
  EXPECT_EQ(untouched.sliderKnobColor, 0x00010203u) << "no panel key: the knob stays";
  EXPECT_EQ(untouched.timelineGrid, 0x00010203u) << "no fill key: the grid stays";
}

TEST_F(ColorSetupTest, NumberKeys) {
  const struct {
    const char* value;
    // Numbers outside 0 to 100 are clamped to the nearer end, while text that is not a whole
    // number, or is empty, leaves the preset 77.
    int opacity;
  } opacities[] = {{"40", 40}, {"250", 100}, {"356", 100}, {"-5", 0}, {"0", 0}, {"4x", 77}, {"", 77}};
  for (const auto& c : opacities) {
    SCOPED_TRACE(c.value);
    ColorSetup setup;
    setup.TrackColorOpacity = setup.TrackHeaderColorOpacity = setup.TrackLaneColorOpacity = 77;
    const std::string v = c.value;
    LoadColors(setup, "TrackColorOpacity=" + v + "\r\nTrackHeaderColorOpacity=" + v + "\r\nTrackLaneColorOpacity=" + v + "\r\n");
    EXPECT_EQ(setup.TrackColorOpacity, c.opacity);
    EXPECT_EQ(setup.TrackHeaderColorOpacity, c.opacity);
    EXPECT_EQ(setup.TrackLaneColorOpacity, c.opacity);
  }

  ColorSetup setup;
  // A marker colour shows whether a load recomputes the field. The group offset in the file equals
  // the default of -20, so its marker stays; the parameter offset goes from 20 to 35, so that
  // colour is replaced.
  setup.groupTrackColor = setup.paramTrackColor = 0x00010203;
  LoadColors(setup, "GroupTrackLumOffset=-20\r\nParamTrackLumOffset=35\r\n");
  EXPECT_EQ(setup.groupTrackColor, 0x00010203u) << "an unchanged offset recomputes nothing";
  EXPECT_EQ(setup.ParamTrackLumOffset, 35);
  EXPECT_EQ(setup.paramTrackColor, AdjustColorLightness(kSystem[0], 35));
  // This loads into the same setup, so the comparison is with -20 and 35 from the previous load.
  // 99999999999 does not fit a 32-bit integer.
  LoadColors(setup, "GroupTrackLumOffset=0\r\nParamTrackLumOffset=99999999999\r\n");
  EXPECT_EQ(setup.groupTrackColor, kSystem[0]) << "offset 0 is the panel background itself";
  EXPECT_EQ(setup.ParamTrackLumOffset, 35) << "out of range is not read";
}

TEST_F(ColorSetupTest, EachShadeSetRebuildsItsDerivedSets) {
  const struct {
    int set;
    // Rebuilding carries on through derived sets: 6 rebuilds 7 and 14, and 14 in turn rebuilds 15.
    // It never runs backwards, so setting 15 leaves 14 and 6 alone.
    std::set<int> rebuilt;
  } cases[] = {
      {0, {0}},       {1, {1, 2}},  {2, {2}},  {3, {3}},    {4, {4, 5}},           {5, {5}},
      {6, {6, 7, 14, 15}}, {7, {7}}, {8, {8}}, {9, {9}}, {10, {10}}, {11, {11}},
      {12, {12, 13, 16, 17}}, {13, {13}}, {14, {14, 15}}, {15, {15}}, {16, {16, 17}}, {17, {17}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set);
    ColorSetup setup = Defaults();
    // Builds the sets that the start-up defaults leave automatic, so the snapshot below holds
    // finished sets and later differences come from SetColor alone.
    setup.RebuildPaletteShades();
    const ColorSetup before = setup;
    const ColorValue color = 0x00336699;
    EXPECT_TRUE(setup.SetColor(c.set, color));
    EXPECT_EQ(setup.BaseColor(c.set), color);
    // Tests both directions: a set in the list must change, and a set outside it must stay
    // identical.
    for (int n = 0; n < ColorSetup::kShadeSetCount; ++n)
      EXPECT_EQ(setup.shadeSets[static_cast<std::size_t>(n)] != before.shadeSets[static_cast<std::size_t>(n)],
                c.rebuilt.count(n) == 1)
          << "set " << n;
    EXPECT_FALSE(setup.SetColor(c.set, color)) << "the same colour again";
  }
  ColorSetup setup = Defaults();
  setup.SetColor(ColorSetup::kPlayShades, 0x00102030);
  EXPECT_EQ(setup.BaseColor(ColorSetup::kPlayLightShades), AdjustColorLightness(0x00102030, 20));
  EXPECT_EQ(setup.BaseColor(ColorSetup::kPlayOnTimelineShades), BlendColors(setup.timelineFill, 0x00102030, 64));
  setup.SetColor(ColorSetup::kPanelShades, 0x00AABBCC);
  // Setting the panel shades does not touch palette entry 0, and the group track colour is
  // computed from that entry.
  EXPECT_EQ(setup.groupTrackColor, AdjustColorLightness(kSystem[0], -20)) << "from the palette, not the set";
}

TEST_F(ColorSetupTest, TimelineFillRebuildsItsBlends) {
  ColorSetup setup = Defaults();
  // The return value reports a change. The automatic colour resolves to the panel background,
  // which the default fill already equals, so nothing is rebuilt.
  EXPECT_FALSE(setup.SetTimelineFill(kAutomaticColor)) << "automatic is the panel background already";
  EXPECT_TRUE(setup.SetTimelineFill(0x00303030));
  EXPECT_EQ(setup.BaseColor(ColorSetup::kTimelineShades), 0x00303030u);
  EXPECT_EQ(setup.BaseColor(ColorSetup::kTimelineLightShades), AdjustColorLightness(0x00303030, 20));
  EXPECT_EQ(setup.BaseColor(ColorSetup::kPlayOnTimelineShades), BlendColors(0x00303030, kPlay, 64));
  EXPECT_EQ(setup.BaseColor(ColorSetup::kRecordOnTimelineLightShades),
            AdjustColorLightness(BlendColors(0x00303030, kRecord, 64), 20));
  EXPECT_FALSE(setup.SetTimelineFill(0x00303030));
  EXPECT_TRUE(setup.SetTimelineFill(0x01000000)) << "a reference is stored as it is";
  EXPECT_EQ(setup.timelineFill, 0x01000000u);
  // The fill keeps the reference, but its shades are built from the colour it refers to at that
  // moment.
  EXPECT_EQ(setup.BaseColor(ColorSetup::kTimelineShades), kSystem[0]);
}

TEST_F(ColorSetupTest, GradientBetweenTwoGreysIsGrey) {
  ColorSetup setup;
  ASSERT_TRUE(setup.SetParamColors(0x00BBBBBB, 0x00FFFFFF));
  // One below the low end, 0xBB = 187, so the first entry passes the same not-darker check as the
  // rest.
  int last = 186;
  for (int k = 0; k < ColorSetup::kGradientSize; ++k) {
    const ColorValue c = setup.GetParamColor(k);
    ASSERT_EQ(RedOf(c), GreenOf(c)) << k;
    ASSERT_EQ(GreenOf(c), BlueOf(c)) << k;
    ASSERT_GE(RedOf(c), last) << k;
    last = RedOf(c);
  }
  EXPECT_EQ(RedOf(setup.GetParamColor(1)), 187);
  // 187 + 68 * 254 / 255 is about 254.7 and has to come out as 255, so the steps are rounded and
  // not cut off.
  EXPECT_EQ(RedOf(setup.GetParamColor(254)), 255);
  EXPECT_FALSE(setup.SetParamColors(0x00BBBBBB, 0x00FFFFFF));
}

TEST_F(ColorSetupTest, GradientHueAndEnds) {
  // A grey has no hue of its own and RgbToHsl reports 0 for it. If that 0 were interpolated, the
  // first case would reach about 85 in the middle, halfway to blue at 170, and not stay at 170.
  const struct {
    ColorValue low, high;
    int middleHue;
  } cases[] = {
      {0x00808080, 0x00FF0000, 170},  // grey start: the high colour's hue throughout
      {0x000000FF, 0x00808080, 0},    // grey end: the low colour's hue throughout
      {0x000000FF, 0x00FF0000, 85},   // red to blue through green: linear, not around the circle
  };
  for (const auto& c : cases) {
    ColorSetup::Gradient gradient{};
    ASSERT_TRUE(SetColorGradient(gradient, c.low, c.high));
    // The tolerance allows for whole-number hues and for index 128 lying slightly past the exact
    // middle.
    EXPECT_NEAR(RgbToHsl(gradient[128]).hue, c.middleHue, 3) << std::hex << c.low;
  }
  ColorSetup::Gradient gradient{};
  ASSERT_TRUE(SetColorGradient(gradient, 0x05000000, 0x00FFFFFF));
  EXPECT_EQ(gradient[0], 0x05000000u) << "a reference end stays a reference";
  // White has no hue, so the hue of the resolved first colour should hold along the gradient; it
  // is compared right after the end that is stored as a reference.
  EXPECT_EQ(RgbToHsl(gradient[1]).hue, RgbToHsl(kSystem[4]).hue) << "interpolated from the resolved colour";
}

// The order matters: the list is compared with the saved file key by key, so a key that Save adds,
// drops or moves has to be changed here too.
const std::vector<std::string> kSavedKeys = {
    "SysColorPanelBG",  "SysColorListBG",    "SysColorButton",      "SysColorText",
    "SysColorSelect",   "SysColorSelectText", "SysColorSelect2",    "SysColorSelect2Text",
    "ColorSliderKnob",  "ColorTimelineFill",  "ColorTimelineText",  "ColorTimelineGrid",
    "ColorTrack",       "ColorPlay",          "ColorEdit",          "ColorBounce",
    "ColorSolo",        "ColorMute",          "ColorRecord",        "ColorOverload",
    "ColorParamLo",     "ColorParamHi",       "ColorMeterLo",       "ColorMeterHi",
    "TrackColorOpacity", "TrackHeaderColorOpacity", "TrackLaneColorOpacity", "GroupTrackLumOffset",
    "ParamTrackLumOffset"};

// The keys of a [Colors] section in file order.
std::vector<std::string> KeysInOrder(const std::string& text) {
  // A text without the section gives an empty list.
  std::vector<std::string> keys;
  std::size_t at = text.find("[Colors]\r\n");
  if (at == std::string::npos) return keys;
  // Skips the 10 characters of the section header and its line end.
  at += 10;
  // The section ends at the next header, at an empty line or at the end of the text. Each key line
  // has to end in CR LF, because the next one is taken to start two characters after that
  // position.
  while (at < text.size() && text[at] != '[' && text[at] != '\r') {
    const std::size_t end = text.find("\r\n", at);
    const std::string line = text.substr(at, end - at);
    keys.push_back(line.substr(0, line.find('=')));
    at = end + 2;
  }
  return keys;
}

TEST_F(ColorSetupTest, BuiltInThemesRoundTrip) {
  // Themes are numbered from 1; the numbers just outside the range give an empty text.
  EXPECT_EQ(BuiltInColorThemeText(0), "");
  EXPECT_EQ(BuiltInColorThemeText(kBuiltInColorThemeCount + 1), "");
  for (int theme = 1; theme <= kBuiltInColorThemeCount; ++theme) {
    SCOPED_TRACE(theme);
    const std::wstring themePath = folder_.Path(L"theme" + std::to_wstring(theme) + L".ini");
    const std::wstring savedPath = folder_.Path(L"saved" + std::to_wstring(theme) + L".ini");
    WriteFileBytes(themePath, BuiltInColorThemeText(theme));
    IniFile themeFile(themePath);
    EXPECT_TRUE(themeFile.IsSetupFileOf(L"Tarvik"));
    ColorSetup setup = Defaults();
    setup.Load(themeFile);
    {
      // This object lives only in the inner block, so it is gone before the file is read back
      // below.
      IniFile saved(savedPath);
      setup.Save(saved);
    }
    EXPECT_EQ(KeysInOrder(ReadFileBytes(savedPath)), kSavedKeys);
    IniFile saved(savedPath);
    for (const std::string& key : kSavedKeys) {
      // The themes have no such key, so there is nothing to compare it with; its value is checked
      // separately after the loop.
      if (key == "ColorTimelineGrid") continue;
      // Values are compared as text, so digit count and letter case have to survive the round trip
      // as well as the number.
      EXPECT_EQ(saved.GetValue("Colors", key), themeFile.GetValue("Colors", key)) << key;
    }
    // The theme has no grid key: its fill decides the grid.
    const ColorValue fill = std::stoul(*themeFile.GetValue("Colors", "ColorTimelineFill"), nullptr, 16);
    EXPECT_EQ(saved.GetValue("Colors", "ColorTimelineGrid"), FormatHexSetupValue(AdjustColorLightness(fill, -80)));
    // Loading a theme replaced the palette's theme colours, and Defaults for the next theme is
    // computed from them.
    Palette().CopySystemColorsToTheme();
  }
}

}  // namespace
