// The offline render of bounce tracks through the playback engine: the
// chunks and their cycle counts, the progress, the plug-in resets, the
// flags set for the render and put back, the activation of the rendered
// tracks, cancelling, and the bounce job's range and sound shortening.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "actions/tracks/bounce_track_actions.h"
#include "engine/playback/commands/engine_command.h"
#include "engine/playback/offline/bounce_render_job.h"
#include "engine/playback/playback_engine.h"
#include "engine/kernels/sample_format.h"
#include "engine/playback/render/render_core.h"
#include "engine/streams/stream_buffer.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_map.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sounds/sound.h"
#include "model/tracks/track.h"
#include "samples/sample_block_cache.h"
#include "tests/engine/playback/routing_test_rig.h"
#include "tests/support/arrangement_fixtures.h"
#include "tests/support/channel_samples.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr std::int32_t kBounceRate = 44100;

struct OfflineRenderCache {
  SampleBlockCache cache;
};

// Counts the resets and keeps what each chunk reported; samples the flags
// of the track under test while the render runs.
class OfflineRenderRecorder : public OfflineInstanceReset, public OfflineRenderWatch {
 public:
  void MarkAllForReset() override { ++marks; }
  void ResetAll() override { ++resets; }
  void OnChunk(std::int64_t cycles, float progress) override {
    chunkCycles.push_back(cycles);
    progresses.push_back(progress);
    if (watched != nullptr) {
      recordDuringRender = watched->Properties().bounceRecord;
      soloDuringRender = watched->Properties().solo;
      punchInDuringRender = watched->GetArrangement()->IsPunchInEnabled();
    }
    if (cancelAfterChunk != 0 && int(chunkCycles.size()) == cancelAfterChunk) engine->CancelOffline();
  }

  PlaybackEngine* engine = nullptr;
  const Track* watched = nullptr;
  int cancelAfterChunk = 0;
  int marks = 0, resets = 0;
  std::vector<std::int64_t> chunkCycles;
  std::vector<float> progresses;
  bool recordDuringRender = false, soloDuringRender = false, punchInDuringRender = false;
};

// The bytes of the master's first two channels, cycle by cycle.
class OfflineMasterTap : public OfflineRenderWatch {
 public:
  void OnCycle(RenderCore& core, std::int32_t frames) override {
    const AudioBlock* master = core.MasterNode()->OwnBlock();
    for (std::int32_t c = 0; c < 2; ++c) {
      const auto* bytes = static_cast<const std::uint8_t*>(master->Channel(c));
      const std::size_t size = std::size_t(frames) * std::size_t(master->bytesPerSample);
      if (master->silent != 0) {
        out.insert(out.end(), size, 0);
      } else {
        out.insert(out.end(), bytes, bytes + size);
      }
    }
  }
  std::vector<std::uint8_t> out;
};

class OfflineRenderTest : protected OfflineRenderCache, public tarvik_test::ArrangementTest {
 protected:
  OfflineRenderTest() {
    arrangement->SetTickBased(token, false);
    arrangement->SetSampleRate(token, kBounceRate);
    recorder.engine = &engine;
    engine.SetOfflineHooks(&recorder, &recorder);
    engine.Core().preferences.multiprocessing = false;
    engine.Core().SetObject(token, arrangement);
  }
  ~OfflineRenderTest() override { engine.Core().SetObject(token, nullptr); }

  // An offline bounce track with a sound event over the first `frames`
  // frames of a sound of `soundFrames` frames.
  Track* BounceTrack(std::int64_t frames, std::int64_t soundFrames, int level = 0) {
    Track* t = Add(level);
    t->SetBounceEnabled(token, true);
    auto* sound = new Sound(token);
    sound->SetFormat(token, channel_layout::kMono, 16, soundFrames);
    std::vector<std::int16_t> values(static_cast<std::size_t>(soundFrames));
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = std::int16_t(i % 1000 + 1);
    tarvik_test::WriteSamples16(token, cache, *sound->GetChannel(0), values);
    sound->AttachChild(token, *arrangement, nullptr);
    auto* e = CreateEventOf<SoundEvent>();
    e->InitFromSampleLength(0, frames, sound, t);
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.Insert(e, nullptr);
    scope.Commit();
    arrangement->RebuildTrackStructure(token);
    return t;
  }
  void Render(Track* track, bool punchRange = false) {
    EngineCommand command;
    command.kind = EngineCommandKind::RenderOffline;
    command.target.Set(track);
    command.word = punchRange ? 1u : 0u;
    engine.RenderOffline(command);
  }

