/*
 * Builds the new sound from the passes of a SoundResampling: a pass leaves float64 frames for each
 * channel, and one write cursor per channel stores them. The sound gets its format and length
 * before the cursors attach to its channels, and the cache lock is held across the whole loop.
 */
#include "engine/resampling/resample_sound.h"

#include <optional>
#include <vector>

#include "engine/kernels/sample_format.h"
#include "engine/resampling/sound_resampling.h"
#include "model/sounds/sound.h"
#include "samples/sample_block_cache.h"
#include "samples/sample_cursor.h"

Sound* ResampleSound(LockToken& token, const Sound& source, std::int32_t format, std::int32_t newRate) {
  SoundResampling resampling(source, format, newRate);
  if (!resampling.Ready()) return nullptr;
  auto* sound = new Sound(token);
  sound->SetFormat(token, source.GetLayout(), source.GetBits(), resampling.Length());
  sound->SetSampleRate(token, newRate);
  // The cursors are indexed by the source's channel count, so a sound with another count is
  // deleted.
  if (sound->GetChannelCount() != resampling.Channels()) {
    sound->Delete(token);
    return nullptr;
  }

  SampleBlockCache* cache = SampleBlockCache::Current();
  std::optional<SampleCacheLock> hold;
  if (cache != nullptr) hold.emplace(cache->Mutex());
  std::vector<SampleWriteCursor> destinations(std::size_t(resampling.Channels()));
  for (std::int32_t c = 0; c < resampling.Channels(); ++c) destinations[std::size_t(c)].Reset(sound->GetChannel(c), false);
  while (!resampling.Finished()) {
    const std::int32_t made = resampling.Pass(token);
    // A pass may make nothing while the converter still holds frames back; Finished gives up after
    // 64 such passes in a row.
    if (made <= 0) continue;
    for (std::int32_t c = 0; c < resampling.Channels(); ++c) {
      destinations[std::size_t(c)].Write(token, SampleTransfer{made, resampling.Output(c), kFloat64, 1});
    }
  }
  return sound;
}
