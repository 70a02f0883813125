// Sound feeding: the ring is kept 7/8 of its capacity ahead of the present
// and fed again after half its length, offline before every cycle; a feed
// that fell behind skips to the present and notes the underrun, and
// a sound whose channels are replaced or which goes away while it plays is
// never read through what it held before.

#include <gtest/gtest.h>

#include "engine/players/engine_time.h"
#include "engine/players/sound_player.h"
#include "model/objects/model_settings.h"
#include "tests/engine/players/player_rig.h"

using namespace tarvik_test;

namespace {

class SoundFeedingTest : public PlayerRig {
 protected:
  SoundFeedingTest() { core.routed = false; }
  // A sound played on its own from its start, its ring mixed into the
  // master from channel 0.
  SoundPlayer* PlaySound(Sound* sound) {
    auto* player = static_cast<SoundPlayer*>(core.CreatePlayer(EventPlayer::kSoundPlayer));
    player->StartTopLevel(token, sound, nullptr, 0, core.Now());
    LockedRingBuffer* ring = player->RingNode();
    EXPECT_NE(ring, nullptr);
    if (ring != nullptr) core.MasterNode()->Connect(ring, 0, ring->Layout(), 0, ring->Layout());
    return player;
  }
  // Frames [from, to) of the output equal the channel's samples there.
  static void ExpectSamples(const std::vector<float>& out, const std::vector<std::int16_t>& samples, std::size_t from,
                            std::size_t to) {
    for (std::size_t n = from; n < to; ++n) ASSERT_FLOAT_EQ(out[n], samples[n] / 32768.0f) << "frame " << n;
  }
  // The ring's capacity and the 7/8 of it the feeding keeps ahead.
  static std::int64_t Capacity(const SoundPlayer& player) { return player.RingNode()->CapacityFrames(); }
  static std::int64_t SevenEighths(const SoundPlayer& player) { return Capacity(player) - Capacity(player) / 8; }
  // Plays a sound of four seconds from its start and checks the feeding
  // against the ring's capacity.
  void KeepsTheRingSevenEighthsAhead();
};

TEST_F(SoundFeedingTest, TheRingIsKeptSevenEighthsAheadAndFedAgainAfterHalfItsLength) {
  KeepsTheRingSevenEighthsAhead();
  EXPECT_EQ(core.SoundRingFrames(), 2 * kRate);
}

TEST_F(SoundFeedingTest, FedBeforeEveryCycleTheRingHoldsAFewBlocks) {
  core.SetFeedingEveryCycle(true);
  KeepsTheRingSevenEighthsAhead();
  EXPECT_EQ(core.SoundRingFrames(), RoutingCore::kOfflineRingBlocks * kBlock);
}

void SoundFeedingTest::KeepsTheRingSevenEighthsAhead() {
  const std::vector<std::int16_t> samples = Ramp(4 * kRate, 50);
  SoundPlayer* player = PlaySound(NewSound({samples}));
  ASSERT_NE(player->RingNode(), nullptr);
  const std::int64_t capacity = Capacity(*player);
  EXPECT_EQ(capacity, core.SoundRingFrames());
  EXPECT_EQ(player->capturedFrames, 0);
  EXPECT_EQ(player->fedFrames, SevenEighths(*player));
  EXPECT_EQ(player->fedUntil, engine_time::FramesToMicroseconds(capacity / 2, kRate));  // half the ring later

  // Not fed before its time: the last block before half the ring has passed
  // leaves the feeding as it was.
  const std::int64_t untilHalf = (capacity / 2 / kBlock) * kBlock;
  std::vector<float> out = Render(untilHalf);
  EXPECT_EQ(player->fedFrames, SevenEighths(*player));
  // Fed again and again across the sound, each time by the first block
  // rendered past half the ring, 7/8 of the ring ahead of that present.
  const std::vector<float> rest = Render(2 * kRate);
  out.insert(out.end(), rest.begin(), rest.end());
  const std::int64_t fedAt = engine_time::MicrosecondsToFrames(player->fedUntil, kRate) - capacity / 2;
  EXPECT_GT(player->fedFrames, 2 * kRate);
  EXPECT_EQ(player->fedFrames, SevenEighths(*player) + fedAt);
  EXPECT_EQ(core.LastUnderrunTime(), 0);
  // Played without a gap, frame for frame.
  ExpectSamples(out, samples, 0, out.size());
}

TEST_F(SoundFeedingTest, ASoundStartedAfterFeedsThatFoundNoneDueIsFedThroughItsLength) {
  // The feeding passes before the start find no sound player; the one that
  // starts then must still be fed again and again.
  core.SetFeedingEveryCycle(true);
  ASSERT_FALSE(Render(4 * kBlock).empty());
  const std::vector<std::int16_t> samples = Ramp(kRate, 50);
  SoundPlayer* player = PlaySound(NewSound({samples}));
  ASSERT_NE(player->RingNode(), nullptr);
  const std::vector<float> out = Render(kRate / 2);
  ASSERT_GT(std::int64_t(out.size()), 4 * Capacity(*player));
  // The sound starts at the present, the start of the block rendered last.
  for (std::size_t k = 0; k < out.size(); ++k)
    ASSERT_FLOAT_EQ(out[k], samples[std::size_t(kBlock) + k] / 32768.0f) << k;
  EXPECT_EQ(core.LastUnderrunTime(), 0);
}

TEST_F(SoundFeedingTest, AFeedBehindThePresentSkipsToItAndNotesTheUnderrun) {
  const std::vector<std::int16_t> samples = Ramp(8 * kRate, 50);
  SoundPlayer* player = PlaySound(NewSound({samples}));
  std::vector<float> out = Render(kRate);
  ExpectSamples(out, samples, 0, out.size());
  // Three seconds pass without a feed: the ring runs dry.
  for (int i = 0; i < 3 * kRate / kBlock; ++i) core.GetAudioEngine()->ProcessCycle(kBlock);
  const std::int64_t resumed = core.NowInFrames();
  EXPECT_EQ(core.LastUnderrunTime(), 0);
  out = Render(kBlock);
  EXPECT_NE(core.LastUnderrunTime(), 0);
  EXPECT_EQ(player->fedFrames, resumed + SevenEighths(*player));
  const std::vector<float> more = Render(kRate);
  out.insert(out.end(), more.begin(), more.end());
  // It plays on in time: the frames due now, not those it stopped at. The
  // engine's time is the start of the block it rendered last, so the next
  // block starts one block later.
  for (std::size_t k = 0; k < out.size(); ++k)
    ASSERT_FLOAT_EQ(out[k], samples[std::size_t(resumed + kBlock) + k] / 32768.0f) << k;
}

}  // namespace

