#pragma once

#include <cstdint>

// A channel layout: the channel count in the top 8 bits and the speaker
// mask below; 0 for none.
using ChannelLayout = std::uint32_t;
namespace channel_layout {
inline constexpr ChannelLayout kMono = 0x1000000;
inline constexpr ChannelLayout kStereo = 0x2000003;
inline constexpr ChannelLayout kFrontPair = 0x3;  // the front left and right speakers

// The channel count of a layout and its speaker mask.
constexpr std::int32_t ChannelCount(ChannelLayout layout) noexcept { return std::int32_t(layout >> 24); }
constexpr std::uint32_t SpeakerMask(ChannelLayout layout) noexcept { return layout & 0xFFFFFF; }
// The layout of a channel count without speakers: mono and stereo have
// their usual ones.
constexpr ChannelLayout LayoutForChannels(std::int32_t channels) noexcept {
  return channels == 1 ? kMono : channels == 2 ? kStereo : ChannelLayout(channels) << 24;
}
}  // namespace channel_layout
