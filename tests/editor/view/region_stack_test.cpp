/*
 * Checks an editor view as a whole: a profile describes panes, the view builds regions from them,
 * and the tests read back the regions' rectangles. Changes of size or profile are followed by
 * SignalQueue::DeliverPending before the heights are read, while splitter moves are checked right
 * after the mouse event. The later tests register a list of profiles through the shared view
 * services and check which one a view picks for its object.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/setup/editor_profile_list.h"
#include "core/signals/signal_queue.h"
#include "editor/profiles/editor_profile.h"
#include "editor/profiles/region_kinds.h"
#include "editor/profiles/space_region_type.h"
#include "editor/profiles/toolbar_region_type.h"
#include "editor/view/editor_view.h"
#include "editor/view/editor_view_services.h"
#include "editor/view/region.h"
#include "tests/editor/view/pane_profiles.h"
#include "model/arrangement/arrangement.h"
#include "model/sounds/sound.h"
#include "tests/support/model_fixtures.h"

namespace {

using tarvik_test::Owned;

// A profile of the panes, in a shown editor view of the given height.
class RegionStackTest : public ::testing::Test {
 protected:
  // Delivering the pending signals comes last, when size, profile and shown state are all set, so
  // a test can read the layout straight after Build.
  void Build(std::initializer_list<Pane> panes, int height) {
    AddPanes(profile, panes);
    view.SetSize(400, height);
    view.SetProfile(&profile);
    view.SetShown(true);
    SignalQueue::DeliverPending();
  }
  // The heights of the attached regions, top to bottom, and their tops.
  std::vector<int> Heights() const {
    std::vector<int> heights;
    int y = 0;
    for (const auto& region : view.GetRegions()) {
      // A region nested in another one is not part of the stack, and counting it would upset the
      // running top.
      if (region->Parent() != &view) continue;
      // y is the sum of the heights so far, so a region must begin exactly where the one above it
      // ends, with no gap or overlap.
      EXPECT_EQ(region->RectRef().y, y);
      EXPECT_EQ(region->RectRef().width, 400);
      y += region->RectRef().height;
      heights.push_back(region->RectRef().height);
    }
    return heights;
  }
  void Resize(int height) {
    view.SetSize(400, height);
    SignalQueue::DeliverPending();
  }

  // Declared before the view, which is given a pointer to it: members are destroyed in reverse
  // order, so the profile outlives the view.
  EditorProfile profile;
  EditorView view{false};
};

TEST_F(RegionStackTest, ShrinkingHidesTheBottomPanesFirstAndTheNavigatorGivesLast) {
  Build({{RegionKind::kSpace, 20, 20, 20},
         {RegionKind::kTracks, 50, 9999, 150},
         {RegionKind::kNavigator, 30, 9999, 80},
         {RegionKind::kScrollbar, 16, 16, 16}},
        300);
  // The panes ask for 20 + 150 + 80 + 16 = 266, and the 34 left over go to the Tracks pane.
  EXPECT_EQ(Heights(), (std::vector<int>{20, 184, 80, 16}));
  Resize(200);
  EXPECT_EQ(Heights(), (std::vector<int>{20, 84, 80, 16}));
  Resize(130);
  // With the Tracks pane at its min of 50, the Navigator has to give: 130 - 20 - 50 - 16 = 44.
  EXPECT_EQ(Heights(), (std::vector<int>{20, 50, 44, 16}));
  Resize(100);
  // The mins add up to 116, and the excess of 16 is just the height of the bottom pane.
  EXPECT_EQ(Heights(), (std::vector<int>{20, 50, 30}));  // the Scrollbar went
  Resize(60);
  // Without the Navigator 70 are still needed. The excess of 10 does not cover the Tracks pane, so
  // it stays at its min and reaches past the view's bottom edge.
  EXPECT_EQ(Heights(), (std::vector<int>{20, 50}));
  Resize(300);  // back: the spare room to the Tracks pane first
  // The squeezed heights were not kept as the wanted ones: the Navigator is back at 80. Had it
  // started again from 30, the Tracks pane would get 234.
  EXPECT_EQ(Heights(), (std::vector<int>{20, 184, 80, 16}));
}

TEST_F(RegionStackTest, SwitchingToAnotherProfileStacksItsPanes) {
  Build({{RegionKind::kTracks, 50, 9999, 150}}, 300);
  EditorProfile other;
  AddPanes(other, {{RegionKind::kSpace, 20, 20, 20}, {RegionKind::kTracks, 50, 9999, 150}});
  view.SetProfile(&other);
  SignalQueue::DeliverPending();
  EXPECT_EQ(Heights(), (std::vector<int>{20, 280}));
  // Going back also matters for lifetime: `other` is local and ends with the test body, while the
  // view lives on in the fixture.
  view.SetProfile(&profile);
  SignalQueue::DeliverPending();
  EXPECT_EQ(Heights(), (std::vector<int>{300}));
}

TEST_F(RegionStackTest, ARemovedDescriptorTakesOnlyItsOwnWindow) {
  Build({{RegionKind::kSpace, 20, 20, 20}, {RegionKind::kTracks, 50, 9999, 150}, {RegionKind::kCurve, 40, 9999, 60}},
        300);
  ASSERT_EQ(view.GetRegions().size(), 3u);
  // Kept as bare addresses to show that the neighbours are the same objects afterwards and were
  // not rebuilt.
  Region* space = view.GetRegions()[0].get();
  Region* curve = view.GetRegions()[2].get();
  profile.DeleteRegion(view.GetRegions()[1]->Descriptor());
  SignalQueue::DeliverPending();
  ASSERT_EQ(view.GetRegions().size(), 2u);
  EXPECT_EQ(view.GetRegions()[0].get(), space);
  EXPECT_EQ(view.GetRegions()[1].get(), curve);
  // With the Tracks pane gone the Curve pane is the one that can grow, so it rises from the 60 it
  // asked for to 300 - 20.
  EXPECT_EQ(Heights(), (std::vector<int>{20, 280}));
}

TEST_F(RegionStackTest, ASplitterDragMovesTheBoundaryAndARightPressPutsItBack) {
  Build({{RegionKind::kTracks, 50, 9999, 200}, {RegionKind::kSpace, 4, 4, 4}, {RegionKind::kCurve, 40, 9999, 96}},
        300);
  ASSERT_EQ(Heights(), (std::vector<int>{200, 4, 96}));
  Region& handle = *view.GetRegions()[1];
  WidgetEvent move{kEventMouseMove, 0, 0, 0, 0, 0.0};

  // The handle's top is at 200, so a press at 202 holds it 2 pixels down. The drag keeps that
  // offset: the pointer at 152 puts the boundary at 150.
  view.BeginSplitterDrag(handle, 202);
  move.y = 152;
  view.OnMouseMove(move);
  EXPECT_EQ(Heights(), (std::vector<int>{150, 4, 146}));
  move.y = 5;  // not beyond the Tracks pane's min
  view.OnMouseMove(move);
  EXPECT_EQ(Heights(), (std::vector<int>{50, 4, 246}));
  WidgetEvent right{kEventRightButton, 0, 0, 5, 0, 0.0};
  EXPECT_TRUE(view.OnRightDown(right));
  EXPECT_FALSE(view.IsSplitterDragging());
  // The right press brings back the heights from before the drag, not those of the last move.
  EXPECT_EQ(Heights(), (std::vector<int>{200, 4, 96}));

  view.BeginSplitterDrag(handle, 202);
  move.y = 262;
  view.OnMouseMove(move);
  WidgetEvent up{kEventLeftButton, kEventReleased, 0, 262, 0, 0.0};
  EXPECT_TRUE(view.OnLeftUp(up));
  // The pointer asks for a boundary at 260, but the Curve pane's min of 40 and the handle's 4 stop
  // it at 256.
  EXPECT_EQ(Heights(), (std::vector<int>{256, 4, 40}));
  const RegionType* tracks = view.GetRegions()[0]->Descriptor();
  // After the release the new heights are also in the descriptors, which belong to the profile.
  EXPECT_EQ(tracks->lastHeight, 256);
  EXPECT_EQ(view.GetRegions()[2]->Descriptor()->lastHeight, 40);
}

TEST_F(RegionStackTest, RecessesAboveAndBelow) {
  Build({{RegionKind::kTracks, 50, 9999, 100}, {RegionKind::kSpace, 6, 6, 6}, {RegionKind::kCurve, 40, 9999, 96}},
        300);
  // The cast relies on the second region being built from the kSpace pane above.
  auto& space = static_cast<SpaceRegionType&>(*view.GetRegions()[1]->Descriptor());
  const Region& tracks = *view.GetRegions()[0];
  const Region& curve = *view.GetRegions()[2];
  EXPECT_TRUE(tracks.IsRecessAbove());  // nothing above
  EXPECT_TRUE(curve.IsRecessBelow());
  EXPECT_FALSE(curve.IsRecessAbove());  // a plain Space pane
  // No signals are delivered after this write, so the recess queries must read the fill as it is
  // now.
  space.fill = SpaceFill::kRecess;
  EXPECT_TRUE(curve.IsRecessAbove());
  EXPECT_TRUE(tracks.IsRecessBelow());
  EXPECT_FALSE(view.GetRegions()[1]->IsRecessAbove());  // the Tracks pane
}

TEST_F(RegionStackTest, WithoutAProfileThereAreNoRegions) {
  Build({{RegionKind::kTracks, 50, 9999, 100}}, 300);
  ASSERT_EQ(view.GetRegions().size(), 1u);
  EXPECT_EQ(view.TimeAreaWidth(), 400 - 50 - view.ScrollBarSize());
  view.SetProfile(nullptr);
  // Nothing is delivered between this call and the checks, so the regions must be gone when it
  // returns.
  view.ApplyProfile();  // none to choose from
  EXPECT_TRUE(view.GetRegions().empty());
  EXPECT_EQ(view.FirstColumn(), 0);
  EXPECT_EQ(view.TimeAreaWidth(), 400);
}

// Profiles of the kinds a view chooses among.
class ProfileChoiceTest : public tarvik_test::ModelTest {
 protected:
  // The order matters: "sound, no play" stands before "sound", so a view that ends up with "sound"
  // must have passed over an earlier profile for the same kind of object.
  ProfileChoiceTest() {
    Add(L"generic", {RegionKind::kSpace}, false);
    Add(L"sound, no play", {RegionKind::kChannels}, false);
    Add(L"sound", {RegionKind::kChannels}, true);
    Add(L"arrangement", {RegionKind::kTracks}, false);
    EditorViewServices services;
    services.profiles = &profiles;
    SetEditorViewServices(services);
  }
  // The destructor body runs before the members are destroyed, so the services let go of
  // `profiles` while it still exists, and later tests start with no list to choose from.
  ~ProfileChoiceTest() override { SetEditorViewServices({}); }

  void Add(const wchar_t* name, std::initializer_list<RegionKind> kinds, bool playButton) {
    EditorProfile& profile = profiles.Append();
    profile.SetName(name);
    for (RegionKind kind : kinds) profile.InsertRegion(RegionTypeFactoryById(static_cast<int>(kind)), nullptr, false);
    if (playButton) {
      auto toolbar = std::make_unique<ToolbarRegionType>();
      toolbar->elementIds = {65761};
      profile.InsertRegion(std::move(toolbar), nullptr, false);
    }
    // Called once all panes and the toolbar are in, so that the kind is worked out from the
    // finished profile.
    profile.ComputeKind();
  }
  // Returns the name of the chosen profile, or "none", which no profile in the list is called.
  std::wstring Chosen(EditorView& view, DatabaseObject* object) {
    view.SetObject(token, object);
    view.ApplyProfile();
    return view.Profile() != nullptr ? view.Profile()->Name() : L"none";
  }

  EditorProfileList profiles{[] { return std::make_unique<EditorProfile>(); }};
  Owned<Sound> sound{new Sound(token)};
  Owned<Arrangement> arrangement{new Arrangement(token)};
};

// A separate view for each object keeps one choice from affecting the next. The plain and the
// embedded view get the same sound, so their different results come from the constructor flag
// alone.
TEST_F(ProfileChoiceTest, AViewTakesTheFirstProfileThatFitsItsObject) {
  EditorView plain(false), embedded(true), empty(false), forArrangement(false);
  EXPECT_EQ(Chosen(plain, sound.get()), L"sound");
  EXPECT_EQ(Chosen(embedded, sound.get()), L"sound, no play");
  EXPECT_EQ(Chosen(empty, nullptr), L"generic");
  EXPECT_EQ(Chosen(forArrangement, arrangement.get()), L"arrangement");
}

}  // namespace
