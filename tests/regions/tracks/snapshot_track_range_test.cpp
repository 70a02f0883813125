// The tracks a stored view of the arrangement shows: its own scroll top and
// zoom where it keeps them, else the pane's, rescaled to its zoom.
#include <gtest/gtest.h>

#include "tests/regions/tracks/tracks_pane_fixture.h"

namespace {

using namespace tracks_test;

TEST_F(TracksRegionTest, AStoredViewShowsTheTracksOfItsScrollAndZoom) {
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    AddTracks(token, {0, 0, 0, 0, 0, 0});  // rows at 3, 46, ... 218, content 261
    for (int i = 0; i < 5; ++i) arrangement->InsertSnapshot(i);
    arrangement->SetSnapshot(0, {});  // the live view: nothing stored yet
  }
  Show(100);
  TracksRegion& pane = Pane();
  pane.SetScrollTop(60);
  SignalQueue::DeliverPending();
  ASSERT_EQ(pane.ContentHeight(), 261);
  const auto snapshot = [&](int index, std::uint32_t word, int top, int zoom) {
    ZoomSnapshot entry;
    entry.word = word;
    entry.third = top;
    entry.fourth = zoom;
    arrangement->SetSnapshot(index, entry);
  };
  snapshot(1, 12, 50, 100);  // both stored: 50..150
  snapshot(2, 8, 0, 50);     // the zoom only: rows 25 high, 28 apart; 60 rescaled to 39
  snapshot(3, 0, 0, 0);      // neither: the pane's 60..160
  snapshot(4, 4, 0, 0);      // the top only, stored 0
  struct Case {
    int index;
    Track* first;
    Track* last;
  } cases[] = {
      {1, tracks[1], tracks[3]},
      {2, tracks[1], tracks[4]},
      {3, tracks[1], tracks[3]},
      {4, tracks[0], tracks[2]},
      {5, nullptr, nullptr},  // beyond the snapshots
      {-1, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    const auto [first, last] = pane.GetSnapshotTrackRange(c.index);
    EXPECT_EQ(first, c.first) << c.index;
    EXPECT_EQ(last, c.last) << c.index;
  }
}

}  // namespace
