/*
 * Works out which part of each sound is heard in the first two seconds after a play start and
 * queues the blocks of that part whose samples are not in memory. Events are clipped to the window
 * in arrangement positions, converted to source positions, then matched against the blocks of each
 * channel.
 */
#include "engine/playback/play_start_preload.h"

#include <algorithm>

#include "model/events/event.h"
#include "model/sequences/sequence.h"
#include "model/sounds/sound.h"
#include "model/timeline/position_conversion.h"
#include "samples/sample_block.h"
#include "samples/sample_block_cache.h"

namespace {

constexpr std::int64_t kPreloadMicroseconds = 2000000;

void QueueSpilledBlocks(SampleBlockCache& cache, const Sound& sound, std::int64_t first, std::int64_t end) {
  for (SoundChannel* channel : sound.Channels()) {
    for (SampleBlock* block = channel->FindBlock(first); block != nullptr && block->Start() < end;
         block = channel->NextBlock(block)) {
      // A block that ends exactly at `first` holds no needed frame.
      if (block->End() > first && !block->HasSamples() && block->Residence() == BlockResidence::Stored)
        cache.QueuePreload(*block);
    }
  }
}

}  // namespace

void PreloadPlayStart(LockToken& token, SampleBlockCache& cache, const Sequence& arrangement, std::int64_t start) {
  // The two seconds are added in microseconds, so the window follows the arrangement's own time
  // conversion.
  const std::int64_t windowEnd =
      arrangement.FromMicroseconds(token, arrangement.ToMicroseconds(token, start) + kPreloadMicroseconds);
  {
    SampleCacheLock hold(cache.Mutex());
    cache.SetHoldPreloads(true);
    for (Event* e = arrangement.FirstEvent(); e != nullptr; e = arrangement.NextEvent(e)) {
      if (!e->IsSound() || e->position >= windowEnd || e->position + e->length <= start) continue;
      const auto& event = *static_cast<const SoundEvent*>(e);
      const auto* sound = dynamic_cast<const Sound*>(event.Source());
      if (sound == nullptr) continue;
      const std::int64_t from = std::max(start, e->position);
      const std::int64_t to = std::min(windowEnd, e->position + e->length);
      const std::int64_t first = SourcePositionOfEvent(token, arrangement, from, event);
      const std::int64_t end = SourcePositionOfEvent(token, arrangement, to, event);
      // Keeps the range from being empty: 500 to 500 becomes 500 to 501, so the block there is
      // still found.
      QueueSpilledBlocks(cache, *sound, first, std::max(end, first + 1));
    }
    cache.SetHoldPreloads(false);
  }
  cache.Wake();
}
