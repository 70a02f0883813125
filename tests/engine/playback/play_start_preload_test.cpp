// The pre-load before an arrangement starts: the spilled blocks that its
// sound events play in the first two seconds from the start are queued for
// the cache worker, and no others.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/playback/play_start_preload.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sounds/sound.h"
#include "samples/sample_block.h"
#include "tests/support/arrangement_fixtures.h"
#include "tests/support/channel_samples.h"

using namespace tarvik_test;

namespace {

namespace fs = std::filesystem;

constexpr std::int32_t kPreloadRate = 48000;
constexpr std::int64_t kPreloadBlock = SampleBlock::kMaxFrames;

struct PreloadCacheFolder {
  PreloadCacheFolder() {
    fs::remove_all(path);
    fs::create_directories(path);
    cache.SetCacheFolder(path.wstring());
    cache.SetSpillNamePrefix(L"");
  }
  ~PreloadCacheFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  fs::path path = fs::temp_directory_path() / "tarvik_play_start_preload_test";
  SampleBlockCache cache;
};

class PlayStartPreloadTest : protected PreloadCacheFolder, public ArrangementTest {
 protected:
  PlayStartPreloadTest() {
    arrangement->SetTickBased(token, false);
    arrangement->SetSampleRate(token, kPreloadRate);
    track = Add(0);
    // Ten blocks written under a one-block budget: all but the last spill.
    cache.SetMemoryLimit(std::uint64_t(kPreloadBlock) * 2);
    sound = new Sound(token);
    sound->SetSampleRate(token, kPreloadRate);
    sound->SetFormat(token, channel_layout::kMono, 16, 10 * kPreloadBlock);
    WriteSamples16(token, cache, *sound->GetChannel(0), std::vector<std::int16_t>(10 * kPreloadBlock, 7));
    sound->AttachChild(token, *arrangement, nullptr);
  }
  ~PlayStartPreloadTest() override {
    for (SoundChannel* channel : sound->Channels())
      while (SampleBlock* b = channel->FirstBlock()) cache.FreeBlock(token, b);
  }

  void PlayFromSoundStart(std::int64_t position, std::int64_t offset) {
    auto* e = CreateEventOf<SoundEvent>();
    e->InitFromSampleLength(position, 10 * kPreloadBlock - offset, sound, track);
    e->sourceOffset = offset;
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.Insert(e, nullptr);
    scope.Commit();
  }
  std::vector<BlockResidence> Residences() const {
    std::vector<BlockResidence> states;
    SoundChannel* channel = sound->GetChannel(0);
    for (SampleBlock* b = channel->FirstBlock(); b != nullptr; b = channel->NextBlock(b))
      states.push_back(b->Residence());
    return states;
  }

  Track* track = nullptr;
  Sound* sound = nullptr;
};

TEST_F(PlayStartPreloadTest, QueuesOnlyTheSpilledBlocksOfTheFirstTwoSeconds) {
  // An event at 1000 playing from frame 5000 of the sound; a start at
  // 3 blocks + 100 needs the sound's frames from 3 blocks + 4100 on, for
  // two seconds (96,000 frames): blocks 3 and 4.
  PlayFromSoundStart(1000, 5000);
  ASSERT_EQ(Residences()[3], BlockResidence::Stored);
  PreloadPlayStart(token, cache, *arrangement, 3 * kPreloadBlock + 100);
  EXPECT_FALSE(cache.AllLoaded().Wait(0));
  cache.SetMemoryLimit(std::uint64_t{1} << 30);
  cache.ServePreloads();
  EXPECT_TRUE(cache.AllLoaded().Wait(0));
  const std::vector<BlockResidence> states = Residences();
  ASSERT_EQ(states.size(), 10u);
  for (std::size_t b = 0; b < 9; ++b)
    EXPECT_EQ(states[b], b == 3 || b == 4 ? BlockResidence::Resident : BlockResidence::Stored) << b;
}

TEST_F(PlayStartPreloadTest, AStartPastTheEventsQueuesNothing) {
  PlayFromSoundStart(0, 0);
  PreloadPlayStart(token, cache, *arrangement, 10 * kPreloadBlock + 1);
  EXPECT_TRUE(cache.AllLoaded().Wait(0));
}

}  // namespace
