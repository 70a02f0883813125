// A click file made into a metronome click: cut to its first second with a
// short fade at the cut, mono 16-bit, at the engine's rate.

#include <algorithm>
#include <optional>

#include "actions/samples/sample_process_action.h"
#include "engine/kernels/sample_format.h"
#include "engine/metronome/metronome_sounds.h"
#include "engine/resampling/resample_sound.h"
#include "model/sounds/sound.h"
#include "samples/sample_block_cache.h"
#include "samples/sample_cursor.h"
#include "samples/sound_channel.h"

namespace {

constexpr std::int32_t kClickBits = 16;

// The temporary sounds go when the preparation ends, however it ends.
struct ClickSoundHolder {
  LockToken& token;
  Sound* sound = nullptr;
  ~ClickSoundHolder() { Replace(nullptr); }
  void Replace(Sound* next) {
    if (sound != nullptr) sound->Delete(token);
    sound = next;
  }
};

ClickSamples ReadClickSamples(LockToken& token, const Sound& sound) {
  ClickSamples samples(std::size_t(std::max<std::int64_t>(sound.GetLength(), 0)));
  if (samples.empty() || sound.GetChannelCount() < 1) return {};
  std::optional<SampleCacheLock> hold;
  if (SampleBlockCache* cache = SampleBlockCache::Current()) hold.emplace(cache->Mutex());
  SampleReadCursor reader;
  reader.Reset(sound.GetChannel(0), false);
  for (std::size_t at = 0; at < samples.size();) {
    const auto take = std::int32_t(std::min<std::size_t>(samples.size() - at, 65536));
    const std::int32_t got = reader.Read(token, SampleTransfer{take, samples.data() + at, kInt16, 1});
    if (got <= 0) break;
    at += std::size_t(got);
  }
  return samples;
}

}  // namespace

ClickSamples MetronomeSounds::PrepareSound(LockToken& token, const std::wstring& path, std::int32_t rate) {
  ClickSoundHolder holder{token, new Sound(token)};
  Sound& loaded = *holder.sound;
  loaded.SetFilePath(token, path);
  if (loaded.LoadFile(token) < 0) return {};
  const std::int64_t length = loaded.GetLength();
  const std::int32_t sourceRate = loaded.EffectiveSampleRate();
  if (length > sourceRate) {
    // Cut to the first second: the change keeps the frames below the cut.
    if (!loaded.SetFormat(token, channel_layout::kMono, kClickBits, sourceRate)) return {};
    const std::int64_t fade = sourceRate / 100;
    if (fade > 0) {
      loaded.PerformAction(token, SampleProcessAction::MakeFadeOut(token, loaded, sourceRate - fade, fade));
      loaded.History().Clear();
    }
  } else if (loaded.GetLayout() != channel_layout::kMono || loaded.GetBits() != kClickBits) {
    if (!loaded.SetFormat(token, channel_layout::kMono, kClickBits, length)) return {};
  }
  if (rate > 0 && rate != sourceRate) {
    Sound* resampled = ResampleSound(token, *holder.sound, kInt16, rate);
    if (resampled == nullptr) return {};
    holder.Replace(resampled);
  }
  return ReadClickSamples(token, *holder.sound);
}
