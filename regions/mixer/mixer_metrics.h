#pragma once
// The appearance values the strips and their panel are laid out with; the
// mixer region fills them from the application's metrics and fonts. The
// defaults are those of the default appearance.

#include <cstdint>

class Font;

struct MixerMetrics {
  std::int32_t buttonSize = 21;      // B
  std::int32_t spacing = 5;          // S = 5B / 18
  std::int32_t halfButton = 10;      // one group level of the header band
  std::int32_t smallButton = 16;     // the collapse button
  std::int32_t smallRowHeight = 18;  // R, the name row above the rack
  std::int32_t fontHeight = 13;
  std::int32_t textHeight = 13;
  std::int32_t valueFontHeight = 13;  // V, the peak-hold box
  std::int32_t knobHeight = 11;
  std::int32_t faderCapHeight = 24;
  double uiScale = 1.0;  // U
  // Measured by the region per layout: "+99.99" and "R99" plus 6.
  std::int32_t valueTextWidth = 44;
  std::int32_t panTextWidth = 28;
  // The font of the value texts, scale labels and titles (none: the
  // system's).
  const Font* font = nullptr;
};
