#pragma once
// Sequential reads from and writes into a channel, block by block, with the
// conversion between the block's format and the caller's. The user sets up
// a cursor with the channel, its first block and position 0; the caller
// holds the cache lock around each call.

#include <cstdint>

#include "core/project_lock.h"
#include "samples/sample_transfer.h"

class SampleBlock;
class SoundChannel;

struct SampleCursor {
  SoundChannel* channel = nullptr;
  SampleBlock* block = nullptr;
  std::int64_t position = 0;
  // A saved block that the cursor leaves and nobody else pins is spilled at
  // once, so that a streaming read does not fill the cache.
  bool dropAfterUse = false;

  // Starts at frame 0 of the channel.
  void Reset(SoundChannel* on, bool drop) noexcept;
};

struct SampleReadCursor : SampleCursor {
  // Frames read into the request (fewer at the channel's end).
  std::int32_t Read(const LockToken& token, const SampleTransfer& request);
};

struct SampleWriteCursor : SampleCursor {
  // Frames written from the request (fewer at the channel's end).
  std::int32_t Write(const LockToken& token, const SampleTransfer& request);
};
