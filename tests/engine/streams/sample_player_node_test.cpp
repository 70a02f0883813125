#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "engine/streams/sample_player_node.h"
#include "tests/engine/streams/stream_test_nodes.h"

namespace {

constexpr ChannelLayout kClickMono = 0x1000000;
constexpr ChannelLayout kClickStereo = 0x2000003;

// A click of `frames` samples, all at `value`.
SharedClickSamples ConstantClick(std::size_t frames, std::int16_t value) {
  return std::make_shared<const ClickSamples>(frames, value);
}

// Pulls one block [position, position + frames) of the node into a fresh
// float block of `channels` channels, the click landing on channel `first`.
FloatBlock PullClickBlock(SamplePlayerNode& node, std::int64_t position, std::int32_t frames,
                          std::int32_t channels = 1, std::int32_t first = 0, ChannelLayout layout = kClickMono) {
  FloatBlock out(channels, frames, position);
  PullRequest request;
  request.destination = &out.block;
  request.destinationFirstChannel = first;
  request.destinationLayout = layout;
  request.sourceLayout = node.Layout();
  EXPECT_TRUE(node.Process(request));
  return out;
}

std::vector<float> ClickChannel(const FloatBlock& b, std::int32_t channel) {
  std::vector<float> v;
  for (std::int32_t j = 0; j < b.block.frames; ++j) v.push_back(b.At(channel, j));
  return v;
}

constexpr float kHalf = 16384.0f / 32768.0f;  // sound 0
constexpr float kQuarter = 8192.0f / 32768.0f;  // sound 1

struct ClickCase {
  const char* name;
  struct Queued {
    std::int64_t start;
    std::int32_t sound;
  };
  std::vector<Queued> clicks;
  std::int64_t blockStart;
  std::vector<float> expected;  // 8 frames
};

TEST(SamplePlayerNode, ClicksLandOnTheirFramesAndALaterClickCutsTheEarlierOne) {
  const ClickCase cases[] = {
      {"starts inside the block", {{102, 0}}, 100, {0, 0, kHalf, kHalf, kHalf, kHalf, 0, 0}},
      {"continues from an earlier block", {{97, 0}}, 100, {kHalf, 0, 0, 0, 0, 0, 0, 0}},
      {"wholly before the block is never heard", {{90, 0}, {104, 1}}, 100,
       {0, 0, 0, 0, kQuarter, kQuarter, kQuarter, kQuarter}},
      {"the second cuts the first at its start", {{100, 0}, {102, 1}}, 100,
       {kHalf, kHalf, kQuarter, kQuarter, kQuarter, kQuarter, 0, 0}},
      {"a sound index past the last plays the last", {{100, 7}}, 100,
       {kQuarter, kQuarter, kQuarter, kQuarter, 0, 0, 0, 0}},
      {"a click after the block waits", {{108, 0}}, 100, {0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.name);
    SamplePlayerNode node(kClickMono, {ConstantClick(4, 16384), ConstantClick(4, 8192)});
    for (const auto& q : c.clicks) ASSERT_TRUE(node.QueueClick(q.start, 0.0, q.sound));
    EXPECT_EQ(ClickChannel(PullClickBlock(node, c.blockStart, 8), 0), c.expected);
  }
}

TEST(SamplePlayerNode, GainInDecibelsAndTheLayoutChoosesOneOrTwoChannels) {
  SamplePlayerNode node(kClickStereo, {ConstantClick(2, 16384)});
  ASSERT_TRUE(node.QueueClick(0, -6.0, 0));
  ASSERT_TRUE(node.QueueClick(4, 0.0, 0));
  const float g = static_cast<float>(kHalf * std::pow(10.0, -6.0 / 20.0));
  // Stereo into channels 1 and 2 of three: both get the same click.
  FloatBlock stereo = PullClickBlock(node, 0, 4, 3, 1, kClickStereo);
  EXPECT_EQ(ClickChannel(stereo, 0), std::vector<float>(4, 0.0f));
  for (std::int32_t ch : {1, 2}) {
    EXPECT_NEAR(stereo.At(ch, 0), g, 1e-6);
    EXPECT_NEAR(stereo.At(ch, 1), g, 1e-6);
    EXPECT_EQ(stereo.At(ch, 2), 0.0f);
  }
  EXPECT_EQ(stereo.block.silent, 0);
  // Mono: only the first channel.
  FloatBlock mono = PullClickBlock(node, 4, 4, 2, 0, kClickMono);
  EXPECT_EQ(ClickChannel(mono, 0), (std::vector<float>{kHalf, kHalf, 0, 0}));
  EXPECT_EQ(ClickChannel(mono, 1), std::vector<float>(4, 0.0f));
}

TEST(SamplePlayerNode, TheRingHoldsAHundredTwentyEightClicksAndDropsTheNext) {
  SamplePlayerNode node(kClickMono, {ConstantClick(1, 16384)});
  for (std::int64_t i = 0; i < 128; ++i) ASSERT_TRUE(node.QueueClick(1000 + i, 0.0, 0)) << i;
  EXPECT_FALSE(node.QueueClick(2000, 0.0, 0));
  EXPECT_EQ(node.PendingClicks(), 128u);
  // Once the cycle plays the first eight, eight fit again.
  PullClickBlock(node, 1000, 8);
  EXPECT_EQ(node.PendingClicks(), 120u);
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(node.QueueClick(3000 + i, 0.0, 0));
  EXPECT_FALSE(node.QueueClick(4000, 0.0, 0));
}

TEST(SamplePlayerNode, DroppedClicksAreNeverHeardAndFreeTheRingAtOnce) {
  SamplePlayerNode node(kClickMono, {ConstantClick(2, 16384)});
  for (std::int64_t i = 0; i < 128; ++i) ASSERT_TRUE(node.QueueClick(10 + i, 0.0, 0));
  node.DropPendingClicks();
  // The producer may queue again before the cycle has seen the drop.
  EXPECT_EQ(node.PendingClicks(), 0u);
  ASSERT_TRUE(node.QueueClick(13, 0.0, 0));
  EXPECT_EQ(ClickChannel(PullClickBlock(node, 8, 8), 0), (std::vector<float>{0, 0, 0, 0, 0, kHalf, kHalf, 0}));
  EXPECT_EQ(node.PendingClicks(), 0u);
}

TEST(SamplePlayerNode, QueueingAndPlayingFromTwoThreadsLosesNoClick) {
  // One producer and one consumer: every click queued lands exactly once.
  SamplePlayerNode node(kClickMono, {ConstantClick(1, 16384)});
  constexpr std::int64_t kClicks = 5000;
  std::thread producer([&] {
    for (std::int64_t i = 0; i < kClicks;) {
      if (node.QueueClick(i * 8, 0.0, 0)) ++i;
    }
  });
  std::int64_t heard = 0;
  for (std::int64_t position = 0; position < kClicks * 8;) {
    const std::uint32_t before = node.PendingClicks();
    if (before == 0) continue;
    FloatBlock b = PullClickBlock(node, position, 8);
    for (float v : ClickChannel(b, 0)) heard += v == kHalf ? 1 : 0;
    position += 8;
  }
  producer.join();
  EXPECT_EQ(heard, kClicks);
}

}  // namespace
