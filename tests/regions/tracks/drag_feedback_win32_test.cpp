// The Tracks pane's recording band, stretch ghost and insertion marker in
// a real window, each photographed against its reference picture: three
// tracks, the first armed, with Seq boxes whose sequence holds a few notes.
#include <gtest/gtest.h>

#include "tests/gui/windows/window_fixtures_win32.h"

#include <memory>

#include "core/signals/signal_queue.h"
#include "editor/profiles/editor_profile.h"
#include "editor/profiles/region_kinds.h"
#include "editor/view/editor_view.h"
#include "editor/view/editor_view_services.h"
#include "editor/view/region_factories.h"
#include "editor/view/timeline_services.h"
#include "gui/controls/color_setup.h"
#include "gui/images/image_registry.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"
#include "model/tracks/track.h"
#include "regions/tracks/tracks_region.h"
#include "regions/tracks/tracks_regions.h"
#include "tests/gui/images/screen_shots_win32.h"
#include "tests/editor/view/view_in_window_win32.h"
#include "tests/regions/pane_look_win32.h"
#include "tests/support/model_fixtures.h"

namespace {

// Builds a fixed arrangement, shows it in a window and compares the whole client area with a
// stored picture. The constructor makes the model and registers the region kind that Show then
// inserts, so a test calls Show before it touches the pane. From there it brings about one state,
// either through Record, which stands in for the engine, or by setting the pane's drag fields
// directly without a mouse. ExpectShot lets the window settle before it captures.
constexpr std::int64_t kBar = 65536;

class DragFeedbackPicturesTest : public WindowTestBase {
 protected:
  DragFeedbackPicturesTest() {
    tarvik_test::UsePaneLook(colors, images);
    // The current services are read first so that only the button size changes and the other
    // entries stay as they are.
    TimelineServices services = GetTimelineServices();
    services.buttonSize = [] { return 21; };
    SetTimelineServices(std::move(services));
    RegisterTracksRegion();
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    arrangement.reset(new Arrangement(token));
    arrangement->SetEndPosition(token, 12 * kBar);
    auto* source = new Sequence(token);
    source->AttachChild(token, *arrangement, nullptr);
    EventEditScope notes(token, *source);
    notes.Begin();
    for (int i = 0; i < 8; ++i) {
      auto* note = CreateEventOf<NoteEvent>();
      note->position = i * kBar / 4;
      note->length = kBar / 8;
      // The pitches run 60, 65, 70, 63, 68, 61, 66, 71: eight different ones within an octave. The
      // last note ends at 1.875 bars, so each two-bar event below covers them all.
      note->note = static_cast<std::uint8_t>(60 + (i * 5) % 12);
      note->velocity = 100;
      notes.Insert(note, nullptr);
    }
    notes.Commit();
    for (int i = 0; i < 3; ++i) {
      auto* track = new Track(token);
      arrangement->AddTrack(token, track, nullptr);
      track->SetHeight(token, 60.0f);
      tracks.push_back(track);
    }
    tracks[0]->SetRecordArm(token, true);
    arrangement->RebuildTrackStructure(token);
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    // Each entry holds a track index, a start bar and an end bar. The third track stays empty, and
    // events[2] is the one on the second track.
    const std::int64_t spans[][3] = {{0, 1, 3}, {0, 4, 6}, {1, 5, 7}};
    for (const auto& span : spans) {
      auto* event = CreateEventOf<SourceEvent>();
      event->Set(span[1] * kBar, (span[2] - span[1]) * kBar, 0, 1.0, source, tracks[std::size_t(span[0])]);
      scope.Insert(event, nullptr);
      events.push_back(event);
    }
    scope.Commit();
  }
  ~DragFeedbackPicturesTest() override {
    // The view is declared after the window and so is destroyed before it; the window must let go
    // of it here. The services and the image registry are cleared for the same reason: they refer
    // to members of this fixture.
    window.SetRootWidget(nullptr);
    SetEditorViewServices({});
    SetTimelineServices({});
    SetCurrentImageRegistry(nullptr);
    SignalQueue::DeliverPending();
  }

