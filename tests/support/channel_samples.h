/*
 * Moves a channel's samples to and from a vector of 16-bit values through the sample cursors,
 * holding the cache's mutex during each transfer.
 */
#pragma once
// Writing and reading a channel's samples as 16-bit values in tests.

#include <cstdint>
#include <vector>

#include "core/project_lock.h"
#include "engine/kernels/sample_format.h"
#include "samples/sample_block_cache.h"
#include "samples/sample_cursor.h"
#include "samples/sound_channel.h"

namespace tarvik_test {

// Writes `values` from frame 0.
inline void WriteSamples16(const LockToken& token, SampleBlockCache& cache, SoundChannel& channel,
                           const std::vector<std::int16_t>& values) {
  // Declared before the cursor, so the cursor is destroyed while the mutex is still held.
  SampleCacheLock hold(cache.Mutex());
  SampleWriteCursor writer;
  writer.Reset(&channel, false);
  // The same transfer type carries the destination of a read, so its pointer is not const.
  writer.Write(token, SampleTransfer{std::int32_t(values.size()), const_cast<std::int16_t*>(values.data()), kInt16, 1});
}

// The channel's whole length.
inline std::vector<std::int16_t> ReadSamples16(const LockToken& token, SampleBlockCache& cache,
                                               SoundChannel& channel) {
  // The length sizes both the buffer and the request, so an empty channel gives an empty vector.
  std::vector<std::int16_t> values(std::size_t(channel.Length()));
  SampleCacheLock hold(cache.Mutex());
  SampleReadCursor reader;
  reader.Reset(&channel, false);
  reader.Read(token, SampleTransfer{std::int32_t(values.size()), values.data(), kInt16, 1});
  return values;
}

}  // namespace tarvik_test
