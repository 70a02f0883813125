// The Colors dialog's values: read from the palette and the colour setup,
// and the colour setup built from them on apply, with its automatic colours
// derived as a load derives them; the columns of a gradation preview.
#include "dialogs/app/colors_dialog_values.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "dialogs/app/gradient_columns.h"
#include "gui/controls/color_arithmetic.h"

// Named, so that a unity batch's neighbours keep their own names.
namespace colors_dialog_values_test {

// Checks the path of the colours without a window: a colour setup is read into the dialog's rows,
// the rows are changed, and applying them gives a new setup and writes the theme palette. That
// palette is shared by the whole process, so the fixture puts in known colours and restores the
// old ones afterwards. Colours are written 0x00BBGGRR, which makes 0x00FF0000 blue. The last test
// takes the gradation columns by themselves.
constexpr ColorValue kPanel = 0x00506070;
constexpr ColorValue kBlue = 0x00FF0000;

// Gives the first row with this source; the entry counts for palette rows alone, since the other
// sources are told apart by the source itself. The tests index with the result unchecked, so a
// source and entry that have no row, which give -1, must not be asked for.
int RowOf(ColorRowSource source, int entry = 0) {
  for (int i = 0; i < kColorRowCount; ++i) {
    const ColorRow& row = kColorRows[static_cast<std::size_t>(i)];
    if (row.source == source && (source != ColorRowSource::kPalette || row.paletteEntry == entry)) return i;
  }
  return -1;
}

class ColorsDialogValuesTest : public ::testing::Test {
 protected:
  ColorsDialogValuesTest() {
    // Saved before the loop below overwrites the entries; in the other order the destructor would
    // restore the test's colours.
    for (int i = 0; i < ThemePalette::kSize; ++i) saved_[static_cast<std::size_t>(i)] = Palette().Get(i);
    // All eight colours differ, so an expected value tells which entry it came from: 0x00A06020
    // can only be the selection's.
    const ColorValue theme[8] = {kPanel, 0x00F0F0F0, 0x00607080, 0x00101010, 0x00A06020, 0x00FEFEFE, 0x00B89878, 0x00202020};
    for (int i = 0; i < 8; ++i) Palette().Set(i, theme[i]);
  }
  ~ColorsDialogValuesTest() override {
    for (int i = 0; i < ThemePalette::kSize; ++i) Palette().Set(i, saved_[static_cast<std::size_t>(i)]);
  }
  static ThemePalette& Palette() { return CurrentThemePalette(); }
  static ColorSetup Defaults() {
    ColorSetup setup;
    setup.SetStartupDefaults();
    setup.RebuildPaletteShades();  // as the appearance does
    return setup;
  }