  PlaybackEngine engine;
  OfflineRenderRecorder recorder;
};

// 1.2 s at 44,100 Hz in blocks of 128 frames (no output device, no block
// size set): 22,050 frames make 172 cycles, the stream then stands at
// 22,272 frames with the two priming cycles, so the second chunk needs 170;
// the last one covers the 9,144 frames up to the end, 71 cycles, and 2 more.
TEST_F(OfflineRenderTest, ChunksRunTheCyclesTheyNeedAndTheRenderedTracksAreActivated) {
  Track* track = BounceTrack(52920, 52920);
  arrangement->SetPunchInEnabled(token, true);
  recorder.watched = track;
  Render(nullptr);

  EXPECT_EQ(recorder.chunkCycles, (std::vector<std::int64_t>{172, 170, 73}));
  ASSERT_EQ(recorder.progresses.size(), 3u);
  EXPECT_LT(recorder.progresses[0], recorder.progresses[1]);
  EXPECT_LT(recorder.progresses[1], 1.0f);
  EXPECT_EQ(engine.OfflineProgress(), 1.0f);
  EXPECT_EQ(recorder.marks, 2);
  EXPECT_EQ(recorder.resets, 2);

  // Set for the render, put back afterwards; then the activation switches
  // the track to its bounced audio as one undoable step.
  EXPECT_TRUE(recorder.recordDuringRender);
  EXPECT_FALSE(recorder.punchInDuringRender);
  EXPECT_TRUE(arrangement->IsPunchInEnabled());
  EXPECT_TRUE(track->Properties().bouncePlayback);
  EXPECT_FALSE(track->Properties().bounceRecord);
  EXPECT_NE(dynamic_cast<ActivateRenderedBounceTrackAction*>(arrangement->History().LastDone()), nullptr);
}

TEST_F(OfflineRenderTest, ACancelKeepsTheFlagsAndSkipsTheActivation) {
  Track* track = BounceTrack(52920, 52920);
  recorder.watched = track;
  recorder.cancelAfterChunk = 1;
  Render(track);
  EXPECT_EQ(recorder.chunkCycles.size(), 1u);
  EXPECT_TRUE(recorder.recordDuringRender);
  EXPECT_FALSE(track->Properties().bounceRecord);
  EXPECT_FALSE(track->Properties().bouncePlayback);
  EXPECT_EQ(arrangement->History().LastDone(), nullptr);
  EXPECT_EQ(engine.OfflineProgress(), 1.0f);
}

TEST_F(OfflineRenderTest, NothingRendersWithoutAQualifyingTrack) {
  Track* track = BounceTrack(52920, 52920);
  track->SetRealtimeBounce(token, true);
  Render(nullptr);
  Render(track);
  track->SetRealtimeBounce(token, false);
  engine.Core().SetObject(token, nullptr);
  Render(track);
  EXPECT_TRUE(recorder.chunkCycles.empty());
  EXPECT_EQ(recorder.marks, 0);
  EXPECT_EQ(engine.OfflineProgress(), 1.0f);
}

// The single track of a group renders alone: its lane is soloed for the
// render only; a track outside any group is not.
TEST_F(OfflineRenderTest, ASingleTrackInAGroupIsSoloedForTheRender) {
  struct Case {
    bool inGroup;
    bool soloed;
  } cases[] = {{true, true}, {false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inGroup);
    Track* group = nullptr;
    if (c.inGroup) {
      group = Add(0);
      group->SetGroupTrack(token, true);
    }
    Track* track = BounceTrack(4410, 4410, c.inGroup ? 1 : 0);
    if (c.inGroup) BounceTrack(4410, 4410, 1);
    recorder.watched = track;
    Render(track);
    EXPECT_EQ(recorder.soloDuringRender, c.soloed);
    EXPECT_FALSE(track->Properties().solo);
  }
}

TEST_F(OfflineRenderTest, TheJobShortensABounceSoundToItsEventAndKeepsWhatIsLeft) {
  Track* track = BounceTrack(3000, 10000);
  auto* sound = dynamic_cast<Sound*>(static_cast<SoundEvent*>(track->events.First())->Source());
  ASSERT_NE(sound, nullptr);
  BounceRenderJob job;
  job.Init(token, arrangement, nullptr, false);
  EXPECT_EQ(job.RangeStart(), 0);
  EXPECT_EQ(job.RangeEnd(), 3000);
  EXPECT_EQ(sound->GetLength(), 3000);
  const std::vector<std::int16_t> kept = tarvik_test::ReadSamples16(token, cache, *sound->GetChannel(0));
  ASSERT_EQ(kept.size(), 3000u);
  EXPECT_EQ(kept[0], 1);
  EXPECT_EQ(kept[2999], 1000);

  // With the punch range the render covers only it.
  arrangement->SetPunchRange(token, 500, 2000);
  arrangement->SetPunchInEnabled(token, true);
  arrangement->SetPunchOutEnabled(token, true);
  job.Init(token, arrangement, track, true);
  EXPECT_EQ(job.RangeStart(), 500);
  EXPECT_EQ(job.RangeEnd(), 2000);
}

