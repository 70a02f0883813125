// Reading in what an edit of a channel needs before it changes anything.

#include "samples/sample_block_cache.h"
#include "samples/sound_channel.h"

bool SoundChannel::LoadRange(const LockToken& token, std::int64_t first, std::int64_t end) {
  // Without a cache no block is held by a file.
  SampleBlockCache* current = SampleBlockCache::Current();
  if (current == nullptr || first >= end) return true;
  SampleBlockCache& cache = *current;
  SampleCacheLock hold(cache.Mutex());
  for (SampleBlock* b = blocks_.First(); b != nullptr && b->Start() < end; b = blocks_.Next(b)) {
    if (b->End() <= first || b->Residence() != BlockResidence::Stored) continue;
    const CacheFile* file = b->File();
    if (file != nullptr && !file->spill && !cache.EnsureLoaded(token, *b)) return false;
  }
  return true;
}
