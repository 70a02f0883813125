#include "actions/curves/curve_recorder.h"

#include <gtest/gtest.h>

#include "actions/compound_action.h"
#include "actions/curves/draw_curve_action.h"
#include "model/timeline/grid.h"
#include "model/tracks/track.h"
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

// Without a curve event under the position a stroke makes one: the event
// before it grows when it plays its own sequence, else a new event spans
// from 0 (or the punch-in start) to the punch-out end, the next whole
// second of a sample-based arrangement, the next grid line with snap, or
// just past the position.
TEST_F(CurveRecorderTest, WritingWithoutACurveEventMakesOne) {
  struct Case {
    const char* name;
    bool ownTrack, punch, samples, snap;
    std::int64_t position, start, end;
  };
  const Case cases[] = {
      {"the earlier event grows", false, false, false, false, 20000, 10000, 20001},
      {"just past the position", true, false, false, false, 300, 0, 301},
      {"to the next bar line", true, false, false, true, 70000, 0, 131072},
      {"between the punch points", true, true, false, true, 6000, 5000, 9000},
      {"to the next whole second", true, false, true, true, 50000, 0, 88200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Track* track = tracks[0];
    if (c.ownTrack) {
      track = Add(0);
      arrangement->RebuildTrackStructure(token);
    }
    arrangement->SetPunchRange(token, 5000, 9000);
    arrangement->SetPunchInEnabled(token, c.punch);
    arrangement->SetPunchOutEnabled(token, c.punch);
    if (c.samples) {
      arrangement->SetTickBased(token, false);
      arrangement->SetSampleRate(token, 44100);
    }
    recorder.Attach(track);
    const std::int32_t steps = arrangement->History().Count();
    recorder.Locate(token, c.position);
    recorder.WriteValue(token, c.snap, grid_code::kBar, 0.5);
    recorder.EndStroke();
    const SourceEvent* made = recorder.CurrentCurveEvent();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->position, c.start);
    EXPECT_EQ(made->End(), c.end);
    auto* sequence = static_cast<Sequence*>(made->Source());
    ASSERT_NE(sequence->LastEvent(), nullptr);
    EXPECT_EQ(static_cast<PointEvent*>(sequence->LastEvent())->value, 0x40000000u);
    EXPECT_EQ(arrangement->History().Count(), steps + 2);  // the event, then the stroke
  }
  recorder.Attach(nullptr);
  EXPECT_EQ(recorder.Locate(token, 10500), 0u);
  recorder.WriteValue(token, false, 0, 0.5);
  EXPECT_EQ(recorder.CurrentCurveEvent(), nullptr);
}

TEST_F(CurveRecorderTest, RecordingMakesItsCurveEventInsideThePass) {
  Track* track = Add(0);
  arrangement->RebuildTrackStructure(token);
  recorder.Attach(track);
  auto* pass = PerformCompoundAction(*arrangement, token);
  ASSERT_NE(pass, nullptr);
  recorder.Locate(token, 70000);
  recorder.RecordValue(token, pass, 0x10000000);
  ASSERT_NE(recorder.CurrentCurveEvent(), nullptr);
  EXPECT_EQ(recorder.CurrentCurveEvent()->End(), 131072);  // the next bar line
  EXPECT_EQ(pass->Count(), 2u);
  const std::int32_t events = arrangement->GetEventCount();
  ASSERT_TRUE(Undo());
  EXPECT_EQ(arrangement->GetEventCount(), events - 1);
}

}  // namespace
