// The track inspector's rack in its scroll pane: a bar only while the rack
// is taller than its place, and each main track's position, kept in the
// track itself, comes back with it.

#include <gtest/gtest.h>

#include "core/setup/ini_file.h"
#include "core/signals/signal_queue.h"
#include "editor/view/editor_view.h"
#include "editor/view/timeline_services.h"
#include "gui/controls/color_setup.h"
#include "model/devices/device_map.h"
#include "pages/inspector/track_inspector.h"
#include "tests/support/arrangement_fixtures.h"
#include "tests/support/temp_folder.h"

using namespace tarvik_test;

namespace {

// Checks that the rack scrolls only when it does not fit, and that its offset belongs to the track
// shown and not to the pane. The fixture joins two tracks with device and fader controls, an
// editor view and an inspector. The rack's height arrives through the settings, and a track
// arrives through the arrangement's focus, the inspector and a rebind of the rack. In each case
// the signals are delivered before the pane is read.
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
    // The tracks and their devices are in place first; the view then gets an arrangement whose
    // structure is up to date.
    arrangement->RebuildTrackStructure(token);
    view.SetObject(token, arrangement);
    inspector.SetRect({0, 0, 300, 900});
    inspector.SetEditor(&view);
  }
  // The editor is detached and the pending signals are delivered while the inspector, the view and
  // the tracks still exist.
  ~RackScrollTest() override {
    inspector.SetEditor(nullptr);
    SignalQueue::DeliverPending();
  }

  // Passes the height in as a stored setting, the way the inspector reads it. The file object only
  // carries the value, so its changes are dropped after loading.
  void SetRackHeight(int height) {
    IniFile file(folder.Path(L"inspector.ini"));
    file.SetValue("I", "RackHeight", std::to_string(height));
    inspector.LoadSettings(file, "I");
    file.DiscardChanges();
  }
  // Sets the focus in the arrangement first, then the inspector's track, so both agree when the
  // signals are delivered.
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
  Signal appearance;
  // Declared after the signal because Services() takes the signal's address during member
  // initialisation. The order also destroys the inspector before the signal it was given.
  TrackInspector inspector{Services()};

  TrackInspectorServices Services() {
    TrackInspectorServices services{[] { return 21; }};
    services.appearanceChanged = &appearance;
    return services;
  }
};

}  // namespace

TEST_F(RackScrollTest, EachMainTrackKeepsItsRackPosition) {
  Focus(tracks[0]);
  ScrollPane& pane = inspector.RackPane();
  ASSERT_EQ(pane.Parent(), &inspector);
  const std::int32_t content = inspector.Rack().ContentHeight();
  // More than 60 of content leaves a scroll range above 10 in a pane 50 high, so the offsets 10
  // and 4 used below are not cut down.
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
  // Going back and forth proves that the two offsets are kept apart: 10 and 4 each return with
  // their own track.
  Focus(tracks[0]);
  EXPECT_EQ(pane.ScrollOffset().y, 10);
  Focus(tracks[1]);
  EXPECT_EQ(pane.ScrollOffset().y, 4);
}

TEST_F(RackScrollTest, PositionsStayWithTheTracksWhileTheInspectorIsHidden) {
  inspector.SetShown(true);
  Focus(tracks[0]);
  SetRackHeight(50);
  SignalQueue::DeliverPending();
  ScrollPane& pane = inspector.RackPane();
  ASSERT_EQ(pane.ScrollFlags(), ScrollPane::kScrollVertically);
  pane.SetScrollOffset(0, 10);
  Focus(tracks[1]);
  pane.SetScrollOffset(0, 4);

  // The second track's offset of 4 is still the one on show, with no change of track to save it.
  // Hiding has to do so, which is why the tracks are asked directly.
  inspector.SetShown(false);
  SignalQueue::DeliverPending();
  EXPECT_EQ(tracks[0]->RackScrollOffset(), 10);
  EXPECT_EQ(tracks[1]->RackScrollOffset(), 4) << "hiding keeps the position on show";

  // Shown again on the other track, and back.
  arrangement->SetFocusTrack(token, tracks[0]);
  // The focus moved while the inspector was hidden. SetTrack is not called here, so the inspector
  // must find the track from the arrangement when it is shown.
  inspector.SetShown(true);
  inspector.Rack().Rebind();
  SignalQueue::DeliverPending();
  ASSERT_EQ(inspector.GetTrack(), tracks[0]);
  EXPECT_EQ(pane.ScrollOffset().y, 10);
  Focus(tracks[1]);
  EXPECT_EQ(pane.ScrollOffset().y, 4);
  inspector.SetShown(false);

  // Another inspector (the floating window's) finds the same position.
  TrackInspector other{TrackInspectorServices{[] { return 21; }}};
  // This inspector gets the same height of 50, so its rack also needs to scroll and the stored 10
  // is within range.
  other.SetRect({0, 0, 300, 900});
  IniFile file(folder.Path(L"other.ini"));
  file.SetValue("I", "RackHeight", "50");
  other.LoadSettings(file, "I");
  file.DiscardChanges();
  other.SetEditor(&view);
  other.SetTrack(tracks[0]);
  other.Rack().Rebind();
  SignalQueue::DeliverPending();
  EXPECT_EQ(other.RackPane().ScrollOffset().y, 10);
  // The second inspector is a local and lets go of the shared view before it is destroyed.
  other.SetEditor(nullptr);
}

TEST_F(RackScrollTest, AColourSetupChangeReachesTheRackAndThePanels) {
  ColorSetup colors = TimelineColors();
  TimelineServices services;
  // The services point at the local colour setup, so they are reset at the end of the test before
  // it goes out of scope.
  services.colors = &colors;
  SetTimelineServices(services);
  inspector.SetShown(true);
  Focus(tracks[0]);
  ASSERT_GT(inspector.Rack().RowCount(), 0);
  // Both references are kept across the change: the buttons are expected to be recoloured in
  // place, not replaced.
  const ButtonControl& bypass = inspector.Rack().Row(0).deviceBypass;
  const ButtonControl& panelBypass = inspector.ObjectPanel(InspectorPanelKind::kDevice).BypassButton();
  // Makes sure that the new colour is not there already, or the checks after the signal would
  // prove nothing.
  ASSERT_NE(bypass.highlightFaceColor, 0x123456u);

  colors.shadeSets[ColorSetup::kMuteShades][ColorSetup::kBaseShade] = 0x123456;
  // Writing into the colour setup tells nobody. The signal handed over in the services is what
  // makes the inspector read the colours again.
  appearance.Emit();
  SignalQueue::DeliverPending();
  EXPECT_EQ(bypass.highlightFaceColor, 0x123456u);
  EXPECT_EQ(panelBypass.highlightFaceColor, 0x123456u);

  inspector.SetShown(false);
  SetTimelineServices({});
}
