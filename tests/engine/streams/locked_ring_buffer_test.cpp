#include "engine/streams/locked_ring_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/messages/engine_message_pool.h"

#include "tests/engine/streams/stream_test_nodes.h"

namespace {

constexpr std::int32_t kBlock = 8;

void WriteRamp(LockedRingBuffer& ring, std::int64_t position, std::int32_t frames) {
  FloatBlock w(1, frames, position);
  for (std::int32_t j = 0; j < frames; ++j) w.samples[std::size_t(j)] = float(position + j + 1);
  w.block.silent = 0;
  ring.Write(w.block, 0, 1);
}

FloatBlock Read(LockedRingBuffer& ring, std::int64_t position) {
  FloatBlock out(1, kBlock, position);
  PullRequest request{nullptr, nullptr, 0, kLayoutMono, 0, kLayoutMono, &out.block};
  EXPECT_TRUE(ring.Process(request));
  return out;
}

// Input rings and recording taps are used as made, never configured.
TEST(LockedRingBuffer, ReadsAcrossTheWrapAndStopsAtAvailableData) {
  LockedRingBuffer ring(kFloat32, kLayoutMono, 20);
  ASSERT_EQ(ring.CapacityFrames(), 20);
  ASSERT_TRUE(ring.IsRing());
  WriteRamp(ring, 16, 8);  // wraps at frame 20
  const FloatBlock across = Read(ring, 16);
  for (std::int32_t j = 0; j < kBlock; ++j) EXPECT_FLOAT_EQ(across.At(0, j), float(16 + j + 1)) << j;

  const FloatBlock partly = Read(ring, 20);  // only 4 frames written so far
  for (std::int32_t j = 0; j < kBlock; ++j) EXPECT_FLOAT_EQ(partly.At(0, j), j < 4 ? float(21 + j) : 0.0f) << j;

  FloatBlock silent(1, kBlock, 24);
  ring.Write(silent.block, 0, 1);
  const FloatBlock zeros = Read(ring, 24);
  EXPECT_FLOAT_EQ(zeros.At(0, 0), 0.0f);
}

TEST(LockedRingBuffer, FramesTheRingHasWrittenOverAreNotMixed) {
  LockedRingBuffer ring(kFloat32, kLayoutMono, 20);
  for (std::int64_t at = 0; at < 32; at += kBlock) WriteRamp(ring, at, kBlock);  // holds frames 12..31
  EXPECT_EQ(Read(ring, 0).block.silent, 1);
  const FloatBlock partly = Read(ring, 8);
  for (std::int32_t j = 0; j < kBlock; ++j) EXPECT_FLOAT_EQ(partly.At(0, j), j < 4 ? 0.0f : float(8 + j + 1)) << j;
  const FloatBlock held = Read(ring, 12);
  for (std::int32_t j = 0; j < kBlock; ++j) EXPECT_FLOAT_EQ(held.At(0, j), float(12 + j + 1)) << j;
}

// A sound ring holds its sound's format; each mixes at the node's volume,
// pan and volume ramp.
TEST(LockedRingBuffer, RingsOfEveryFormatMixAtAVolume) {
  for (const std::int32_t format : {kInt8, kInt16, kInt24, kInt32, kFloat32, kFloat64}) {
    for (const bool nodeRamp : {false, true}) {
      LockedRingBuffer ring(format, kLayoutMono, 32);
      ring.SetBaseVolume(0.5f);
      FloatBlock w(1, kBlock, 0);
      for (std::int32_t j = 0; j < kBlock; ++j) w.samples[std::size_t(j)] = float(j) / 16.0f - 0.25f;
      w.block.silent = 0;
      ring.Write(w.block, 0, 1);
      StreamBuffer node(kFloat32, kLayoutStereo);
      ASSERT_TRUE(node.Configure(BlockSettings(kBlock)));
      node.SetBasePan(0.25f);
      EngineMessagePool pool;
      int owner = 0;
      if (nodeRamp) {
        node.EnsureMessageQueue();
        EngineMessage* m = pool.Allocate();
        m->kind = kMessageGain;
        m->payload.value = 1.0;
        m->ramp = 1;
        m->increment = -0.125;
        node.Post(m, &owner);
        node.Queue()->Drain();
      }
      FloatBlock out(2, kBlock, 0);
      node.BuildRamps(out.block, kBlock);
      ASSERT_TRUE(ring.Process(PullRequest{nullptr, &node, 0, kLayoutStereo, 0, kLayoutMono, &out.block}));
      for (std::int32_t j = 0; j < kBlock; ++j) {
        const float volume = 0.5f * (nodeRamp ? 1.0f - 0.125f * float(j) : 1.0f);
        const float x = w.samples[std::size_t(j)];
        EXPECT_FLOAT_EQ(out.At(0, j), x * volume) << format << (nodeRamp ? " ramp" : "") << " frame " << j;
        EXPECT_FLOAT_EQ(out.At(1, j), x * volume * 0.5f) << format << (nodeRamp ? " ramp" : "") << " frame " << j;
      }
    }
  }
}

TEST(LockedRingBuffer, EmptyRingStoresAndMixesNothing) {
  LockedRingBuffer ring(kFloat32, kLayoutMono, 0);
  EXPECT_EQ(ring.CapacityFrames(), 0);
  EXPECT_FALSE(ring.IsLocked());
  WriteRamp(ring, 0, 8);
  const FloatBlock out = Read(ring, 0);
  EXPECT_EQ(out.block.silent, 1);
}

class FixedOverload : public EngineCycleControl {
 public:
  explicit FixedOverload(std::int32_t level) : level_(level) {}
  std::int32_t OverloadLevel() const noexcept override { return level_; }
  void WaitCycleEnd() noexcept override {}

