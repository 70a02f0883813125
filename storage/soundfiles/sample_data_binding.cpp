/*
 * Connects a sound to samples that stay in its file. ApplyFileFormat sets the rate and format and
 * fetches a cached overview; BindSampleData then sizes the channels and attaches their blocks to
 * the file, with that overview if it fits.
 */
#include "storage/soundfiles/sample_data_binding.h"

#include <memory>

#include "core/files/file_handle.h"
#include "model/sounds/sound.h"
#include "storage/databases/waveform_cache.h"
#include "storage/databases/waveform_overview.h"
#include "storage/soundfiles/sound_file_format.h"
#include "storage/soundfiles/sound_file_prefetch.h"
#include "samples/cache_file.h"
#include "samples/sample_block_cache.h"

void BindSampleData(LockToken& token, Sound& sound, const SampleRegion& region,
                    const std::vector<std::int16_t>* overview) {
  // Done before the cache is looked up, so the sound gets its length even when there is no cache
  // to bind to.
  sound.ResizeChannels(token, region.frames);
  SampleBlockCache* cache = SampleBlockCache::Current();
  if (cache == nullptr || region.frames == 0) return;
  SoundFilePrefetch* ahead = SoundFilePrefetch::OfThisThread();
  // A handle already opened ahead for this path is taken over and passed along; it is null when
  // there is none, and is released on return.
  const std::unique_ptr<FileHandle> opened = ahead != nullptr ? ahead->TakeHandle(region.path) : nullptr;
  CacheFile* file = cache->AddSoundFile(region.path, region.dataOffset, region.channels, region.bytesPerSample,
                                        region.unsigned8, region.bigEndian, opened.get());
  const std::int64_t slots = OverviewSlots(region.frames);
  // An overview of the wrong size is treated as missing, since its offsets would point at other
  // slots. Three slots and two channels need 3 * 2 * 2 = 12 values.
  if (overview != nullptr && overview->size() != std::size_t(slots) * 2 * std::size_t(region.channels))
    overview = nullptr;
  SampleCacheLock hold(cache->Mutex());
  // Stops at the smaller channel count, so neither the sound's channels nor the file's are
  // overrun.
  for (std::int32_t c = 0; c < sound.GetChannelCount() && c < region.channels; ++c) {
    SoundChannel* channel = sound.GetChannel(c);
    // Each channel takes two runs of slots. With three slots, channel 1 has its minimums from
    // index 6 and its maximums from 9.
    const std::int16_t* minimums = overview != nullptr ? overview->data() + std::size_t(c) * 2 * slots : nullptr;
    for (SampleBlock* b = channel->FirstBlock(); b != nullptr; b = channel->NextBlock(b)) {
      if (b->Start() >= region.frames) break;
      if (minimums != nullptr) {
        const std::int64_t slot = b->Start() / SampleBlock::kOverviewSlotFrames;
        cache->AttachBlock(token, *b, file, c, minimums + slot, minimums + slots + slot);
      } else {
        cache->AttachBlock(token, *b, file, c, nullptr, nullptr);
        b->Restamp();
      }
    }
  }
  if (overview == nullptr) cache->RequestOverview(token, *file, sound);
}

void ApplyFileFormat(LockToken& token, Sound& sound, FileHandle& file, const SoundFileFormat& format,
                     std::vector<std::int16_t>& overview, std::int64_t& overviewFrames) {
  sound.SetSampleRate(token, format.rate);
  sound.SetFormat(token, format.layout, format.bits, 0);
  WaveformCache* cache = WaveformCache::Current();
  if (cache == nullptr) return;
  CachedOverview cached = cache->Load(token, file, format.channels);
  // With nothing cached both outputs keep what the caller put in them.
  if (cached.overview.has_value() && !cached.overview->empty()) {
    overview = std::move(*cached.overview);
    overviewFrames = cached.frames;
  }
}
