#pragma once
// A real-time render core on a fake duplex device over an arrangement with
// one armed track fed by a stereo audio input: every device buffer's left
// input channel counts frames (k / 2^20) and its right one is the negative,
// and a commit step is 100 ms of input, a render and a recording commit.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/cycle/audio_engine.h"
#include "engine/playback/recording/recorder.h"
#include "engine/playback/render/engine_device_set.h"
#include "engine/playback/render/render_core.h"
#include "engine/players/sound_player.h"
#include "engine/players/timed_player.h"
#include "model/devices/device_map.h"
#include "model/events/event.h"
#include "model/sounds/sound.h"
#include "model/tracks/track.h"
#include "samples/sample_block_cache.h"
#include "tests/devices/audio/fake_audio_device.h"
#include "tests/engine/playback/test_clock.h"
#include "tests/support/arrangement_fixtures.h"

namespace tarvik_test {

constexpr std::int32_t kDuplexRate = 48000;

class DuplexRecordingDeviceSet : public EngineDeviceSet {
 public:
  std::span<AudioDevice* const> AudioDevices() const noexcept override { return devices; }
  std::vector<AudioDevice*> devices;
};

struct DuplexRecordingCache {
  SampleBlockCache cache;
};

class DuplexRecordingRig : protected DuplexRecordingCache, public ArrangementTest {
 protected:
  DuplexRecordingRig() : core(&TestClock) {
    gClockMs = 0;  // the clock stays on the stream's published position
    core.preferences.multiprocessing = false;
    arrangement->SetTickBased(token, false);
    arrangement->SetSampleRate(token, kDuplexRate);
    arrangement->SetEndPosition(token, 60 * kDuplexRate);  // a minute long: playing goes on
    track = Add(0);
    auto* input = MakeObject<DeviceMap>();
    input->EnableAudio(token);
    input->SetAudioInputChannels(token, kLayoutStereo, 0);
    track->SetInputMap(token, input);
    auto* output = MakeObject<DeviceMap>();
    output->EnableAudio(token);
    output->SetAudioOutputChannels(token, kLayoutStereo, 0);
    track->SetDeviceMap(token, output);
    track->SetRecordArm(token, true);

    duplex = std::make_unique<FakeAudioDevice>(L"Duplex", AudioDeviceKind::Mme, 2, 2);
    ChannelMask both;
    both.Set(0);
    both.Set(1);
    duplex->SelectChannels(both, both);
    devices.devices = {duplex.get()};
    EXPECT_TRUE(core.OpenDevices(token, &devices, kDuplexRate));
    core.SetObject(token, arrangement);
  }
  ~DuplexRecordingRig() override {
    core.StopAllPlayers(token);
    core.SetRecordTarget(token, nullptr);
    core.Close(token);
  }

  // One device buffer whose left channel counts frames (k / 2^20) and whose
  // right channel is its negative.
  void RunBuffer() {
    const std::int32_t frames = duplex->bufferFrames;
    duplex->input.assign(std::size_t(2 * frames), 0.0f);
    for (std::int32_t i = 0; i < frames; ++i) {
      const float v = float(streamFrame_ + i) / float(1 << 20);
      duplex->input[std::size_t(i)] = v;
      duplex->input[std::size_t(frames + i)] = -v;
    }
    duplex->RunCycle();
    streamFrame_ += frames;
  }
  void RunFor(std::int64_t frames) {
    for (std::int64_t end = streamFrame_ + frames; streamFrame_ < end;) RunBuffer();
  }
  SoundEvent* Take() const {
    for (Event* e = track->FirstEvent(); e != nullptr; e = track->events.Next(e))
      if (e->IsSound()) return static_cast<SoundEvent*>(e);
    return nullptr;
  }

  // The arrangement plays from its start, recording.
  TimedPlayer* StartPass() {
    RunFor(4096);
    core.SetRecordTarget(token, arrangement);
    auto* player = static_cast<TimedPlayer*>(core.CreatePlayer(EventPlayer::kArrangementPlayer));
    const std::int64_t start = core.Now();
    player->StartTopLevel(token, arrangement, nullptr, 0, start);
    core.UpdateRecordingFlag(token, start + 1);
    EXPECT_TRUE(core.IsRecording());
    return player;
  }
  // 100 ms of input, then a transport step's render and commit.
  void CommitStep() {
    RunFor(kDuplexRate / 10);
    core.RenderBlock(token, core.Now() + 200000, nullptr);
    core.CommitRecording(token, core.Now());
  }
  // One recording pass of `seconds` from the start, then a stop.
  void RecordPass(double seconds) {
    StartPass();
    for (int step = 0; step < int(seconds * 10); ++step) CommitStep();
    core.StopAllPlayers(token);
    core.SetRecordTarget(token, nullptr);
  }
  std::vector<Track*> Lanes() const {
    std::vector<Track*> lanes;
    for (Track* c = track->FirstChild(); c != nullptr; c = track->NextChild(c)) lanes.push_back(c);
    return lanes;
  }
  static const DatabaseObject* SoundOn(const Track& t) {
    const Event* e = t.FirstEvent();
    return e != nullptr && e->IsSound() ? static_cast<const SourceEvent*>(e)->Source() : nullptr;
  }

  RenderCore core;
  DuplexRecordingDeviceSet devices;
  std::unique_ptr<FakeAudioDevice> duplex;
  Track* track = nullptr;
  std::int64_t streamFrame_ = 0;
};

}  // namespace tarvik_test
