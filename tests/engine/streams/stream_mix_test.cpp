#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/messages/engine_message_pool.h"
#include "tests/engine/streams/stream_test_nodes.h"

namespace {

constexpr std::int32_t kFrames = 8;

struct MixCase {
  const char* name;
  ChannelLayout source;
  ChannelLayout destination;
  float centreGain;
  float basePan;
  float baseVolume;
  std::vector<float> sourceValues;  // one per source channel, constant over the block
  std::vector<float> expected;      // one per destination channel
};

// Mixes a constant block through a destination node's volume and pan.
std::vector<float> MixConstant(const MixCase& c) {
  StreamBuffer node(kFloat32, c.destination);
  EXPECT_TRUE(node.Configure(BlockSettings(kFrames, 0, c.centreGain)));
  node.SetBaseVolume(c.baseVolume);
  node.SetBasePan(c.basePan);
  FloatBlock destination(LayoutChannels(c.destination), kFrames);
  std::fill(destination.samples.begin(), destination.samples.end(), 9.0f);  // stale, the block silent
  node.BuildRamps(destination.block, kFrames);
  std::vector<float> source;
  for (float v : c.sourceValues) source.insert(source.end(), kFrames, v);
  KernelArgs args;
  args.frames = kFrames;
  args.source = source.data();
  args.sourceFormat = kFloat32;
  args.sourceStride = 4 * kFrames;
  PullRequest request;
  request.destinationNode = &node;
  request.destinationLayout = c.destination;
  request.sourceLayout = c.source;
  request.destination = &destination.block;
  StreamBuffer::Mix(args, 0, request, nullptr, nullptr);
  std::vector<float> out;
  for (std::int32_t ch = 0; ch < destination.block.channels; ++ch) {
    out.push_back(destination.At(ch, 0));
    EXPECT_EQ(destination.At(ch, kFrames - 1), destination.At(ch, 0)) << c.name;
  }
  EXPECT_EQ(destination.block.silent, 0) << c.name;
  return out;
}

TEST(StreamMix, LayoutsPanLawAndVolume) {
  const MixCase cases[] = {
      {"mono centre f=1", kLayoutMono, kLayoutStereo, 1.0f, 0.5f, 1.0f, {1}, {1, 1}},
      {"mono centre f=0.5", kLayoutMono, kLayoutStereo, 0.5f, 0.5f, 1.0f, {1}, {0.5f, 0.5f}},
      {"mono pan 0.25", kLayoutMono, kLayoutStereo, 1.0f, 0.25f, 1.0f, {1}, {1, 0.5f}},
      {"mono pan 0.25 f=0.5", kLayoutMono, kLayoutStereo, 0.5f, 0.25f, 1.0f, {1}, {0.75f, 0.25f}},
      {"mono pan 0.75 volume", kLayoutMono, kLayoutStereo, 1.0f, 0.75f, 0.5f, {1}, {0.25f, 0.5f}},
      {"stereo pan 0.75", kLayoutStereo, kLayoutStereo, 1.0f, 0.75f, 1.0f, {1, 1}, {0.5f, 1}},
      {"stereo pan 0.25", kLayoutStereo, kLayoutStereo, 1.0f, 0.25f, 1.0f, {1, 1}, {1, 0.5f}},
      {"stereo centre volume", kLayoutStereo, kLayoutStereo, 1.0f, 0.5f, 0.5f, {1, 2}, {0.5f, 1}},
      {"stereo into mono", kLayoutStereo, kLayoutMono, 1.0f, 0.5f, 1.0f, {1, 2}, {1.5f}},
      {"stereo into mono half", kLayoutStereo, kLayoutMono, 1.0f, 0.5f, 0.5f, {1, 2}, {0.75f}},
      {"common speaker only", 0x2000006, 0x2000003, 1.0f, 0.5f, 1.0f, {1, 2}, {0, 1}},
      {"no common speaker", 0x1000004, 0x1000008, 1.0f, 0.5f, 1.0f, {1}, {0}},
      {"no speakers, fewer channels", 0x1000000 * 3, 0x1000000 * 2, 1.0f, 0.5f, 2.0f, {1, 2, 3}, {2, 4}},
  };
  for (const MixCase& c : cases) {
    const std::vector<float> out = MixConstant(c);
    ASSERT_EQ(out.size(), c.expected.size()) << c.name;
    for (std::size_t i = 0; i < out.size(); ++i) EXPECT_FLOAT_EQ(out[i], c.expected[i]) << c.name << " channel " << i;
  }
}

// Integer node blocks have no gain or pan kernels: such a mix adds nothing,
// and a silent destination it would have replaced reads as zeros.
TEST(StreamMix, APairWithoutAKernelMixesNothing) {
  const struct {
    bool silent;
    bool panRamp;
  } cases[] = {{true, false}, {true, true}, {false, true}};
  for (const auto [silent, panRamp] : cases) {
    StreamBuffer node(kInt16, kLayoutStereo);
    ASSERT_TRUE(node.Configure(BlockSettings(kFrames)));
    node.SetBaseVolume(0.5f);
    EngineMessagePool pool;
    int owner = 0;
    if (panRamp) {
      node.EnsureMessageQueue();
      EngineMessage* m = pool.Allocate();
      m->SetPan(0.0, 0.125);
      node.Post(m, &owner);
      node.Queue()->Drain();
    }
    std::vector<std::int16_t> samples(2 * kFrames, 7);
    AudioBlock d;
    d.frames = kFrames;
    d.data = samples.data();
    d.silent = silent ? 1 : 0;
    d.channels = 2;
    d.format = kInt16;
    d.bytesPerSample = 2;
    d.channelStride = 2 * kFrames;
    node.BuildRamps(d, kFrames);
    const std::vector<float> source(2 * kFrames, 0.5f);
    KernelArgs args;
    args.frames = kFrames;
    args.source = source.data();
    args.sourceFormat = kFloat32;
    args.sourceStride = 4 * kFrames;
    PullRequest request;
    request.destinationNode = &node;
    request.destinationLayout = kLayoutStereo;
    request.sourceLayout = kLayoutStereo;
    request.destination = &d;
    StreamBuffer::Mix(args, 0, request, nullptr, nullptr);
    EXPECT_EQ(samples, std::vector<std::int16_t>(2 * kFrames, silent ? 0 : 7)) << silent << panRamp;
  }
}

struct RampFixture : ::testing::Test {
  EngineMessagePool pool;
  StreamBuffer node{kFloat32, kLayoutMono};
  int owner = 0;

