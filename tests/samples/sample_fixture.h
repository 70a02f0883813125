/*
 * Gives the sample tests a block cache, an exclusive lock token held for the whole test, and
 * channels that the fixture owns. Tests make channels with NewChannel, put samples in through a
 * write cursor and get them back through a read cursor. Both helpers take the cache mutex
 * themselves, so tests call them without holding it. The block helpers look only at the structure
 * of a channel.
 */
#pragma once
// A cache and an exclusive project-lock token for the sample tests, and
// helpers to fill and read channels.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/project_lock.h"
#include "engine/kernels/sample_format.h"
#include "samples/sample_block.h"
#include "samples/sample_block_cache.h"
#include "samples/sample_cursor.h"
#include "samples/sound_channel.h"

class SampleTest : public ::testing::Test {
 protected:
  // This body runs before the members are destroyed, so the cache and the token still exist while
  // the blocks are freed. Blocks go first, then their channel.
  ~SampleTest() override {
    for (SoundChannel* channel : owned_) {
      while (SampleBlock* b = channel->FirstBlock()) cache_.FreeBlock(token_, b);
      delete channel;
    }
  }

  // The position is the number of channels made before, from 0. The vector holds pointers, so
  // earlier references stay valid as it grows.
  SoundChannel& NewChannel(std::int32_t bits) {
    owned_.push_back(new SoundChannel(0, std::int32_t(owned_.size()), bits));
    return *owned_.back();
  }

  // Writes `values` (in the channel's own format's value range) from frame 0.
  template <class T>
  void Fill(SoundChannel& channel, const std::vector<T>& values, std::int32_t format) {
    // The frames must exist before the cursor can write them; a longer channel keeps its length.
    channel.ExtendTo(token_, std::int64_t(values.size()));
    SampleCacheLock hold(cache_.Mutex());
    SampleWriteCursor writer;
    writer.Reset(&channel, false);
    // One transfer type serves both directions, so its pointer is not const even for a source.
    SampleTransfer t{std::int32_t(values.size()), const_cast<T*>(values.data()), format, 1};
    ASSERT_EQ(writer.Write(token_, t), std::int32_t(values.size()));
  }

  // T must be as wide as a sample of the format, since the buffer is sized in elements of T.
  template <class T>
  std::vector<T> ReadAll(SoundChannel& channel, std::int32_t format) {
    std::vector<T> out(std::size_t(channel.Length()));
    SampleCacheLock hold(cache_.Mutex());
    SampleReadCursor reader;
    reader.Reset(&channel, false);
    SampleTransfer t{std::int32_t(out.size()), out.data(), format, 1};
    EXPECT_EQ(reader.Read(token_, t), std::int32_t(out.size()));
    return out;
  }

  static std::vector<const SampleBlock*> BlocksOf(const SoundChannel& channel) {
    std::vector<const SampleBlock*> blocks;
    for (const SampleBlock* b = channel.FirstBlock(); b != nullptr; b = channel.NextBlock(b)) blocks.push_back(b);
    return blocks;
  }

  // Checks that the blocks are contiguous from frame 0.
  static void ExpectContiguous(const SoundChannel& channel) {
    std::int64_t next = 0;
    for (const SampleBlock* b : BlocksOf(channel)) {
      EXPECT_EQ(b->Start(), next);
      EXPECT_GT(b->Frames(), 0);
      EXPECT_LE(b->Frames(), SampleBlock::kMaxFrames);
      next = b->End();
    }
  }

  SampleBlockCache cache_;
  ProjectLockGuard token_{ProjectLockGuard::Mode::Exclusive};
  std::vector<SoundChannel*> owned_;
};
