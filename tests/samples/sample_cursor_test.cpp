// Read and write cursors walking blocks, with conversion and interleaving.

#include "tests/samples/sample_fixture.h"

namespace {

using SampleCursorTest = SampleTest;

// The 70000 frames lie in blocks of 65536 and 4464. Values wrap to 16 bits, so frame 65535 holds
// -1 and frame 65536 holds 0.
TEST_F(SampleCursorTest, ReadStopsAtTheEndAndStepsToTheNextBlockAtABoundary) {
  SoundChannel& c = NewChannel(16);
  std::vector<std::int16_t> data(70000);
  for (std::size_t k = 0; k < data.size(); ++k) data[k] = std::int16_t(k);
  Fill(c, data, kInt16);
  // Taken only after Fill, which locks the same mutex for its own write.
  SampleCacheLock hold(cache_.Mutex());
  SampleReadCursor reader;
  reader.Reset(&c, true);

  std::vector<std::int16_t> out(65536);
  EXPECT_EQ(reader.Read(token_, {100, out.data(), kInt16, 1}), 100);
  EXPECT_EQ(reader.block, c.FirstBlock());
  // 100 + 65436 ends exactly at 65536, and the cursor must already stand on the next block rather
  // than at the end of the first.
  EXPECT_EQ(reader.Read(token_, {65436, out.data(), kInt16, 1}), 65436);
  EXPECT_EQ(reader.block, c.NextBlock(c.FirstBlock()));
  EXPECT_EQ(reader.position, 65536);
  EXPECT_EQ(out[65435], std::int16_t(65535));
  // Only 4464 frames are left, so the read is short and the cursor ends without a block.
  EXPECT_EQ(reader.Read(token_, {10000, out.data(), kInt16, 1}), 70000 - 65536);
  EXPECT_EQ(reader.block, nullptr);
  EXPECT_EQ(out[0], std::int16_t(65536));
  EXPECT_EQ(reader.Read(token_, {10, out.data(), kInt16, 1}), 0);
  // The reader is still alive here, so the pins must have been dropped by running off the end, not
  // by its destruction.
  for (const SampleBlock* b = c.FirstBlock(); b != nullptr; b = c.NextBlock(b)) EXPECT_EQ(b->PinCount(), 0);
}

TEST_F(SampleCursorTest, WriteFromInterleavedFramesAcrossBlocks) {
  SoundChannel& left = NewChannel(24);
  SoundChannel& right = NewChannel(24);
  // Four frames more than a block holds, so both writes cross a boundary.
  left.ExtendTo(token_, 65540);
  right.ExtendTo(token_, 65540);
  // Interleaved int16 frames; the channels hold int32.
  std::vector<std::int16_t> frames(2 * 65540);
  for (std::size_t k = 0; k < 65540; ++k) {
    frames[2 * k] = std::int16_t(k);
    frames[2 * k + 1] = std::int16_t(-std::int32_t(k % 30000));
  }
  {
    // The scope ends the lock before ReadAll takes it again.
    SampleCacheLock hold(cache_.Mutex());
    SampleWriteCursor l, r;
    l.Reset(&left, false);
    r.Reset(&right, false);
    EXPECT_EQ(l.Write(token_, {65540, frames.data(), kInt16, 2}), 65540);
    // Starting one sample later with the same stride of 2 picks the odd samples, the right
    // channel.
    EXPECT_EQ(r.Write(token_, {65540, frames.data() + 1, kInt16, 2}), 65540);
  }
  const std::vector<std::int32_t> a = ReadAll<std::int32_t>(left, kInt32);
  const std::vector<std::int32_t> b = ReadAll<std::int32_t>(right, kInt32);
  for (std::size_t k = 0; k < 65540; ++k) {
    // Widening multiplies by 65536: a stored 1 reads back as 65536, and frame 40000, which wrapped
    // to -25536, as -25536 * 65536.
    ASSERT_EQ(a[k], std::int32_t(std::int16_t(k)) * 65536);
    ASSERT_EQ(b[k], -std::int32_t(k % 30000) * 65536);
  }
}

}  // namespace