 private:
  std::int32_t level_;
};

TEST(CaptureTap, ANodeWritesItsBlockFromTheTapChannelUnlessOverloaded) {
  struct TapCase {
    std::uint32_t firstChannel;
    std::int32_t overload;
    bool written;
  };
  const TapCase cases[] = {{0, 0, true}, {1, 0, true}, {1, 3, true}, {1, 4, false}, {2, 0, false}};
  for (const TapCase& c : cases) {
    CountingSource source(kLayoutStereo);
    LockedRingBuffer ring(kFloat32, kLayoutMono, 32);
    StreamBufferSettings ringSettings = BlockSettings(kBlock);
    ringSettings.hasBlock = false;
    ASSERT_TRUE(ring.Configure(ringSettings));
    StreamBuffer node(kFloat32, kLayoutStereo);
    ASSERT_TRUE(node.Configure(BlockSettings(kBlock)));
    ASSERT_TRUE(node.Connect(&source, 0, kLayoutStereo, 0, kLayoutStereo));
    node.SetCaptureTap(&ring, c.firstChannel);

    FixedOverload engine(c.overload);
    FloatBlock out(2, kBlock, 24);
    node.BeginCycle(CycleStart{1, 0, kLayoutStereo});
    ASSERT_TRUE(node.Process(PullRequest{&engine, nullptr, 0, kLayoutStereo, 0, kLayoutStereo, &out.block}));
    const FloatBlock captured = Read(ring, 24);
    ASSERT_EQ(captured.block.silent == 0, c.written) << "channel " << c.firstChannel << " overload " << c.overload;
    if (!c.written) continue;
    for (std::int32_t j = 0; j < kBlock; ++j) {
      EXPECT_FLOAT_EQ(captured.At(0, j), float(24 + j + 1 + 1000 * std::int32_t(c.firstChannel))) << j;
    }
  }
}

// A ring's own volume and pan merge with those of the node it mixes into.
TEST(LockedRingBuffer, OwnVolumeAndPanCombineWithTheDestinationNodes) {
  struct RingMixCase {
    const char* name;
    float ringVolume, ringPan;
    bool ringRamp;
    float nodeVolume, nodePan;
    bool nodeRamp;
  };
  const RingMixCase cases[] = {
      {"ring at unity", 1.0f, 0.5f, false, 0.8f, 0.25f, false},
      {"volumes multiply", 0.5f, 0.5f, false, 0.8f, 0.5f, false},
      {"pans add", 1.0f, 0.25f, false, 0.5f, 0.5f, false},
      {"pans clamp", 0.5f, 0.75f, false, 1.0f, 0.9f, false},
      {"node ramp", 0.5f, 0.5f, false, 0.8f, 0.5f, true},
      {"ring ramp", 0.5f, 0.5f, true, 0.8f, 0.25f, false},
      {"both ramp", 0.5f, 0.6f, true, 0.8f, 0.5f, true},
  };
  constexpr std::int64_t kAt = 16;
  const auto run = [&](bool configured, const RingMixCase& c) {
    SCOPED_TRACE(configured ? "configured ring" : "ring as made");
    EngineMessagePool pool;
    int owner = 0;
    const auto ramp = [&](StreamBuffer& target) {
      target.EnsureMessageQueue();
      EngineMessage* m = pool.Allocate();
      m->kind = kMessageGain;
      m->sampleTime = kAt;
      m->payload.value = 0.5;
      m->ramp = 1;
      m->increment = 0.05;
      target.Post(m, &owner);
      target.Queue()->Drain();
    };
    LockedRingBuffer ring(kFloat32, kLayoutMono, 32);
    StreamBufferSettings ringSettings = BlockSettings(kBlock);
    ringSettings.hasBlock = false;
    if (configured) ASSERT_TRUE(ring.Configure(ringSettings));
    ring.SetBaseVolume(c.ringVolume);
    ring.SetBasePan(c.ringPan);
    if (c.ringRamp) ramp(ring);
    WriteRamp(ring, kAt, kBlock);
    StreamBuffer node(kFloat32, kLayoutStereo);
    ASSERT_TRUE(node.Configure(BlockSettings(kBlock)));
    node.SetBaseVolume(c.nodeVolume);
    node.SetBasePan(c.nodePan);
    if (c.nodeRamp) ramp(node);
    FloatBlock out(2, kBlock, kAt);
    node.BuildRamps(out.block, kBlock);

    PullRequest request{nullptr, &node, 0, kLayoutStereo, 0, kLayoutMono, &out.block};
    ASSERT_TRUE(ring.Process(request));
    const float pan = std::clamp(c.ringPan + c.nodePan - 0.5f, 0.0f, 1.0f);
    for (std::int32_t j = 0; j < kBlock; ++j) {
      const float shape = 0.5f + 0.05f * float(j);
      const float volume = c.ringVolume * (c.ringRamp ? shape : 1.0f) * c.nodeVolume * (c.nodeRamp ? shape : 1.0f);
      const float x = float(kAt + j + 1);
      EXPECT_NEAR(out.At(0, j), x * volume * std::min(2.0f * (1.0f - pan), 1.0f), 1e-4f) << c.name << " frame " << j;
      EXPECT_NEAR(out.At(1, j), x * volume * std::min(2.0f * pan, 1.0f), 1e-4f) << c.name << " frame " << j;
    }
  };
  for (const RingMixCase& c : cases) {
    run(true, c);
    run(false, c);
  }
}

}  // namespace
