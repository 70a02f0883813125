// The program's engine link over a hand-driven engine and a real transport
// controller: requests reach the transport on the engine's object and the
// objects' changes reach one signal; the shown project's arrangements and
// their changes; meters read from the engine's routing, never waited for;
// the engine's loads.

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "program/application/program_engine_link.h"
#include "core/signals/signal_queue.h"
#include "engine/transport/transport_controller.h"
#include "model/objects/folder.h"
#include "tests/engine/playback/routing_test_rig.h"
#include "tests/engine/transport/transport_test_host.h"
#include "tests/support/arrangement_fixtures.h"

namespace tarvik_test {
namespace {

// Drives the link by hand: a transport request made through it is carried out when Run lets the
// engine and the controller work, and SignalProbe counts the signals that follow. The base fixture
// supplies the project, its arrangement and a token holding the project lock exclusively, which
// tests give up where a project is destroyed or another thread needs the lock. The meter test
// opens the render core offline and processes its blocks itself.
class ProgramEngineLinkTest : public ArrangementTest {
 protected:
  ProgramEngineLinkTest() { arrangement->CreatePlayTimeline(); }
  RigEngine& engine() { return host.rig.engine; }
  // The engine takes the posted commands and the transport finishes its
  // requests.
  void Run() {
    // The second dispatch takes the commands the controller posts while it works through its
    // requests; without it they would stay queued until the next Run.
    engine().DispatchCommands();
    controller.ProcessRequests();
    engine().DispatchCommands();
  }

