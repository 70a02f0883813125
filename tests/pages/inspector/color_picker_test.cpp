// The colour picker on the host's bitmaps: its gradients pixel for pixel,
// the colour setup's targets, and drags of a track's colour as one undo
// step that a right press takes back.
#include "pages/inspector/color_picker.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "actions/tracks/track_option_actions.h"
#include "core/catalogue/text_catalogue.h"
#include "core/colour/hsl_to_rgb.h"
#include "gui/controls/color_setup.h"
#include "model/tracks/track.h"
#include "pages/inspector/color_field.h"
#include "pages/inspector/color_picker_menu.h"
#include "tests/gui/windows/recording_menu_sink.h"
#include "tests/support/arrangement_fixtures.h"

using namespace tarvik_test;

namespace {

// Rows of 24 bits hold blue, green, red, while colour values keep red in the lowest byte, so the
// bytes are swapped here. Stored bytes 01 02 03 give 0x010203, with 03 as the red. The three bytes
// a pixel are why the field test checks bitsPerPixel first.
std::uint32_t PixelAt(Bitmap& bitmap, std::int32_t x, std::int32_t y) {
  const std::uint8_t* p = bitmap.GetRows()[y] + 3 * x;
  return static_cast<std::uint32_t>(p[2]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[0]) << 16;
}

// The tests call the picker's handlers directly, so one event kind serves presses, moves and
// releases alike.
WidgetEvent At(std::int32_t x, std::int32_t y) { return {kEventMouseMove, 0, x, y}; }

}  // namespace

TEST(ColorField, PixelsAreTheHslFormulaExactly) {
  // 11 is the narrowest width that still gives a bitmap.
  for (const std::int32_t width : {11, 64, 300}) {
    Bitmap field;
    MakeColorField(field, width, 61);
    ASSERT_EQ(field.Size().width, width);
    ASSERT_EQ(field.bitsPerPixel, 24);
    // Hue runs from 0 to 254 across and saturation from 255 down to 0, both in integer division.
    // With width 11, the pixel at 5,30 has hue 254 * 5 / 10 = 127 and saturation 255 - 127 = 128.
    for (std::int32_t y = 0; y < 61; ++y)
      for (std::int32_t x = 0; x < width; ++x)
        ASSERT_EQ(PixelAt(field, x, y), HslToRgb(254 * x / (width - 1), 255 - 255 * y / 60, 127))
            << width << " " << x << "," << y;
    Bitmap strip;
    MakeLightnessStrip(strip, width, 21, 100, 200);
    // Lightness depends on x alone, so the top, middle and bottom rows are enough.
    for (std::int32_t y = 0; y < 21; y += 10)
      for (std::int32_t x = 0; x < width; ++x)
        ASSERT_EQ(PixelAt(strip, x, y), HslToRgb(100, 200, 255 * x / (width - 1))) << width << " " << x;
  }
}

TEST(ColorField, SizesAndPositions) {
  EXPECT_EQ(ColorFieldHeight(21), 63);  // 3B = 63 >= 62
  EXPECT_EQ(ColorFieldHeight(20), 61);  // 3B = 60 < 62
  EXPECT_EQ(ColorFieldHeight(24), 73);
  EXPECT_EQ(LightnessStripHeight(20), 21);
  EXPECT_EQ(ColorPickerHeight(21), 21 + 2 + 63);
  HslColor color;
  FieldColorAt(-5, 500, 101, 61, color);  // clamped to the bottom left
  EXPECT_EQ(color.hue, 0);
  EXPECT_EQ(color.saturation, 0);
  // The top right corner, where both values reach their maximum: 254 * 100 / 100 and 255 - 0.
  FieldColorAt(100, 0, 101, 61, color);
  EXPECT_EQ(color.hue, 254);
  EXPECT_EQ(color.saturation, 255);
  // 255 * 50 / 100 is 127.5, cut to 127.
  EXPECT_EQ(StripLightnessAt(50, 101), 127);
  EXPECT_EQ(StripLightnessAt(400, 101), 255);
  // The markers invert the mapping: hue 127 lands at 127 * 100 / 254 = 50, full saturation on row
  // 0 and full lightness on the last column.
  color = {127, 255, 255};
  EXPECT_EQ(FieldMarker(color, 101, 61), (Point{50, 0}));
  EXPECT_EQ(StripMarkerX(color, 101), 100);
}

