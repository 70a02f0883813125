// The metronome's audio click through an offline render core: the click
// node joins the master while a metronome object is set and plays the
// built-in click on the beat frames of the played arrangement.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/cycle/audio_engine.h"
#include "engine/kernels/sample_format.h"
#include "engine/playback/render/render_core.h"
#include "engine/players/timed_player.h"
#include "engine/streams/stream_buffer.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "tests/support/arrangement_fixtures.h"

namespace {

constexpr std::int32_t kClickRate = 44100;
constexpr std::int32_t kClickBlock = 128;
constexpr std::int64_t kClickBeatFrames = 22050;  // a quarter at 120 a minute
constexpr int kClickLength = 32;

class MetronomeClickTest : public tarvik_test::ArrangementTest {
 protected:
  MetronomeClickTest() {
    arrangement->SetTickBased(token, true);
    core.preferences.multiprocessing = false;
    core.preferences.engineSampleFormat = kFloat32;
    EXPECT_TRUE(core.OpenOffline(token, kClickRate, kClickBlock));
    // The built-in click: 32 samples at half of full scale.
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < kClickLength; ++i) bytes.insert(bytes.end(), {0x00, 0x40});
    core.Click().sounds.SetBuiltInClick(bytes);
    core.metronome.useAudio = true;
    core.metronome.stereo = true;
    core.metronome.gainBar = 0;
    core.SetObject(token, arrangement);
  }
  ~MetronomeClickTest() override {
    core.StopAllPlayers(token);
    core.Close(token);
  }

  // The master's first channel over `frames` frames, the arrangement
  // played from its start a little ahead of the audio.
  std::vector<float> PlayAndRender(std::int64_t frames) {
    auto* player = static_cast<TimedPlayer*>(core.CreatePlayer(EventPlayer::kArrangementPlayer));
    player->StartTopLevel(token, arrangement, nullptr, 0, core.Now() + 100000);
    std::vector<float> out;
    while (std::int64_t(out.size()) < frames) {
      core.RenderBlock(token, core.Now() + 200000, nullptr);
      core.GetAudioEngine()->ProcessCycle(kClickBlock);
      const AudioBlock* master = core.MasterNode()->OwnBlock();
      const auto* data = reinterpret_cast<const float*>(master->Channel(0));
      for (std::int32_t i = 0; i < kClickBlock; ++i) out.push_back(master->silent ? 0.0f : data[i]);
    }
    return out;
  }
  // The frames where a click starts, and the level it starts with.
  struct Onset {
    std::int64_t frame;
    float level;
  };
  static std::vector<Onset> Onsets(const std::vector<float>& out) {
    std::vector<Onset> onsets;
    for (std::size_t i = 0; i < out.size(); ++i)
      if (out[i] != 0.0f && (i == 0 || out[i - 1] == 0.0f)) onsets.push_back({std::int64_t(i), out[i]});
    return onsets;
  }

  RenderCore core;
};

