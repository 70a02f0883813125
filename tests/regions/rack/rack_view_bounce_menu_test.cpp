// A bounce row's selector opens the bounce menu of its chain's bounce
// track below it, and the chosen command acts on the track.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/signals/signal_queue.h"
#include "editor/view/editor_view.h"
#include "gui/widgets/widget_event.h"
#include "model/devices/device_map.h"
#include "model/tracks/track.h"
#include "regions/rack/rack_view.h"
#include "tests/gui/windows/recording_menu_sink.h"
#include "tests/support/arrangement_fixtures.h"

namespace {

using namespace tarvik_test;

class RackBounceMenuTest : public ArrangementTest {
 protected:
  ~RackBounceMenuTest() override { SignalQueue::DeliverPending(); }
  EditorView view{false};
  RackView rack;
};

TEST_F(RackBounceMenuTest, ABounceRowsSelectorShowsTheBounceItemsAndTheChoiceActs) {
  auto* speakers = MakeObject<DeviceMap>();
  speakers->EnableAudio(token);
  speakers->SetAudioOutputChannels(token, 0x2000003, 0);
  auto tracks = AddLevels({0, 1});
  tracks[0]->SetDeviceMap(token, speakers);
  tracks[1]->SetBounceEnabled(token, true);
  arrangement->RebuildTrackStructure(token);
  rack.SetView(&view);
  rack.BindTracks(token, &arrangement->MasterTrack(), tracks[1]);
  rack.Layout(token, 300);
  ASSERT_EQ(rack.Row(1).kind, RackDeviceKind::kBounce);

  RecordingMenuSink sink;
  Widget* below = nullptr;
  rack.showMenuBelow = [&](Widget& part, const MenuBuild& build) {
    below = &part;
    MenuBuilder menu(sink);
    return build(menu) ? 33008 : 0;
  };
  WidgetEvent click{kEventControlClicked, 0, 0, 0};
  click.data1 = reinterpret_cast<std::uintptr_t>(&rack.Row(1).selector);
  EXPECT_TRUE(rack.HandleEvent(click));
  EXPECT_EQ(below, &rack.Row(1).selector);
  EXPECT_NE(std::find(sink.log.begin(), sink.log.end(), L"1:check 33007"), sink.log.end()) << "offline, as made";
  EXPECT_TRUE(tracks[1]->Properties().realtimeBounce) << "the choice switched the track to real-time bouncing";
}

}  // namespace
