// What the Tracks pane shows of recording and of edge and stretch drags:
// the recording band over the rows of recording tracks, the edge drags'
// highlight of the hover event (and the hover event kept across edits only
// while it is the same), and the place of a stretch drag's ghost.
#include <gtest/gtest.h>

#include "editor/view/editor_view_services.h"
#include "tests/regions/tracks/tracks_pane_fixture.h"

namespace {

using namespace tracks_test;

class DragFeedbackTest : public TracksRegionTest {
 protected:
  void SetUp() override {
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      AddTracks(token, {0, 0});
      event = AddSeq(token, tracks[0], 2 * kBar, 2 * kBar, false);
    }
    Show();
    view.SetGrid(0);  // one bar
    view.SetSnapEnabled(true);
    view.snapEditCursor = false;
  }
  ~DragFeedbackTest() override { SetEditorViewServices({}); }

  // The engine plays the arrangement at the position, recording into it
  // when `recording`.
  void Play(std::int64_t position, bool recording) {
    playing = true;
    this->recording = recording;
    playPosition = position;
    EditorViewServices services;
    const Sequence* shown = arrangement.get();
    services.isPlaying = [this, shown](const Sequence& o) { return playing && &o == shown; };
    services.playPosition = [this](const Sequence&) { return playPosition; };
    services.engineObject = [shown]() -> const Sequence* { return shown; };
    services.recordingObject = [this, shown]() -> const Sequence* { return this->recording ? shown : nullptr; };
    SetEditorViewServices(std::move(services));
    view.UpdateCursors(true);
    SignalQueue::DeliverPending();
  }
  void Arm(int track, bool on) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    tracks[std::size_t(track)]->SetRecordArm(token, on);
    arrangement->RebuildTrackStructure(token);
  }
  Rect Band(int track) {
    Rect band{-1, -1, 0, 0};
    TracksRegion::Row* row = Pane().RowOfTrack(tracks[std::size_t(track)]);
    if (row == nullptr || !Pane().RecordingBandOf(*row, band)) return {-1, -1, 0, 0};
    return band;
  }
  Rect Highlight() const { return view.Highlight().Area(); }

  SourceEvent* event = nullptr;
  bool playing = false;
  bool recording = false;
  std::int64_t playPosition = 0;
};

TEST_F(DragFeedbackTest, TheRecordingBandCoversWhatThePassRecordedOnRecordingTracksOnly) {
  Arm(0, true);
  Play(2 * kBar, true);
  Play(5 * kBar, true);
  const TracksRegion::Row& row = *Pane().RowOfTrack(tracks[0]);
  const Rect band = Band(0);
  EXPECT_EQ(band.x, view.TimeToX(2 * kBar));
  EXPECT_EQ(band.Right(), view.TimeToX(5 * kBar) + 1);
  EXPECT_EQ(band.y, row.rect.y - Pane().ScrollTop());
  EXPECT_EQ(band.height, row.rect.height);
  EXPECT_EQ(Band(1).width, 0) << "an unarmed track gets no band";

  // A pass that goes back (a loop) starts the band anew; the punch-in
  // holds its start back.
  Play(3 * kBar, true);
  EXPECT_EQ(Band(0).width, 0) << "nothing recorded yet in the new pass";
  Play(4 * kBar, true);
  EXPECT_EQ(Band(0).x, view.TimeToX(3 * kBar));
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    arrangement->SetPunchStart(token, 3 * kBar + kBar / 2);
    arrangement->SetPunchInEnabled(token, true);
  }
  Play(6 * kBar, true);
  EXPECT_EQ(Band(0).x, view.TimeToX(3 * kBar + kBar / 2));

  // Playing without Record, or stopped, shows none.
  Play(7 * kBar, false);
  EXPECT_EQ(Band(0).width, 0);
  Play(2 * kBar, true);
  Play(3 * kBar, true);
  EXPECT_EQ(Band(0).width, 0) << "still before the punch-in";
  Play(5 * kBar, true);
  EXPECT_GT(Band(0).width, 0);
  playing = false;
  view.UpdateCursors(true);
  SignalQueue::DeliverPending();
  EXPECT_EQ(Band(0).width, 0);
  EXPECT_FALSE(Pane().RecordingColumns().Shown());
}

