// The ruler's label tables on real time axes and arrangements.
#include "regions/ruler/ruler_labels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/view/time_axis.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "tests/support/model_fixtures.h"

namespace {

// Builds label tables for given time ranges and widths and compares places, texts and clock times
// with numbers worked out by hand. The Build helper sets the axis, fills a request and writes into
// the fixture's one table, so a second call replaces what the first left there. Signatures come
// from an arrangement only when a test asks for them; otherwise a bar is 65536 ticks with four
// beats. The last test checks the step between clock labels, which needs neither axis nor
// arrangement.
constexpr std::int64_t kLabelBar = 65536;

// Reads only the entries that count covers.
std::vector<std::wstring> LabelTexts(const RulerLabelTable& table) {
  std::vector<std::wstring> texts;
  for (int i = 0; i < table.count; ++i) texts.emplace_back(table.labels[i].text);
  return texts;
}

class RulerLabelsTest : public ::testing::Test {
 protected:
  // The lock lasts only for the constructor, so AddSignature can take it again for itself.
  RulerLabelsTest() {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    arrangement.reset(new Arrangement(token));
  }
  void AddSignature(std::int64_t position, std::uint8_t numerator, std::uint32_t denominator) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    auto* event = CreateEventOf<TempoEvent>();
    event->Set(position, numerator, denominator, 500000);
    // Declared after the lock, so it is destroyed while the lock is still held. The insertion
    // stands between Begin and Commit.
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.Insert(event, nullptr);
    scope.Commit();
  }
  const RulerLabelTable& Build(std::int64_t start, std::int64_t end, int width, bool withArrangement = false,
                               bool numbers = true) {
    axis.SetColumns(0, width);
    axis.SetRange(start, end);
    BarLabelRequest request;
    request.axis = &axis;
    request.objectLength = end - start;
    // A null pointer here makes the labels use plain bars of four beats.
    request.signatures = withArrangement ? arrangement.get() : nullptr;
    request.showNumbers = numbers;
    // The second bar at 65536 gives 65536 / 655 = 100 hundredths, the "1.00" expected below.
    request.hundredthsAt = [](std::int64_t t) { return t / 655; };  // 1/100 s per 655 ticks
    BuildBarLabels(request, table);
    return table;
  }

  tarvik_test::Owned<Arrangement> arrangement;
  TimeAxis axis;
  RulerLabelTable table;
};

TEST_F(RulerLabelsTest, BarsReadTheirNumberAndBeatsTheirPlaceInTheBar) {
  Build(0, 4 * kLabelBar, 800);
  // 200 pixels a bar are 50 a beat, more than the minimum of 40, so all 16 beats get a label.
  ASSERT_EQ(table.count, 16);
  EXPECT_EQ(LabelTexts(table), (std::vector<std::wstring>{L"1", L".2", L".3", L".4", L"2", L".2", L".3", L".4", L"3", L".2",
                                                     L".3", L".4", L"4", L".2", L".3", L".4"}));
  EXPECT_EQ(table.labels[1].x, 50);
  EXPECT_FALSE(table.labels[4].beat);
  EXPECT_TRUE(table.labels[5].beat);
  // Only bars carry the clock time.
  EXPECT_EQ(std::wstring(table.labels[4].clock), L"1.00");
  EXPECT_EQ(std::wstring(table.labels[5].clock), L"");

  // Steps finer than a beat are lines without text.
  Build(0, kLabelBar, 1600);
  // 1600 / 32 puts a line at each 50 pixels, eight to a beat, so the second beat is label 8.
  EXPECT_EQ(table.count, 32);
  EXPECT_EQ(std::wstring(table.labels[1].text), L"");
  EXPECT_TRUE(table.labels[1].beat);
  EXPECT_EQ(std::wstring(table.labels[8].text), L".2");

  // Without numbers the lines stay, the texts go.
  Build(0, 4 * kLabelBar, 800, false, false);
  EXPECT_EQ(table.count, 16);
  EXPECT_EQ(LabelTexts(table), std::vector<std::wstring>(16));
}

