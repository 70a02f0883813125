#pragma once
// Channel layouts: the channel count in the top 8 bits, the speakers in the
// low 24 bits in channel order.

#include <cstdint>

using ChannelLayout = std::uint32_t;

constexpr ChannelLayout kLayoutMono = 0x1000000;
constexpr ChannelLayout kLayoutStereo = 0x2000003;

constexpr std::int32_t LayoutChannels(ChannelLayout layout) noexcept { return static_cast<std::int32_t>(layout >> 24); }
constexpr std::uint32_t LayoutSpeakers(ChannelLayout layout) noexcept { return layout & 0xFFFFFFu; }
constexpr bool HasFrontPair(ChannelLayout layout) noexcept { return (layout & 3u) == 3u; }

// The layout cut down to its first `channels` channels (and as many of its
// lowest speaker bits).
ChannelLayout ShrinkLayout(ChannelLayout layout, std::int32_t channels) noexcept;
// The channel that holds a speaker bit of a layout, or -1.
std::int32_t SpeakerChannel(ChannelLayout layout, std::uint32_t speakerBit) noexcept;
