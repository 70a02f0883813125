// The Tracks pane's keys on the focus track, and the scroll top that
// brings a row into view.
#include <vector>

#include "editor/trackmenu/track_menu.h"
#include "tests/regions/tracks/tracks_pane_fixture.h"

using namespace tracks_test;

namespace {

constexpr int kPageUp = 0x21, kPageDown = 0x22, kDelete = 0x2E, kSubtract = 0x6D, kAdd = 0x6B;

class TracksKeysTest : public TracksRegionTest {
 protected:
  // Four sibling tracks, the second a group with a child.
  void SetUp() override {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    AddTracks(token, {1, 1, 2, 1, 1});
    tracks[1]->SetGroupTrack(token, true);
    // Setting the group flag comes after the rebuild inside AddTracks, so the structure is built
    // again. The levels make tracks[2] the child of tracks[1].
    arrangement->RebuildTrackStructure(token);
    arrangement->SetFocusTrack(token, tracks[0]);
  }
  Track* Focus() const { return arrangement->GetFocusTrack(); }
  bool Key(int key, int flags = 0) { return Pane().OnKey(key, flags); }
  // Walks the arrangement's own list, because the fixture's tracks stay in creation order and
  // would not show a move.
  std::vector<Track*> Order() const {
    std::vector<Track*> order;
    for (Track* t = arrangement->FirstListedTrack(); t != nullptr; t = arrangement->TrackAfter(t)) order.push_back(t);
    return order;
  }
};

// Starting at track 0, Page Down goes to 1 and then 3, passing over the child 2, and stays at 4
// once there. Shift jumps to the first or last sibling. The key counts as handled even when the
// focus cannot move.
TEST_F(TracksKeysTest, PageKeysMoveTheFocusAmongSiblingsAndToTheEnds) {
  Show(400);
  struct Step {
    int key;
    int flags;
    int focus;
  } steps[] = {
      {kPageDown, 0, 1}, {kPageDown, 0, 3},          {kPageDown, 0, 4}, {kPageDown, 0, 4},
      {kPageUp, 0, 3},   {kPageUp, kKeyShift, 0},    {kPageUp, 0, 0},   {kPageDown, kKeyShift, 4},
  };
  for (const Step& s : steps) {
    EXPECT_TRUE(Key(s.key, s.flags));
    EXPECT_EQ(Focus(), tracks[std::size_t(s.focus)]) << s.key << " " << s.flags << " to " << s.focus;
  }
}

TEST_F(TracksKeysTest, CtrlPageDownMovesTheTrackInOneStep) {
  Show(400);
  const int steps = arrangement->History().Count();
  EXPECT_TRUE(Key(kPageDown, kKeyCtrl));
  // The focus track passes the whole group, so the child tracks[2] moves up along with its parent.
  EXPECT_EQ(Order(), (std::vector<Track*>{tracks[1], tracks[2], tracks[0], tracks[3], tracks[4]}));
  EXPECT_EQ(arrangement->History().Count(), steps + 1);
  EXPECT_EQ(Focus(), tracks[0]);
}

TEST_F(TracksKeysTest, LettersToggleTheFocusTrackAndDeleteNeedsNoSelection) {
  Show(400);
  EXPECT_TRUE(Key('M'));
  EXPECT_TRUE(tracks[0]->Properties().mute);
  EXPECT_TRUE(Key('M'));
  EXPECT_FALSE(tracks[0]->Properties().mute);
  EXPECT_FALSE(Key('M', kKeyCtrl)) << "left to the editor";
  EXPECT_TRUE(Key('X'));
  EXPECT_TRUE(tracks[0]->Properties().deviceMapBypass) << "no input mapping: the device mapping's bypass";

  {
    // The token lives in its own block so that the lock is released before the next key reaches
    // the pane.
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    arrangement->SetFocusTrack(token, tracks[1]);
  }
  EXPECT_TRUE(Key(kSubtract));
  EXPECT_TRUE(tracks[1]->Properties().childTracksCollapsed);
  EXPECT_TRUE(Key(kAdd));
  EXPECT_FALSE(tracks[1]->Properties().childTracksCollapsed);

  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    arrangement->SetFocusTrack(token, tracks[3]);
    // The selected event sits on another track than the focus track: a selection anywhere keeps
    // Delete from removing the track.
    AddSeq(token, tracks[4], 0, kBar, true);
  }
  Key(kDelete);
  EXPECT_EQ(arrangement->GetTrackCount(), 5) << "events are selected: Delete is the editor's";
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.DeselectAll();
    scope.Commit();
  }
  EXPECT_TRUE(Key(kDelete));
  // With the selection gone, the same key removes the focus track.
  EXPECT_EQ(arrangement->GetTrackCount(), 4);
}

TEST_F(TracksKeysTest, TheScrollTopShowsARowWithItsSpaceAndMovesLittle) {
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    // Brings the arrangement to 25 tracks, far more than a view 200 high can hold, so there is
    // room to scroll both ways.
    AddTracks(token, std::vector<int>(20, 1));
  }
  Show(200);
  TracksRegion& pane = Pane();
  const auto& rows = pane.Rows();
  // Has to match the space the pane leaves beside a row when it works out a scroll top.
  const int space = 3;
  // A row below the view is brought up to the bottom, one above it down to the top.
  const TracksRegion::Row& low = *rows[10];
  EXPECT_EQ(pane.ScrollTopForRow(low), low.rect.Bottom() + space - pane.RectRef().height);
  pane.SetScrollTop(600);
  const TracksRegion::Row& high = *rows[2];
  EXPECT_EQ(pane.ScrollTopForRow(high), high.rect.y - space);
  // A row in view keeps the scroll top; its block (a parent with its child) counts whole.
  pane.SetScrollTop(0);
  EXPECT_EQ(pane.ScrollTopForRow(*rows[0]), 0);
  const TracksRegion::Row& parent = *rows[1];
  // rows[2] is the child's row, so its bottom edge ends the block. The lower bound of 0 applies
  // when the block already ends above the bottom of the view.
  EXPECT_EQ(pane.ScrollTopForRow(parent), std::max(0, rows[2]->rect.Bottom() + space - pane.RectRef().height));
}

}  // namespace

namespace {

TEST_F(TracksKeysTest, AnAddedTrackBecomesTheFocusTrackAndThePaneScrollsToIt) {
  // Five rows of 40 already overfill a height of 120, so a track added at the end starts out of
  // view and the pane has to scroll.
  Show(120);
  ASSERT_EQ(Pane().ScrollTop(), 0);
  ObjectRef link;
  link.Set(tracks[0]);
  ASSERT_TRUE(TrackMenu::Execute(view, 32964, link));
  // The test looks at the focus and the scroll top only after the queued signals have run.
  SignalQueue::DeliverPending();
  Track* added = Focus();
  ASSERT_EQ(Order().size(), tracks.size() + 1);
  EXPECT_EQ(Order().back(), added) << "the default place is the end";
  const TracksRegion::Row* row = Pane().RowOfTrack(added);
  ASSERT_NE(row, nullptr) << "the new track's row is in view";
  EXPECT_GT(Pane().ScrollTop(), 0);
  // Asking again for the same row gives the current scroll top, so the pane has settled and would
  // not move further.
  EXPECT_EQ(Pane().ScrollTop(), Pane().ScrollTopForRow(*row));
}

}  // namespace
