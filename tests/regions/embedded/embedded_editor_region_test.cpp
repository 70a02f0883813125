// The Embedded Editor pane in a shown arrangement editor on the real
// model: binding to the focus event, the profile it takes, the shared time
// axis, minimising over an injected clock and heartbeat, and the title
// bar's drag.
#include "regions/embedded/embedded_editor_region.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/setup/editor_profile_list.h"
#include "core/signals/signal_queue.h"
#include "editor/profiles/editor_profile.h"
#include "editor/profiles/embedded_editor_region_type.h"
#include "editor/profiles/region_kinds.h"
#include "editor/profiles/toolbar_catalogue.h"
#include "editor/profiles/toolbar_region_type.h"
#include "editor/view/editor_view.h"
#include "editor/view/editor_view_services.h"
#include "editor/view/pane_title_bar.h"
#include "editor/view/timeline_services.h"
#include "gui/painter/painter.h"
#include "gui/widgets/widget_event.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"
#include "model/tracks/track.h"
#include "regions/embedded/embedded_profile_choice.h"
#include "regions/embedded/embedded_regions.h"
#include "tests/support/model_fixtures.h"

namespace {

// Runs a host editor view with a tracks pane above the embedded one and follows how a focus event
// set in the arrangement reaches the pane. The event's sequence becomes the edited object of an
// inner editor view, whose profile is chosen from a list and decides whether the two views share a
// time axis. The fixture installs program-wide services before the host is shown and clears them
// at the end. Model changes are made under the exclusive lock, which is released before Settle
// delivers the resulting signals. Time moves when a test advances the clock, so animations run
// without waiting.
constexpr std::int64_t kQuarter = 16384;
constexpr int kHostHeight = 500;

std::unique_ptr<RegionType> Descriptor(RegionKind kind, int lastHeight = 0) {
  std::unique_ptr<RegionType> made = RegionTypeFactoryById(static_cast<int>(kind));
  made->lastHeight = lastHeight;
  return made;
}

// A profile of the list made of panes of these kinds.
EditorProfile& AddProfile(EditorProfileList& list, std::initializer_list<RegionKind> kinds) {
  // The profile must keep its address while others are appended, because the fixture stores
  // pointers to two of them.
  EditorProfile& profile = list.Append();
  for (RegionKind kind : kinds) {
    std::unique_ptr<RegionType> region = Descriptor(kind);
    // The Play element is what makes HasPlayButton true and so keeps a profile with a toolbar from
    // being chosen for embedding.
    if (kind == RegionKind::kToolbar) static_cast<ToolbarRegionType&>(*region).elementIds = {toolbar_element::kPlay};
    profile.InsertRegion(std::move(region), nullptr, true);
  }
  return profile;
}

class EmbeddedEditorRegionTest : public ::testing::Test {
 protected:
  EmbeddedEditorRegionTest() {
    // The function reads the member at each call, so a test can switch animations off halfway. It
    // holds the fixture's address and has to be unregistered before the fixture goes.
    RegisterEmbeddedEditorRegion([this] { return animations; });
    AddProfile(profiles, {RegionKind::kSpace});                                 // generic
    // This profile has notes and a ruler and stands before the one called ruled, so it would be
    // chosen first if Play did not exclude it.
    AddProfile(profiles, {RegionKind::kToolbar, RegionKind::kTimeRuler, RegionKind::kNotes});  // has Play
    shared = &AddProfile(profiles, {RegionKind::kNotes});
    ruled = &AddProfile(profiles, {RegionKind::kTimeRuler, RegionKind::kNotes});
    EditorViewServices viewServices;
    viewServices.profiles = &profiles;
    SetEditorViewServices(std::move(viewServices));
    TimelineServices services;
    services.heartbeat = &heartbeat;
    // The pane measures its animation with this clock, which stands still until RunAnimation adds
    // to it.
    services.nowMs = [this] { return now; };
    SetTimelineServices(std::move(services));

    // The lock is held to the end of the constructor, since building the model and committing the
    // edit scope both take its token.
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    arrangement.reset(new Arrangement(token));
    arrangement->SetEndPosition(token, 64 * kQuarter);
    melody = new Sequence(token);
    melody->AttachChild(token, *arrangement, nullptr);
    melody->SetEndPosition(token, 8 * kQuarter);
    melody->SetName(token, L"Melody");
    track = new Track(token);
    arrangement->AddTrack(token, track, nullptr);
    arrangement->RebuildTrackStructure(token);
    play = CreateEventOf<SourceEvent>();
    // Starts at quarter 16 and is 8 quarters long, so the tests expect 16 to 24 as the visible
    // range of an editor with its own ruler.
    play->Set(16 * kQuarter, 8 * kQuarter, 0, 1.0, melody, track);
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.Insert(play, nullptr);
    scope.Commit();
  }
  ~EmbeddedEditorRegionTest() override {
    // The host is hidden and the queue emptied while the services are still in place, so that no
    // late signal meets cleared ones.
    host.SetShown(false);
    SignalQueue::DeliverPending();
    SetEditorViewServices({});
    SetTimelineServices({});
    RegisterEmbeddedEditorRegion(nullptr);
  }

