#include "actions/samples/sample_frame_walk.h"

#include <algorithm>
#include <cstring>

#include "core/progress_task.h"
#include "samples/sample_block_cache.h"
#include "samples/sound_channel.h"

namespace {

void Report(ProgressTask* progress, std::size_t channel, std::size_t channels, std::int64_t done,
            std::int64_t count) {
  if (progress == nullptr || count <= 0 || channels == 0) return;
  progress->SetProgress((double(count) * double(channel) + double(done)) / (double(count) * double(channels)));
}

// Copies `frames` samples of `bytes` bytes, the first to `last` and each
// further one to the sample before.
void CopyBackwards(const std::uint8_t* source, std::uint8_t* last, std::int32_t frames, std::int32_t bytes) {
  for (std::int32_t j = 0; j < frames; ++j) std::memcpy(last - std::size_t(j) * bytes, source + std::size_t(j) * bytes, std::size_t(bytes));
}

template <class Process>
void Walk(const LockToken& token, const std::vector<SoundChannel*>& sources,
          const std::vector<SoundChannel*>& destinations, std::int64_t first, std::int64_t count, bool reversed,
          ProgressTask* progress, Process&& process) {
  SampleBlockCache& cache = *SampleBlockCache::Current();
  SampleCacheLock hold(cache.Mutex());
  const std::size_t channels = std::min(sources.size(), destinations.size());
  for (std::size_t i = 0; i < channels; ++i) {
    SoundChannel* from = sources[i];
    SoundChannel* to = destinations[i];
    if (from == nullptr || to == nullptr || count <= 0) continue;
    SampleBlock* source = from->FindBlock(first);
    SampleBlock* target = to->FindBlock(reversed ? count - 1 : 0);
    std::int64_t k = 0;
    while (k < count && source != nullptr && target != nullptr) {
      const std::int64_t at = first + k;
      const std::int64_t into = reversed ? count - 1 - k : k;
      const std::int64_t targetLeft = reversed ? into - target->Start() + 1 : target->End() - into;
      const auto frames = std::int32_t(std::min({source->End() - at, targetLeft, count - k}));
      const auto* s = static_cast<const std::uint8_t*>(source->BeginRead(token)) +
                      std::size_t(at - source->Start()) * std::size_t(source->BytesPerSample());
      auto* d = static_cast<std::uint8_t*>(target->BeginWrite(token)) +
                std::size_t(into - target->Start()) * std::size_t(target->BytesPerSample());
      process(s, d, frames, k, target->BytesPerSample());
      source->EndAccess(token, false);
      target->EndAccess(token, false);
      k += frames;
      if (first + k >= source->End()) source = from->NextBlock(source);
      if (reversed ? count - 1 - k < target->Start() : k >= target->End()) {
        target = reversed ? to->Blocks().Previous(target) : to->NextBlock(target);
      }
      Report(progress, i, channels, k, count);
    }
  }
}

}  // namespace

void WalkFrames(const LockToken& token, const std::vector<SoundChannel*>& sources,
                const std::vector<SoundChannel*>& destinations, std::int64_t first, std::int64_t count,
                ProgressTask* progress, const SampleRun& run) {
  Walk(token, sources, destinations, first, count, false, progress,
       [&](const std::uint8_t* s, std::uint8_t* d, std::int32_t frames, std::int64_t k, std::int32_t) {
         run(s, d, frames, k);
       });
}

void WalkFramesReversed(const LockToken& token, const std::vector<SoundChannel*>& sources,
                        const std::vector<SoundChannel*>& destinations, std::int64_t first, std::int64_t count,
                        ProgressTask* progress) {
  Walk(token, sources, destinations, first, count, true, progress,
       [](const std::uint8_t* s, std::uint8_t* d, std::int32_t frames, std::int64_t, std::int32_t bytes) {
         CopyBackwards(s, d, frames, bytes);
       });
}

void ScanFrames(const LockToken& token, const std::vector<SoundChannel*>& sources, std::int64_t first,
                std::int64_t count, ProgressTask* progress, const SampleScan& scan) {
  SampleBlockCache& cache = *SampleBlockCache::Current();
  SampleCacheLock hold(cache.Mutex());
  const std::int64_t end = first + count;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    SoundChannel* channel = sources[i];
    if (channel == nullptr) continue;
    for (SampleBlock* b = channel->FindBlock(first); b != nullptr && b->Start() < end; b = channel->NextBlock(b)) {
      if (b->Residence() == BlockResidence::Empty) continue;
      const std::int64_t from = std::max(first, b->Start());
      const std::int64_t to = std::min(end, b->End());
      const auto* samples = static_cast<const std::uint8_t*>(b->BeginRead(token));
      scan(samples + std::size_t(from - b->Start()) * std::size_t(b->BytesPerSample()), std::int32_t(to - from));
      b->EndAccess(token, false);
      Report(progress, i, sources.size(), to - first, count);
    }
  }
}
