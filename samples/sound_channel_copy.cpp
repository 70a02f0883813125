// Copying whole channels, and releasing a channel's blocks.
#include "core/progress_task.h"
#include "samples/sample_block_cache.h"
#include "samples/sound_channel.h"

// Makes a new channel for each source and fills it through CopyRange, handing back raw pointers in
// source order. The progress range is pushed and popped around each copy: with four sources, the
// second (i = 1) reports into 0.25 to 0.5 of the current range.
std::vector<SoundChannel*> CopyChannels(const LockToken& token, const std::vector<SoundChannel*>& sources,
                                        std::int64_t from, std::int64_t length, ProgressTask* progress,
                                        bool* complete) {
  std::vector<SoundChannel*> copies;
  copies.reserve(sources.size());
  const double share = sources.empty() ? 0.0 : 1.0 / double(sources.size());
  bool whole = true;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    SoundChannel& source = *sources[i];
    auto* channel = new SoundChannel(source.Speaker(), std::int32_t(i), source.Bits());
    channel->SetSelected(source.IsSelected());
    copies.push_back(channel);
    if (progress != nullptr) {
      progress->PushRange();
      progress->SetSubRange(share * double(i), share * double(i + 1));
    }
    // After a failed copy the later channels are still created but get no samples, so the result
    // keeps one entry per source.
    if (whole) whole = channel->CopyRange(token, 0, length, source, from, progress);
    if (progress != nullptr) progress->PopRange();
  }
  if (complete != nullptr) *complete = whole;
  return copies;
}

void SoundChannel::ReleaseBlocks(const LockToken& token) {
  // The loop asks for the first block again each time, so it relies on FreeBlock unlinking the
  // block it frees.
  if (SampleBlockCache* cache = SampleBlockCache::Current()) {
    while (SampleBlock* block = blocks_.First()) cache->FreeBlock(token, block);
  }
  Changed();
}