  void Show() {
    profile.lastLeftPaneWidth = 100;
    RegionType& region = profile.InsertRegion(RegionTypeFactoryById(static_cast<int>(RegionKind::kTracks)), nullptr, true);
    region.minHeight = 40;
    region.lastHeight = 240;
    view.SetProfile(&profile);
    tarvik_test::ShowViewInWindow(window, view, {60, 60, 640, 300}, arrangement.get());
    view.SetTimeRange(0, 8 * kBar);
    Settle();
  }
  void Settle() { SettleWindow(window); }
  TracksRegion& Pane() { return dynamic_cast<TracksRegion&>(*view.GetRegions().at(0)); }
  // The engine plays and records the arrangement at the position.
  void Record(std::int64_t position) {
    playPosition = position;
    EditorViewServices services;
    const Sequence* shown = arrangement.get();
    services.isPlaying = [shown](const Sequence& o) { return &o == shown; };
    services.playPosition = [this](const Sequence&) { return playPosition; };
    services.engineObject = [shown]() -> const Sequence* { return shown; };
    services.recordingObject = [shown]() -> const Sequence* { return shown; };
    SetEditorViewServices(std::move(services));
    // The new position takes effect only when the view asks the services for it, which this call
    // makes it do.
    view.UpdateCursors(true);
    Settle();
  }
  void ExpectShot(const char* name) {
    Settle();
    const Rect& client = window.ClientRect();
    const Rect area{0, 0, client.width, client.height};
    const ShotComparison shot = CheckReferenceShot(CaptureRect(H(window), area), {area.width, area.height}, name);
    // A failed ASSERT leaves only this helper, so the calling test still goes on to its EndDrag.
    ASSERT_TRUE(shot.referenceMatchesSize) << name << ": " << area.width << " x " << area.height;
    EXPECT_EQ(shot.differingPixels, 0) << name << ": first at " << shot.firstDifference.x << ", "
                                       << shot.firstDifference.y;
  }
  int RowTop(int track) { return Pane().RowOfTrack(tracks[std::size_t(track)])->rect.y - Pane().ScrollTop(); }

  ColorSetup colors;
  ImageRegistry images;
  PlainWindowType cls{"TarvikTestTracksFeedback"};
  WindowBase window{&cls, 0, kWindowResizable};
  tarvik_test::Owned<Arrangement> arrangement;
  std::vector<Track*> tracks;
  std::vector<SourceEvent*> events;
  std::int64_t playPosition = 0;
  EditorProfile profile;
  EditorView view{false};
};

TEST_F(DragFeedbackPicturesTest, TheRecordingBandDimsTheArmedTracksBoxesItCovers) {
  Show();
  // The first position starts the pass and the second extends it, so the band runs from bar 2 to
  // bar 5. It covers the second half of the armed track's box at bars 1 to 3 and the first half of
  // the one at 4 to 6.
  Record(2 * kBar);
  Record(5 * kBar);
  ASSERT_TRUE(Pane().RecordingColumns().Shown());
  ExpectShot("tracks_recording_band");
}

TEST_F(DragFeedbackPicturesTest, AStretchDragShowsItsGhostAndFactorOverTheDarkenedDragRectangle) {
  Show();
  TracksRegion& pane = Pane();
  pane.dragMode = tracks_drag::kStretchEnd;
  pane.SetDragging(true);
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    // The event lies at bars 5 to 7; its two bars times 1.5 make three, so the ghost ends at bar
    // 8, the end of the visible range.
    pane.SetStretchGhost(token, {events[2], 5 * kBar, 8 * kBar, 1.5});
  }
  const int top = RowTop(1);
  // The highlight spans the same columns as the ghost, and top + 59 is the last line of a row 60
  // high.
  pane.SetHighlightRect(view.TimeToX(5 * kBar), top, view.TimeToX(8 * kBar), top + 59, 0xFFFFFFFF);
  ExpectShot("tracks_stretch_ghost");
  pane.EndDrag();
}

TEST_F(DragFeedbackPicturesTest, ATrackDragMarksItsInsertionWithALine) {
  Show();
  TracksRegion& pane = Pane();
  pane.dragMode = tracks_drag::kTrackMove;
  pane.SetDragging(true);
  const int top = RowTop(2);
  // The strip reaches from three pixels above the third row down to its top, across the header
  // only, and so marks the place between the second and third tracks.
  pane.SetHighlightRect(0, top - 3, pane.HeaderWidth() - 1, top, ThemeColorRef(ThemePalette::kText));
  ExpectShot("tracks_insertion_marker");
  pane.EndDrag();
}

}  // namespace
