// The engine thread's command execution through posted commands: play,
// stop and play-current, the device reports with their hold-off, the
// overload wait, the settings that reopen the devices, the MIDI resets and
// the values commands carry.

#include <gtest/gtest.h>

#include "engine/cycle/audio_engine.h"
#include "engine/playback/command_values.h"
#include "engine/play_timeline.h"
#include "model/arrangement/arrangement.h"
#include "tests/engine/playback/engine_test_rig.h"
#include "tests/support/arrangement_fixtures.h"

using namespace tarvik_test;

namespace {

class EngineCommandsTest : public ArrangementTest {
 protected:
  // The arrangement as the played object, with a play timeline the test
  // switches on and off.
  void SelectArrangement() {
    arrangement->CreatePlayTimeline();
    rig.engine.PostPlayedObject(arrangement);
    rig.engine.DispatchCommands();
    ASSERT_EQ(rig.engine.PlayedObject(), arrangement);
  }
  void SetPlaying(bool on) { arrangement->GetPlayTimeline()->playing.store(on); }
  // The player's start time: the clock + 200 ms + the lead (none here).
  static std::int64_t StartTimeAt(std::int64_t clockMs) { return clockMs * 1000 + 200000; }

  PlaybackEngineRig rig;
};

TEST_F(EngineCommandsTest, PlayStartsAPlayerAndStopEndsPlayingAtTheNextStep) {
  rig.engine.PostPlay(arrangement, 1920, nullptr, false, 0);
  rig.engine.DispatchCommands();
  EXPECT_TRUE(rig.engine.IsPlaying());
  EXPECT_TRUE(rig.devices.fast);
  EXPECT_EQ(rig.engine.StepInterval(), PlaybackEngine::kFirstStepIntervalUs);
  FakeEventPlayer* player = rig.LastStarted();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->kind, EventPlayer::kArrangementPlayer);
  EXPECT_EQ(player->object.Get(), arrangement);
  EXPECT_EQ(player->startPosition, 1920);
  EXPECT_EQ(player->startTime, StartTimeAt(5000));
  // Without a played object the start is the last commit time.
  EXPECT_EQ(rig.engine.LastCommitTime(), StartTimeAt(5000));

  rig.engine.PostStop();
  rig.engine.DispatchCommands();
  EXPECT_EQ(player->releases, 1);
  EXPECT_GE(rig.devices.inputDrops, 1);
  EXPECT_TRUE(rig.engine.IsPlaying());  // until the step finds no player
  rig.engine.TransportStep();
  EXPECT_FALSE(rig.engine.IsPlaying());
  EXPECT_FALSE(rig.devices.fast);
}

TEST_F(EngineCommandsTest, PlayCurrentStartsTheStoppedPlayedObjectAtItsPosition) {
  SelectArrangement();
  arrangement->playPosition.store(777);
  rig.engine.PostPlayCurrent();
  rig.engine.DispatchCommands();
  FakeEventPlayer* player = rig.LastStarted();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->startPosition, 777);
  EXPECT_EQ(player->starts, 1);

  // While it plays, play-current only shortens the next step.
  SetPlaying(true);
  rig.engine.TransportStep();
  EXPECT_EQ(rig.engine.StepInterval(), PlaybackEngine::kStepIntervalUs);
  rig.engine.PostPlayCurrent();
  rig.engine.DispatchCommands();
  EXPECT_EQ(rig.engine.StepInterval(), PlaybackEngine::kFirstStepIntervalUs);
  EXPECT_EQ(rig.engine.Core().TopLevelPlayers().Count(), 1u);
  EXPECT_EQ(player->starts, 1);
}

TEST_F(EngineCommandsTest, GainsBecomeFactors) {
  EXPECT_EQ(PlayGain(kSilentGain), 0.0f);
  EXPECT_FLOAT_EQ(PlayGain(0), 1.0f);
  EXPECT_NEAR(PlayGain(-600), 0.501187f, 1e-5);
  EXPECT_NEAR(PlayGain(600), 1.995262f, 1e-5);
  // A fraction of one is the top value; none the bottom.
  EXPECT_EQ(IntegerParameterValue(128, 0, 0x80000000u), 127);
  EXPECT_EQ(IntegerParameterValue(128, 0, 0), 0);
  EXPECT_EQ(IntegerParameterValue(16, -8, 0x80000000u), 7);
}

