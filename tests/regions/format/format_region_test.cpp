// The Format pane in a shown editor view on a real arrangement: its labels
// and header follow the visible range and edits, its height follows the
// editor's toggles, a single edit on the GUI thread patches its label, and
// edits from another thread only mark the labels until the GUI thread lays
// them out again.
#include "regions/format/format_region.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/signals/signal_queue.h"
#include "editor/profiles/editor_profile.h"
#include "editor/profiles/format_region_type.h"
#include "editor/profiles/region_kinds.h"
#include "editor/view/editor_view.h"
#include "editor/view/region_factories.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "regions/format/format_regions.h"
#include "tests/regions/format/format_pane_fixture.h"

namespace {

using namespace format_test;

TEST_F(FormatRegionTest, MarkerLabelsFollowTheRangeAndTheHeaderNamesTheMarkerInEffect) {
  Event* verse = AddMarker(0, L"Verse");
  Event* chorus = AddMarker(4 * kFormatBar, L"Chorus");
  Event* bridge = AddMarker(8 * kFormatBar, L"Bridge");
  AddTempo(2 * kFormatBar, 1000000);  // not shown in a marker lane
  Show(FormatShow::kMarker, 5 * kFormatBar, 8 * kFormatBar);
  // Markers wholly left of the time area get no label; the header still
  // names the one in effect.
  EXPECT_TRUE(LabelEvents().empty());
  EXPECT_EQ(std::wstring(Pane().HeaderText()), L"Chorus");
  SetRange(0, 12 * kFormatBar);
  EXPECT_EQ(LabelEvents(), (std::vector<const Event*>{verse, chorus, bridge}));
  EXPECT_EQ(std::wstring(Pane().HeaderText()), L"Verse");
  SetRange(8 * kFormatBar, 12 * kFormatBar);
  EXPECT_EQ(std::wstring(Pane().HeaderText()), L"Bridge");
  // Removing the marker that names the header shows the one before.
  RemoveEvent(bridge);
  SignalQueue::DeliverPending();
  EXPECT_EQ(std::wstring(Pane().HeaderText()), L"Chorus");
  // A marker without a name heads the lane with nothing.
  AddMarker(9 * kFormatBar);
  SetRange(10 * kFormatBar, 12 * kFormatBar);
  EXPECT_EQ(std::wstring(Pane().HeaderText()), L"");
  // Nothing edited: no labels, an empty header.
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    view.SetObject(token, nullptr);
  }
  SignalQueue::DeliverPending();
  EXPECT_TRUE(Pane().Labels().empty());
  EXPECT_EQ(std::wstring(Pane().HeaderText()), L"");
}

TEST_F(FormatRegionTest, TempoLabelsStartAtTheTempoInEffectAndTheHeaderShowsIt) {
  Show(FormatShow::kTempo, 4 * kFormatBar, 8 * kFormatBar);
  EXPECT_EQ(std::wstring(Pane().HeaderText()), L"4/4, 120 bpm");
  EXPECT_TRUE(Pane().Labels().empty());
  AddTempo(0, 900000);
  Event* inEffect = AddTempo(2 * kFormatBar, 1234567);
  Event* inside = AddTempo(6 * kFormatBar, 1000000);
  SignalQueue::DeliverPending();
  EXPECT_EQ(std::wstring(Pane().HeaderText()), L"4/4, 123.4567 bpm");
  // The tempo in effect lies wholly left of the time area: no label.
  EXPECT_EQ(LabelEvents(), (std::vector<const Event*>{inside}));
  SetRange(2 * kFormatBar, 8 * kFormatBar);
  EXPECT_EQ(LabelEvents(), (std::vector<const Event*>{inEffect, inside}));
  // The label's text is measured in the program; on the host only the
  // margin and the foot are left, and its x is the event's column.
  const FormatLabel& label = Pane().Labels()[1];
  EXPECT_EQ(label.rect.x, view.TimeToX(6 * kFormatBar));
  EXPECT_EQ(label.rangeWidth, 0);
  EXPECT_EQ(label.endFlag, 0);
  EXPECT_EQ(Pane().LabelAt({label.rect.x + 1, 1}), &label);
}

