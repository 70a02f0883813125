#include <gtest/gtest.h>

#include <cstring>

#include "tests/engine/streams/stream_test_nodes.h"

namespace {

constexpr std::int32_t kGraphBlock = 8;

// Runs one cycle of a graph rooted at `root` into `out` (plain copy).
bool RunCycle(StreamBuffer& root, FloatBlock& out, std::uint32_t counter, ChannelLayout layout) {
  root.BeginCycle(CycleStart{counter, 0, layout});
  PullRequest request;
  request.destinationLayout = layout;
  request.sourceLayout = layout;
  request.destination = &out.block;
  return root.Process(request);
}

TEST(StreamGraph, EachEdgeIsPulledOnceAndASharedSourceBeginsOnce) {
  // Sources are declared first so that they outlive the nodes that pull
  // from them.
  CountingSource shared(kLayoutMono);
  CountingSource late(kLayoutMono);
  StreamBuffer bus(kFloat32, kLayoutMono);
  StreamBuffer master(kFloat32, kLayoutMono);
  ASSERT_TRUE(master.Configure(BlockSettings(kGraphBlock)));
  ASSERT_TRUE(bus.Configure(BlockSettings(kGraphBlock)));
  ASSERT_TRUE(master.Connect(&bus, 0, kLayoutMono, 0, kLayoutMono));
  ASSERT_TRUE(master.Connect(&shared, 0, kLayoutMono, 0, kLayoutMono));
  ASSERT_TRUE(bus.Connect(&shared, 0, kLayoutMono, 0, kLayoutMono));
  ASSERT_TRUE(bus.Connect(&late, 0, kLayoutMono, 0, kLayoutMono));
  EXPECT_EQ(shared.SourceUseCount(), 2);
  late.notReady = 1;

  FloatBlock out(1, kGraphBlock, 0);
  EXPECT_FALSE(RunCycle(master, out, 1, kLayoutMono));
  EXPECT_TRUE(master.Process(PullRequest{nullptr, nullptr, 0, kLayoutMono, 0, kLayoutMono, &out.block}));
  EXPECT_EQ(shared.begins, 1);
  EXPECT_EQ(shared.pulls, 2);  // once per edge, not again after answering true
  EXPECT_EQ(late.pulls, 2);    // asked again after "not ready"
  // shared reaches the master twice (directly and through the bus), late once.
  EXPECT_FLOAT_EQ(out.At(0, 0), 3.0f);
  EXPECT_FLOAT_EQ(out.At(0, 7), 24.0f);

  master.DisconnectAll(nullptr);
  EXPECT_EQ(shared.SourceUseCount(), 1);
  bus.Disconnect(&shared, nullptr);
  EXPECT_EQ(shared.SourceUseCount(), 0);
}

TEST(StreamGraph, ConnectChecksChannelRanges) {
  CountingSource mono(kLayoutMono);
  CountingSource wide(kLayoutStereo);
  StreamBuffer stereo(kFloat32, kLayoutStereo);
  ASSERT_TRUE(stereo.Configure(BlockSettings(kGraphBlock)));
  EXPECT_FALSE(stereo.Connect(&mono, 2, kLayoutMono, 0, kLayoutMono));    // first channel outside
  EXPECT_FALSE(stereo.Connect(&mono, 0, kLayoutMono, 0, kLayoutStereo));  // source range too wide
  EXPECT_FALSE(stereo.Connect(&mono, 0, kLayoutMono, 1, kLayoutMono));
  EXPECT_EQ(mono.SourceUseCount(), 0);
  // A stereo edge at channel 1 is cut down to one channel and mixes only
  // the source's first channel into channel 1.
  ASSERT_TRUE(stereo.Connect(&wide, 1, kLayoutStereo, 0, kLayoutStereo));
  FloatBlock out(2, kGraphBlock, 0);
  ASSERT_TRUE(RunCycle(stereo, out, 1, kLayoutStereo));
  EXPECT_FLOAT_EQ(out.At(0, 0), 0.0f);
  EXPECT_FLOAT_EQ(out.At(1, 0), 1.0f);

  EXPECT_EQ(ShrinkLayout(kLayoutStereo, 1), 0x1000001u);
  EXPECT_EQ(ShrinkLayout(0x600003Fu, 2), kLayoutStereo);
  StreamBuffer bad(kFloat32, kLayoutMono);
  EXPECT_FALSE(bad.Configure(BlockSettings(0)));
  EXPECT_FALSE(bad.Configure(BlockSettings(kGraphBlock, -1)));
}

TEST(StreamGraph, DelayLineDelaysByExactlyItsFrames) {
  for (std::int32_t delay : {0, 1, 5, 8, 13, 16}) {
    CountingSource source(kLayoutMono);
    StreamBuffer delayed(kFloat32, kLayoutMono);
    ASSERT_TRUE(delayed.Configure(BlockSettings(kGraphBlock, delay)));
    ASSERT_TRUE(delayed.Connect(&source, 0, kLayoutMono, 0, kLayoutMono));
    for (std::uint32_t cycle = 1; cycle <= 6; ++cycle) {
      FloatBlock out(1, kGraphBlock, std::int64_t(cycle - 1) * kGraphBlock);
      ASSERT_TRUE(RunCycle(delayed, out, cycle, kLayoutMono));
      for (std::int32_t j = 0; j < kGraphBlock; ++j) {
        const std::int64_t t = out.block.position + j;
        const float expected = t < delay ? 0.0f : static_cast<float>(t - delay + 1);
        ASSERT_FLOAT_EQ(out.At(0, j), expected) << "delay " << delay << " frame " << t;
      }
    }
  }
}

TEST(StreamGraph, NodeWithoutInputsMixesNothingButItsDelayLineFeedsZeros) {
  StreamBuffer plain(kFloat32, kLayoutMono);
  StreamBufferSettings metered = BlockSettings(kGraphBlock);
  metered.hasMeter = true;
  ASSERT_TRUE(plain.Configure(metered));
  FloatBlock out(1, kGraphBlock, 0);
  ASSERT_TRUE(RunCycle(plain, out, 1, kLayoutMono));
  EXPECT_EQ(out.block.silent, 1);
  EXPECT_EQ(plain.OwnBlock()->silent, 1);
  EXPECT_TRUE(plain.Meter()->IsIdle());

  StreamBuffer delayed(kFloat32, kLayoutMono);
  ASSERT_TRUE(delayed.Configure(BlockSettings(kGraphBlock, 3)));
  out.samples.assign(out.samples.size(), 7.0f);
  out.block.silent = 0;
  ASSERT_TRUE(RunCycle(delayed, out, 1, kLayoutMono));
  EXPECT_FLOAT_EQ(out.At(0, 0), 7.0f);  // zeros added
}

// A mix that covers a silent block only in part zeroes the rest first; a
// node zeroes only the channels written since, so what an earlier cycle
// wrote must still go.
TEST(StreamGraph, APartlyCoveredBlockHoldsNothingOfAnEarlierCycle) {
  CountingSource front(kLayoutMono);
  CountingSource side(kLayoutMono);
  const ChannelLayout four = ChannelLayout(4) << 24;
  StreamBuffer node(kFloat32, four);
  ASSERT_TRUE(node.Configure(BlockSettings(kGraphBlock)));
  // The edge made last is pulled first: front, then side.
  ASSERT_TRUE(node.Connect(&side, 2, kLayoutMono, 0, kLayoutMono));
  ASSERT_TRUE(node.Connect(&front, 0, kLayoutMono, 0, kLayoutMono));
  FloatBlock out(4, kGraphBlock, 0);
  ASSERT_TRUE(RunCycle(node, out, 1, four));
  const auto sample = [&](std::int32_t channel, std::int32_t frame) {
    float value = 0.0f;
    std::memcpy(&value, node.OwnBlock()->Channel(channel) + 4 * frame, 4);
    return value;
  };
  ASSERT_FLOAT_EQ(sample(2, 0), 1.0f);

  node.Disconnect(&side, nullptr);
  out.block.position = kGraphBlock;
  ASSERT_TRUE(RunCycle(node, out, 3, four));
  ASSERT_EQ(node.OwnBlock()->silent, 0);
  for (std::int32_t j = 0; j < kGraphBlock; ++j) {
    EXPECT_FLOAT_EQ(sample(0, j), float(kGraphBlock + j + 1)) << j;
    for (std::int32_t c : {1, 2, 3}) EXPECT_FLOAT_EQ(sample(c, j), 0.0f) << c << " " << j;
  }
}

TEST(StreamGraph, StagedEndStopsMixingAndStartSkipsFrames) {
  CountingSource source(kLayoutMono);
  StreamBuffer node(kFloat32, kLayoutMono);
  ASSERT_TRUE(node.Configure(BlockSettings(kGraphBlock)));
  ASSERT_TRUE(node.Connect(&source, 0, kLayoutMono, 0, kLayoutMono));
  node.SetStartPosition(3);
  node.StagePositions(6, 0);
  FloatBlock out(1, kGraphBlock, 0);
  ASSERT_TRUE(RunCycle(node, out, 1, kLayoutMono));
  for (std::int32_t j = 0; j < kGraphBlock; ++j) {
    EXPECT_FLOAT_EQ(out.At(0, j), j >= 3 && j < 6 ? float(j + 1) : 0.0f) << j;
  }
}

}  // namespace