TEST(ColorField, TenPixelsOrNarrowerGiveNoBitmap) {
  Bitmap field;
  MakeColorField(field, 10, 61);
  EXPECT_TRUE(field.IsEmpty());
  // The gradients divide by width - 1, which would be zero at this width.
  MakeLightnessStrip(field, 1, 21, 0, 0);
  EXPECT_TRUE(field.IsEmpty());
}

TEST(ColorPickerTargets, EachSetupTargetStoresAndReadsItsColour) {
  ColorSetup colors;
  colors.SetStartupDefaults();
  ThemePalette palette;
  for (int target = kFirstColorTarget + 1; target <= kLastColorTarget; ++target) {
    const ColorValue color = 0x123456 + static_cast<ColorValue>(target - kFirstColorTarget);
    // The result tells whether the stored colour changed, so the same write repeated below must
    // return false.
    EXPECT_TRUE(WriteSetupTargetColor(target, color, colors, palette)) << target;
    EXPECT_EQ(ReadSetupTargetColor(target, colors, palette), color) << target;
    EXPECT_FALSE(WriteSetupTargetColor(target, color, colors, palette)) << target << ": unchanged";
  }
  EXPECT_EQ(ReadSetupTargetColor(kTrackColorTarget, colors, palette), kNoColor);
  EXPECT_FALSE(IsColorTarget(kLastColorTarget + 1));
}

TEST(ColorPickerTargets, PaletteReferencesAreIgnoredForThePalettesOwnColours) {
  ColorSetup colors;
  ThemePalette palette;
  palette.Set(ThemePalette::kText, 0x000000);
  // These targets are entries of the palette itself. A reference stored there would make one entry
  // point to another, or even to itself, so the write is refused and the old colour stays.
  for (const int target : {32886, 32887, 32888, 32890, 32891, 32892, 32893, 32894}) {
    const ColorValue before = ReadSetupTargetColor(target, colors, palette);
    EXPECT_FALSE(WriteSetupTargetColor(target, ThemeColorRef(ThemePalette::kText), colors, palette)) << target;
    EXPECT_EQ(ReadSetupTargetColor(target, colors, palette), before) << target;
  }
}

TEST(ColorPickerTargets, NoColourAsksForTheAutomaticOne) {
  ColorSetup colors;
  ThemePalette palette;
  palette.Set(ThemePalette::kPanelBackground, 0x404040);
  WriteSetupTargetColor(32896, kNoColor, colors, palette);
  // The two automatic colours are stored differently: the timeline text as a reference to a
  // palette entry, the track colour below as the panel background's plain value.
  EXPECT_EQ(colors.timelineText, ThemeColorRef(ThemePalette::kText));
  WriteSetupTargetColor(32898, kNoColor, colors, palette);
  EXPECT_EQ(colors.trackColor, 0x404040u);
}

namespace {

class ColorPickerDragTest : public ArrangementTest {
 protected:
  ColorPickerDragTest() {
    texts.LoadDefaults();
    SetTextCatalogue(&texts);
    track = Add(0);
    track->SetColor(token, true, 0x0000C0);
    // A width of 101 makes the divisor 100, so x reads as a percentage of the hue or lightness
    // range.
    picker.SetRect({0, 0, 101, ColorPickerHeight(21)});
    picker.SetTrack(track);
  }
  // The picker lets go of the track while the arrangement, which belongs to the base class, is
  // still alive. The global catalogue pointer is cleared because texts dies with this fixture.
  ~ColorPickerDragTest() override {
    picker.SetTrack(nullptr);
    SetTextCatalogue(nullptr);
  }