 private:
  std::array<ColorValue, ThemePalette::kSize> saved_{};
};

TEST_F(ColorsDialogValuesTest, ApplyingWhatWasReadRebuildsTheSameColourSetup) {
  const ColorSetup before = Defaults();
  const ColorSetup after = ApplyColorDialogValues(ReadColorDialogValues(before));
  // Compared set by set, so that a failure names the shade set that changed on the way through the
  // dialog's values.
  for (int set = 0; set < ColorSetup::kShadeSetCount; ++set)
    EXPECT_EQ(after.shadeSets[static_cast<std::size_t>(set)], before.shadeSets[static_cast<std::size_t>(set)])
        << "shade set " << set;
  EXPECT_EQ(after.paramGradient, before.paramGradient);
  EXPECT_EQ(after.meterGradient, before.meterGradient);
  EXPECT_EQ(after.sliderKnobColor, before.sliderKnobColor);
  EXPECT_EQ(after.timelineFill, before.timelineFill);
  EXPECT_EQ(after.timelineText, before.timelineText);
  EXPECT_EQ(after.timelineGrid, before.timelineGrid);
  EXPECT_EQ(after.trackColor, before.trackColor);
  EXPECT_EQ(after.overloadColor, before.overloadColor);
  // The default offsets still give group and parameter tracks their colours.
  EXPECT_EQ(after.groupTrackColor, AdjustColorLightness(kPanel, -20));
  // The offsets are -20 for group tracks and 20 for parameter tracks, both counted from the panel
  // colour the fixture put in the palette.
  EXPECT_EQ(after.paramTrackColor, AdjustColorLightness(kPanel, 20));
  EXPECT_EQ(after.TrackColorOpacity, 100);
  EXPECT_EQ(after.TrackHeaderColorOpacity, 20);
  EXPECT_EQ(after.TrackLaneColorOpacity, 10);
}

TEST_F(ColorsDialogValuesTest, ReadResolvesPaletteReferencesAndKeepsAnAutomaticColour) {
  ColorSetup setup = Defaults();
  // Three kinds of stored colour are set up: the automatic marker, a reference to a palette entry
  // in a row, and a reference as an end of the parameter gradation. The first must stay a marker,
  // the second must become the entry's colour, and the third must stay a reference.
  setup.sliderKnobColor = kAutomaticColor;
  setup.trackColor = ThemeColorRef(ThemePalette::kSelection);
  setup.SetParamColors(ThemeColorRef(ThemePalette::kText), kBlue);
  const ColorDialogValues values = ReadColorDialogValues(setup);
  EXPECT_EQ(values.rows[static_cast<std::size_t>(RowOf(ColorRowSource::kPalette, 2))], 0x00607080u) << "Button";
  EXPECT_EQ(values.rows[static_cast<std::size_t>(RowOf(ColorRowSource::kSliderKnob))], kAutomaticColor);
  // The reference to the selection entry is read as that entry's colour, the fifth of the
  // fixture's theme.
  EXPECT_EQ(values.rows[static_cast<std::size_t>(RowOf(ColorRowSource::kTrack))], 0x00A06020u);
  EXPECT_EQ(values.paramLow, ThemeColorRef(ThemePalette::kText)) << "gradation ends as stored";
}

TEST_F(ColorsDialogValuesTest, AutomaticRowsAreDerivedAndPlainPaletteRowsWritten) {
  ColorDialogValues values = ReadColorDialogValues(Defaults());
  // Returns a reference into the values, so the assignments below edit the rows that are applied
  // later.
  const auto row = [&](ColorRowSource source, int entry = 0) -> ColorValue& {
    return values.rows[static_cast<std::size_t>(RowOf(source, entry))];
  };
  // Differs from the fixture's panel colour, so a colour derived from the old panel would not
  // match the checks below.
  constexpr ColorValue kNewPanel = 0x00304050;
  constexpr ColorValue kFill = 0x00406080;
  row(ColorRowSource::kPalette, ThemePalette::kPanelBackground) = kNewPanel;
  row(ColorRowSource::kPalette, ThemePalette::kButtonFace) = 0x00112233;
  row(ColorRowSource::kPalette, ThemePalette::kListBackground) = ThemeColorRef(20);  // not plain: left alone
  row(ColorRowSource::kSliderKnob) = kAutomaticColor;
  row(ColorRowSource::kTimelineFill) = kFill;
  row(ColorRowSource::kTimelineText) = kAutomaticColor;
  row(ColorRowSource::kTimelineGrid) = kAutomaticColor;
  row(ColorRowSource::kTrack) = kAutomaticColor;
  row(ColorRowSource::kMute) = kBlue;
  // The luminance fields are offsets from the panel: 0 leaves its colour as it is, and -255 is the
  // other case tried here.
  values.groupLuminance = 0;
  values.paramLuminance = -255;
  values.trackOpacity = 300;  // taken as a byte (44), within 100

  const ColorSetup setup = ApplyColorDialogValues(values);
  EXPECT_EQ(Palette().Get(ThemePalette::kPanelBackground), kNewPanel);
  EXPECT_EQ(Palette().Get(ThemePalette::kButtonFace), 0x00112233u);
  // The row held a reference, so the entry keeps the colour the fixture gave it.
  EXPECT_EQ(Palette().Get(ThemePalette::kListBackground), 0x00F0F0F0u);
  // Derived from the panel colour chosen in the same apply, so the new palette colour has to be in
  // use by the time automatic colours are worked out.
  EXPECT_EQ(setup.sliderKnobColor, AdjustColorLightness(kNewPanel, 50));
  EXPECT_EQ(setup.timelineFill, kFill);
  // The automatic timeline text is the fourth colour of the fixture's theme, which this test did
  // not change.
  EXPECT_EQ(setup.timelineText, 0x00101010u);
  // The automatic grid follows the fill that was chosen, not the panel: the fill is 0x00406080,
  // taken 80 darker.
  EXPECT_EQ(setup.timelineGrid, AdjustColorLightness(kFill, -80));
  // An automatic track colour is the new panel colour itself, with no change of lightness.
  EXPECT_EQ(setup.trackColor, kNewPanel);
  EXPECT_EQ(setup.BaseColor(ColorSetup::kMuteShades), kBlue);
  EXPECT_EQ(setup.BaseColor(ColorSetup::kPanelShades), kNewPanel);
  EXPECT_EQ(setup.groupTrackColor, kNewPanel) << "offset 0 is the panel itself";
  EXPECT_EQ(setup.paramTrackColor, AdjustColorLightness(kNewPanel, -255));
  EXPECT_EQ(setup.TrackColorOpacity, 44);
  // Play on the timeline blends the fill with the play colour.
  EXPECT_EQ(setup.BaseColor(ColorSetup::kPlayOnTimelineShades),
            BlendColors(kFill, setup.BaseColor(ColorSetup::kPlayShades), 64));
}

TEST(GradientColumnsTest, AGreyEndTakesTheOtherEndsHueAndTheEndsAreTheColours) {
  struct Case {
    // The first two cases have one grey end each, once low and once high; the third has two real
    // hues.
    const char* what;
    ColorValue low, high;
  } cases[] = {{"grey to blue", 0x00808080, kBlue}, {"blue to grey", kBlue, 0x00404040}, {"red to blue", 0x000000FF, kBlue}};
  for (const Case& c : cases) {
    const std::vector<ColorValue> columns = GradientColumns(c.low, c.high, 33);
    ASSERT_EQ(columns.size(), 33u) << c.what;
    // The ends come back from the HSL form within its rounding.
    EXPECT_NEAR(RgbToHsl(columns.front()).lightness, RgbToHsl(c.low).lightness, 2) << c.what;
    EXPECT_NEAR(RgbToHsl(columns.back()).lightness, RgbToHsl(c.high).lightness, 2) << c.what;
    EXPECT_NEAR(RgbToHsl(columns.back()).hue, RgbToHsl(c.high).hue, 2) << c.what;
    // In the first two cases blue is the only end with a hue, so every column that shows a hue
    // should show this one.
    const int hue = RgbToHsl(kBlue).hue;
    int offHue = 0;  // columns more than a rounding step away from blue's hue
    for (const ColorValue column : columns) {
      const HslColor hsl = RgbToHsl(column);
      // Columns with little saturation, or nearly black or white, are skipped: their channels lie
      // so close together that rounding to whole numbers can swing the computed hue far from blue.
      // A difference of up to 6 in the rest counts as rounding.
      if (hsl.saturation > 40 && hsl.lightness > 16 && hsl.lightness < 240 && std::abs(hsl.hue - hue) > 6) ++offHue;
    }
    // Red is the low end of the third case only, where the hue has to travel and some columns must
    // lie off blue.
    if (c.low == 0x000000FF)
      EXPECT_GT(offHue, 0) << c.what << ": two hues pass through the ones between";
    else
      EXPECT_EQ(offHue, 0) << c.what << ": only lightness and saturation change";
  }
  // No columns asked for gives an empty list, and a single one gives the low colour, with the high
  // end left out.
  EXPECT_TRUE(GradientColumns(kBlue, 0, 0).empty());
  EXPECT_EQ(GradientColumns(kBlue, 0, 1), std::vector<ColorValue>{kBlue});
}

}  // namespace colors_dialog_values_test
