// Shortening a channel and changing the format its samples are held in.

#include "samples/sample_block_cache.h"
#include "samples/sound_channel.h"

void SoundChannel::TruncateTo(const LockToken& token, std::int64_t frames) {
  if (frames < 0) frames = 0;
  if (Length() <= frames) return;
  SplitAt(token, frames);
  SampleBlockCache& cache = *SampleBlockCache::Current();
  // After the split no block lies across `frames`, so freeing from the tail can stop at the first
  // block that starts before it.
  while (SampleBlock* last = blocks_.Last()) {
    if (last->Start() < frames) break;
    cache.FreeBlock(token, last);
  }
  Changed();
}

void SoundChannel::ChangeBits(const LockToken& token, std::int32_t bits) {
  const std::int32_t format = FormatFromBits(bits);
  if (bits == bits_ && format == format_) return;
  // Going from 24 to 20 bits converts although both are held as int32; going from 20 to 24 only
  // records the new bits.
  const bool convert = format != format_ || (bits > 0 && bits_ > 0 && bits < bits_);
  if (convert) {
    for (SampleBlock* b = blocks_.First(); b != nullptr; b = blocks_.Next(b))
      b->ConvertFormat(token, format, bits, format_, bits_);
  }
  // The members change after the loop because ConvertFormat is given the old format and bits.
  bits_ = bits;
  format_ = format;
  Changed();
}