  // The host: a pane above the embedded one.
  void Show(bool sharedTimeline = false, bool titleBar = true) {
    // Inserted first, so it becomes region 0 and the embedded pane region 1, the order on which
    // Above and Pane rely.
    hostProfile.InsertRegion(Descriptor(RegionKind::kTracks, 100), nullptr, true);
    auto embedded = std::make_unique<EmbeddedEditorRegionType>();
    embedded->lastHeight = 300;
    embedded->lastSharedTimeline = sharedTimeline;
    embedded->titleBar = titleBar;
    hostProfile.InsertRegion(std::move(embedded), nullptr, true);
    host.SetSize(800, kHostHeight);
    host.SetProfile(&hostProfile);
    host.SetShown(true);
    {
      // The inner block ends the exclusive lock before Settle, whose receivers may need a lock of
      // their own.
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      host.SetObject(token, arrangement.get());
    }
    Settle();
  }
  void Settle() {
    // Delivering a signal can queue another, for example from the focus to the pane and on to its
    // layout, so one round may not be enough.
    for (int i = 0; i < 4; ++i) SignalQueue::DeliverPending();
  }
  void Focus(Event* event) {
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      EventEditScope scope(token, *arrangement);
      scope.Begin();
      // The focus changes as part of a committed edit; the pane learns of it from the signals that
      // Settle delivers.
      scope.SetFocusEvent(event);
      scope.Commit();
    }
    Settle();
  }
  // The cast to a reference throws if region 1 is of another type, so a wrong layout stops the
  // test at once.
  EmbeddedEditorRegion& Pane() { return dynamic_cast<EmbeddedEditorRegion&>(*host.GetRegions().at(1)); }
  Region& Above() { return *host.GetRegions().at(0); }
  const Sequence* Edited() {
    // The lock ends with this call, so the returned pointer is meant for comparing and not for
    // reading the sequence.
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    return Pane().Embedded().GetEditedObject(token);
  }
  // Heartbeats 25 ms apart, each after a paint, until the animation ends;
  // the milliseconds it took.
  std::uint32_t RunAnimation() {
    const std::uint32_t start = now;
    Painter painter;
    // The 5000 ms limit ends the loop if the animation does not; the caller's check of the
    // duration then fails instead of the test hanging.
    while (Pane().IsAnimating() && now - start < 5000) {
      Pane().Paint(painter, {});
      now += 25;
      heartbeat.Emit();
      Settle();
    }
    Settle();
    return now - start;
  }
  EmbeddedEditorRegionType& Settings() { return static_cast<EmbeddedEditorRegionType&>(*Pane().Descriptor()); }

  bool animations = true;
  std::uint32_t now = 10000;
  Signal heartbeat;
  EditorProfileList profiles{[] { return std::make_unique<EditorProfile>(); }};
  EditorProfile* shared = nullptr;
  EditorProfile* ruled = nullptr;
  tarvik_test::Owned<Arrangement> arrangement;
  Sequence* melody = nullptr;
  Track* track = nullptr;
  SourceEvent* play = nullptr;
  EditorProfile hostProfile;
  // Declared last and so destroyed first, before the profile, the arrangement and the heartbeat
  // that it refers to.
  EditorView host{false};
};

TEST(EmbeddedProfileChoice, ThePlayButtonExcludesAndTheRulerFollowsTheSharedAxis) {
  EditorProfileList list{[] { return std::make_unique<EditorProfile>(); }};
  EditorProfile& generic = AddProfile(list, {RegionKind::kSpace});
  EditorProfile& withPlay = AddProfile(list, {RegionKind::kToolbar, RegionKind::kChannels});
  EditorProfile& soundShared = AddProfile(list, {RegionKind::kChannels});
  EditorProfile& soundRuled = AddProfile(list, {RegionKind::kTimeRuler, RegionKind::kChannels});
  struct Case {
    int kind;
    bool shared;
    EditorProfile* chosen;
  };
  // Kind 4 looks for a Channels pane. With an axis of its own it takes the profile that has a
  // ruler, with a shared axis the one that has none.
  for (const Case& c : {Case{4, false, &soundRuled}, Case{4, true, &soundShared},
                        // No note profile: the generic one.
                        Case{2, false, &generic}})
    EXPECT_EQ(ChooseEmbeddedProfile(list, c.kind, c.shared), c.chosen) << c.kind << " " << c.shared;
  list.Remove(&soundShared);
  EXPECT_EQ(ChooseEmbeddedProfile(list, 4, true), &soundRuled) << "the first fitting one when none matches the axis";
  list.Remove(&soundRuled);
  list.Remove(&generic);
  // The one profile left does have the Channels pane that kind 4 looks for, so the null result
  // comes from its Play button alone.
  EXPECT_EQ(ChooseEmbeddedProfile(list, 4, false), nullptr) << "a profile with Play never embeds";
  EXPECT_TRUE(withPlay.HasPlayButton());
}

