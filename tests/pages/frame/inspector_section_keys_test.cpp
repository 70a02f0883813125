// F2 to F6 in a project window frame pick the Inspector page's sections;
// the key of the open section again, with the inspector focused, closes
// the page.
#include <gtest/gtest.h>

#include "core/signals/signal_queue.h"
#include "pages/frame/inspector_section_keys.h"
#include "pages/frame/project_window_frame.h"
#include "tests/gui/widgets/widget_fixtures.h"
#include "tests/support/arrangement_fixtures.h"

namespace {

constexpr int kF2 = 113;
constexpr int kF3 = 114;

class InspectorSectionKeysTest : public tarvik_test::ArrangementTest {
 protected:
  InspectorSectionKeysTest() : frame_(FrameEnvironment{}) {
    frame_.AttachToWindow(&window_);
    frame_.SetShown(true);
    frame_.SetRect({0, 0, 1200, 900});
    frame_.SetChainFocused(true);
    track_ = Add(0);
  }
  ~InspectorSectionKeysTest() override { frame_.Inspector().SetTrack(nullptr); }

  // The page open on a track.
  void OpenOnTrack() {
    frame_.ShowInspectorPage(true);
    frame_.Inspector().SetTrack(track_);
    SignalQueue::DeliverPending();
  }

  FakeWindow window_;
  ProjectWindowFrame frame_;
  Track* track_ = nullptr;
};

}  // namespace

TEST_F(InspectorSectionKeysTest, TheSameKeyTwiceOpensTheSectionThenClosesThePage) {
  OpenOnTrack();
  EXPECT_TRUE(frame_.OnAppKey(kF3, 0));
  EXPECT_TRUE(frame_.InspectorPage().IsVisible());
  EXPECT_EQ(frame_.Inspector().ExpandedSection(), TrackInspector::kDeviceSection);
  EXPECT_TRUE(frame_.Inspector().IsFocused());
  EXPECT_FALSE(frame_.OnAppKey(kF3, kKeyCtrl));  // other combinations are not the keys
  EXPECT_TRUE(frame_.OnAppKey(kF3, 0));
  EXPECT_FALSE(frame_.InspectorPage().IsVisible());
}

TEST_F(InspectorSectionKeysTest, AClosedPageOpens) {
  EXPECT_TRUE(HandleInspectorSectionKey(frame_, kF2, 0));
  EXPECT_TRUE(frame_.InspectorPage().IsVisible());
  EXPECT_FALSE(HandleInspectorSectionKey(frame_, kF2 - 1, 0));  // F1 is not one of them
}