TEST_F(MetronomeClickTest, ClicksFallOnTheBeatFramesAndGain4800SilencesOnlyTheBeats) {
  struct Case {
    std::int32_t gainBeat;
    std::vector<std::int64_t> beats;  // the beat numbers that click
  } cases[] = {
      {-600, {0, 1, 2, 3, 4, 5}},
      {MetronomeSettings::kMinGain, {0, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gainBeat);
    core.metronome.gainBeat = c.gainBeat;
    core.Rebuild(token);  // the settings reach the click node
    core.SetMetronomeObject(token, arrangement);
    const std::vector<Onset> onsets = Onsets(PlayAndRender(5 * kClickBeatFrames + 8192));
    ASSERT_EQ(onsets.size(), c.beats.size());
    const std::int64_t first = onsets[0].frame;
    for (std::size_t n = 0; n < onsets.size(); ++n) {
      EXPECT_EQ(onsets[n].frame - first, c.beats[n] * kClickBeatFrames) << n;
      const bool downbeat = c.beats[n] % 4 == 0;
      EXPECT_NEAR(onsets[n].level, downbeat ? 0.5 : 0.5 * 0.50119, 1e-3) << n;
    }
    core.StopAllPlayers(token);
    core.SetMetronomeObject(token, nullptr);
  }
}

TEST_F(MetronomeClickTest, NoClickWithoutTheMetronomeObjectAndQueuedClicksGoWithIt) {
  core.Rebuild(token);
  EXPECT_TRUE(Onsets(PlayAndRender(3 * kClickBeatFrames)).empty());
  core.StopAllPlayers(token);

  // Clicks queued ahead of the audio are dropped when the object is cleared.
  core.SetMetronomeObject(token, arrangement);
  auto* player = static_cast<TimedPlayer*>(core.CreatePlayer(EventPlayer::kArrangementPlayer));
  player->StartTopLevel(token, arrangement, nullptr, 0, core.Now() + 100000);
  core.RenderBlock(token, core.Now() + 1200000, nullptr);
  ASSERT_GT(core.Click().node->PendingClicks(), 0u);
  core.SetMetronomeObject(token, nullptr);
  EXPECT_EQ(core.Click().node->PendingClicks(), 0u);
  EXPECT_FALSE(core.Click().connected);
}

// Only the output channel changed: the same node plays, from the new one.
TEST_F(MetronomeClickTest, ANewOutputChannelReconnectsTheSameClickNode) {
  core.Rebuild(token);
  core.SetMetronomeObject(token, arrangement);
  const SamplePlayerNode* node = core.Click().node.get();
  core.metronome.audioChannel = 2;
  core.ApplySettings(token);
  EXPECT_EQ(core.Click().node.get(), node);
  EXPECT_TRUE(core.Click().connected);
  auto* player = static_cast<TimedPlayer*>(core.CreatePlayer(EventPlayer::kArrangementPlayer));
  player->StartTopLevel(token, arrangement, nullptr, 0, core.Now() + 10000);
  float onChannel[4] = {};
  for (int n = 0; n < 8; ++n) {
    core.RenderBlock(token, core.Now() + 200000, nullptr);
    core.GetAudioEngine()->ProcessCycle(kClickBlock);
    const AudioBlock* master = core.MasterNode()->OwnBlock();
    for (std::int32_t c = 0; c < 4 && master->silent == 0; ++c)
      for (std::int32_t i = 0; i < kClickBlock; ++i)
        onChannel[c] = std::max(onChannel[c], reinterpret_cast<const float*>(master->Channel(c))[i]);
  }
  EXPECT_EQ(onChannel[0], 0.0f);
  EXPECT_EQ(onChannel[1], 0.0f);
  EXPECT_FLOAT_EQ(onChannel[2], 0.5f);
  EXPECT_FLOAT_EQ(onChannel[3], 0.5f);
}

// A stopped arrangement's tempo at its position reaches the audio engine;
// without a played arrangement 120 a minute does.
TEST_F(MetronomeClickTest, TheTransportInformationOfAStoppedArrangement) {
  auto* slower = CreateEventOf<TempoEvent>();
  slower->Set(32768, 0, 4, 600000);  // 60 quarter notes a minute from the third quarter on
  {
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.Insert(slower, nullptr);
    scope.Commit();
  }
  struct Case {
    std::int64_t position;
    bool played;
    double tempo;
  } cases[] = {{49152, true, 60.0}, {0, true, 120.0}, {49152, false, 120.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    arrangement->playPosition.store(c.position);
    core.SetObject(token, c.played ? arrangement : nullptr);
    core.PublishTransportInfo(token);
    core.GetAudioEngine()->ProcessCycle(kClickBlock);
    ASSERT_FALSE(core.GetAudioEngine()->TempoMap().empty());
    EXPECT_EQ(core.GetAudioEngine()->TempoMap().back().tempo, c.tempo);
  }
}

}  // namespace
