#include "engine/resampling/sound_resampling.h"

#include <algorithm>

#include "engine/kernels/sample_format.h"
#include "model/sounds/sound.h"
#include "samples/sample_transfer.h"

namespace {

// The frames a pass makes at most: a pass takes fewer source frames when
// the rates lie far apart (a file claiming 1 Hz made 48 kHz), so that its
// output buffers stay small.
constexpr std::int64_t kMostPassOutputFrames = 1 << 16;

std::int64_t PassInputFrames(std::int32_t most, std::int32_t sourceRate, std::int32_t newRate) noexcept {
  const std::int64_t ratio = (std::int64_t(newRate) + sourceRate - 1) / sourceRate;
  return std::clamp<std::int64_t>(kMostPassOutputFrames / std::max<std::int64_t>(ratio, 1), 1, most);
}

}  // namespace

std::int64_t ResampledLength(std::int64_t length, std::int32_t sourceRate, std::int32_t newRate) noexcept {
  // Whole seconds and the rest apart, so that no product overflows.
  const std::int64_t seconds = length / sourceRate;
  const std::int64_t rest = length % sourceRate;
  return seconds * newRate + (rest * newRate + sourceRate - 1) / sourceRate;
}

SoundResampling::SoundResampling(const Sound& source, std::int32_t format, std::int32_t newRate) {
  const std::int32_t sourceRate = source.EffectiveSampleRate();
  if (newRate <= 0 || sourceRate <= 0) return;
  const ResamplerQuality quality = QualityForFormat(format);
  sourceLength_ = source.GetLength();
  length_ = ResampledLength(sourceLength_, sourceRate, newRate);
  input_.resize(std::size_t(PassInputFrames(quality.maxInputFrames, sourceRate, newRate)));
  channels_.resize(std::size_t(source.GetChannelCount()));
  for (std::size_t c = 0; c < channels_.size(); ++c) {
    Channel& channel = channels_[c];
    channel.converter = std::make_unique<ChannelResampler>(sourceRate, newRate, quality);
    if (!channel.converter->Ready()) return;
    channel.output.resize(channel.converter->OutputCapacity(input_.size()));
    // One pass through the source: its saved blocks go back to their file
    // behind the cursor.
    channel.source.Reset(source.GetChannel(std::int32_t(c)), true);
  }
  ready_ = true;
}

std::int32_t SoundResampling::Pass(const LockToken& token) {
  // Every channel reads and converts the same frames, so the channels stay
  // aligned; a pass counts its frames once.
  const std::int64_t block = std::int64_t(input_.size());
  const auto take = std::int32_t(std::min<std::int64_t>(block, std::max<std::int64_t>(sourceLength_ - read_, 0)));
  std::int32_t kept = 0;
  for (Channel& channel : channels_) {
    std::int32_t got = 0;
    if (take > 0) got = channel.source.Read(token, SampleTransfer{take, input_.data(), kFloat64, 1});
    std::fill(input_.begin() + got, input_.end(), 0.0);
    const std::size_t fed = take > 0 ? std::size_t(take) : input_.size();
    const std::size_t made = channel.converter->Convert(input_.data(), fed, channel.output.data(), channel.output.size());
    kept = std::int32_t(std::max<std::int64_t>(std::min<std::int64_t>(std::int64_t(made), length_ - made_), 0));
  }
  read_ += take;
  made_ += kept;
  idle_ = kept > 0 ? 0 : idle_ + 1;
  return kept;
}