  UndoHistory& History() { return arrangement->History(); }
  void Press(std::int32_t x, std::int32_t y) {
    WidgetEvent e = At(x, y);
    picker.OnLeftDown(e);
  }
  void Move(std::int32_t x, std::int32_t y) {
    WidgetEvent e = At(x, y);
    picker.OnMouseMove(e);
  }
  // The button goes up at the point (the capture with it).
  void Release(std::int32_t x, std::int32_t y) {
    WidgetEvent e = At(x, y);
    picker.OnLeftUp(e);
    picker.OnCaptureLost();
  }
  // The point is of no account, as a right press cancels the drag rather than picking a colour.
  // The capture goes afterwards, as it does on release.
  void RightPress() {
    WidgetEvent e = At(0, 0);
    picker.OnRightDown(e);
    picker.OnCaptureLost();
  }

  TextCatalogue texts;
  Track* track = nullptr;
  ColorPicker picker;
};

}  // namespace

TEST_F(ColorPickerDragTest, AFieldDragIsOneSetTrackColorStep) {
  Press(0, 0);
  Move(50, 30);
  Move(100, 62);
  EXPECT_EQ(picker.Mode(), ColorPicker::DragMode::kField);
  Release(100, 62);
  const HslColor pressed = RgbToHsl(0x0000C0);
  // The field is 63 rows high, so row 62 is its last and gives saturation 0. The field sets only
  // hue and saturation; the lightness is still that of the colour before the drag.
  EXPECT_EQ(track->Properties().colour, HslToRgb(254, 0, pressed.lightness));
  // The press and both moves changed the colour, yet they merge into one step, so a single undo
  // goes back to the start.
  ASSERT_EQ(History().Count(), 1);
  EXPECT_EQ(History().Last()->GetName(), L"Set track color");
  ASSERT_TRUE(Undo());
  EXPECT_EQ(track->Properties().colour, 0x0000C0u);
}

TEST_F(ColorPickerDragTest, AStripDragSetsTheLightness) {
  // One row into the strip, which lies under the field and the gap.
  const std::int32_t strip = ColorFieldHeight(21) + kFieldStripGap + 1;
  Press(100, strip);
  Release(100, strip);
  // Full lightness is white whatever the hue and saturation.
  EXPECT_EQ(track->Properties().colour, 0xFFFFFFu);
  Press(0, ColorFieldHeight(21));  // the rows between field and strip
  EXPECT_EQ(picker.Mode(), ColorPicker::DragMode::kNone);
  EXPECT_EQ(History().Count(), 1);
}

TEST_F(ColorPickerDragTest, TheReleasePointKeepsItsColour) {
  Press(0, 0);
  // No move reports the jump from 0 to 100, so the release has to apply its own point: hue 254 and
  // saturation 255, within the same step.
  Release(100, 0);  // the moves before the release were merged away
  EXPECT_EQ(track->Properties().colour, HslToRgb(254, 255, RgbToHsl(0x0000C0).lightness));
  EXPECT_EQ(History().Count(), 1);
}

TEST_F(ColorPickerDragTest, ARightPressDuringTheDragLeavesNoStep) {
  Press(10, 10);
  Move(60, 20);
  EXPECT_NE(track->Properties().colour, 0x0000C0u);
  RightPress();
  EXPECT_EQ(track->Properties().colour, 0x0000C0u);
  // The cancelled drag must not stay behind as something the user could undo.
  EXPECT_EQ(History().LastDone(), nullptr);
}

TEST_F(ColorPickerDragTest, AnotherStepBetweenMovesStartsANewStep) {
  Press(10, 10);
  // This puts a foreign step on top of the drag's own. The next move can't merge across it and
  // opens a new one: press, action, move make 3. The release at the same point adds none.
  Perform(std::make_unique<SetTrackColorAction>(track, true, 0x00FF00));
  Move(90, 10);
  Release(90, 10);
  EXPECT_EQ(History().Count(), 3);
}