TEST_F(FormatRegionTest, ASingleEditOnTheGuiThreadPatchesItsLabelAtOnce) {
  Event* first = AddTempo(2 * kFormatBar, 1000000);
  Event* last = AddTempo(6 * kFormatBar, 1100000);
  Show(FormatShow::kTempo, kFormatBar, 8 * kFormatBar);
  ASSERT_EQ(LabelEvents(), (std::vector<const Event*>{first, last}));
  // No layout runs in between (nothing is delivered): the labels follow.
  Event* middle = AddTempo(4 * kFormatBar, 1200000);
  EXPECT_EQ(LabelEvents(), (std::vector<const Event*>{first, middle, last}));
  EXPECT_EQ(Pane().Labels()[1].rect.x, view.TimeToX(4 * kFormatBar));
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.SetSelected(middle, true);
    scope.Commit();
  }
  EXPECT_TRUE(Pane().Labels()[1].selected);
  RemoveEvent(first);
  EXPECT_EQ(LabelEvents(), (std::vector<const Event*>{middle, last}));
  AddTempo(9 * kFormatBar, 1000000);  // beyond the view
  EXPECT_EQ(LabelEvents(), (std::vector<const Event*>{middle, last}));
  // What the header shows is laid out again, once delivered.
  Event* atStart = AddTempo(kFormatBar, 1300000);
  SignalQueue::DeliverPending();
  EXPECT_EQ(std::wstring(Pane().HeaderText()), L"4/4, 130 bpm");
  EXPECT_EQ(LabelEvents(), (std::vector<const Event*>{atStart, middle, last}));
  RemoveEvent(middle);
  SignalQueue::DeliverPending();
  EXPECT_EQ(LabelEvents(), (std::vector<const Event*>{atStart, last}));
}

TEST_F(FormatRegionTest, TheHeightIsOffWithItsToggleAndElseAtLeastTheIconSize) {
  Show(FormatShow::kTempo, 0, 4 * kFormatBar);
  // The descriptor's heights are 0: the icon size alone.
  EXPECT_EQ(Pane().ClampHeight(view, 0), FormatRegion::kDefaultIconSize);
  EXPECT_EQ(Pane().ClampHeight(view, 30), FormatRegion::kDefaultIconSize);
  Pane().Descriptor()->maxHeight = 40;
  EXPECT_EQ(Pane().ClampHeight(view, 30), 30);
  EXPECT_EQ(Pane().ClampHeight(view, 50), 40);
  view.toggleMarker = false;  // the other lane's toggle
  EXPECT_GT(Pane().ClampHeight(view, 30), 0);
  view.toggleTempo = false;
  EXPECT_EQ(Pane().ClampHeight(view, 30), 0);
}

TEST_F(FormatRegionTest, AnEditFromAnotherThreadOnlyMarksTheLabelsUntilTheGuiThreadLaysThemOut) {
  Event* first = AddMarker(kFormatBar, L"A");
  Show(FormatShow::kMarker, 0, 8 * kFormatBar);
  ASSERT_EQ(LabelEvents(), (std::vector<const Event*>{first}));
  const Point onFirst{Pane().Labels()[0].rect.x + 1, 1};
  ASSERT_NE(Pane().LabelAt(onFirst), nullptr);
  std::thread recorder([&] {
    for (int i = 0; i < 50; ++i) AddMarker((2 + i % 5) * kFormatBar);
  });
  recorder.join();
  // The labels may name events that are gone: nothing is hit until the
  // layout runs on this thread.
  EXPECT_EQ(Pane().LabelAt(onFirst), nullptr);
  SignalQueue::DeliverPending();
  EXPECT_EQ(Pane().Labels().size(), 51u);
  EXPECT_EQ(Pane().LabelAt(onFirst)->event, first);
}

}  // namespace
