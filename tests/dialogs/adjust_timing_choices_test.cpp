// What the Adjust Timing dialog shows of its grid list and quantize modes.
#include "dialogs/edit/adjust_timing_choices.h"

#include <gtest/gtest.h>

#include <string>

#include "actions/timing/adjust_timing_settings.h"

namespace {

// Checks the tables behind the grid and quantize mode lists without opening a window: row and
// editor code to text, code to swing permission, mode to labels and enabled fields. A grid code
// keeps the note value in its low four bits, 0 for 1/1, 3 for 1/8, 4 for 1/16, and the kind in the
// bits above, 1 straight, 2 triplet, 3 dotted. 0x24 is thus 1/16 Triplet, while code 0 is the bar.
TEST(AdjustTimingChoicesTest, TheEditorGridEntryNamesTheEditorsGrid) {
  struct Case {
    std::int32_t code;
    const wchar_t* text;
  } cases[] = {{0, L"Editor grid value: Bar"},
               {0x14, L"Editor grid value: 1/16"},
               {0x24, L"Editor grid value: 1/16 Triplet"},
               {0x33, L"Editor grid value: 1/8 Dotted"},
               {0x10, L"Editor grid value: 1/1"}};
  for (const Case& c : cases) EXPECT_EQ(GridChoiceText(grid_choice::kEditor, c.code), c.text) << c.code;
  // These rows name a grid of their own, so the editor's code passed along must not show in the
  // text.
  EXPECT_EQ(GridChoiceText(1, 0x24), L"Bar");
  EXPECT_EQ(GridChoiceText(9, 0x24), L"1/128");
  EXPECT_EQ(GridChoiceText(12, 0x24), L"1/4 Triplet");
  EXPECT_EQ(GridChoiceText(25, 0x24), L"1/128 Dotted");
}

TEST(AdjustTimingChoicesTest, SwingNeedsAStepFinerThanAWholeNote) {
  // Covers the low four bits under four kinds. Only the low bits decide: 0x14 and 0x24 allow
  // swing, 0x10 and 0x18 do not.
  for (std::int32_t code = 0; code < 0x40; ++code) {
    const std::int32_t note = code & 15;
    EXPECT_EQ(SwingAllowed(code), note >= 1 && note <= 7) << code;
  }
  EXPECT_FALSE(SwingAllowed(GridChoiceCode(grid_choice::kBar, 0x14)));
  EXPECT_FALSE(SwingAllowed(GridChoiceCode(10, 0x14))) << "1/1 Triplet";
  EXPECT_TRUE(SwingAllowed(GridChoiceCode(grid_choice::kEditor, 0x24)));
}

TEST(AdjustTimingChoicesTest, ModesGiveTheirLabelsAndEnables) {
  struct Case {
    std::int32_t mode;
    bool hasLength;
    const wchar_t* strength;
    const wchar_t* randomize;
    bool list, start, end;
  } cases[] = {
      {0, true, L"&Strength (start):", L"&Randomize (start):", true, true, false},
      {1, true, L"&Strength (start/length):", L"&Randomize (start/length):", true, true, true},
      {2, true, L"&Strength (start/length):", L"&Randomize (start/length):", true, true, true},
      {3, true, L"&Strength (start/end):", L"&Randomize (start/end):", true, true, true},
      {4, true, L"&Strength (end):", L"&Randomize (end):", true, false, true},
      // Markers only: the list shows "Quantize start", disabled.
      {3, false, L"&Strength (start):", L"&Randomize (start):", false, true, false},
  };
  for (const Case& c : cases) {
    // The last case passes mode 3 without a length and must get the labels of mode 0, with the
    // list and the end fields closed.
    const QuantizeModeView view = ViewOfQuantizeMode(c.mode, c.hasLength);
    EXPECT_STREQ(view.strengthLabel, c.strength) << c.mode;
    EXPECT_STREQ(view.randomizeLabel, c.randomize) << c.mode;
    EXPECT_EQ(view.modeListEnabled, c.list) << c.mode;
    EXPECT_EQ(view.startEdits, c.start) << c.mode;
    EXPECT_EQ(view.endEdits, c.end) << c.mode;
  }
  EXPECT_STREQ(QuantizeModeText(2), L"Quantize start - Set length");
}

}  // namespace
