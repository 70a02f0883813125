// Taking a range of frames out of a channel.

#include "samples/sample_block_cache.h"
#include "samples/sound_channel.h"

void SoundChannel::RemoveRange(const LockToken& token, std::int64_t at, std::int64_t count) {
  // A range that starts before frame 0 loses its negative part: at -10 with count 30 becomes at 0
  // with count 20.
  if (at < 0) {
    count += at;
    at = 0;
  }
  if (count <= 0 || at >= Length()) return;
  const std::int64_t end = at + count;
  SplitAt(token, at);
  SplitAt(token, end);
  SampleBlockCache& cache = *SampleBlockCache::Current();
  SampleBlock* b = FirstBlockFrom(at);
  while (b != nullptr && b->End() <= end) {
    // The successor is read before FreeBlock, because the freed block can no longer lead to it.
    SampleBlock* next = blocks_.Next(b);
    cache.FreeBlock(token, b);
    b = next;
  }
  Changed();
  for (; b != nullptr; b = blocks_.Next(b)) b->SetStart(token, b->Start() - count);
}
