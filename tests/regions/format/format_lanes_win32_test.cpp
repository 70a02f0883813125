// The marker and tempo lanes under Wine: both Format panes over one
// arrangement in a real window, photographed against their reference
// picture.
#include <gtest/gtest.h>

#include "tests/gui/windows/window_fixtures_win32.h"

#include <memory>

#include "core/signals/signal_queue.h"
#include "editor/profiles/editor_profile.h"
#include "editor/profiles/format_region_type.h"
#include "editor/profiles/region_kinds.h"
#include "editor/view/editor_view.h"
#include "editor/view/region_factories.h"
#include "editor/view/timeline_services.h"
#include "gui/controls/color_setup.h"
#include "gui/images/image_registry.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "regions/format/format_region.h"
#include "regions/format/format_regions.h"
#include "tests/gui/images/screen_shots_win32.h"
#include "tests/regions/pane_look_win32.h"
#include "tests/support/model_fixtures.h"

namespace {

// Shows two Format panes, one for markers and one for tempos, over the same arrangement in a real
// window and compares the result with a stored picture. The fixture sets up colours, images and
// events, and the test adds the lanes, attaches the view to the window and sets the object and the
// visible range. Signals and window messages are then drained before labels are read and the
// window is captured. The fixture changes program-wide registrations, which its destructor takes
// back.
constexpr std::int64_t kLanesBar = 65536;

class FormatLanesTest : public WindowTestBase {
 protected:
  // The events cover the cases a lane draws differently: a selected marker, one with a length, one
  // without a name, and two tempos of which the first lies before the visible range.
  FormatLanesTest() {
    tarvik_test::UsePaneLook(colors, images);
    RegisterFormatRegion();
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    arrangement.reset(new Arrangement(token));
    arrangement->SetEndPosition(token, 12 * kLanesBar);
    arrangement->SetLoopRange(token, 5 * kLanesBar, 7 * kLanesBar);
    arrangement->SetLoopEnabled(token, true);
    AddMarker(token, 2 * kLanesBar, 0, L"Intro", event_flags::kSelected);
    AddMarker(token, 3 * kLanesBar, 2 * kLanesBar, L"Verse", 1);
    AddMarker(token, 7 * kLanesBar, 0, nullptr, 0);
    AddTempo(token, 0, 4, 4, 1200000);
    AddTempo(token, 4 * kLanesBar, 3, 4, 1234567);
  }
  // The window lets go of the view, and the registrations are cleared, while the members behind
  // them still exist. Left in place, the image registry would point to a destroyed member when the
  // next test starts.
  ~FormatLanesTest() override {
    window.SetRootWidget(nullptr);
    RegisterRegionView(RegionKind::kFormat, nullptr);
    SetTimelineServices({});
    SetCurrentImageRegistry(nullptr);
    SignalQueue::DeliverPending();
  }

  void Insert(LockToken& token, Event* event) {
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.Insert(event, nullptr);
    scope.Commit();
  }
  // The flags replace whatever the new event had, and a null name leaves its text unset instead of
  // setting an empty one.
  void AddMarker(LockToken& token, std::int64_t position, std::int64_t length, const wchar_t* name,
                 std::uint8_t flags) {
    auto* marker = CreateEventOf<MarkerEvent>();
    marker->position = position;
    marker->length = length;
    marker->flags = flags;
    if (name != nullptr) marker->SetText(name);
    Insert(token, marker);
  }
  void AddTempo(LockToken& token, std::int64_t position, std::uint8_t numerator, std::uint32_t denominator,
                std::uint32_t tempo) {
    auto* event = CreateEventOf<TempoEvent>();
    event->Set(position, numerator, denominator, tempo);
    Insert(token, event);
  }
  void AddLane(FormatShow show) {
    auto descriptor = RegionTypeFactoryById(static_cast<int>(RegionKind::kFormat));
    static_cast<FormatRegionType&>(*descriptor).show = show;
    // With minimum, maximum and last height all equal, the lane has a fixed height and the picture
    // cannot vary with the layout.
    descriptor->minHeight = descriptor->maxHeight = descriptor->lastHeight = 22;
    profile.InsertRegion(std::move(descriptor), nullptr, true);
  }

  ColorSetup colors;
  ImageRegistry images;
  PlainWindowType cls{"TarvikTestFormatLanes"};
  // The window is given the address of its type, so the type is declared first and outlives it.
  WindowBase window{&cls, 0, kWindowResizable};
  tarvik_test::Owned<Arrangement> arrangement;
  EditorProfile profile;
  EditorView view{false};
};

TEST_F(FormatLanesTest, MarkerAndTempoLanesShowTheirLabelsAndTheValuesInEffectAtTheStart) {
  profile.lastLeftPaneWidth = 110;
  AddLane(FormatShow::kMarker);
  AddLane(FormatShow::kTempo);
  view.SetProfile(&profile);
  ShowRootInWindow(window, view, {60, 60, 640, 80});
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    view.SetObject(token, arrangement.get());
  }
  SignalQueue::DeliverPending();
  view.SetTimeRange(kLanesBar, 9 * kLanesBar);
  // Delivering signals and handling messages take turns, so work that one side causes on the other
  // is done before the picture is taken.
  for (int i = 0; i < 4; ++i) {
    SignalQueue::DeliverPending();
    PumpMessages(2);
  }
  window.UpdateNow();
  ASSERT_EQ(view.ShownRegionCount(), 2);
  const auto& markers = dynamic_cast<FormatRegion&>(*view.GetRegions().at(0));
  const auto& tempos = dynamic_cast<FormatRegion&>(*view.GetRegions().at(1));
  EXPECT_EQ(markers.Labels().size(), 3u);
  // The view starts at bar offset 1, where the tempo from position 0 is in effect; the 3/4 change
  // at offset 4 must not reach the header.
  EXPECT_EQ(std::wstring(tempos.HeaderText()), L"4/4, 120 bpm");
  // The tempo at position 0 is left of the view but is labelled as the one in effect at its start;
  // the change at offset 4 is the second. The check must stop the test, since the next line reads
  // index 1.
  ASSERT_EQ(tempos.Labels().size(), 2u);
  // Measured in the program's font: the text and its margin.
  EXPECT_GT(tempos.Labels()[1].flagWidth, 11 + 20);
  const Rect& client = window.ClientRect();
  // The area is the client rectangle moved to the origin, so the window's frame and place on the
  // screen stay out of the comparison.
  const Rect area{0, 0, client.width, client.height};
  const ShotComparison shot = CheckReferenceShot(CaptureRect(H(window), area), {area.width, area.height},
                                                 "format_lanes");
  ASSERT_TRUE(shot.referenceMatchesSize) << area.width << " x " << area.height;
  EXPECT_EQ(shot.differingPixels, 0) << "first at " << shot.firstDifference.x << ", " << shot.firstDifference.y;
}

}  // namespace
