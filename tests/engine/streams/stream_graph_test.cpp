#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/streams/locked_ring_buffer.h"
#include "engine/streams/sample_player_node.h"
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
  // Once per edge, not again after answering true; and once more before
  // that through the bus, which only renders its inputs after late while
  // late is not ready, and mixes them after it.
  EXPECT_EQ(shared.pulls, 3);
  EXPECT_EQ(late.pulls, 2);    // asked again after "not ready"
  // shared reaches the master twice (directly and through the bus), late once.
  EXPECT_FLOAT_EQ(out.At(0, 0), 3.0f);
  EXPECT_FLOAT_EQ(out.At(0, 7), 24.0f);

  master.DisconnectAll(nullptr);
  EXPECT_EQ(shared.SourceUseCount(), 1);
  bus.Disconnect(&shared, nullptr);
  EXPECT_EQ(shared.SourceUseCount(), 0);
}

// A source of one value in every frame, optionally answering "not ready"
// a number of times first.
class ConstantSource : public StreamBuffer {
 public:
  explicit ConstantSource(float value) : StreamBuffer(kFloat32, kLayoutMono), value_(value) {}
  bool Process(const PullRequest& request) noexcept override {
    if (notReady > 0) {
      --notReady;
      return false;
    }
    const std::vector<float> samples(std::size_t(request.destination->frames), value_);
    MixPlanarFloats(request, samples.data(), request.destination->frames);
    return true;
  }
  int notReady = 0;

 private:
  float value_;
};

