#pragma once
// A set of up to 128 channels of one direction: bit n of byte n / 8 stands
// for channel n.

#include <array>
#include <cstdint>

constexpr std::int32_t kMaxDeviceChannels = 128;

struct ChannelMask {
  std::array<std::uint8_t, 16> bytes{};

  bool Test(std::int32_t channel) const noexcept {
    return channel >= 0 && channel < kMaxDeviceChannels && (bytes[std::size_t(channel / 8)] >> (channel % 8) & 1u) != 0;
  }
  void Set(std::int32_t channel, bool on = true) noexcept {
    if (channel < 0 || channel >= kMaxDeviceChannels) return;
    const auto bit = std::uint8_t(1u << (channel % 8));
    auto& byte = bytes[std::size_t(channel / 8)];
    byte = on ? std::uint8_t(byte | bit) : std::uint8_t(byte & ~bit);
  }
  void Clear() noexcept { bytes.fill(0); }
  bool Empty() const noexcept {
    for (auto b : bytes)
      if (b != 0) return false;
    return true;
  }
  // The highest set channel below `limit` plus one; 0 when none is set.
  std::int32_t UsedBelow(std::int32_t limit) const noexcept {
    for (std::int32_t c = (limit < kMaxDeviceChannels ? limit : kMaxDeviceChannels) - 1; c >= 0; --c)
      if (Test(c)) return c + 1;
    return 0;
  }
  // The first `count` channels set.
  static ChannelMask FirstChannels(std::int32_t count) noexcept {
    ChannelMask mask;
    for (std::int32_t c = 0; c < count; ++c) mask.Set(c);
    return mask;
  }
  friend bool operator==(const ChannelMask&, const ChannelMask&) = default;
};
