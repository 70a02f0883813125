#pragma once
// How tracks are coloured when they take their colour from others: group
// tracks and automation lanes are drawn in shades of their colour.

#include <cstdint>

constexpr int kGroupShadePercent = 80;
constexpr int kParameterShadePercent = 65;

// Each channel of 0x00RRGGBB scaled by percent / 100 (clamped to 255).
constexpr std::uint32_t ShadeColour(std::uint32_t rgb, int percent) noexcept {
  std::uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    std::uint32_t c = ((rgb >> shift) & 0xFF) * static_cast<std::uint32_t>(percent) / 100;
    out |= (c > 255 ? 255 : c) << shift;
  }
  return out;
}