namespace {

TEST_F(SoundFeedingTest, ReplacedChannelsAreReadAfreshNotThroughTheBlocksTheyHadBefore) {
  const std::int64_t frames = 4 * kRate;
  Sound* sound = NewSound({Ramp(frames, 50), Ramp(frames, 50)});
  SoundPlayer* player = PlaySound(sound);
  const std::size_t played = Render(kRate / 2).size();
  // The right channel goes and a new one takes its place, with new samples.
  ASSERT_TRUE(sound->SetFormat(token, channel_layout::kMono, 16, frames));
  ASSERT_TRUE(sound->SetFormat(token, channel_layout::kStereo, 16, frames));
  const std::vector<std::int16_t> fresh = Ramp(frames, 7);
  WriteSamples16(token, cache, *sound->GetChannel(1), fresh);
  const std::int64_t fedBefore = player->fedFrames;
  const std::vector<float> right = Render(3 * kRate, 1);
  // What was fed before the change plays out; every later feed reads the
  // new channel.
  for (std::int64_t n = fedBefore; n < fedBefore + kRate; ++n)
    ASSERT_FLOAT_EQ(right[std::size_t(n) - played], fresh[std::size_t(n)] / 32768.0f) << n;
}

TEST_F(SoundFeedingTest, ASoundDeletedWhileItPlaysFeedsSilence) {
  Sound* sound = NewSound({Ramp(4 * kRate, 50)});
  SoundPlayer* player = PlaySound(sound);
  const std::size_t played = Render(kRate / 2).size();
  const std::int64_t fedBefore = player->fedFrames;
  sound->Delete(token);
  EXPECT_EQ(player->PlayedSound(), nullptr);
  const std::vector<float> out = Render(3 * kRate);
  EXPECT_GT(player->fedFrames, fedBefore);
  for (std::int64_t n = fedBefore; n < fedBefore + kRate; ++n) ASSERT_EQ(out[std::size_t(n) - played], 0.0f) << n;
}

}  // namespace
