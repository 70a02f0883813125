// The engine plays an arrangement through the test ASIO driver: what the
// driver took from its output buffers equals an offline render of the same
// arrangement, sample for sample, from the stream frame the player started
// at on.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/cycle/audio_engine.h"
#include "engine/playback/render/engine_device_set.h"
#include "engine/playback/render/render_core.h"
#include "engine/players/engine_time.h"
#include "engine/players/timed_player.h"
#include "engine/streams/stream_buffer.h"
#include "model/events/event.h"
#include "model/sounds/sound.h"
#include "tests/devices/asio/asio_fixture.h"
#include "tests/devices/asio/driver/test_driver_samples.h"
#include "tests/devices/audio/channel_mask_of.h"
#include "tests/support/arrangement_fixtures.h"
#include "tests/support/channel_samples.h"
#include "tests/support/event_edits.h"

namespace tarvik_test {
namespace {

constexpr std::int32_t kAsioPlaybackRate = 48000;
constexpr std::int32_t kAsioPlaybackBlock = 256;
constexpr std::int64_t kSoundAt = 1000;
constexpr std::int64_t kSoundFrames = 12000;
constexpr std::int64_t kCompared = kSoundAt + kSoundFrames + 2000;

// The one device the engine opens on.
class SingleAsioDeviceSet final : public EngineDeviceSet {
 public:
  explicit SingleAsioDeviceSet(AudioDevice& device) : devices_{&device} {}
  std::span<AudioDevice* const> AudioDevices() const noexcept override { return devices_; }
  std::int32_t OutputBufferSize() const noexcept override { return devices_[0]->bufferFrames; }

 private:
  AudioDevice* devices_[1];
};

struct AsioPlaybackCache {
  SampleBlockCache cache;
};

class AsioEnginePlaybackTest : protected AsioPlaybackCache, public ArrangementTest {
 protected:
  AsioEnginePlaybackTest() {
    arrangement->SetTickBased(token, false);
    arrangement->SetSampleRate(token, kAsioPlaybackRate);
    Track* track = Add(0);
    auto* output = MakeObject<DeviceMap>();
    output->EnableAudio(token);
    output->SetAudioOutputChannels(token, channel_layout::kStereo, 0);
    track->SetDeviceMap(token, output);

    auto* sound = new Sound(token);
    sound->SetFormat(token, channel_layout::kStereo, 16, kSoundFrames);
    sound->SetSampleRate(token, kAsioPlaybackRate);
    for (std::int32_t c = 0; c < 2; ++c) {
      std::vector<std::int16_t> values(static_cast<std::size_t>(kSoundFrames));
      for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = std::int16_t((std::int64_t(i) * (37 + c) % 2001 - 1000) * 30);
      WriteSamples16(token, cache, *sound->GetChannel(c), values);
    }
    sound->AttachChild(token, *arrangement, nullptr);
    auto* event = CreateEventOf<SoundEvent>();
    event->InitFromSampleLength(kSoundAt, kSoundFrames, sound, track);
    EditEvents(token, *arrangement, [&](EventEditScope& scope) { scope.Insert(event, nullptr); });
    arrangement->RebuildTrackStructure(token);
  }

  static void Prepare(RenderCore& core) {
    core.preferences.multiprocessing = false;
    core.preferences.engineSampleFormat = kFloat32;
  }
  void StartPlayer(RenderCore& core, std::int64_t time) {
    auto* player = static_cast<TimedPlayer*>(core.CreatePlayer(EventPlayer::kArrangementPlayer));
    player->StartTopLevel(token, arrangement, nullptr, 0, time);
  }