// The inputs of a node mix in their order also when one of them is not
// ready at first: 1e8 + 1 - 1e8 is 0 in floats, where 1e8 - 1e8 + 1 is 1.
// The inputs after the late one are only rendered until it is ready: a
// click node behind it keeps its click for the pull that mixes.
TEST(StreamGraph, InputsMixInTheirOrderWhenOneIsLate) {
  ConstantSource large(1e8f), late(1.0f), negative(-1e8f);
  SamplePlayerNode click(kLayoutMono, {std::make_shared<const ClickSamples>(2, std::int16_t(16384))});
  StreamBuffer master(kFloat32, kLayoutMono);
  ASSERT_TRUE(master.Configure(BlockSettings(kGraphBlock)));
  // Each connection goes before the earlier ones.
  for (StreamBuffer* source : {static_cast<StreamBuffer*>(&click), static_cast<StreamBuffer*>(&negative),
                               static_cast<StreamBuffer*>(&late), static_cast<StreamBuffer*>(&large)})
    ASSERT_TRUE(master.Connect(source, 0, kLayoutMono, 0, kLayoutMono));
  ASSERT_TRUE(click.QueueClick(3, 0.0, 0));
  late.notReady = 1;
  FloatBlock out(1, kGraphBlock, 0);
  EXPECT_FALSE(RunCycle(master, out, 1, kLayoutMono));
  EXPECT_TRUE(master.Process(PullRequest{nullptr, nullptr, 0, kLayoutMono, 0, kLayoutMono, &out.block}));
  for (std::int32_t j = 0; j < kGraphBlock; ++j)
    EXPECT_EQ(out.At(0, j), j == 3 || j == 4 ? 0.5f : 0.0f) << "frame " << j;
  master.DisconnectAll(nullptr);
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

namespace {

// A stereo source of a wavy signal at a scale the test sets per cycle,
// with a NaN at one frame where asked.
class WavySource : public StreamBuffer {
 public:
  WavySource() : StreamBuffer(kFloat32, kLayoutStereo) {}
  bool Process(const PullRequest& request) noexcept override {
    const AudioBlock& d = *request.destination;
    values.resize(std::size_t(2 * d.frames));
    for (std::int32_t c = 0; c < 2; ++c)
      for (std::int32_t j = 0; j < d.frames; ++j)
        values[std::size_t(c * d.frames + j)] =
            j == nanAt ? std::nanf("") : scale * float(c + 1) * std::sin(0.37f * float(d.position + j) + float(c));
    MixPlanarFloats(request, values.data(), d.frames);
    return true;
  }
  float scale = 1.0f;
  std::int32_t nanAt = -1;
  std::vector<float> values;
};

}  // namespace

TEST(StreamGraph, AMeteredNodeReadsWhatItsMeterWouldMeasureOfItsBlock) {
  // The block's mixes may take the meter's peaks as they write; the meter
  // must read the same as one that measures the finished block.
  constexpr std::int32_t kFrames = 40;
  struct Case {
    const char* what;
    float pan;
    int inputs;
    float scale;  // of the first cycle; later cycles are quieter
    std::int32_t nanAt;
  };
  for (const Case& c : {Case{"one input at the centre", 0.5f, 1, 1.3f, -1}, Case{"one input panned", 0.3f, 1, 0.9f, -1},
                        Case{"two inputs", 0.5f, 2, 0.6f, -1}, Case{"silence", 0.7f, 1, 0.0f, -1},
                        Case{"a NaN sample", 0.5f, 1, 0.8f, 37}}) {
    SCOPED_TRACE(c.what);
    StreamBuffer node(kFloat32, kLayoutStereo);
    StreamBufferSettings metered = BlockSettings(kFrames);
    metered.hasMeter = true;
    ASSERT_TRUE(node.Configure(metered));
    node.SetBaseVolume(0.6f);
    node.SetBasePan(c.pan);
    WavySource sources[2];
    for (int i = 0; i < c.inputs; ++i) ASSERT_TRUE(node.Connect(&sources[i], 0, kLayoutStereo, 0, kLayoutStereo));
    LevelMeter reference;
    reference.Configure(2, metered.sampleRate, kFrames);
    for (std::uint32_t cycle = 1; cycle <= 6; ++cycle) {
      for (WavySource& source : sources) {
        source.scale = c.scale / float(cycle);
        source.nanAt = c.nanAt;
      }
      FloatBlock out(2, kFrames, kFrames * std::int64_t(cycle));
      ASSERT_TRUE(RunCycle(node, out, cycle, kLayoutStereo));
      FloatBlock measured(2, kFrames);
      std::memcpy(measured.samples.data(), node.OwnBlock()->data, measured.samples.size() * sizeof(float));
      measured.block.silent = 0;
      reference.Measure(measured.block);
      EXPECT_EQ(node.OwnBlock()->silent, measured.block.silent) << cycle;
      EXPECT_EQ(node.Meter()->IsIdle(), reference.IsIdle()) << cycle;
      for (std::int32_t ch = 0; ch < 2; ++ch) {
        const LevelMeterChannel& got = node.Meter()->Channel(ch);
        const LevelMeterChannel& want = reference.Channel(ch);
        EXPECT_EQ(got.peak, want.peak) << cycle << " " << ch;
        EXPECT_EQ(got.maximum, want.maximum) << cycle << " " << ch;
        EXPECT_EQ(got.holdCountdown, want.holdCountdown) << cycle << " " << ch;
        EXPECT_EQ(got.clipCountdown, want.clipCountdown) << cycle << " " << ch;
      }
    }
    node.DisconnectAll(nullptr);
  }
}

TEST(StreamGraph, ANodeWithOneSourcePassesItsMixOnAsItsOwnBlockWouldHave) {
  // A metered node whose own block nothing else reads may let its single
  // source mix straight into the destination. The destination's samples
  // and the node's meter must come out bit for bit as when the node keeps
  // its block, which a second consumer (never pulled) makes it do.
  constexpr std::int32_t kFrames = 40;
  constexpr std::int32_t kRingFrames = 100;  // the third block wraps
  constexpr ChannelLayout kFourChannels = 0x4000000;
  struct Case {
    const char* what;
    std::int32_t format;
    float volume, pan;
    std::int64_t start;  // the ring's first frame
    bool throughBlock;   // the source is a node with a block of its own, fed by the ring
    bool passes;         // whether the node's own block stays unwritten
  };
  for (const Case& c : {Case{"int16, panned", kInt16, 0.6f, 0.3f, 0, false, true},
                        Case{"float, centred", kFloat32, 0.8f, 0.5f, 0, false, true},
                        Case{"unity gain", kFloat32, 1.0f, 0.5f, 0, false, true},
                        Case{"a start inside a block", kInt16, 0.6f, 0.7f, 53, false, true},
                        Case{"a format whose kernels take no peaks", kInt24, 0.6f, 0.4f, 0, false, false},
                        Case{"a source with a block", kInt16, 0.6f, 0.3f, 0, true, true}}) {
    SCOPED_TRACE(c.what);
    std::vector<float> outputs[2];
    std::vector<LevelMeterChannel> meters[2];
    for (int keep = 0; keep < 2; ++keep) {
      LockedRingBuffer ring(c.format, kLayoutStereo, kRingFrames);
      ring.SetStartPosition(c.start);
      StreamBuffer between(kFloat32, kLayoutStereo);
      StreamBuffer node(kFloat32, kLayoutStereo);
      StreamBuffer spare(kFloat32, kLayoutStereo);
      StreamBuffer destination(kFloat32, kFourChannels);
      StreamBufferSettings metered = BlockSettings(kFrames);
      metered.hasMeter = true;
      ASSERT_TRUE(node.Configure(metered));
      ASSERT_TRUE(between.Configure(BlockSettings(kFrames)));
      ASSERT_TRUE(spare.Configure(BlockSettings(kFrames)));
      ASSERT_TRUE(destination.Configure(BlockSettings(kFrames)));
      node.SetBaseVolume(c.volume);
      node.SetBasePan(c.pan);
      between.SetBaseVolume(0.5f);
      StreamBuffer* source = &ring;
      if (c.throughBlock) {
        ASSERT_TRUE(between.Connect(&ring, 0, kLayoutStereo, 0, kLayoutStereo));
        source = &between;
      }
      ASSERT_TRUE(node.Connect(source, 0, kLayoutStereo, 0, kLayoutStereo));
      if (keep) {
        ASSERT_TRUE(spare.Connect(&node, 0, kLayoutStereo, 0, kLayoutStereo));
      }
      ASSERT_TRUE(destination.Connect(&node, 2, kLayoutStereo, 0, kLayoutStereo));
      for (std::uint32_t cycle = 1; cycle <= 5; ++cycle) {
        const std::int64_t at = kFrames * std::int64_t(cycle - 1);
        FloatBlock feed(2, kFrames, at);
        // Louder from block to block, and within each block towards its
        // start, so that the meter shows each block's peak, and across the
        // ring's wrap the first part's; the fourth block is silent.
        const float scale = cycle == 4 ? 0.0f : 0.4f * float(cycle);
        for (std::int32_t ch = 0; ch < 2; ++ch)
          for (std::int32_t j = 0; j < kFrames; ++j)
            feed.samples[std::size_t(ch * kFrames + j)] =
                scale * (1.5f - float(j) / kFrames) * std::sin(0.37f * float(at + j) + float(ch));
        feed.block.silent = scale == 0.0f ? 1 : 0;
        ring.Write(feed.block, 0, 2);
        FloatBlock out(4, kFrames, at);
        ASSERT_TRUE(RunCycle(destination, out, cycle, kFourChannels));
        outputs[keep].insert(outputs[keep].end(), out.samples.begin(), out.samples.end());
        for (std::int32_t ch = 0; ch < 2; ++ch) meters[keep].push_back(node.Meter()->Channel(ch));
        if (!keep && cycle == 1) {
          EXPECT_EQ(node.OwnBlock()->silent != 0, c.passes);
        }
      }
      destination.DisconnectAll(nullptr);
      spare.DisconnectAll(nullptr);
      node.DisconnectAll(nullptr);
      between.DisconnectAll(nullptr);
    }
    ASSERT_EQ(outputs[0].size(), outputs[1].size());
    EXPECT_EQ(std::memcmp(outputs[0].data(), outputs[1].data(), outputs[0].size() * sizeof(float)), 0);
    EXPECT_NE(outputs[0][4 * kFrames + 2 * kFrames + kFrames - 1], 0.0f);  // the second block reached channel 2
    for (std::size_t k = 0; k < meters[0].size(); ++k) {
      EXPECT_EQ(meters[0][k].peak, meters[1][k].peak) << k;
      EXPECT_EQ(meters[0][k].maximum, meters[1][k].maximum) << k;
      EXPECT_EQ(meters[0][k].holdCountdown, meters[1][k].holdCountdown) << k;
    }
  }
}
