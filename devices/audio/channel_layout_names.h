#pragma once
// The channel layouts the program names, and their names.

#include <cstdint>
#include <string>

#include "model/devices/channel_layout.h"

namespace channel_layout {
inline constexpr ChannelLayout kLcr = 0x03000007;
inline constexpr ChannelLayout kQuad = 0x04000033;
inline constexpr ChannelLayout kSurround50 = 0x05000037;
inline constexpr ChannelLayout kSurround51 = 0x0600003F;
inline constexpr ChannelLayout kSurround61 = 0x0700013F;
inline constexpr ChannelLayout kSurround71 = 0x080000FF;
// Speaker bits, from bit 0.
enum Speaker : std::uint32_t {
  kFrontLeft = 1u << 0,
  kFrontRight = 1u << 1,
  kFrontCentre = 1u << 2,
  kLowFrequency = 1u << 3,
  kBackLeft = 1u << 4,
  kBackRight = 1u << 5,
  kFrontLeftCentre = 1u << 6,
  kFrontRightCentre = 1u << 7,
  kBackCentre = 1u << 8,
  kSideLeft = 1u << 9,
  kSideRight = 1u << 10,
};
}  // namespace channel_layout

// "Mono", "Stereo", "LCR", "Quad Surround (4.0)", "5.0 Surround",
// "5.1 Surround", "6.1 Surround", "7.1 Surround", "n.0" for n channels
// without speakers; empty for no channels and for custom set-ups.
std::wstring ChannelLayoutName(ChannelLayout layout);
