// A plug-in's latency reaches delay compensation whenever it changes: our
// pitch effect, loaded at 48 kHz, reports the latency of the engine's rate
// when the engine configures it for that rate, and the rebuild that the
// change asks for compensates for it.
#include <gtest/gtest.h>

#include "core/signals/signal_queue.h"
#include "tests/devices/hosting/vst/hosting_fixture.h"
#include "tests/engine/playback/routing_test_rig.h"
#include "tests/support/model_fixtures.h"

namespace tarvik_test {
namespace {

// Outlives the render core, which the rig closes first.
struct HostedLatencyHolder {
  VstHost host{"Tarvik", "Tarvik"};
  std::unique_ptr<VstPluginInstance> tolvo;
};

class HostedLatencyTest : protected HostedLatencyHolder, public RoutingTest {};

TEST_F(HostedLatencyTest, TheLatencyAtTheEnginesRateIsCompensated) {
  tolvo = OpenInstance(host, TOLVO_DLL);  // at 48 kHz
  ASSERT_NE(tolvo, nullptr);
  EXPECT_EQ(tolvo->GetLatency(), 2547);
  AddMasterGroup();
  Track* track = AddAudioTrack(1, PluginMap(WidePath(TOLVO_DLL).c_str(), kLayoutStereo, kLayoutStereo));
  instances.byTrack[track] = tolvo.get();
  SignalProbe routingChanged(core.RoutingChanged);
  Rebuild();  // configures it for 44.1 kHz
  SignalQueue::DeliverPending();
  EXPECT_EQ(tolvo->GetLatency(), 2342);
  EXPECT_GE(routingChanged.count, 1) << "the change asks for a rebuild";
  Rebuild();
  EXPECT_EQ(core.MaximumLatency(), 2342);
}

}  // namespace
}  // namespace tarvik_test
