/*
 * Checks the toolbar's load and MIDI indicators against a clock that the tests set by hand. The
 * tests write loads and time stamps into the shared activity record, call Refresh, and then read
 * percentages, flash, tint or lamps. Refresh returns true when something visible has changed,
 * which is how the tests tell a repaint from none. The pure ageing functions are checked directly,
 * without a toolbar.
 */
#include "regions/toolbar/engine_indicators.h"

#include <gtest/gtest.h>

#include "tests/regions/toolbar/toolbar_fixture.h"

namespace {

using namespace tarvik_test::toolbar_id;

class EngineIndicatorsTest : public tarvik_test::ToolbarTest {
 protected:
  static constexpr std::int64_t kStart = 100000;  // ms

  // Starting well above zero leaves room for stamps before the indicator was shown, such as kStart
  // - 5000; a stamp of 0 means that nothing ever happened.
  EngineIndicatorsTest() { activity.nowMs = kStart; }

  PerformanceIndicator& Performance() { return ElementOf<PerformanceIndicator>(kPerformance); }
  // The clock moved on by ms; the indicator read it.
  bool After(std::int64_t ms) {
    activity.nowMs += ms;
    return Performance().Refresh();
  }
};

TEST(EngineIndicators, FlashAndRenderLoadAgeWithTheClock) {
  struct Case {
    std::int64_t ageMs;
    int flash;
  };
  // The flash fades evenly over 3000 ms and fractions count in its favour: 255 * 2500 / 3000 =
  // 212.5 gives 213, and at 2999 ms there is still 1.
  for (const Case& c : {Case{0, 255}, Case{500, 213}, Case{2999, 1}, Case{3000, 0}})
    EXPECT_EQ(OverloadFlash(10000 + c.ageMs, 10000), c.flash) << c.ageMs;
  EXPECT_EQ(OverloadFlash(500, 0), 0) << "no overload ever";
  EXPECT_DOUBLE_EQ(AgedFileLoad(0.8, 500), 0.8);
  EXPECT_EQ(static_cast<int>(AgedFileLoad(0.8, 2000) * 100), 40);
  EXPECT_DOUBLE_EQ(AgedFileLoad(0.8, 3000), 0.0);
}

TEST_F(EngineIndicatorsTest, AnOverloadWhileShownFlashesThenKeepsAFaintTintUntilAClick) {
  Show({kPerformance}, 800, 31);
  activity.mixLoad = 0.5;
  EXPECT_TRUE(After(25));
  EXPECT_EQ(Performance().Mix().percent, 50);
  EXPECT_EQ(Performance().Mix().Tint(), 0);
  // The first overload since the indicator was shown.
  activity.mixOverloadMs = activity.nowMs;
  EXPECT_TRUE(After(500));
  EXPECT_EQ(Performance().Mix().flash, 213);
  EXPECT_EQ(Performance().File().Tint(), 0);
  // The overload is now 500 + 2500 = 3000 ms old, so the flash has ended and only the tint
  // remains.
  After(2500);
  EXPECT_EQ(Performance().Mix().flash, 0);
  EXPECT_EQ(Performance().Mix().Tint(), PerformanceIndicator::kFaintTint);
  WidgetEvent click{};
  EXPECT_TRUE(Performance().OnLeftDown(click));
  EXPECT_EQ(Performance().Mix().Tint(), 0);
}

TEST_F(EngineIndicatorsTest, AnOverloadBeforeShowingLeavesNoTintAndSmallChangesDoNotRepaint) {
  activity.mixOverloadMs = kStart - 5000;
  activity.fileLoad = 0.8;
  activity.fileLoadMs = kStart - 2000;
  Show({kPerformance}, 800, 31);
  EXPECT_EQ(Performance().Mix().Tint(), 0);
  EXPECT_EQ(Performance().File().percent, 40);
  activity.mixLoad = 0.01;
  // The clock stands still, so the aged file load stays at 40 and only the mix load can cause a
  // repaint.
  EXPECT_FALSE(After(0)) << "a change of 1 % is not shown";
  activity.mixLoad = 0.03;
  EXPECT_TRUE(After(0));
  engineRuns = false;
  EXPECT_TRUE(After(0));
  EXPECT_EQ(Performance().Mix().percent, 0) << "without an engine everything reads 0";
}

TEST_F(EngineIndicatorsTest, MidiLampsStayLitFor200Milliseconds) {
  Show({kMidiIndicator}, 800, 31);
  auto& midi = ElementOf<MidiIndicator>(kMidiIndicator);
  activity.nowUs = 10'000'000;
  activity.midiInputUs = activity.nowUs - 150'000;
  EXPECT_TRUE(midi.Refresh());
  EXPECT_TRUE(midi.InputLit());
  EXPECT_FALSE(midi.OutputLit());
  // The input is now exactly 200 ms old; the limit itself already counts as dark.
  activity.nowUs += 50'000;
  EXPECT_TRUE(midi.Refresh());
  EXPECT_FALSE(midi.InputLit()) << "200 ms after the input";
  EXPECT_FALSE(midi.Refresh());
  // Taken as a real stamp, 0 would be just 100 ms old and the lamp would be lit.
  EXPECT_FALSE(MidiLampLit(100'000, 0)) << "nothing ever came in";
}

TEST_F(EngineIndicatorsTest, WidthsFollowTheLineMode) {
  Show({kPerformance, kMidiIndicator}, 800, 31);
  // "File 100" measures 48 pixels; one line (below twice 16) holds both halves.
  EXPECT_EQ(PerformanceIndicator::Measure(30), 2 * 56 + 1);
  // At 32 pixels the halves fit above each other, so the width falls from 113 to 56.
  EXPECT_EQ(PerformanceIndicator::Measure(32), 56);
  EXPECT_EQ(ElementOf<Widget>(kMidiIndicator).RectRef().width, ToolbarButtonSize() + 8);
}

}  // namespace