TEST_F(EmbeddedEditorRegionTest, TheFocusSequenceEventIsEditedInPlaceBelowTheTitle) {
  Show();
  EXPECT_FALSE(Pane().IsBound());
  EXPECT_EQ(Pane().Title(), L"Editor");

  Focus(play);
  ASSERT_TRUE(Pane().IsBound());
  EditorView& embedded = Pane().Embedded();
  EXPECT_EQ(Edited(), melody);
  EXPECT_EQ(embedded.GetOuterObject(), arrangement.get());
  EXPECT_EQ(embedded.Profile(), ruled) << "the first note profile without Play whose ruler fits";
  EXPECT_EQ(Pane().Title(), L"Editor: Melody");
  EXPECT_EQ(embedded.RectRef().y, Pane().TitleHeight());
  // The inner view fills the pane below the title: its top is the title's height, and its height
  // is what remains of the pane.
  EXPECT_EQ(embedded.RectRef().height, Pane().RectRef().height - Pane().TitleHeight());
  EXPECT_EQ(embedded.GetVisibleStart(), 16 * kQuarter) << "with a ruler: the event's own range";
  EXPECT_EQ(embedded.GetVisibleEnd(), 24 * kQuarter);
  EXPECT_EQ(embedded.AbsolutePosition().x + embedded.LeftPaneWidth(), host.AbsolutePosition().x + host.LeftPaneWidth())
      << "both time axes start at the same x";

  // The event unfocused but still there keeps the editor; gone, it empties.
  Focus(nullptr);
  // Losing the focus does not unbind the pane; the removal of the event from the arrangement does.
  EXPECT_TRUE(Pane().IsBound());
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.Remove(play);
    scope.Commit();
  }
  Settle();
  EXPECT_FALSE(Pane().IsBound());
  EXPECT_EQ(Edited(), nullptr);
  EXPECT_EQ(Pane().Title(), L"Editor");
}

TEST_F(EmbeddedEditorRegionTest, WithoutATimeRulerBothEditorsShowTheSameRange) {
  Show(/*sharedTimeline=*/true);
  Focus(play);
  ASSERT_TRUE(Pane().IsBound());
  EditorView& embedded = Pane().Embedded();
  EXPECT_EQ(embedded.Profile(), shared);
  EXPECT_EQ(embedded.GetVisibleStart(), host.GetVisibleStart());
  EXPECT_EQ(embedded.GetVisibleEnd(), host.GetVisibleEnd());

  // The range is passed on in both directions: first the host moves the embedded view, then the
  // embedded view moves the host. The two ranges differ, so neither check can pass on a leftover
  // value.
  host.SetTimeRange(4 * kQuarter, 20 * kQuarter);
  Settle();
  EXPECT_EQ(embedded.GetVisibleStart(), 4 * kQuarter);
  EXPECT_EQ(embedded.GetVisibleEnd(), 20 * kQuarter);

  embedded.SetTimeRange(8 * kQuarter, 40 * kQuarter);
  Settle();
  EXPECT_EQ(host.GetVisibleStart(), 8 * kQuarter);
  EXPECT_EQ(host.GetVisibleEnd(), 40 * kQuarter);
  // The descriptor keeps the choice of axis, so following each other's range must not have
  // switched it off.
  EXPECT_TRUE(Settings().lastSharedTimeline);
}

