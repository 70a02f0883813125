/*
 * Sums the channels of a sound into one float buffer, reading block by block from the sample
 * cache. MixChannelsInto clears the buffer and takes the cache lock, then AddChannel walks the
 * blocks that overlap the range. A kernel picked by the block's format converts the samples and
 * adds them in.
 */
#include "actions/slicing/channel_mix_reader.h"

#include <algorithm>
#include <cstring>

#include "engine/kernels/kernel_tables.h"
#include "engine/kernels/sample_format.h"
#include "model/sounds/sound.h"
#include "samples/sample_block_cache.h"

namespace {

void AddChannel(const LockToken& token, const SoundChannel& channel, std::int64_t first, std::int32_t frames,
                float* buffer) {
  const std::int64_t end = first + frames;
  for (SampleBlock* block = channel.FindBlock(first); block != nullptr && block->Start() < end;
       block = channel.NextBlock(block)) {
    const SampleKernel add = SampleKernels().PlainKernels[KernelIndex(kKernelModeAdd, block->Format(), kFloat32)];
    if (add == nullptr || block->Residence() == BlockResidence::Empty) continue;  // silence adds nothing
    // Only the overlap is read: for 500 frames from 1000 and a block from 1200 to 2000, frames
    // 1200 to 1500 go to buffer + 200.
    const std::int64_t from = std::max(first, block->Start());
    const std::int64_t to = std::min(end, block->End());
    // Paired with EndAccess below; the skip above comes before it, so no block stays pinned.
    const auto* samples = static_cast<const std::uint8_t*>(block->BeginRead(token));
    KernelArgs args;
    args.frames = static_cast<std::int32_t>(to - from);
    args.source = samples + std::size_t(from - block->Start()) * std::size_t(block->BytesPerSample());
    args.sourceFormat = block->Format();
    args.destination = buffer + (from - first);
    args.destinationFormat = kFloat32;
    add(args);
    block->EndAccess(token, false);
  }
}

}  // namespace

void MixChannelsInto(const LockToken& token, const Sound& sound, std::int64_t first, std::int32_t frames,
                     float* buffer) {
  // Cleared before the early return, so that without a cache the caller gets silence instead of
  // old data. A negative count becomes 0 rather than a huge unsigned size.
  std::memset(buffer, 0, sizeof(float) * std::size_t(frames > 0 ? frames : 0));
  SampleBlockCache* cache = SampleBlockCache::Current();
  if (cache == nullptr || frames <= 0) return;
  SampleCacheLock hold(cache->Mutex());
  for (SoundChannel* channel : sound.Channels())
    if (channel != nullptr) AddChannel(token, *channel, first, frames, buffer);
}
