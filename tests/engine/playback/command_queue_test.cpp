// The engine's command queue: drop masks, the one stop, merged audition and
// parameter nodes, and the order in which the engine thread takes them.

#include <gtest/gtest.h>

#include <vector>

#include "core/signals/signal_queue.h"
#include "engine/playback/playback_engine.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/sequences/sequence.h"
#include "tests/support/arrangement_fixtures.h"

using namespace tarvik_test;

namespace {

// An engine whose command execution records what it was given.
class RecordingEngine : public PlaybackEngine {
 public:
  // Stands in for the real execution, so a dispatched command has no effect beyond its record.
  // Kind and word are copied because the node goes back to the queue's free list after dispatch
  // and is cleared for its next use.
  void ExecuteCommand(EngineCommand& command) override {
    kinds.push_back(command.kind);
    words.push_back(command.word);
  }
  std::vector<EngineCommandKind> kinds;
  std::vector<std::uint32_t> words;
};

// Walks the linked list from the oldest node to the newest without taking anything out, so a test
// can look at the queue and still dispatch it afterwards.
std::vector<EngineCommandKind> QueuedKinds(const PlaybackEngine& engine) {
  std::vector<EngineCommandKind> kinds;
  const EngineCommandQueue::List& queued = engine.Queue().Queued();
  for (const EngineCommand* c = queued.First(); c != nullptr; c = queued.Next(c)) kinds.push_back(c->kind);
  return kinds;
}

// The engine is never started here, so posted commands stay queued until a test calls
// DispatchCommands itself, and their order can be checked without a second thread.
class CommandQueueTest : public ArrangementTest {
 protected:
  RecordingEngine engine;
};

TEST(EngineCommandQueueTest, AKindInItsOwnDropMaskKeepsOnlyTheNewest) {
  using K = EngineCommandKind;
  for (K kind : {K::ReopenDevices, K::RebuildRouting, K::ResetMidi, K::SetPlayedObject, K::SetRecordTarget,
                 K::SetMetronomeObject, K::PlayObject, K::PlayCurrent, K::RenderOffline, K::SetAuditionGain,
                 K::ApplyMixerLevels, K::ApplySettings}) {
    EngineCommandQueue queue;
    // The stop is posted first to show that none of the tested masks removes it: it is one of the
    // two nodes counted below, the newest command of the tested kind being the other.
    queue.Post(K::Stop, 0);
    queue.Post(kind, DropMaskOf(kind))->word = 1;
    queue.Post(kind, DropMaskOf(kind))->word = 2;
    ASSERT_EQ(queue.QueuedCount(), 2u) << int(kind);
    const EngineCommand* last = queue.Queued().Last();
    EXPECT_EQ(last->kind, kind);
    EXPECT_EQ(last->word, 2u) << int(kind);
    // Three posts need only two nodes: the second post of the kind first drops the node with word
    // 1, then takes that same node from the free list for word 2.
    EXPECT_EQ(queue.FreeCount(), 0u);  // the dropped node was used again
  }
  // Audition, release and parameter posts drop nothing.
  for (K kind : {K::AuditionNote, K::ReleaseAudition, K::SendParameter}) EXPECT_EQ(DropMaskOf(kind), 0u);
  // 0x180 is 0x100 plus 0x80, so two bits are set. The stop test below shows the effect: both
  // PlayObject and PlayCurrent leave the queue, while ApplyMixerLevels stays.
  EXPECT_EQ(DropMaskOf(K::Stop), 0x180u);
}

TEST_F(CommandQueueTest, RecycledNodesCarryNothingIntoTheirNextUse) {
  EngineCommandQueue queue;
  Sequence object(token);
  EngineCommand* node = queue.Post(EngineCommandKind::PlayObject, 0);
  // Post returns a node that the queue still owns, and the caller fills it in place. Setting the
  // object takes a reference, which is what HasRefs checks after the node is recycled.
  node->object.Set(&object);
  node->word = 7;
  node->gain = -100;
  node->value = 9;
  queue.Recycle(queue.TakeHead());
  EXPECT_FALSE(object.HasRefs());
  const EngineCommand* again = queue.Post(EngineCommandKind::Stop, 0);
  EXPECT_EQ(again, node);
  EXPECT_EQ(again->object.Get(), nullptr);
  EXPECT_EQ(again->word, 0u);
  EXPECT_EQ(again->gain, 0);
  EXPECT_EQ(again->value, 0);
}

TEST_F(CommandQueueTest, StopWinsOverEarlierPlayRequestsAndIsQueuedOnce) {
  engine.PostPlay(arrangement, 0, nullptr, false, 0);
  {
    // PostCommand is called with the command lock held by the caller. The inner braces release it
    // before the next posts, which are made without it.
    std::lock_guard<std::mutex> hold(engine.CommandLock());
    engine.PostCommand(EngineCommandKind::PlayCurrent, DropMaskOf(EngineCommandKind::PlayCurrent));
  }
  engine.PostMixerLevels();
  engine.PostStop();
  engine.PostStop();
  EXPECT_EQ(QueuedKinds(engine), (std::vector{EngineCommandKind::ApplyMixerLevels, EngineCommandKind::Stop}));
  // The second PostStop adds neither a node nor a second count, so the request is 1 and not 2.
  EXPECT_EQ(engine.StopRequest().load(), 1);
  // The engine takes them in order and clears the request once the queue
  // is empty.
  engine.DispatchCommands();
  EXPECT_EQ(engine.kinds, (std::vector{EngineCommandKind::ApplyMixerLevels, EngineCommandKind::Stop}));
  EXPECT_EQ(engine.StopRequest().load(), 0);
  EXPECT_EQ(engine.Queue().QueuedCount(), 0u);
  // The two play requests and the mixer levels made three nodes. The stop dropped both plays and
  // reused one, leaving one free, and the dispatch returned the other two: 1 + 2 = 3.
  EXPECT_EQ(engine.Queue().FreeCount(), 3u);  // every node made is kept; the stop took a dropped one
}

TEST_F(CommandQueueTest, ParameterChangesMergePerTrackPortDeviceAndParameter) {
  Track* lane = Add(0);
  lane->SetDeviceMap(token, MakeObject<DeviceMap>());
  Track* other = Add(0);
  Parameter* a = MakeObject<Parameter>();
  Parameter* b = MakeObject<Parameter>();
  engine.PostParameter(lane, a, 1);
  engine.PostMixerLevels();
  // These 19 posts all land in the node first posted with value 1. Each one overwrites the word
  // and moves the node to the tail, behind the mixer command, so only 20 is left to send.
  for (std::uint32_t value = 2; value <= 20; ++value) engine.PostParameter(lane, a, value);
  engine.PostParameter(lane, b, 100);
  engine.PostParameter(other, a, 200);
  // The four are the mixer levels, then lane with a, lane with b, and other with a. A difference
  // in either track or parameter is enough to keep nodes apart.
  ASSERT_EQ(engine.Queue().QueuedCount(), 4u);
  const EngineCommandQueue::List& queued = engine.Queue().Queued();
  const EngineCommand* merged = queued.Next(queued.First());
  EXPECT_EQ(queued.First()->kind, EngineCommandKind::ApplyMixerLevels);  // the merged node moved behind it
  EXPECT_EQ(merged->word, 20u);
  EXPECT_EQ(merged->mergeable, 1);
  EXPECT_EQ(merged->target.Get(), static_cast<RefTarget*>(lane));
  EXPECT_EQ(merged->port.Get(), static_cast<RefTarget*>(lane->GetDeviceMap()));
  EXPECT_EQ(merged->parameter.Get(), static_cast<RefTarget*>(a));
  EXPECT_EQ(queued.Next(merged)->word, 100u);
  EXPECT_EQ(queued.Last()->target.Get(), static_cast<RefTarget*>(other));

  // Without a parameter the track's own is meant.
  lane->SetParameter(token, b);
  // The null parameter resolves to b, so this post merges with the node that held 100 and moves it
  // to the tail. The count therefore stays at 4.
  engine.PostParameter(lane, nullptr, 101);
  EXPECT_EQ(engine.Queue().QueuedCount(), 4u);
  EXPECT_EQ(queued.Last()->word, 101u);
}

TEST_F(CommandQueueTest, AuditionNotesMergePerTrackAndReleasesQueueUp) {
  Track* track = Add(0);
  Track* other = Add(0);
  engine.PostAuditionNote(track, 60, 100, 64, 500000);
  engine.PostAuditionRelease(1000);
  engine.PostAuditionNote(other, 61, 90, 0, 0);
  engine.PostAuditionNote(track, 62, 80, 10, 250000);
  engine.PostAuditionRelease(2000);
  // The second note for track rewrites its first node and moves it behind the note for other.
  // Releases don't merge, so both remain, each at the place where it was posted.
  EXPECT_EQ(QueuedKinds(engine), (std::vector{EngineCommandKind::ReleaseAudition, EngineCommandKind::AuditionNote,
                                             EngineCommandKind::AuditionNote, EngineCommandKind::ReleaseAudition}));
  const EngineCommandQueue::List& queued = engine.Queue().Queued();
  const EngineCommand* rewritten = queued.Previous(queued.Last());
  EXPECT_EQ(rewritten->target.Get(), static_cast<RefTarget*>(track));
  // Three arguments are packed into one word, with the first in the low byte and the others
  // shifted by 8 and 16 bits: 62 + 80 * 256 + 10 * 65536 = 675902.
  EXPECT_EQ(rewritten->word, 62u | 80u << 8 | 10u << 16);
  EXPECT_EQ(rewritten->value, 250000);
  // Audition nodes merge although this field is 0, unlike the parameter nodes, which carry 1.
  EXPECT_EQ(rewritten->mergeable, 0);
  EXPECT_EQ(queued.First()->value, 1000);
}

TEST_F(CommandQueueTest, PostsFillTheirNodes) {
  Sequence plain(token);
  Track* track = Add(0);
  engine.PostPlay(&plain, 5, nullptr, false, 0);  // a plain sequence needs a target
  EXPECT_EQ(engine.Queue().QueuedCount(), 0u);
  engine.PostPlay(&plain, 5, track, true, -300);
  const EngineCommand* play = engine.Queue().Queued().Last();
  EXPECT_EQ(play->kind, EngineCommandKind::PlayObject);
  EXPECT_EQ(play->startPosition, 5);
  EXPECT_EQ(play->target.Get(), static_cast<RefTarget*>(track));
  EXPECT_EQ(play->word, 1u);
  EXPECT_EQ(play->gain, -300);

  // Cancelling first makes the later check meaningful: posting a render has to clear an earlier
  // cancel, or the new render would start out cancelled.
  engine.CancelOffline();
  engine.PostOfflineRender(track, true);
  EXPECT_FALSE(engine.OfflineCancelled());
  EXPECT_EQ(engine.OfflineProgress(), 0.0f);
  EXPECT_EQ(engine.Queue().Queued().Last()->word, 1u);

  InterfaceSettings interfaces;
  interfaces.waveBufferSize = 512;
  engine.PostReopenDevices(interfaces);
  EnginePreferences preferences;
  preferences.maxCompTakes = 3;
  MetronomeSettings metronome;
  metronome.noteBar = 70;
  engine.PostSettings(preferences, metronome);
  // The posted settings can be read back at once, before any dispatch. The values differ from the
  // defaults of 2048, 8 and 60, so an ignored post would show.
  EXPECT_EQ(engine.PendingInterfaceSettings().waveBufferSize, 512);
  EXPECT_EQ(engine.PendingPreferences().maxCompTakes, 3);
  EXPECT_EQ(engine.PendingMetronomeSettings().noteBar, 70);
}

TEST(PlaybackEngineTest, PendingSettingsStartAtTheirDefaults) {
  PlaybackEngine engine;
  const InterfaceSettings interfaces = engine.PendingInterfaceSettings();
  EXPECT_TRUE(interfaces.midiInputs.empty() && interfaces.midiOutputs.empty() && interfaces.audioInterfaces.empty());
  EXPECT_EQ(interfaces.waveBufferSize, 2048);
  EXPECT_EQ(interfaces.defaultSampleRate, 44100);
  EXPECT_EQ(interfaces.inputChannelMask, AllChannelsMask());
  const EnginePreferences preferences = engine.PendingPreferences();
  EXPECT_TRUE(preferences.multiprocessing && preferences.streamMutedSounds && preferences.stopPlayAtEnd);
  EXPECT_FALSE(preferences.bypassOnOverload);
  EXPECT_EQ(preferences.compConversion, EnginePreferences::kCompLoopRecord);
  EXPECT_EQ(preferences.maxCompTakes, 8);
  const MetronomeSettings metronome = engine.PendingMetronomeSettings();
  EXPECT_EQ(metronome.noteBar, 60);
  EXPECT_EQ(metronome.gainBeat, -1000);
  EngineStatus status;
  // A nonzero start value proves that GetStatus writes the field and doesn't merely leave it
  // alone.
  status.sampleRate = 1;
  engine.GetStatus(status);
  EXPECT_EQ(status.sampleRate, 0);  // all zero while no audio engine is open
  EXPECT_EQ(engine.StepInterval(), 800000u);
  EXPECT_TRUE(engine.RoutingEvent().Wait(0));  // set at the end of construction
}

}  // namespace