  void SetUp() override {
    ASSERT_TRUE(node.Configure(BlockSettings(kFrames)));
    node.EnsureMessageQueue();
  }
  EngineMessage* Send(std::uint8_t kind, std::int64_t time, double value, double increment = 0.0) {
    EngineMessage* m = pool.Allocate();
    m->kind = kind;
    m->sampleTime = time;
    m->payload.value = value;
    m->ramp = increment != 0.0 ? 1 : 0;
    m->increment = increment;
    EXPECT_NE(node.Post(m, &owner), 0u);
    return m;
  }
  // A pan message as a producer posts it (the message carries 1 − pan).
  EngineMessage* SendPan(std::int64_t time, double pan, double panPerFrame = 0.0) {
    EngineMessage* m = pool.Allocate();
    m->sampleTime = time;
    m->SetPan(pan, panPerFrame);
    EXPECT_NE(node.Post(m, &owner), 0u);
    return m;
  }
  void Build(std::int64_t position) {
    node.Queue()->Drain();
    FloatBlock block(1, kFrames, position);
    node.BuildRamps(block.block, kFrames);
  }
};

TEST_F(RampFixture, LevelIsCubicGainIsLinearAndBothScaleTheBaseVolume) {
  node.SetBaseVolume(0.8f);
  Send(kMessageLevel, 0, 0.5);
  Build(0);
  EXPECT_FALSE(node.VolumeRamp().active);
  EXPECT_FLOAT_EQ(node.VolumeRamp().value, 0.125f * 0.8f);
  EngineMessage* level = node.Queue()->Automation().First();
  Send(kMessageGain, 8, 0.5);
  Build(8);
  EXPECT_FLOAT_EQ(node.VolumeRamp().value, 0.5f * 0.8f);
  EXPECT_EQ(level->state.load(), kMessageFree);  // superseded
}

TEST_F(RampFixture, OnlyChangesOrRampsInsideTheBlockActivateTheRamp) {
  Send(kMessageGain, 0, 0.5);
  Send(kMessageGain, 4, 0.5);  // the same value, no ramp
  Build(0);
  EXPECT_FALSE(node.VolumeRamp().active);
  EXPECT_FLOAT_EQ(node.VolumeRamp().value, 0.5f);

  Send(kMessageGain, 12, 0.25);
  Build(8);
  ASSERT_TRUE(node.VolumeRamp().active);
  const float* v = node.VolumeRamp().Frames();
  EXPECT_FLOAT_EQ(v[3], 0.5f);
  EXPECT_FLOAT_EQ(v[4], 0.25f);
  EXPECT_FLOAT_EQ(v[7], 0.25f);

  Send(kMessageGain, 18, 0.0, 0.125);  // ramps from frame 2 of the block on
  Build(16);
  ASSERT_TRUE(node.VolumeRamp().active);
  EXPECT_FLOAT_EQ(node.VolumeRamp().Frames()[1], 0.25f);
  EXPECT_FLOAT_EQ(node.VolumeRamp().Frames()[2], 0.0f);
  EXPECT_FLOAT_EQ(node.VolumeRamp().Frames()[7], 0.625f);
}

TEST_F(RampFixture, ARampByZeroHoldsItsValueAsAConstant) {
  // A fade step between equal values ramps by 0: every frame has the same
  // value, so the block mixes with a constant gain of exactly that value.
  Send(kMessageGain, 0, 0.5)->ramp = 1;
  Build(0);
  EXPECT_FALSE(node.VolumeRamp().active);
  EXPECT_EQ(node.VolumeRamp().value, 0.5f);
  Send(kMessageGain, 12, 0.5)->ramp = 1;  // inside the block, the same value
  Build(8);
  EXPECT_FALSE(node.VolumeRamp().active);
  Send(kMessageGain, 20, 0.25)->ramp = 1;  // inside the block, another value
  Build(16);
  ASSERT_TRUE(node.VolumeRamp().active);
  EXPECT_EQ(node.VolumeRamp().Frames()[3], 0.5f);
  EXPECT_EQ(node.VolumeRamp().Frames()[4], 0.25f);
  // Per frame a ramp by 0 from -0 gives +0; held, it gives +0 too.
  Send(kMessageGain, 24, -0.0)->ramp = 1;
  Build(24);
  EXPECT_FALSE(node.VolumeRamp().active);
  EXPECT_FALSE(std::signbit(node.VolumeRamp().value));
  Send(kMessageGain, 32, 0.0, 0.125);  // a ramp that moves still ramps
  Build(32);
  EXPECT_TRUE(node.VolumeRamp().active);
}

TEST_F(RampFixture, PanMessagesMoveAroundTheBasePanAndClamp) {
  SendPan(0, 0.25);
  Build(0);
  EXPECT_FLOAT_EQ(node.PanRamp().value, 0.25f);  // left of centre stays left
  node.SetBasePan(0.25f);
  SendPan(8, 0.5);
  Build(8);
  EXPECT_FLOAT_EQ(node.PanRamp().value, 0.25f);
  SendPan(16, 0.1);
  Build(16);
  EXPECT_FLOAT_EQ(node.PanRamp().value, 0.0f);
  node.SetBasePan(0.75f);
  SendPan(24, 0.9);
  Build(24);
  EXPECT_FLOAT_EQ(node.PanRamp().value, 1.0f);
}

TEST_F(RampFixture, WithdrawnAutomationIsFreedAndIgnored) {
  Send(kMessageGain, 0, 0.5);
  EngineMessage* later = Send(kMessageGain, 4, 0.25);
  Build(0);  // lists both
  EXPECT_TRUE(pool.Withdraw(&owner, later->id.load()));
  FloatBlock block(1, kFrames, 0);
  node.BuildRamps(block.block, kFrames);
  EXPECT_FALSE(node.VolumeRamp().active);
  EXPECT_EQ(later->state.load(), kMessageFree);
}

TEST_F(RampFixture, OneBlockSettlesBothFamiliesAndLeavesItsEndToTheNextBlock) {
  Send(kMessageGain, 8, 0.5);
  SendPan(10, 0.25);
  EngineMessage* withdrawn = Send(kMessageGain, 12, 0.125);
  Send(kMessageGain, 16, 0.25);  // the next block's first frame
  Build(0);                      // lists them all, none inside the block
  EXPECT_FALSE(node.VolumeRamp().active);
  EXPECT_FALSE(node.PanRamp().active);
  ASSERT_TRUE(pool.Withdraw(&owner, withdrawn->id.load()));
  FloatBlock block(1, kFrames, 8);
  node.BuildRamps(block.block, kFrames);
  EXPECT_FALSE(node.VolumeRamp().active);
  EXPECT_FLOAT_EQ(node.VolumeRamp().value, 0.5f);
  ASSERT_TRUE(node.PanRamp().active);
  EXPECT_FLOAT_EQ(node.PanRamp().Frames()[1], 0.5f);
  EXPECT_FLOAT_EQ(node.PanRamp().Frames()[2], 0.25f);
  EXPECT_EQ(withdrawn->state.load(), kMessageFree);
}

TEST_F(RampFixture, ASourceThatStartsLateReadsTheRampFromItsFirstFrame) {
  Send(kMessageGain, 0, 0.0, 0.125);
  Build(0);
  ASSERT_TRUE(node.VolumeRamp().active);
  FloatBlock destination(1, kFrames);
  const std::vector<float> ones(kFrames, 1.0f);
  KernelArgs args;
  args.frames = 5;
  args.source = ones.data();
  args.sourceFormat = kFloat32;
  args.sourceStride = 4 * kFrames;
  PullRequest request;
  request.destinationNode = &node;
  request.destinationLayout = kLayoutMono;
  request.sourceLayout = kLayoutMono;
  request.destination = &destination.block;
  StreamBuffer::Mix(args, 3, request, nullptr, nullptr);
  for (std::int32_t j = 0; j < kFrames; ++j) EXPECT_FLOAT_EQ(destination.At(0, j), j < 3 ? 0.0f : j * 0.125f) << j;
}

// Per-frame pans (and volumes) through every pan path of Mix, checked frame
// by frame against the pan law: stereo sides fall linearly from the centre,
// a mono source follows (a·h + b)·h when the centre gain f is not 1.
struct PanRampCase {
  const char* name;
  ChannelLayout source;
  float centreGain;
  bool volumeRamp;
  std::int32_t skip;
};

float SideGain(float h, float centreGain, bool monoSource) {
  if (!monoSource || centreGain == 1.0f) return std::min(2.0f * h, 1.0f);
  const float a = 2.0f - 4.0f * centreGain;
  return (a * h + 1.0f - a) * h;
}

TEST(StreamMix, PanRampsFollowThePanLawFrameByFrame) {
  const PanRampCase cases[] = {
      {"stereo, constant volume", kLayoutStereo, 1.0f, false, 0},
      {"stereo, volume ramp", kLayoutStereo, 1.0f, true, 0},
      {"stereo, late start", kLayoutStereo, 1.0f, true, 3},
      {"mono f=1", kLayoutMono, 1.0f, false, 0},
      {"mono f=0.5, constant volume", kLayoutMono, 0.5f, false, 0},
      {"mono f=0.5, volume ramp", kLayoutMono, 0.5f, true, 0},
      {"mono f=0.7, late start", kLayoutMono, 0.7f, true, 2},
  };
  for (const PanRampCase& c : cases) {
    EngineMessagePool pool;
    StreamBuffer node(kFloat32, kLayoutStereo);
    ASSERT_TRUE(node.Configure(BlockSettings(kFrames, 0, c.centreGain)));
    node.EnsureMessageQueue();
    node.SetBaseVolume(0.8f);
    int owner = 0;
    EngineMessage* pan = pool.Allocate();
    pan->SetPan(0.0, 1.0 / 7.0);  // hard left to hard right over the block
    node.Post(pan, &owner);
    if (c.volumeRamp) {
      EngineMessage* gain = pool.Allocate();
      gain->kind = kMessageGain;
      gain->payload.value = 0.25;
      gain->ramp = 1;
      gain->increment = 0.1;
      node.Post(gain, &owner);
    }
    node.Queue()->Drain();
    FloatBlock destination(2, kFrames);
    std::fill(destination.samples.begin(), destination.samples.end(), 9.0f);  // stale, the block silent
    node.BuildRamps(destination.block, kFrames);
    ASSERT_TRUE(node.PanRamp().active) << c.name;

    const bool mono = c.source == kLayoutMono;
    std::vector<float> source(std::size_t(kFrames), 1.0f);
    if (!mono) source.insert(source.end(), kFrames, 2.0f);
    KernelArgs args;
    args.frames = kFrames - c.skip;
    args.source = source.data();
    args.sourceFormat = kFloat32;
    args.sourceStride = 4 * kFrames;
    PullRequest request;
    request.destinationNode = &node;
    request.destinationLayout = kLayoutStereo;
    request.sourceLayout = c.source;
    request.destination = &destination.block;
    StreamBuffer::Mix(args, c.skip, request, nullptr, nullptr);

    for (std::int32_t j = 0; j < kFrames; ++j) {
      const float pan = float(j) / 7.0f;
      const float volume = 0.8f * (c.volumeRamp ? 0.25f + 0.1f * float(j) : 1.0f);
      const float left = j < c.skip ? 0.0f : volume * SideGain(1.0f - pan, c.centreGain, mono);
      const float right = j < c.skip ? 0.0f : (mono ? 1.0f : 2.0f) * volume * SideGain(pan, c.centreGain, mono);
      EXPECT_NEAR(destination.At(0, j), left, 1e-5f) << c.name << " frame " << j;
      EXPECT_NEAR(destination.At(1, j), right, 1e-5f) << c.name << " frame " << j;
    }
  }
}

TEST(RampCombination, VolumesMultiplyAndPansAddAroundTheCentre) {
  RampBuffer own(0.5f);
  RampBuffer theirs(1.0f);
  own.Allocate(4);
  theirs.Allocate(4);
  theirs.active = 1;
  for (int i = 0; i < 4; ++i) theirs.Frames()[i] = float(i);
  CombineVolume(own, theirs, 4);
  ASSERT_TRUE(own.active);
  EXPECT_FLOAT_EQ(own.Frames()[3], 1.5f);
  RampBuffer constant(2.0f);
  CombineVolume(own, constant, 4);
  EXPECT_FLOAT_EQ(own.Frames()[3], 3.0f);

  RampBuffer pan(0.75f);
  RampBuffer destinationPan(0.9f);
  CombinePan(pan, destinationPan, 4);
  EXPECT_FLOAT_EQ(pan.value, 1.0f);
  RampBuffer left(0.25f);
  RampBuffer centre(0.5f);
  CombinePan(left, centre, 4);
  EXPECT_FLOAT_EQ(left.value, 0.25f);
}

}  // namespace
