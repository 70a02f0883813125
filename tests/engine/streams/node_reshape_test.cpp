// A node changed while out of the graph: a new sample format and layout
// reshape its block and its meter; the meter mode switches RMS on.

#include <gtest/gtest.h>

#include "tests/engine/streams/stream_test_nodes.h"

namespace {

constexpr std::int32_t kReshapeBlock = 8;

bool Pull(StreamBuffer& node, FloatBlock& out, std::uint32_t counter) {
  node.BeginCycle(CycleStart{counter, 0, node.Layout()});
  const PullRequest request{nullptr, nullptr, 0, node.Layout(), 0, node.Layout(), &out.block};
  return node.Process(request);
}

StreamBufferSettings MeteredSettings() {
  StreamBufferSettings s = BlockSettings(kReshapeBlock);
  s.hasMeter = true;
  return s;
}

TEST(NodeReshape, SetFormatReshapesTheBlockAndTheMeterAndKeepsTheEdges) {
  CountingSource source(kLayoutMono);
  StreamBuffer node(kFloat32, kLayoutMono);
  ASSERT_TRUE(node.Configure(MeteredSettings()));
  ASSERT_TRUE(node.Connect(&source, 0, kLayoutMono, 0, kLayoutMono));

  EXPECT_FALSE(node.SetFormat(99, kLayoutStereo));
  EXPECT_FALSE(node.SetFormat(kFloat64, 0));
  EXPECT_EQ(node.Format(), kFloat32);
  EXPECT_EQ(node.Channels(), 1);

  ASSERT_TRUE(node.SetFormat(kFloat64, kLayoutStereo));
  const AudioBlock& own = *node.OwnBlock();
  EXPECT_EQ(own.format, kFloat64);
  EXPECT_EQ(own.channels, 2);
  EXPECT_EQ(own.bytesPerSample, 8u);
  EXPECT_GE(own.channelStride, 8u * kReshapeBlock);
  EXPECT_EQ(node.Meter()->ChannelCount(), 2);

  // The mono edge still feeds channel 0; channel 1 stays zero.
  for (std::uint32_t cycle = 1; cycle <= 2; ++cycle) {
    FloatBlock out(2, kReshapeBlock, std::int64_t(cycle - 1) * kReshapeBlock);
    ASSERT_TRUE(Pull(node, out, cycle));
    for (std::int32_t j = 0; j < kReshapeBlock; ++j) {
      ASSERT_FLOAT_EQ(out.At(0, j), float(out.block.position + j + 1)) << j;
      ASSERT_FLOAT_EQ(out.At(1, j), 0.0f) << j;
    }
  }
  EXPECT_FLOAT_EQ(node.Meter()->Channel(0).peak, float(2 * kReshapeBlock));
  EXPECT_FLOAT_EQ(node.Meter()->Channel(1).peak, 0.0f);
}

TEST(NodeReshape, MeterModeSwitchesRmsOnThroughTheNode) {
  SetRmsWindowLength(kReshapeBlock);
  CountingSource source(kLayoutMono);
  StreamBuffer node(kFloat32, kLayoutMono);
  ASSERT_TRUE(node.Configure(MeteredSettings()));
  ASSERT_TRUE(node.Connect(&source, 0, kLayoutMono, 0, kLayoutMono));
  FloatBlock out(1, kReshapeBlock, 0);
  ASSERT_TRUE(Pull(node, out, 1));
  EXPECT_FLOAT_EQ(node.Meter()->Channel(0).rmsWindows[0], 0.0f);  // peak only

  node.SetMeterMode(kMeterPeakAndRms);
  EXPECT_EQ(node.Meter()->Mode(), kMeterPeakAndRms);
  out.block.position = kReshapeBlock;
  out.block.silent = 1;
  ASSERT_TRUE(Pull(node, out, 2));
  // The window of frames 8..15 holds the mean of (t + 1)² over them.
  float sum = 0.0f;
  for (std::int32_t t = kReshapeBlock; t < 2 * kReshapeBlock; ++t) sum += float((t + 1) * (t + 1));
  EXPECT_FLOAT_EQ(node.Meter()->Channel(0).rmsWindows[0], sum / kReshapeBlock);

  StreamBuffer unmetered(kFloat32, kLayoutMono);
  ASSERT_TRUE(unmetered.Configure(BlockSettings(kReshapeBlock)));
  unmetered.SetMeterMode(kMeterPeakAndRms);  // no meter: nothing to switch
  EXPECT_EQ(unmetered.Meter(), nullptr);
  SetRmsWindowLength(2756);
}

}  // namespace