// A clock that moves 150 ms on at every reading: the render breaks every
// 200 ms of it.
std::int64_t gBreakTestClockMs = 0;
std::int64_t BreakTestClock() noexcept { return gBreakTestClockMs += 150; }

// Every 200 ms the render lets go of its hold of the project lock for a
// 10 ms wait on the stop event, and takes it again.
TEST_F(OfflineRenderTest, TheRenderBreaksItsHoldOfTheLockForShortWaits) {
  BounceTrack(52920, 52920);
  PlaybackEngine clocked(&BreakTestClock);
  clocked.Core().preferences.multiprocessing = false;
  clocked.Core().SetObject(token, arrangement);
  const std::uint32_t outerDepth = ProjectLock::Global().Inspect().depth;
  std::vector<std::uint32_t> waits, depths;
  clocked.SetStopWait([&](std::uint32_t milliseconds) {
    waits.push_back(milliseconds);
    depths.push_back(ProjectLock::Global().Inspect().depth);
    return false;
  });
  EngineCommand command;
  command.kind = EngineCommandKind::RenderOffline;
  clocked.RenderOffline(command);
  clocked.Core().SetObject(token, nullptr);
  ASSERT_FALSE(waits.empty());
  EXPECT_EQ(waits, std::vector<std::uint32_t>(waits.size(), 10u));
  EXPECT_EQ(depths, std::vector<std::uint32_t>(depths.size(), outerDepth));
  EXPECT_EQ(ProjectLock::Global().Inspect().depth, outerDepth);
}

// Sound tracks in the chain of a bounce track that plays to the master
// render to the same bytes every time, on the engine thread alone as on the
// workers. The tracks are listed as letters, one per track: "p" runs a
// plug-in, so that the workers render its chain while the engine thread
// feeds the rings (a single one is no branch: its device alone goes to a
// worker while the pull goes on), "d" is dry. Each has a gain and a pan of
// its own, so that every chain mixes at other than unity.
class WorkerBounceTest : public OfflineRenderTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(WorkerBounceTest, BouncesGiveTheSameBytesAgainAndWithWorkers) {
  const std::string tracks = GetParam();
  auto* output = MakeObject<DeviceMap>();
  output->EnableAudio(token);
  output->SetAudioOutputChannels(token, channel_layout::kStereo, 0);
  tarvik_test::RoutingTestInstances instances;
  std::vector<std::unique_ptr<tarvik_test::LatencyTestDevice>> devices;
  engine.Core().SetInstances(&instances);
  Track* bounce = BounceTrack(30000, 30000);
  bounce->SetDeviceMap(token, output);
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    const int t = int(i) + 1;
    Track* track = BounceTrack(30000 - t * 100, 30000, 1);
    track->SetBounceEnabled(token, false);
    track->SetFaderControls(token, true, true, -130 * t + 200, 0, 17 * (t % 5) - 40);
    if (tracks[i] == 'p') {
      auto* insert = MakeObject<DeviceMap>();
      insert->SetPluginFile(token, L"pass.dll", 1, 0);
      insert->SetAudioInputChannels(token, channel_layout::kStereo, 0);
      insert->SetAudioOutputChannels(token, channel_layout::kStereo, 0);
      track->SetDeviceMap(token, insert);
      devices.push_back(std::make_unique<tarvik_test::LatencyTestDevice>(2, 2, 0));
      instances.byTrack[track] = devices.back().get();
    }
    static_cast<SoundEvent*>(track->events.First())->gain = std::int16_t(-100 * t);
  }
  arrangement->RebuildTrackStructure(token);
  std::vector<std::uint8_t> renders[3];
  const bool multiprocessing[3] = {false, false, true};
  for (int n = 0; n < 3; ++n) {
    OfflineMasterTap tap;
    engine.SetOfflineHooks(nullptr, &tap);
    engine.Core().preferences.multiprocessing = multiprocessing[n];
    engine.Core().preferences.engineSampleFormat = kFloat32;
    Render(bounce);
    renders[n] = std::move(tap.out);
    // The render activated the track; arm it again for the next one.
    bounce->SetBouncePlayback(token, false);
    arrangement->RebuildTrackStructure(token);
  }
  ASSERT_GT(renders[0].size(), 30000u * 8);
  EXPECT_TRUE(std::any_of(renders[0].begin(), renders[0].end(), [](std::uint8_t b) { return b != 0; }));
  EXPECT_EQ(renders[0], renders[1]);
  EXPECT_EQ(renders[0], renders[2]);
  for (const auto& device : devices) EXPECT_GT(device->processCalls, 0);
  engine.Core().SetInstances(nullptr);
}

