// The locate, range, marker and cut commands on the examples they are made
// for: a second back in a sound, the nearest boundary among markers and
// the loop, the nearer loop boundary, markers that exist already, and a
// cut that moves the position and the loop.

#include <gtest/gtest.h>

#include "engine/transport/transport_controller.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sounds/sound.h"
#include "tests/engine/transport/transport_test_host.h"
#include "tests/support/arrangement_fixtures.h"

using namespace tarvik_test;

namespace {

class LocateCommandsTest : public ArrangementTest {
 protected:
  Event* InsertRanged(EventKind kind, std::int64_t position, std::int64_t length) {
    Event* e = CreateEvent(kind);
    e->position = position;
    e->length = length;
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.Insert(e, nullptr);
    scope.Commit();
    return e;
  }
  int MarkerCount() const {
    int n = 0;
    for (const Event* e = arrangement->FirstEvent(); e != nullptr; e = arrangement->NextEvent(e))
      n += e->Kind() == EventKind::Marker ? 1 : 0;
    return n;
  }
  // Markers at 100 and 500, the loop on over 300..700.
  void MarkersAndLoop() {
    arrangement->SetEndPosition(token, 100000);
    InsertRanged(EventKind::Marker, 100, 0);
    InsertRanged(EventKind::Marker, 500, 0);
    arrangement->SetLoopRange(token, 300, 700);
    arrangement->SetLoopEnabled(token, true);
  }

  TransportTestHost host;
  TransportController controller{host};
};

TEST_F(LocateCommandsTest, ASoundLocatesBackOneSecondAndStopsAtZero) {
  auto* sound = new Sound(token);
  sound->AttachChild(token, *project, nullptr);
  sound->SetSampleRate(token, 48000);
  ASSERT_FALSE(sound->IsTickBased());
  struct Case {
    std::int64_t from, to;
  };
  for (const Case& c : {Case{100000, 52000}, Case{30000, 0}}) {
    sound->playPosition.store(c.from);
    controller.LocateBackward(token, sound, false, nullptr);
    EXPECT_EQ(sound->playPosition.load(), c.to) << c.from;
  }
}

TEST_F(LocateCommandsTest, LocatingToMarkersStopsAtTheNearestBoundary) {
  MarkersAndLoop();
  arrangement->playPosition.store(200);
  controller.LocateForward(token, arrangement, true, nullptr);
  EXPECT_EQ(arrangement->playPosition.load(), 300);  // the loop start, before the marker at 500
  arrangement->playPosition.store(600);
  controller.LocateBackward(token, arrangement, true, nullptr);
  EXPECT_EQ(arrangement->playPosition.load(), 500);
  // The view follows a position outside it.
  TransportTestView view(arrangement);
  view.start = 1000;
  view.length = 400;
  controller.LocateBackward(token, arrangement, true, &view);
  EXPECT_EQ(arrangement->playPosition.load(), 300);
  EXPECT_EQ(view.start, 300);
}

TEST_F(LocateCommandsTest, TheNearerBoundaryMovesToThePosition) {
  struct Case {
    std::int64_t at, start, end;
  };
  for (const Case& c : {Case{400, 400, 700}, Case{600, 300, 600}}) {
    arrangement->SetLoopRange(token, 300, 700);
    controller.SetLoopBoundary(token, arrangement, c.at, false, nullptr);
    EXPECT_EQ(arrangement->GetLoopStart(), c.start) << c.at;
    EXPECT_EQ(arrangement->GetLoopEnd(), c.end) << c.at;
    EXPECT_TRUE(arrangement->IsLoopEnabled());

    arrangement->SetPunchRange(token, 300, 700);
    controller.SetPunchRange(token, arrangement, c.at, false, nullptr);
    EXPECT_EQ(arrangement->GetPunchStart(), c.start) << c.at;
    EXPECT_EQ(arrangement->GetPunchEnd(), c.end) << c.at;
    EXPECT_TRUE(arrangement->IsPunchInEnabled() && arrangement->IsPunchOutEnabled());
  }
  // Punch in and out from the markers around a position.
  MarkersAndLoop();
  controller.SetPunchIn(token, arrangement, 200, true, nullptr);
  controller.SetPunchOut(token, arrangement, 200, true, nullptr);
  EXPECT_EQ(arrangement->GetPunchStart(), 100);
  EXPECT_EQ(arrangement->GetPunchEnd(), 500);
  EXPECT_EQ(controller.FindEventRange(arrangement, 50, nullptr), std::make_pair(std::int64_t(0), std::int64_t(100)));
}

TEST_F(LocateCommandsTest, AMarkerIsAddedOnlyWhereNoneStands) {
  InsertRanged(EventKind::Marker, 960, 0);
  InsertRanged(EventKind::Note, 1920, 100);
  controller.AddMarkerAt(token, arrangement, 960);
  EXPECT_EQ(MarkerCount(), 1);
  controller.AddMarkerAt(token, arrangement, 1920);
  EXPECT_EQ(MarkerCount(), 2);
  EXPECT_TRUE(Undo());
  EXPECT_EQ(MarkerCount(), 1);
}

TEST_F(LocateCommandsTest, CuttingASegmentMovesThePositionAndTheLoop) {
  arrangement->SetEndPosition(token, 100000);
  InsertRanged(EventKind::Note, 1500, 100);
  arrangement->SetSelectionRange(token, 1000, 3000);
  arrangement->playPosition.store(2500);
  arrangement->SetLoopRange(token, 5000, 6000);
  controller.CutSegment(token, arrangement, 0, nullptr);
  EXPECT_EQ(arrangement->playPosition.load(), 1000);
  EXPECT_EQ(arrangement->GetLoopStart(), 3000);
  EXPECT_EQ(arrangement->GetLoopEnd(), 4000);
  EXPECT_EQ(arrangement->GetSelectionEnd(), 0);
  EXPECT_EQ(arrangement->GetEventCount(), 0);
  EXPECT_EQ(host.clipboard.GetLength(), 2000);
}

}  // namespace
