#include "actions/curves/curve_recorder.h"

#include <gtest/gtest.h>

#include "actions/compound_action.h"
#include "actions/curves/draw_curve_action.h"
#include "tests/actions/curves/curve_fixture.h"

using namespace tarvik_test;

namespace {

class CurveRecorderTest : public CurveTest {
 protected:
  CurveRecorderTest() {
    Point(0, 0, 1);
    Point(1000, 0x40000000, 0);
    Point(2000, 0x80000000, 0);
    event = Seq(10000, 5000, curve, tracks[0]);
    recorder.Attach(tracks[0]);
  }
  SourceEvent* event;
  CurveRecorder recorder;
};

TEST_F(CurveRecorderTest, LocateFollowsPlaybackAlongTheCurve) {
  struct Step {
    std::int64_t position;
    std::uint32_t low, high;  // the value lies in [low, high]
    double current;           // -1 for none, else checked against the value
  };
  const Step steps[] = {
      {9000, 0, 0, -1.0},                                   // before the curve: no value
      {10000, 0, 0x200000, 0.0},                            // a linear ramp starts
      {10500, 0x20000000 - 0x200000, 0x20000000 + 0x200000, 0.0},
      {10999, 0x40000000 - 0x400000, 0x40000000, 0.0},
      {11000, 0x40000000, 0x40000000, 0.0},                 // a step holds
      {11999, 0x40000000, 0x40000000, 0.0},
      {12500, 0x80000000, 0x80000000, 0.0},                 // the last point holds
      {10200, 0x0C000000, 0x0E000000, 0.0},  // back again: searched afresh
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.position);
    const std::uint32_t value = recorder.Locate(token, s.position);
    EXPECT_GE(value, s.low);
    EXPECT_LE(value, s.high);
    if (s.current < 0) EXPECT_EQ(recorder.CurrentValue(), -1.0);
    else EXPECT_DOUBLE_EQ(recorder.CurrentValue(), value / 2147483648.0);
  }
  EXPECT_EQ(recorder.CurrentCurveEvent(), event);
}

TEST_F(CurveRecorderTest, AStrokeIsOneStepInTheCurveLinkedIntoTheArrangement) {
  recorder.Locate(token, 10100);
  recorder.WriteValue(token, false, 0, 0.25);
  recorder.Locate(token, 10200);
  recorder.WriteValue(token, false, 0, 0.5);
  recorder.EndStroke();
  EXPECT_EQ(Positions(), (std::vector<std::int64_t>{0, 100, 200, 1000, 2000}));
  EXPECT_EQ(Values()[2], 0x40000000u);
  EXPECT_EQ(curve->History().Count(), 1);
  ASSERT_EQ(arrangement->History().Count(), 1);
  EXPECT_EQ(arrangement->History().Last()->GetName(), L"Draw curve");

  ASSERT_TRUE(Undo());
  EXPECT_EQ(Positions(), (std::vector<std::int64_t>{0, 1000, 2000}));
  ASSERT_TRUE(Redo());
  EXPECT_EQ(Positions(), (std::vector<std::int64_t>{0, 100, 200, 1000, 2000}));

  // A new stroke after an undo step starts a new action.
  recorder.Locate(token, 10300);
  recorder.WriteValue(token, false, 0, 1.0);
  EXPECT_EQ(curve->History().Count(), 2);
}

TEST_F(CurveRecorderTest, RecordingLinksIntoTheGivenAction) {
  auto* pass = PerformCompoundAction(*arrangement, token);
  ASSERT_NE(pass, nullptr);
  recorder.Locate(token, 10400);
  recorder.RecordValue(token, pass, 0x10000000);
  recorder.Locate(token, 10500);
  recorder.RecordValue(token, pass, 0x20000000);
  EXPECT_EQ(pass->Count(), 1u);
  ASSERT_EQ(curve->History().Count(), 1);
  EXPECT_EQ(curve->History().Last()->GetName().rfind(L"Recording started at ", 0), 0u);
  EXPECT_EQ(Positions(), (std::vector<std::int64_t>{0, 400, 500, 1000, 2000}));
  ASSERT_TRUE(Undo());  // the whole pass
  EXPECT_EQ(Positions(), (std::vector<std::int64_t>{0, 1000, 2000}));
}

TEST_F(CurveRecorderTest, NothingIsWrittenWithoutACurveEventOrTrack) {
  recorder.Locate(token, 20000);
  recorder.WriteValue(token, false, 0, 0.5);
  EXPECT_EQ(curve->GetEventCount(), 3);
  recorder.Attach(nullptr);
  EXPECT_EQ(recorder.Locate(token, 10500), 0u);
  recorder.WriteValue(token, false, 0, 0.5);
  EXPECT_EQ(curve->GetEventCount(), 3);
}

}  // namespace