  // Both front channels of an offline render from frame 0, planar.
  std::vector<float> RenderOffline() {
    std::vector<float> out[2];
    RenderCore core;
    Prepare(core);
    EXPECT_TRUE(core.OpenOffline(token, kAsioPlaybackRate, kAsioPlaybackBlock));
    core.SetObject(token, arrangement);
    core.Rebuild(token);
    StartPlayer(core, core.Now());
    while (std::int64_t(out[0].size()) < kCompared) {
      core.RenderBlock(token, core.Now() + 200000, nullptr);
      core.GetAudioEngine()->ProcessCycle(kAsioPlaybackBlock);
      const AudioBlock* master = core.MasterNode()->OwnBlock();
      for (std::int32_t c = 0; c < 2; ++c)
        for (std::int32_t i = 0; i < kAsioPlaybackBlock; ++i)
          out[c].push_back(master->silent ? 0.0f : reinterpret_cast<const float*>(master->Channel(c))[i]);
    }
    core.StopAllPlayers(token);
    core.Close(token);
    out[0].resize(std::size_t(kCompared));
    out[1].resize(std::size_t(kCompared));
    out[0].insert(out[0].end(), out[1].begin(), out[1].end());
    return out[0];
  }
};

TEST_F(AsioEnginePlaybackTest, TheDriverPlaysWhatAnOfflineRenderGivesSampleForSample) {
  const std::vector<float> offline = RenderOffline();

  AsioFixture f;
  ASSERT_TRUE(f.driver.Ready());
  TestAsioDriverSettings settings;
  settings.inputs = 0;
  settings.outputs = 2;
  settings.rateCount = 1;
  settings.rates[0] = kAsioPlaybackRate;
  settings.preferredBuffer = kAsioPlaybackBlock;
  settings.outputLatency = 300;
  settings.captureFrames = 4 * kAsioPlaybackRate;
  f.driver.Configure(settings);
  std::unique_ptr<AsioDevice> device = f.Device();
  ASSERT_TRUE(device->SelectChannels(Mask({}), Mask({0, 1})));
  SingleAsioDeviceSet set(*device);

  RenderCore core;
  Prepare(core);
  ASSERT_TRUE(core.OpenDevices(token, &set, kAsioPlaybackRate));
  EXPECT_EQ(core.GetAudioEngine()->OutputLatency(), 300);
  core.SetObject(token, arrangement);
  core.Rebuild(token);
  // The player starts ahead of the stream, as a play command's does.
  const std::int64_t start = core.Now() + 200000;
  StartPlayer(core, start);
  const std::int64_t startFrame = engine_time::MicrosecondsToFrames(start, kAsioPlaybackRate);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (f.Control().capturedFrames() < startFrame + kCompared && std::chrono::steady_clock::now() < until) {
    core.RenderBlock(token, core.Now() + 800000, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  core.StopAllPlayers(token);
  core.Close(token);
  device->Close();
  ASSERT_GE(f.Control().capturedFrames(), startFrame + kCompared);
  EXPECT_GT(std::count_if(offline.begin(), offline.end(), [](float s) { return s != 0.0f; }), kSoundFrames)
      << "the render has the sound";

  // The driver plays a buffer its output latency after the engine filled
  // it, so the engine fills the player's start frame that much earlier.
  const std::int64_t filledFrom = startFrame - device->outputLatency;
  std::int64_t mismatches = 0, firstMismatch = -1;
  for (std::int32_t c = 0; c < 2; ++c) {
    const std::uint8_t* captured = f.Control().capturedOutput(c);
    ASSERT_NE(captured, nullptr);
    for (std::int64_t n = -kAsioPlaybackBlock; n < kCompared; ++n) {
      const float played = float(DecodeTestDriverSample(19, captured + std::size_t(filledFrom + n) * 4));
      const float expected = n < 0 ? 0.0f : offline[std::size_t(c * kCompared + n)];
      if (played != expected && mismatches++ == 0) firstMismatch = n;
    }
  }
  EXPECT_EQ(mismatches, 0) << "from frame " << firstMismatch << " after the start frame " << startFrame;
}

}  // namespace
}  // namespace tarvik_test
