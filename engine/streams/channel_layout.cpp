#include "engine/streams/channel_layout.h"

#include <bit>

ChannelLayout ShrinkLayout(ChannelLayout layout, std::int32_t channels) noexcept {
  if (channels <= 0) return 0;
  std::uint32_t speakers = LayoutSpeakers(layout);
  std::uint32_t kept = 0;
  for (std::int32_t i = 0; i < channels && speakers != 0; ++i) {
    const std::uint32_t lowest = speakers & (~speakers + 1);
    kept |= lowest;
    speakers &= ~lowest;
  }
  return (static_cast<std::uint32_t>(channels) << 24) | kept;
}

std::int32_t SpeakerChannel(ChannelLayout layout, std::uint32_t speakerBit) noexcept {
  const std::uint32_t speakers = LayoutSpeakers(layout);
  if ((speakers & speakerBit) == 0) return -1;
  const std::int32_t channel = std::popcount(speakers & (speakerBit - 1));
  return channel < LayoutChannels(layout) ? channel : -1;
}