INSTANTIATE_TEST_SUITE_P(TrackSets, WorkerBounceTest,
                         ::testing::Values("pdpdpdpdpdp", "dpd", "ddpdd", "pdp", "dppd", "pd", "p"));

// A tone on a track in the bounce track's chain, and the bounce event the
// transport places on the bounce track before a render: an empty float
// sound over the first frames.
class ToneBounceTest : public OfflineRenderTest {
 protected:
  // 441 Hz (a period of 100 frames), from its peak.
  static std::int16_t ToneAt(std::int64_t i) {
    return std::int16_t(8000.0 * std::cos(6.283185307179586 * double(i % 100) / 100.0));
  }
  // The bounce track and the tone's track in its chain, both over `frames`;
  // `toneFile` names a file to keep the tone in, which its sound's blocks
  // are then read from.
  void PlaceToneAndBounce(std::int64_t frames, const std::wstring& toneFile = {}) {
    auto* output = MakeObject<DeviceMap>();
    output->EnableAudio(token);
    output->SetAudioOutputChannels(token, channel_layout::kStereo, 0);
    bounce = Add(0);
    bounce->SetBounceEnabled(token, true);
    bounce->SetDeviceMap(token, output);
    Track* source = Add(1);
    source->SetFaderControls(token, true, false, 0, 0, 0);
    std::vector<std::int16_t> tone(static_cast<std::size_t>(frames));
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = ToneAt(std::int64_t(i));
    played = new Sound(token);
    played->SetFormat(token, channel_layout::kMono, 16, frames);
    played->SetSampleRate(token, kBounceRate);
    if (toneFile.empty()) {
      tarvik_test::WriteSamples16(token, cache, *played->GetChannel(0), tone);
    } else {
      BindToFile(*played->GetChannel(0), tone, toneFile);
    }
    played->AttachChild(token, *arrangement, nullptr);
    take = new Sound(token);
    take->SetSampleRate(token, kBounceRate);
    take->SetFormat(token, channel_layout::kStereo, -32, 0);
    take->AttachChild(token, *arrangement, nullptr);
    auto* toneEvent = CreateEventOf<SoundEvent>();
    toneEvent->InitFromSampleLength(0, frames, played, source);
    auto* bounceEvent = CreateEventOf<SoundEvent>();
    bounceEvent->Init(0, frames, 0, take, bounce);
    {
      EventEditScope scope(token, *arrangement);
      scope.Begin();
      scope.Insert(toneEvent, nullptr);
      scope.Insert(bounceEvent, nullptr);
      scope.Commit();
    }
    arrangement->RebuildTrackStructure(token);
  }
  // Writes the samples to the file as 16-bit little-endian values and
  // binds the channel's blocks to it, nothing read.
  void BindToFile(SoundChannel& channel, const std::vector<std::int16_t>& samples, const std::wstring& path) {
    {
      std::ofstream out(std::filesystem::path(path), std::ios::binary);
      for (std::int16_t v : samples) out.put(char(v & 0xFF)).put(char((v >> 8) & 0xFF));
    }
    CacheFile* file = cache.AddSoundFile(path, 0, 1, 2, false, false);
    for (SampleBlock* b = channel.FirstBlock(); b != nullptr; b = channel.NextBlock(b)) b->AttachToFile(token, file, 0);
  }
  // Renders the bounce and arms the track again, as a new render request
  // would find it; the take's left channel.
  std::vector<std::int16_t> Bounce() {
    Render(bounce);
    std::vector<std::int16_t> left = tarvik_test::ReadSamples16(token, cache, *take->GetChannel(0));
    bounce->SetBouncePlayback(token, false);
    arrangement->RebuildTrackStructure(token);
    return left;
  }

  Track* bounce = nullptr;
  Sound* take = nullptr;
  Sound* played = nullptr;
};

