// The Mixer pane in an editor view: a double click on its title bar
// minimizes it to the title over an animation driven by the heartbeat and
// an injected clock, and a pane hidden while animating ends at its target.
#include "regions/mixer/mixer_region.h"

#include <gtest/gtest.h>

#include "editor/profiles/mixer_region_type.h"
#include "editor/view/timeline_services.h"
#include "gui/widgets/widget_event.h"
#include "regions/mixer/mixer_regions.h"
#include "tests/regions/basic/region_view_fixture.h"

namespace {

class MixerRegionTest : public tarvik_test::RegionViewTest {
 protected:
  MixerRegionTest() {
    RegisterMixerRegion({});
    TimelineServices services;
    services.heartbeat = &heartbeat;
    services.nowMs = [this] { return now; };
    services.buttonSize = [] { return 21; };
    SetTimelineServices(std::move(services));
    Build({RegionKind::kTracks, RegionKind::kMixer}, 600, 700);
  }
  ~MixerRegionTest() override {
    view.SetShown(false);
    SetTimelineServices({});
    RegisterRegionView(RegionKind::kMixer, {});
  }

  MixerRegion& Mixer() { return PaneAt<MixerRegion>(1); }
  MixerRegionType& Settings() { return static_cast<MixerRegionType&>(*Mixer().Descriptor()); }
  void DoubleClickTitle() {
    WidgetEvent event;
    event.x = 100;
    event.y = 4;
    event.flags = kEventDoubleClick;
    EXPECT_TRUE(Mixer().OnLeftDown(event));
  }
  void Tick(std::uint32_t ms) {
    now += ms;
    heartbeat.Emit();
    SignalQueue::DeliverPending();
  }

  Signal heartbeat;
  std::uint32_t now = 10000;
};

TEST_F(MixerRegionTest, ADoubleClickOnTheTitleMinimizesOverHalfASecondAndAnotherRestores) {
  ASSERT_EQ(Mixer().RectRef().height, 400);
  ASSERT_EQ(Mixer().TitleHeight(), 16);
  DoubleClickTitle();
  EXPECT_TRUE(Mixer().IsAnimating());
  Tick(250);
  EXPECT_TRUE(Mixer().IsAnimating()) << "384 pixels take 500 ms";
  Tick(300);
  EXPECT_FALSE(Mixer().IsAnimating());
  EXPECT_EQ(Mixer().RectRef().height, 16);
  EXPECT_TRUE(Mixer().IsMinimized());
  EXPECT_TRUE(Settings().settings.lastMinimized);
  EXPECT_EQ(PaneAt<Region>(0).RectRef().height, 700 - 16) << "the Tracks pane takes the room";

  DoubleClickTitle();
  Tick(600);
  EXPECT_EQ(Mixer().RectRef().height, 400);
  EXPECT_FALSE(Settings().settings.lastMinimized);
  EXPECT_EQ(Settings().settings.lastNormalHeight, 400);
}

TEST_F(MixerRegionTest, HidingThePaneWhileItAnimatesEndsAtTheTarget) {
  DoubleClickTitle();
  Tick(100);
  ASSERT_TRUE(Mixer().IsAnimating());
  Mixer().OnShown(false);
  EXPECT_FALSE(Mixer().IsAnimating());
  EXPECT_TRUE(Mixer().IsMinimized());
  Mixer().OnShown(true);
  DoubleClickTitle();
  EXPECT_TRUE(Mixer().IsAnimating()) << "not stuck: the next toggle animates again";
}

}  // namespace