  // Members are built in this order and destroyed in reverse: the controller refers to the host
  // and the link to both, so the host must stay first.
  TransportTestHost host;
  TransportController controller{host};
  ProgramEngineLink link{host.rig.engine, controller};
};

TEST_F(ProgramEngineLinkTest, RequestsGoToTheEnginesObjectAndItsChangesReachOneSignal) {
  SignalProbe objects(link.ObjectsChanged());
  link.TogglePlay();
  link.SelectPlayTarget(nullptr);
  Run();
  EXPECT_EQ(link.CurrentObject(), nullptr);
  EXPECT_EQ(host.rig.LastStarted(), nullptr) << "nothing to play";

  link.SelectPlayTarget(arrangement);
  Run();
  EXPECT_EQ(link.CurrentObject(), arrangement);
  EXPECT_GE(objects.count, 1);
  link.TogglePlay();
  Run();
  ASSERT_NE(host.rig.LastStarted(), nullptr);

  // Counted afresh, so that the signals from selecting and playing above cannot pass for the
  // metronome's change.
  const int before = objects.count;
  link.PostMetronomeObject(arrangement);
  Run();
  EXPECT_EQ(link.MetronomeObject(), arrangement);
  EXPECT_GT(objects.count, before);

  // No Run stands between these calls: holding and releasing positions shows at once.
  link.HoldPositions();
  EXPECT_TRUE(link.HoldsPositions());
  link.ReleaseEditCursor();
  EXPECT_FALSE(link.HoldsPositions());

  link.SelectPlayTarget(nullptr);
  Run();
  EXPECT_EQ(link.CurrentObject(), nullptr) << "the power switch turns the engine's object off";
}

TEST_F(ProgramEngineLinkTest, ShownArrangementsFollowTheProjectItsTreeAndTheirNames) {
  SignalProbe shown(link.ShownArrangementsChanged());
  EXPECT_TRUE(link.ShownArrangements().empty());
  link.SetShownProject(project.get());
  EXPECT_EQ(shown.count, 1);
  auto* folder = new Folder();
  folder->AttachChild(token, *project, nullptr);
  auto* second = new Arrangement(token);
  // Placed in a folder, so the list has to descend into the tree instead of reading only the
  // project's direct children.
  second->AttachChild(token, *folder, nullptr);
  EXPECT_EQ(link.ShownArrangements(), (std::vector<Arrangement*>{arrangement, second})) << "in tree order";
  EXPECT_GT(shown.count, 1) << "a new arrangement";
  // Signals still queued from the attaching are delivered before the count is taken, or they could
  // pass for the rename.
  SignalQueue::DeliverPending();
  const int renamed = shown.count;
  second->SetName(token, L"Verse");
  EXPECT_GT(shown.count, renamed) << "a new arrangement's name";

  Owned<Project> other{new Project};
  (new Arrangement(token))->AttachChild(token, *other, nullptr);
  link.SetShownProject(other.get());
  ASSERT_EQ(link.ShownArrangements().size(), 1u);
  const int before = shown.count;
  // The lock is given up just for the destruction; the checks follow the delivery, so a change
  // that arrives through the queue counts too.
  token.Release();
  other.reset();
  token.AcquireExclusive();
  SignalQueue::DeliverPending();
  EXPECT_EQ(link.ShownProject(), nullptr) << "a project that goes is dropped";
  EXPECT_TRUE(link.ShownArrangements().empty());
  EXPECT_GT(shown.count, before);
}

TEST_F(ProgramEngineLinkTest, MetersComeFromTheRoutingAndAreNeverWaitedFor) {
  constexpr std::int32_t kRate = 44100, kBlock = 256;
  RenderCore& core = engine().Core();
  ASSERT_TRUE(core.OpenOffline(token, kRate, kBlock));
  core.SetObject(token, arrangement);
  auto* output = MakeObject<DeviceMap>();
  output->EnableAudio(token);
  output->SetAudioOutputChannels(token, kLayoutStereo, 0);
  Track* group = Add(0);
  group->SetGroupTrack(token, true);
  group->SetDeviceMap(token, output);
  Track* track = Add(1);
  track->SetFaderControls(token, true, true, 0, kMinLevel, 0);
  track->SetMeters(token, true, false);
  arrangement->RebuildTrackStructure(token);
  float peak = 0.0f;
  int clips = -1;
  // The tracks exist, but until Rebuild makes the core's routing the read answers false, an
  // ordinary result for callers to handle.
  EXPECT_FALSE(link.ReadMeter(*track, peak, clips)) << "no route yet";
  core.Rebuild(token);

  ClickSource loud(kLayoutStereo, -1, 2.0f);
  StreamBufferSettings settings;
  settings.sampleRate = kRate;
  settings.blockSize = kBlock;
  settings.hasBlock = false;
  loud.Configure(settings);
  TrackRoute* route = core.RouteOf(*track);
  ASSERT_NE(route, nullptr);
  // No EventPlayer exists here: the cast address must never be used as one, and DetachPlayer has
  // to get the same value.
  route->AttachPlayer(reinterpret_cast<EventPlayer*>(&loud), &loud);
  for (int block = 0; block < 4; ++block) core.GetAudioEngine()->ProcessCycle(kBlock);
  ASSERT_TRUE(link.ReadMeter(*track, peak, clips));
  EXPECT_GT(peak, 1.0f);
  // The count goes by channel, not by block: four blocks were processed, yet two channels give 2.
  EXPECT_EQ(clips, 2) << "both channels over full scale";

  // While another thread holds the project lock (the engine rebuilding,
  // say) the meter reads as none at once.
  token.Release();
  // The token is released first, since the thread could not take its shared lock otherwise and the
  // wait for held would never end. The two promises keep the read inside the time the lock is
  // held, without any sleep.
  std::promise<void> held, done;
  std::thread engineThread([&] {
    ProjectLockGuard shared(ProjectLockGuard::Mode::Shared);
    held.set_value();
    done.get_future().wait();
  });
  held.get_future().wait();
  // Even a shared holder makes the read fail. The thread lets go only after done is set below, so
  // a read that waited for the lock would hang the test here.
  EXPECT_FALSE(link.ReadMeter(*track, peak, clips));
  done.set_value();
  engineThread.join();
  EXPECT_TRUE(link.ReadMeter(*track, peak, clips));
  token.AcquireExclusive();

  // The source is a local of this test, so it is detached before it goes out of scope and the
  // route is left with a dangling pointer.
  route->DetachPlayer(reinterpret_cast<EventPlayer*>(&loud));
  core.Close(token);
}

TEST_F(ProgramEngineLinkTest, LoadsComeFromTheAudioEngineAndTheFeedingPeak) {
  double peak = 0.0;
  std::uint32_t at = 0;
  EXPECT_EQ(link.ProcessorLoad(), 0.0) << "no audio engine";
  EXPECT_FALSE(link.LoadPeak(peak, at));
  StreamLoadMeter& feeding = engine().Core().StreamLoad();
  // The first entry only opens the span. The second closes it: 600 over 11200 - 10000 = 1200 gives
  // 0.5, and the peak carries the closing entry's time, 11200.
  feeding.Add(0, 10000);
  feeding.Add(600, 11200);  // half of 1.2 s spent feeding
  ASSERT_TRUE(link.LoadPeak(peak, at));
  EXPECT_DOUBLE_EQ(peak, 0.5);
  EXPECT_EQ(at, 11200u);
}

}  // namespace
}  // namespace tarvik_test