TEST_F(EngineCommandsTest, DeviceResetsAreActedOnAtOnceThenAfter500MsThen10SecondsApart) {
  FakeAudioDevice capture(L"In", AudioDeviceKind::Asio, 2, 0);
  capture.open = true;
  rig.devices.devices = {&capture};
  SelectArrangement();
  rig.engine.PostPlay(arrangement, 0, nullptr, false, 0);
  rig.engine.DispatchCommands();
  SetPlaying(true);
  arrangement->playPosition.store(4800);

  struct Step {
    std::int64_t atMs;
    std::vector<std::uint32_t> waits;
    std::uint32_t holdOffAfter;
  };
  // A first reset at once; a second 100 ms later waits for the rest of
  // the 500 ms; a third 100 ms after that waits until 10 s after the
  // second's wait ended.
  for (const Step& step : {Step{5000, {}, 5500}, Step{5100, {400}, 15500}, Step{5600, {9900}, 25500}}) {
    gClockMs = step.atMs;
    rig.waits.clear();
    const int closes = rig.devices.closeAlls;
    capture.resetRequested = true;
    rig.engine.DispatchCommands();
    EXPECT_EQ(rig.waits, step.waits) << step.atMs;
    EXPECT_EQ(rig.engine.DeviceResetHoldOff(), step.holdOffAfter) << step.atMs;
    EXPECT_EQ(rig.devices.closeAlls, closes + 1) << step.atMs;
    EXPECT_EQ(rig.devices.pauses, rig.devices.resumes);
  }
  // The playing arrangement played again from its position at unity gain.
  FakeEventPlayer* player = rig.LastStarted();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->startPosition, 4800);
  EXPECT_EQ(rig.engine.Core().TopLevelPlayers().Count(), 1u);
}

TEST_F(EngineCommandsTest, ALatencyReportRebuildsWithoutReopening) {
  FakeAudioDevice capture(L"In", AudioDeviceKind::Asio, 2, 0);
  capture.open = true;
  capture.latenciesChanged = true;
  rig.devices.devices = {&capture};
  rig.engine.DispatchCommands();
  EXPECT_FALSE(capture.latenciesChanged);
  EXPECT_EQ(rig.devices.closeAlls, 0);
  EXPECT_EQ(rig.engine.DeviceResetHoldOff(), 0u);
  EXPECT_EQ(capture.latencyUpdates, 1);
}

TEST_F(EngineCommandsTest, APlayStartWaitsForQuietAudioOrIsAbandoned) {
  struct Case {
    const char* what;
    std::function<std::int64_t()> overloadAt;
    std::size_t waits;
    bool started;
  };
  const std::int64_t overloadMs = 4500;
  for (const Case& c : {
           Case{"no audio engine", nullptr, 0, true},
           Case{"an overload long ago", [] { return std::int64_t(1000); }, 0, true},
           // Half a second old: 100 ms waits until it is more than a second old.
           Case{"an overload 500 ms ago", [&] { return overloadMs; }, 6, true},
           // Overloads every half second: fifty waits, then no start.
           Case{"repeated overloads", [] { return gClockMs - gClockMs % 500; }, 50, false},
       }) {
    PlaybackEngineRig rig;
    rig.engine.overloadAt = c.overloadAt;
    rig.engine.PostPlay(arrangement, 0, nullptr, false, 0);
    rig.engine.DispatchCommands();
    EXPECT_EQ(rig.waits.size(), c.waits) << c.what;
    for (std::uint32_t ms : rig.waits) EXPECT_EQ(ms, 100u) << c.what;
    EXPECT_EQ(rig.LastStarted() != nullptr, c.started) << c.what;
    EXPECT_EQ(rig.engine.IsPlaying(), c.started) << c.what;
    EXPECT_EQ(rig.devices.fast, c.started) << c.what;
  }
}

