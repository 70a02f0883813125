// The track inspector's rack in its scroll pane: a bar only while the rack
// is taller than its place, and each main track's position comes back
// with it.

#include <gtest/gtest.h>

#include "core/setup/ini_file.h"
#include "core/signals/signal_queue.h"
#include "editor/view/editor_view.h"
#include "model/devices/device_map.h"
#include "pages/inspector/track_inspector.h"
#include "tests/support/arrangement_fixtures.h"
#include "tests/support/temp_folder.h"

using namespace tarvik_test;

namespace {

class RackScrollTest : public ArrangementTest {
 protected:
  RackScrollTest() {
    output = MakeObject<DeviceMap>();
    output->EnableAudio(token);
    output->SetAudioOutputChannels(token, channel_layout::kStereo, 0);
    for (Track*& track : tracks) {
      track = Add(0);
      track->SetDeviceMap(token, output);
      track->SetFaderControls(token, true, true, 0, -4800, 0);
    }
    arrangement->RebuildTrackStructure(token);
    view.SetObject(token, arrangement);
    inspector.SetRect({0, 0, 300, 900});
    inspector.SetEditor(&view);
  }
  ~RackScrollTest() override {
    inspector.SetEditor(nullptr);
    SignalQueue::DeliverPending();
  }

  void SetRackHeight(int height) {
    IniFile file(folder.Path(L"inspector.ini"));
    file.SetValue("I", "RackHeight", std::to_string(height));
    inspector.LoadSettings(file, "I");
    file.DiscardChanges();
  }
  void Focus(Track* track) {
    arrangement->SetFocusTrack(token, track);
    inspector.SetTrack(track);
    // Off screen the rack follows only when told.
    inspector.Rack().Rebind();
    SignalQueue::DeliverPending();
  }

  TempFolder folder;
  DeviceMap* output = nullptr;
  Track* tracks[2] = {};
  EditorView view{false};
  TrackInspector inspector{TrackInspectorServices{[] { return 21; }}};
};

}  // namespace

TEST_F(RackScrollTest, EachMainTrackKeepsItsRackPosition) {
  Focus(tracks[0]);
  ScrollPane& pane = inspector.RackPane();
  ASSERT_EQ(pane.Parent(), &inspector);
  const std::int32_t content = inspector.Rack().ContentHeight();
  ASSERT_GT(content, 60);
  EXPECT_EQ(pane.ScrollFlags(), 0u) << "the whole rack fits: no bar";

  SetRackHeight(50);
  SignalQueue::DeliverPending();
  EXPECT_EQ(pane.RectRef().height, 50);
  EXPECT_EQ(pane.ScrollFlags(), ScrollPane::kScrollVertically);
  pane.SetScrollOffset(0, 10);
  ASSERT_EQ(pane.ScrollOffset().y, 10);

  Focus(tracks[1]);
  EXPECT_EQ(pane.ScrollOffset().y, 0) << "a track seen the first time starts at the top";
  pane.SetScrollOffset(0, 4);
  Focus(tracks[0]);
  EXPECT_EQ(pane.ScrollOffset().y, 10);
  Focus(tracks[1]);
  EXPECT_EQ(pane.ScrollOffset().y, 4);
}
