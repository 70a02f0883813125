#pragma once
// The appearance values the skin's sizes follow, and the sizes derived from
// them. Divisions of sizes truncate; the icon scale is computed in floating
// point, so that every button size has its own.

#include <cstdint>

struct SkinAppearance {
  // Pixels, 18..64 ([Appearance] ButtonSize); values outside are clamped.
  std::int32_t buttonSize = 21;
  // The user-interface scale (1.0, or larger with large buttons and a font
  // scale); clamped to 1..16.
  double uiScale = 1.0;
};

struct SkinMetrics {
  static constexpr std::int32_t kSmallestButton = 18;
  static constexpr std::int32_t kLargestButton = 64;
  static constexpr double kLargestUiScale = 16.0;

  static SkinMetrics From(const SkinAppearance& appearance);

  std::int32_t buttonSize = 0;  // B
  float iconScale = 1.0f;       // s = max(0.5, 1 - (B / 18 - 1) * 0.15)
  double uiScale = 1.0;         // u
  std::int32_t controlSize = 0;     // e = max((int)(18 u - 2), B - 2)
  std::int32_t smallButton = 0;     // B * 14 / 18
  std::int32_t toggleSize = 0;      // 2 (B / 2) - 2 ((B / 2) / 3)
  std::int32_t dropArrowSize = 0;   // (int)(8 u)
};
