#include "engine/streams/locked_ring_buffer.h"

#include <gtest/gtest.h>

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

TEST(LockedRingBuffer, ReadsAcrossTheWrapAndStopsAtAvailableData) {
  LockedRingBuffer ring(kFloat32, kLayoutMono, 20);
  ASSERT_EQ(ring.CapacityFrames(), 20);
  ASSERT_TRUE(ring.IsRing());
  StreamBufferSettings settings = BlockSettings(kBlock);
  settings.hasBlock = false;
  ASSERT_TRUE(ring.Configure(settings));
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

TEST(LockedRingBuffer, EmptyRingStoresAndMixesNothing) {
  LockedRingBuffer ring(kFloat32, kLayoutMono, 0);
  EXPECT_EQ(ring.CapacityFrames(), 0);
  EXPECT_FALSE(ring.IsLocked());
  WriteRamp(ring, 0, 8);
  const FloatBlock out = Read(ring, 0);
  EXPECT_EQ(out.block.silent, 1);
}

}  // namespace