TEST_F(ColorPickerDragTest, ADisabledColourShowsNoneButADragStartsFromIt) {
  track->SetColor(token, false, 0x0000C0);
  EXPECT_EQ(picker.GetTargetColor(), kNoColor);
  const std::int32_t strip = ColorFieldHeight(21) + kFieldStripGap + 1;
  Press(50, strip);
  Release(50, strip);
  const HslColor pressed = RgbToHsl(0x0000C0);
  // The drag takes hue and saturation from the stored colour, although the target reads as no
  // colour while it is disabled. x 50 gives the lightness 127.
  EXPECT_EQ(track->Properties().colour, HslToRgb(pressed.hue, pressed.saturation, 127));
  // Picking a colour also switches the track's colour on.
  EXPECT_TRUE(track->Properties().colourEnabled);
}

TEST_F(ColorPickerDragTest, ANarrowPickerTakesNoPresses) {
  // 10 is the widest width that is still refused, 1 the one that would divide by zero.
  for (const std::int32_t width : {10, 1}) {
    picker.SetRect({0, 0, width, ColorPickerHeight(21)});
    Press(0, 5);
    EXPECT_EQ(picker.Mode(), ColorPicker::DragMode::kNone) << width;
    picker.UpdateBitmaps();
    EXPECT_TRUE(picker.Field().IsEmpty());
  }
  EXPECT_EQ(History().Count(), 0);
}

TEST_F(ColorPickerDragTest, WithoutATrackThereIsNothingToDrag) {
  picker.SetTrack(nullptr);
  EXPECT_EQ(picker.GetTargetColor(), kNoColor);
  Press(10, 10);
  EXPECT_EQ(picker.Mode(), ColorPicker::DragMode::kNone);
}

TEST_F(ColorPickerDragTest, TheMenuSwitchesTheTrackColourCopiesPastesAndPicksTheTarget) {
  RecordingMenuSink sink;
  {
    // The builder lives in a block of its own, so it is finished before the log is read.
    MenuBuilder menu(sink);
    BuildColorPickerMenu(menu, picker.MenuState());
  }
  auto logged = [&sink](const std::wstring& line) {
    return std::find(sink.log.begin(), sink.log.end(), line) != sink.log.end();
  };
  EXPECT_TRUE(logged(L"1:check 32881"));   // the track's colour is on
  EXPECT_TRUE(logged(L"1:enable 32882"));  // a colour to copy
  EXPECT_TRUE(logged(L"1:grey 32884"));    // the caption
  EXPECT_TRUE(logged(L"1:check 32885"));   // the track target
  // Counts the logged lines where a command number starting with 3 follows the level at once. The
  // check, enable and grey lines have a word there and are left out. Four entries stand beside the
  // colour targets.
  EXPECT_EQ(std::count_if(sink.log.begin(), sink.log.end(),
                          [](const std::wstring& line) { return line.rfind(L"1:3", 0) == 0; }),
            4 + kColorTargetCount);

  // The copy has to come first, since the next command switches the colour off and leaves nothing
  // to copy.
  picker.RunMenuCommand(kCopyColorCommand);
  picker.RunMenuCommand(kEnableTrackColorCommand);
  EXPECT_FALSE(track->Properties().colourEnabled);
  EXPECT_EQ(picker.GetTargetColor(), kNoColor);
  EXPECT_FALSE(picker.MenuState().hasColor);
  // Pasting depends on what was copied, not on whether this picker shows a colour.
  ASSERT_TRUE(picker.MenuState().canPaste);

  // The copied colour pasted into a second track's picker.
  Track* other = Add(0);
  ColorPicker second;
  second.SetTrack(other);
  second.RunMenuCommand(kPasteColorCommand);
  EXPECT_EQ(other->Properties().colour, 0x0000C0u);
  EXPECT_TRUE(other->Properties().colourEnabled);
  // Switching the colour off and pasting are one step each; copying changes no track and adds
  // none.
  EXPECT_EQ(History().Count(), 2);
  // Detached before the local picker goes out of scope.
  second.SetTrack(nullptr);

  picker.RunMenuCommand(32890);  // Text
  EXPECT_EQ(picker.Target(), 32890);
  // Text belongs to the colour setup, which this picker was never given.
  EXPECT_EQ(picker.GetTargetColor(), kNoColor) << "no colour setup in this picker";
}