TEST_F(DragFeedbackTest, EdgeDragsHighlightTheHoverEventWithTheDraggedEdge) {
  TracksRegion& pane = Pane();
  const std::int64_t start = event->position, end = event->End();
  const struct {
    int mode;
    bool shift;
    std::int64_t pointer;
    std::int64_t from, to;  // the highlight's columns are those of these times
  } cases[] = {
      {TimelineRegion::kStartEdgeDrag, false, kBar, kBar, end},
      // Past the end: held back at the grid line before it (snapping) or a
      // tick before it (Shift).
      {TimelineRegion::kStartEdgeDrag, false, 5 * kBar, 3 * kBar, end},
      {TimelineRegion::kStartEdgeDrag, true, 5 * kBar, end - 2, end},
      {TimelineRegion::kStartEdgeDrag, false, -kBar, 0, end},
      {TimelineRegion::kEndEdgeDrag, false, 6 * kBar, start, 6 * kBar},
      {TimelineRegion::kEndEdgeDrag, false, kBar, start, 3 * kBar},
      {TimelineRegion::kEndEdgeDrag, true, kBar, start, start + 2},
  };
  for (const auto& c : cases) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    pane.SetHoverEvent(token, event);
    pane.dragMode = c.mode;
    pane.ShowEdgeHighlight(token, c.pointer, 5, 30, c.shift);
    EXPECT_TRUE(pane.IsDragging());
    const Rect h = Highlight();
    EXPECT_EQ(h.x, pane.RectRef().x + view.TimeToX(c.from)) << c.mode << " " << c.pointer << " " << c.shift;
    EXPECT_EQ(h.Right(), pane.RectRef().x + view.TimeToX(c.to) + 1) << c.mode << " " << c.pointer << " " << c.shift;
    EXPECT_EQ(h.y, pane.RectRef().y + 5);
    EXPECT_EQ(h.height, 26);
    EXPECT_EQ(view.Highlight().Color(), ThemeColorRef(ThemePalette::kText));
  }
  pane.EndDrag();
  EXPECT_EQ(Highlight().width, 0) << "the drag's end empties the highlight";
}

TEST_F(DragFeedbackTest, TheHoverEventOutlivesOtherEditsButNotItsOwn) {
  TracksRegion& pane = Pane();
  {
    // The pointer over the event's box makes it the hover event.
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    const TracksRegion::Row& row = *pane.RowOfTrack(tracks[0]);
    pane.UpdateHover(token, {view.TimeToX(3 * kBar), row.rect.y - pane.ScrollTop() + 20}, false);
    ASSERT_EQ(pane.GetHoverEvent(token), event);
  }
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    AddSeq(token, tracks[1], 0, kBar, false);
  }
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    EXPECT_EQ(pane.GetHoverEvent(token), event) << "another event's insert keeps it";
  }
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.Remove(event);
    event->position = 3 * kBar;
    scope.Insert(event, nullptr);
    scope.Commit();
  }
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  EXPECT_EQ(pane.GetHoverEvent(token), nullptr) << "a moved event is another one to the drag";
  // An edge drag whose event is gone cancels itself.
  pane.dragMode = TimelineRegion::kEndEdgeDrag;
  pane.ShowEdgeHighlight(token, 6 * kBar, 5, 30, false);
  EXPECT_EQ(pane.dragMode, 0);
  EXPECT_EQ(Highlight().width, 0);
}

TEST_F(DragFeedbackTest, AStretchGhostLiesInItsEventsRowWithTheDraggedEnd) {
  TracksRegion& pane = Pane();
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  Rect rect;
  int header = 0;
  EXPECT_FALSE(pane.StretchGhostPlace(token, rect, header)) << "no ghost before a drag gives one";
  pane.SetStretchGhost(token, {event, 2 * kBar, 5 * kBar, 1.5});
  ASSERT_TRUE(pane.StretchGhostPlace(token, rect, header));
  const TracksRegion::Row& row = *pane.RowOfTrack(tracks[0]);
  EXPECT_EQ(rect.x, view.TimeToX(2 * kBar));
  EXPECT_EQ(rect.Right(), view.TimeToX(5 * kBar) + 1);
  EXPECT_EQ(rect.y, row.rect.y - pane.ScrollTop());
  pane.SetStretchGhost(token, {event, kBar, 4 * kBar, 0.75});
  ASSERT_TRUE(pane.StretchGhostPlace(token, rect, header));
  EXPECT_EQ(rect.x, view.TimeToX(kBar));
  pane.SetStretchGhost(token, {});
  EXPECT_FALSE(pane.StretchGhostPlace(token, rect, header));
}

}  // namespace