TEST_F(EmbeddedEditorRegionTest, MinimisingAndRestoringAnimateWithinHalfASecond) {
  Show();
  Focus(play);
  const int t = Pane().TitleHeight();
  ASSERT_GT(t, 0);
  const int normal = Pane().RectRef().height;
  ASSERT_GT(normal - t, 100) << "so that the animation meets its 500 ms cap";

  Pane().ToggleMinimized();
  EXPECT_TRUE(Pane().IsAnimating());
  // The animation is capped at 500 ms and the clock advances in steps of 25, so its end may be
  // noticed one heartbeat late: 500 + 25 = 525.
  EXPECT_LE(RunAnimation(), 525u);
  EXPECT_FALSE(Pane().IsAnimating());
  EXPECT_TRUE(Pane().IsMinimized());
  EXPECT_EQ(Pane().RectRef().height, t);
  // The two panes fill the host's 500 pixels, so what the minimised pane gives up goes to the one
  // above.
  EXPECT_EQ(Above().RectRef().height, kHostHeight - t) << "the pane above took the room";
  EXPECT_TRUE(Settings().lastMinimized);
  // The descriptor remembers the height from before the toggle, not the current one; the second
  // toggle returns to it.
  EXPECT_EQ(Settings().lastNormalHeight, normal);

  Pane().ToggleMinimized();
  EXPECT_LE(RunAnimation(), 525u);
  EXPECT_FALSE(Pane().IsMinimized());
  EXPECT_EQ(Pane().RectRef().height, normal);
  EXPECT_FALSE(Settings().lastMinimized);

  // Without animations the toggle is immediate; the program's focus key
  // on a minimised pane expands it.
  animations = false;
  // No clock or heartbeat is moved here: Settle alone must bring the pane to its final height.
  Pane().ToggleMinimized();
  Settle();
  EXPECT_FALSE(Pane().IsAnimating());
  EXPECT_EQ(Pane().RectRef().height, t);
  EXPECT_FALSE(Pane().TakeFocus()) << "no higher than its title";
  // Unlike TakeFocus, which refuses and leaves the pane as it is, this call restores the normal
  // height.
  EXPECT_TRUE(Pane().TakeFocusOrExpand());
  Settle();
  EXPECT_EQ(Pane().RectRef().height, normal);
}

TEST_F(EmbeddedEditorRegionTest, WithoutTitleBarAMinimisedPaneHasNoHeight) {
  Show(false, /*titleBar=*/false);
  EXPECT_EQ(Pane().TitleHeight(), 0);
  animations = false;
  Pane().ToggleMinimized();
  Settle();
  EXPECT_TRUE(Pane().IsMinimized());
  // A minimised pane shrinks to the height of its title, which is 0 here, so it vanishes from the
  // layout.
  EXPECT_EQ(Pane().RectRef().height, 0);
}

TEST_F(EmbeddedEditorRegionTest, DraggingTheTitleBarMovesTheBoundaryAndARightPressUndoesIt) {
  Show();
  const int top = Pane().RectRef().y;
  const int height = Pane().RectRef().height;
  const int t = Pane().TitleHeight();
  const auto mouse = [&](bool (EmbeddedEditorRegion::*slot)(WidgetEvent&), int hostY) {
    WidgetEvent event;
    // Events carry positions relative to the pane, and the pane moves during the drag, so the host
    // position is converted with its current top each time. A fixed offset would make the second
    // move wrong.
    event.y = hostY - Pane().RectRef().y;
    (Pane().*slot)(event);
    // The new layout must be in place before the checks and before the next call reads the pane's
    // top.
    Settle();
  };
  mouse(&EmbeddedEditorRegion::OnLeftDown, top + 4);
  ASSERT_TRUE(Pane().IsDragging());
  // The grab is four pixels below the pane's top, and the same offset here makes the boundary move
  // by exactly 60; the bottom edge stays, so the height grows by 60.
  mouse(&EmbeddedEditorRegion::OnMouseMove, top + 4 - 60);
  EXPECT_EQ(Pane().RectRef().y, top - 60);
  EXPECT_EQ(Pane().RectRef().height, height + 60);
  mouse(&EmbeddedEditorRegion::OnRightDown, top - 60);
  EXPECT_FALSE(Pane().IsDragging());
  EXPECT_EQ(Pane().RectRef().y, top);
  EXPECT_EQ(Pane().RectRef().height, height);

  // Dragged down to its title bar, the pane is minimised.
  mouse(&EmbeddedEditorRegion::OnLeftDown, top + 4);
  // Aimed at the host's bottom edge, which would leave the pane no height; it stops at the height
  // of its title.
  mouse(&EmbeddedEditorRegion::OnMouseMove, kHostHeight);
  mouse(&EmbeddedEditorRegion::OnLeftUp, kHostHeight);
  EXPECT_EQ(Pane().RectRef().height, t);
  EXPECT_TRUE(Pane().IsMinimized());
  // The drag ends in the same stored state as the toggle does, although ToggleMinimized was not
  // called.
  EXPECT_TRUE(Settings().lastMinimized);
}

}  // namespace
