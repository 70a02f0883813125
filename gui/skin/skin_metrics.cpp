/*
 * Derives the skin's pixel sizes and icon scale from the clamped button size and the interface
 * scale.
 */
#include "gui/skin/skin_metrics.h"

#include <algorithm>

SkinMetrics SkinMetrics::From(const SkinAppearance& appearance) {
  SkinMetrics m;
  m.buttonSize = std::clamp(appearance.buttonSize, kSmallestButton, kLargestButton);
  const std::int32_t b = m.buttonSize;
  // Icons shrink as buttons grow: 18 gives 1.0, 36 would give 0.85.
  m.iconScale = std::max(0.5f, static_cast<float>(1.0 - (b / 18.0 - 1.0) * 0.15));
  // A scale from a setup file could be anything; sizes stay finite.
  m.uiScale = appearance.uiScale >= 1.0 ? std::min(appearance.uiScale, kLargestUiScale) : 1.0;
  m.controlSize = std::max(static_cast<std::int32_t>(18.0 * m.uiScale - 2.0), b - 2);
  m.smallButton = b * 14 / 18;
  // Even for odd buttons too: 19 gives 18 - 6 = 12.
  m.toggleSize = 2 * (b / 2) - 2 * ((b / 2) / 3);
  m.dropArrowSize = static_cast<std::int32_t>(8.0 * m.uiScale);
  return m;
}
