#include "engine/resampling/resample_sound.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "engine/kernels/sample_format.h"
#include "engine/resampling/channel_resampler.h"
#include "model/sounds/sound.h"
#include "samples/sample_block_cache.h"
#include "samples/sample_cursor.h"

namespace {

// One channel's place in the source and in the new sound, and its converter.
struct ResampleChannelState {
  SampleReadCursor source;
  SampleWriteCursor destination;
  std::unique_ptr<ChannelResampler> converter;
};

// The frames of the new sound: the source's length scaled, rounded up.
std::int64_t ResampledLength(std::int64_t length, std::int32_t sourceRate, std::int32_t newRate) noexcept {
  // Whole seconds and the rest apart, so that no product overflows.
  const std::int64_t seconds = length / sourceRate;
  const std::int64_t rest = length % sourceRate;
  return seconds * newRate + (rest * newRate + sourceRate - 1) / sourceRate;
}

}  // namespace

Sound* ResampleSound(LockToken& token, const Sound& source, std::int32_t format, std::int32_t newRate) {
  const std::int32_t sourceRate = source.EffectiveSampleRate();
  if (newRate <= 0 || sourceRate <= 0) return nullptr;
  const ResamplerQuality quality = QualityForFormat(format);
  const std::int64_t length = source.GetLength();
  const std::int64_t newLength = ResampledLength(length, sourceRate, newRate);

  std::vector<ResampleChannelState> states(std::size_t(source.GetChannelCount()));
  for (ResampleChannelState& state : states) {
    state.converter = std::make_unique<ChannelResampler>(sourceRate, newRate, quality);
    if (!state.converter->Ready()) return nullptr;
  }
  auto* sound = new Sound(token);
  sound->SetFormat(token, source.GetLayout(), source.GetBits(), newLength);
  sound->SetSampleRate(token, newRate);
  if (sound->GetChannelCount() != source.GetChannelCount()) {
    sound->Delete(token);
    return nullptr;
  }

  SampleBlockCache* cache = SampleBlockCache::Current();
  std::optional<SampleCacheLock> hold;
  if (cache != nullptr) hold.emplace(cache->Mutex());
  for (std::size_t c = 0; c < states.size(); ++c) {
    // One pass through the source: its saved blocks go back to their file
    // behind the cursor.
    states[c].source.Reset(source.GetChannel(std::int32_t(c)), true);
    states[c].destination.Reset(sound->GetChannel(std::int32_t(c)), false);
  }

  const std::size_t block = std::size_t(quality.maxInputFrames);
  std::vector<double> input(block);
  std::vector<double> output(states.empty() ? 0 : states[0].converter->OutputCapacity(block));
  std::int64_t read = 0;
  std::int64_t written = 0;
  // Every channel reads, converts and writes the same frames in one pass, so
  // the channels stay aligned; a pass counts its frames once.
  for (int idle = 0; written < newLength && idle < 64;) {
    const auto take = std::int32_t(std::min<std::int64_t>(std::int64_t(block), std::max<std::int64_t>(length - read, 0)));
    std::int64_t passWritten = 0;
    for (ResampleChannelState& state : states) {
      std::int32_t got = 0;
      if (take > 0) got = state.source.Read(token, SampleTransfer{take, input.data(), kFloat64, 1});
      std::fill(input.begin() + got, input.end(), 0.0);
      const std::size_t fed = take > 0 ? std::size_t(take) : block;
      const std::size_t made = state.converter->Convert(input.data(), fed, output.data(), output.size());
      const auto keep = std::int32_t(std::min<std::int64_t>(std::int64_t(made), newLength - written));
      if (keep > 0) state.destination.Write(token, SampleTransfer{keep, output.data(), kFloat64, 1});
      passWritten = keep;
    }
    read += take;
    written += passWritten;
    idle = passWritten > 0 ? 0 : idle + 1;
  }
  return sound;
}