TEST_F(ToneBounceTest, ABounceRecordsWhatItsChainPlaysAndARebounceReplacesIt) {
  constexpr std::int64_t kFrames = 3 * kBounceRate / 2;
  PlaceToneAndBounce(kFrames);
  std::vector<std::int16_t> bounced[2];
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    bounced[pass] = Bounce();
    ASSERT_EQ(take->GetLength(), kFrames) << "the bounce fills its event";
  }
  const std::vector<std::int16_t>& left = bounced[0];
  // The tone at one level (the pan law's at the centre), every frame of
  // it, with no gap.
  std::int64_t first = -1;
  for (std::size_t i = 0; i < left.size() && first < 0; ++i)
    if (left[i] != 0) first = std::int64_t(i);
  ASSERT_GE(first, 0) << "the bounce holds the tone";
  const double gain = left[std::size_t(first)] / 8000.0;
  EXPECT_NEAR(gain, 0.7, 0.05);
  for (std::int64_t i = first; i < kFrames - first; ++i)
    ASSERT_NEAR(left[std::size_t(i)], gain * ToneAt(i - first), 2.0) << "frame " << i;
  EXPECT_EQ(bounced[1], bounced[0]) << "a second bounce replaces the first and does not mix it in";
}

// Counts, cycle by cycle, the blocks of a channel that hold their samples
// in memory.
class ResidentBlockWatch : public OfflineRenderWatch {
 public:
  explicit ResidentBlockWatch(const SoundChannel& watched) : channel(watched) {}
  void OnCycle(RenderCore&, std::int32_t) override {
    SampleCacheLock hold(SampleBlockCache::Current()->Mutex());
    int resident = 0;
    for (const SampleBlock* b = channel.FirstBlock(); b != nullptr; b = channel.NextBlock(b))
      resident += b->Residence() == BlockResidence::Resident ? 1 : 0;
    most = std::max(most, resident);
  }
  const SoundChannel& channel;
  int most = 0;
};

// A sound read from its file passes through the render once: the render
// holds the blocks it reads, not the whole sound, hands each back to the
// file as it leaves it, and records the same samples as from memory.
TEST_F(ToneBounceTest, ABounceOfASoundInItsFileHoldsOnlyTheBlocksItReads) {
  constexpr std::int64_t kFrames = 4 * SampleBlock::kMaxFrames + 1234;
  tarvik_test::TempFolder folder;
  PlaceToneAndBounce(kFrames, folder.Path(L"tone.raw"));
  const SoundChannel& channel = *played->GetChannel(0);
  ASSERT_EQ(channel.BlockCount(), 5);
  ResidentBlockWatch watch(channel);
  engine.SetOfflineHooks(&recorder, &watch);
  const std::vector<std::int16_t> fromFile = Bounce();
  EXPECT_GE(watch.most, 1);
  EXPECT_LE(watch.most, 2) << "the render holds the block it reads and at most the next";
  for (const SampleBlock* b = channel.FirstBlock(); b != nullptr; b = channel.NextBlock(b))
    EXPECT_EQ(b->Residence(), BlockResidence::Stored) << "block at " << b->Start();

  // The same bounce with the whole sound in memory first.
  tarvik_test::ReadSamples16(token, cache, *played->GetChannel(0));
  watch.most = 0;
  const std::vector<std::int16_t> fromMemory = Bounce();
  EXPECT_EQ(watch.most, 5);
  ASSERT_EQ(std::int64_t(fromFile.size()), kFrames);
  EXPECT_EQ(fromFile, fromMemory);
  EXPECT_NE(std::count(fromFile.begin(), fromFile.end(), std::int16_t{0}), kFrames);
  cache.CloseSoundFile(token, folder.Path(L"tone.raw"));
}

// Lengths a little over a second: most of them are no whole number of
// microseconds, and the bounce still fills every frame of its event, the
// last one with the tone.
class BounceLengthTest : public ToneBounceTest, public ::testing::WithParamInterface<std::int64_t> {};

TEST_P(BounceLengthTest, AnOfflineBounceCoversItsWholeRange) {
  const std::int64_t frames = GetParam();
  PlaceToneAndBounce(frames);
  const std::vector<std::int16_t> left = Bounce();
  ASSERT_EQ(take->GetLength(), frames);
  ASSERT_EQ(std::int64_t(left.size()), frames);
  const double gain = left[0] / 8000.0;
  EXPECT_NEAR(gain, 0.7, 0.05);
  EXPECT_NEAR(left[std::size_t(frames - 1)], gain * ToneAt(frames - 1), 2.0);
}

INSTANTIATE_TEST_SUITE_P(Lengths, BounceLengthTest, ::testing::Range<std::int64_t>(kBounceRate + 1, kBounceRate + 15));

}  // namespace
