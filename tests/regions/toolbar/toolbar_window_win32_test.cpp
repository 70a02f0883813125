// The Toolbar pane under Wine: an editor in a window of its own with the
// sequence edit and transport groupings as two toolbars, photographed
// against its reference picture.
#include <gtest/gtest.h>

#include "tests/gui/windows/window_fixtures_win32.h"

#include <memory>
#include <vector>

#include "core/signals/signal_queue.h"
#include "editor/profiles/editor_profile.h"
#include "editor/profiles/toolbar_grouping.h"
#include "editor/profiles/toolbar_region_type.h"
#include "editor/view/editor_view.h"
#include "editor/view/region_factories.h"
#include "editor/view/timeline_services.h"
#include "gui/controls/color_setup.h"
#include "gui/controls/system_colors.h"
#include "gui/controls/theme_palette.h"
#include "gui/images/image_registry.h"
#include "gui/painter/painter.h"
#include "gui/skin/skin_bitmaps.h"
#include "model/arrangement/arrangement.h"
#include "model/tracks/track.h"
#include "regions/toolbar/toolbar_region.h"
#include "regions/toolbar/toolbar_regions.h"
#include "regions/toolbar/toolbar_services.h"
#include "tests/gui/images/screen_shots_win32.h"
#include "tests/regions/pane_look_win32.h"
#include "tests/support/model_fixtures.h"

namespace {

constexpr std::int64_t kBar = 65536;

// Sets process-wide state (toolbar services, the region view registration, the image registry)
// that the destructor takes back, so that later tests do not meet callbacks or pointers of this
// one. Members are destroyed in reverse order: the view goes before the profile and arrangement it
// shows, the window before its class.
class ToolbarWindowTest : public WindowTestBase {
 protected:
  ToolbarWindowTest() {
    tarvik_test::UsePaneLook(colors, images);
    ToolbarServices toolbarServices;
    // A memory painter measures the texts, so the widths come from the real font without needing a
    // window.
    toolbarServices.textWidth = [](std::wstring_view text) {
      Painter painter;
      painter.InitMemory();
      return painter.TextWidth(text.data(), text.size());
    };
    SetToolbarServices(std::move(toolbarServices));
    RegisterToolbarRegion();
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    arrangement.reset(new Arrangement(token));
    arrangement->SetEndPosition(token, 12 * kBar);
    arrangement->SetLoopEnabled(token, true);
  }
  ~ToolbarWindowTest() override {
    // The root is cleared while the view is still alive, since the view member is destroyed before
    // the window.
    window.SetRootWidget(nullptr);
    RegisterRegionView(RegionKind::kToolbar, nullptr);
    SetTimelineServices({});
    SetToolbarServices({});
    SetCurrentImageRegistry(nullptr);
    // Whatever is still queued is delivered while the members it may refer to exist.
    SignalQueue::DeliverPending();
  }

  // A height of 0 leaves the toolbar at its least height of 31. The 42 goes into minimum, maximum
  // and last height alike, which fixes it.
  void AddToolbar(std::int32_t grouping, int height) {
    auto toolbar = std::make_unique<ToolbarRegionType>();
    const auto ids = ToolbarGrouping(grouping);
    toolbar->elementIds.assign(ids.begin(), ids.end());
    toolbar->minHeight = toolbar->maxHeight = toolbar->lastHeight = height;
    // The view lists the toolbars in the order they were added; the test relies on this when it
    // takes region 0 for the edit grouping.
    profile.InsertRegion(std::move(toolbar), nullptr, true);
  }

  ColorSetup colors;
  ImageRegistry images;
  PlainWindowType cls{"TarvikTestToolbar"};
  WindowBase window{&cls, 0, kWindowResizable};
  tarvik_test::Owned<Arrangement> arrangement;
  EditorProfile profile;
  EditorView view{false};
};

TEST_F(ToolbarWindowTest, TheEditAndTransportGroupingsInAWindow) {
  AddToolbar(65718, 0);
  AddToolbar(65721, 42);
  view.SetProfile(&profile);
  ShowRootInWindow(window, view, {60, 60, 760, 160});
  {
    // The shared lock covers just the handover of the object and is released before the window
    // settles.
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    view.SetObject(token, arrangement.get());
  }
  SettleWindow(window);
  // Stops the test before region 0 is read. The cast below is to a reference, so a region of
  // another type would throw.
  ASSERT_EQ(view.ShownRegionCount(), 2);
  auto& edit = dynamic_cast<ToolbarRegion&>(*view.GetRegions().at(0));
  EXPECT_EQ(edit.RectRef().height, 31);
  EXPECT_EQ(edit.Slots().size(), 26u);
  // The picture spans both toolbars, 31 + 42 = 73 pixels high, over the full client width.
  const Rect area{0, 0, window.ClientRect().width, 31 + 42};
  const ShotComparison shot = CheckReferenceShot(CaptureRect(H(window), area), {area.width, area.height},
                                                 "toolbar_groupings");
  // The size is settled first, as a count of differing pixels means little between pictures of
  // different sizes.
  ASSERT_TRUE(shot.referenceMatchesSize) << area.width << " x " << area.height;
  EXPECT_EQ(shot.differingPixels, 0) << "first at " << shot.firstDifference.x << ", " << shot.firstDifference.y;
}

// Tags "Drums" and "Keys" in one group, "Vocals" in another; "Keys" is
// active and the focus track carries "Drums".
TEST_F(ToolbarWindowTest, TheTrackTagBarInAWindow) {
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    arrangement->SetTagCount(token, 3);
    arrangement->SetTagDefinition(token, 0, TagDefinition{L"Drums", true});
    arrangement->SetTagDefinition(token, 1, TagDefinition{L"Keys", false, false, true});
    arrangement->SetTagDefinition(token, 2, TagDefinition{L"Vocals", true});
    // The track is handed to the arrangement; the test does not delete it.
    auto* track = new Track(token);
    arrangement->AddTrack(token, track, nullptr);
    // The value is a bit mask with tag 0 in the lowest bit, so 1 stands for Drums.
    track->SetTags(token, 1);
    arrangement->SetFocusTrack(token, track);
  }
  auto toolbar = std::make_unique<ToolbarRegionType>();
  toolbar->elementIds = {65755};
  profile.InsertRegion(std::move(toolbar), nullptr, true);
  view.SetProfile(&profile);
  ShowRootInWindow(window, view, {60, 60, 400, 100});
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    view.SetObject(token, arrangement.get());
  }
  SettleWindow(window);
  // This toolbar was given no height, so the picture takes in the least height, 31.
  const Rect area{0, 0, window.ClientRect().width, 31};
  const ShotComparison shot = CheckReferenceShot(CaptureRect(H(window), area), {area.width, area.height},
                                                 "toolbar_track_tag_bar");
  ASSERT_TRUE(shot.referenceMatchesSize) << area.width << " x " << area.height;
  EXPECT_EQ(shot.differingPixels, 0) << "first at " << shot.firstDifference.x << ", " << shot.firstDifference.y;
}

}  // namespace