namespace {

TEST_F(CommandQueueTest, QueuedCommandsDieWithTheEngineAndLetGoOfTheirObjects) {
  // This local engine hides the fixture's member. It lives on the heap so that it can be destroyed
  // while the arrangement still exists to be checked for references.
  auto engine = std::make_unique<RecordingEngine>();
  engine->PostPlay(arrangement, 0, nullptr, false, 0);
  engine->PostMetronomeObject(arrangement);
  EXPECT_TRUE(arrangement->HasRefs());
  engine.reset();  // never started: nothing was carried out
  EXPECT_FALSE(arrangement->HasRefs());
}

// Counts the calls of the updates that follow routing, preset and tempo
// changes.
class UpdatingEngine : public RecordingEngine {
 public:
  void ApplyPlayedObject(LockToken&) override { ++playedObjectUpdates; }
  void ApplyPresetChanges(LockToken&) override { ++presetUpdates; }
  void PublishTransportInfo(LockToken&) override { ++transportUpdates; }
  // Passes the notice on to RaiseTempoChanged. The test below expects it to end in one
  // PublishTransportInfo call at the next dispatch.
  void OnTempoChanged() override { RaiseTempoChanged(); }
  int playedObjectUpdates = 0;
  int presetUpdates = 0;
  int transportUpdates = 0;
};

TEST_F(CommandQueueTest, WatchersWakeTheEngineAndItsDispatchTakesTheirFlags) {
  UpdatingEngine watched;
  SignalProbe played(watched.PlayedObjectChanged);
  watched.Core().SetObject(token, arrangement);
  EXPECT_EQ(played.count, 1);  // relayed from the render core

  // Routing and presets change together: the new routing takes up the
  // presets, so only the played object is applied.
  watched.Core().RoutingChanged.Emit();
  watched.Core().PresetsChanged.Emit();
  watched.tempoWatch.ConnectTo(arrangement->TempoMapChanged);
  arrangement->TempoMapChanged.Emit();
  // The watchers run only when pending signals are delivered, so this must come before the event
  // and the dispatch are checked.
  SignalQueue::DeliverPending();
  EXPECT_FALSE(watched.RoutingEvent().Wait(0));  // reset by the routing watch
  token.Release();  // the updates take the project lock shared
  watched.DispatchCommands();
  EXPECT_EQ(watched.playedObjectUpdates, 1);
  EXPECT_EQ(watched.presetUpdates, 0);
  EXPECT_EQ(watched.transportUpdates, 1);
  watched.Core().PresetsChanged.Emit();
  SignalQueue::DeliverPending();
  watched.DispatchCommands();
  watched.DispatchCommands();  // taken once
  EXPECT_EQ(watched.presetUpdates, 1);
  EXPECT_EQ(watched.playedObjectUpdates, 1);
  // Dispatching is over, so the project lock is taken exclusively again for SetObject, which needs
  // the token, to detach the arrangement from the core before the engine is destroyed.
  token.AcquireExclusive();
  watched.Core().SetObject(token, nullptr);
}

}  // namespace