TEST_F(RulerLabelsTest, AWideViewGetsAtMostSixtyFourLabelsAtLeastFortyPixelsApart) {
  // At 20 pixels a bar even one label for two bars would make 500, so the table's limit decides.
  Build(0, 1000 * kLabelBar, 20000);
  ASSERT_EQ(table.count, RulerLabelTable::kMaxLabels);
  for (int i = 1; i < table.count; ++i) EXPECT_GE(table.labels[i].x - table.labels[i - 1].x, kRulerLabelMinPixels);
  // Before the start of the object bars have no number.
  Build(-2 * kLabelBar, 2 * kLabelBar, 800);
  EXPECT_EQ(std::wstring(table.labels[0].text), L"");
  // The object starts two bars, or eight beats, into the view, and its first bar is number 1.
  EXPECT_EQ(std::wstring(table.labels[8].text), L"1");
}

TEST_F(RulerLabelsTest, ASignatureChangeTakesThePlaceOfALabelTooCloseBeforeIt) {
  AddSignature(0, 4, 4);
  AddSignature(3 * kLabelBar, 3, 4);
  // A bar has 6.25 pixels, so the change after three bars is at 18. That is under 40 from bar 1,
  // whose label gives way to "4". From there 3/4 bars have about 4.7 pixels: eight make 37.5, too
  // few, so the step is 16 and leads to 20.
  Build(0, 64 * kLabelBar, 400, true);
  ASSERT_GE(table.count, 2);
  EXPECT_EQ(std::wstring(table.labels[0].text), L"4");
  EXPECT_EQ(table.labels[0].x, 18);
  EXPECT_EQ(std::wstring(table.labels[1].text), L"20");  // 16 bars of 3/4 later
}

TEST_F(RulerLabelsTest, SevenOneHundredTwentyEighthsLabelEachBeat) {
  AddSignature(0, 7, 128);
  // A 128th is 65536 / 128 = 512 ticks. Fourteen of them in 600 pixels have about 42 each, just
  // enough for a label per beat.
  Build(0, 2 * 7 * 512, 600, true);
  EXPECT_EQ(LabelTexts(table), (std::vector<std::wstring>{L"1", L".2", L".3", L".4", L".5", L".6", L".7", L"2", L".2", L".3",
                                                     L".4", L".5", L".6", L".7"}));
}

TEST_F(RulerLabelsTest, NoTimeAreaNoLabels) {
  // With no width there are no pixels to place a label on, so the table must come back empty.
  Build(0, 4 * kLabelBar, 0);
  EXPECT_EQ(table.count, 0);
}

TEST(TimeLabelStep, ClockLabelsStepFromHundredthsToHours) {
  struct Case {
    std::int64_t length;
    int width;
    std::int64_t rate;
    std::int64_t step;
  };
  // The steps match the samples in 100 pixels. The fourth case needs its LL, as 44100 * 3600 * 16
  // is beyond a 32-bit int. A rate or width of 0 gives step 0.
  const Case cases[] = {
      {441 * 800, 800, 44100, 44100},                // 441 samples a pixel: one a second
      {441 * 8, 800, 44100, 441},                    // 441 per 100 pixels: a hundredth
      {44100 * 60 * 80, 800, 44100, 44100 * 600},    // ten minutes per 100 pixels
      {44100LL * 3600 * 16, 800, 44100, 3600LL * 44100 * 2},  // beyond an hour: whole hours
      {1000, 800, 0, 0},                             // no sample rate
      {1000, 0, 44100, 0},                           // no time area
  };
  for (const Case& c : cases) EXPECT_EQ(TimeLabelStep(c.length, c.width, c.rate), c.step) << c.length << " " << c.rate;
}

}  // namespace