TEST_F(EngineCommandsTest, SettingsReopenTheDevicesOnlyForFormatMultiprocessingOrBypass) {
  FakeAudioDevice output(L"Out", AudioDeviceKind::Mme, 0, 2);
  ChannelMask outputs;
  outputs.Set(0);
  outputs.Set(1);
  output.SelectChannels(ChannelMask(), outputs);
  rig.devices.devices = {&output};
  rig.engine.PostReopenDevices(InterfaceSettings());
  rig.engine.DispatchCommands();
  ASSERT_NE(rig.engine.Core().GetAudioEngine(), nullptr);
  EngineStatus status;
  rig.engine.GetStatus(status);
  EXPECT_EQ(status.sampleRate, 48000);
  EXPECT_EQ(std::wstring(status.deviceNames), L"Out");
  EXPECT_EQ(status.inputLatency, -1);

  struct Case {
    const char* what;
    std::function<void(EnginePreferences&, MetronomeSettings&)> change;
    bool reopens;
  };
  for (const Case& c : {
           Case{"metronome only", [](EnginePreferences&, MetronomeSettings& m) { m.rollBack = !m.rollBack; }, false},
           Case{"stop at end", [](EnginePreferences& p, MetronomeSettings&) { p.stopPlayAtEnd = !p.stopPlayAtEnd; },
                false},
           Case{"engine format", [](EnginePreferences& p, MetronomeSettings&) { p.engineSampleFormat ^= 1; }, true},
           Case{"multiprocessing",
                [](EnginePreferences& p, MetronomeSettings&) { p.multiprocessing = !p.multiprocessing; }, true},
           Case{"bypass", [](EnginePreferences& p, MetronomeSettings&) { p.bypassOnOverload = !p.bypassOnOverload; },
                true},
       }) {
    EnginePreferences preferences = rig.engine.Core().preferences;
    MetronomeSettings metronome = rig.engine.Core().metronome;
    c.change(preferences, metronome);
    const int closes = rig.devices.closeAlls;
    rig.engine.PostSettings(preferences, metronome);
    rig.engine.DispatchCommands();
    EXPECT_EQ(rig.devices.closeAlls, closes + (c.reopens ? 1 : 0)) << c.what;
    EXPECT_EQ(rig.engine.Core().preferences, preferences) << c.what;
    EXPECT_EQ(rig.engine.Core().metronome, metronome) << c.what;
    // Multiprocessing back off keeps the device cycle simple.
    rig.engine.Core().preferences.multiprocessing = false;
  }
  // The engine closes the output device, which goes before the rig does.
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  rig.engine.Core().Close(hold);
}

TEST_F(EngineCommandsTest, APlayStartResetsTheUsedMidiChannels) {
  MidiPortQueue queue(nullptr);
  queue.PushMessage(0, 3, 0xB0, 7, 100);
  queue.SetReadIndex(queue.WriteIndex());
  queue.Channel(3).program = 5;
  rig.devices.queues = {&queue};
  rig.engine.PostPlay(arrangement, 0, nullptr, false, 0);
  rig.engine.DispatchCommands();
  ASSERT_EQ(queue.Waiting(), 3);
  const std::uint8_t expected[] = {123, 121, 120};
  for (int i = 0; i < 3; ++i) {
    const MidiPortEntry& entry = queue.EntryAt((queue.ReadIndex() + i) % MidiPortQueue::kCapacity);
    EXPECT_EQ(entry.status, 0xB3);
    EXPECT_EQ(entry.data1, expected[i]);
    EXPECT_EQ(entry.time, 0);
  }
  EXPECT_EQ(queue.Channel(3).program, kNoMidiValue);
  EXPECT_NE(queue.Channel(3).used, 0);
}

TEST_F(EngineCommandsTest, TheMetronomeGoesWhenAnotherObjectBecomesTheRecordTarget) {
  auto* other = new Arrangement(token);
  other->AttachChild(token, *project, nullptr);
  struct Case {
    const char* what;
    DatabaseObject* target;
    bool keeps;
  };
  for (const Case& c : {Case{"the metronome object", arrangement, true}, Case{"another object", other, false}}) {
    PlaybackEngineRig rig;
    rig.engine.PostMetronomeObject(arrangement);
    rig.engine.PostRecordTarget(c.target);
    rig.engine.DispatchCommands();
    EXPECT_EQ(rig.engine.RecordTarget(), c.target) << c.what;
    EXPECT_EQ(rig.engine.Core().MetronomeObject() == arrangement, c.keeps) << c.what;
    EXPECT_TRUE(rig.devices.capture) << c.what;
  }
}

}  // namespace
