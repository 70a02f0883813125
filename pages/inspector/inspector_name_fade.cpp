/*
 * Computes blend amounts and colours for a header name.
 */
#include "pages/inspector/inspector_name_fade.h"

#include "gui/controls/color_arithmetic.h"

int NameFadeInAmount(std::uint32_t elapsedMs) {
  if (elapsedMs >= kNameFadeMs) return 0;
  // Below 1000 ms the product cannot overflow. At 250 ms percent is 25, and 75 * 255 / 100 gives
  // 191.
  const int percent = static_cast<int>(elapsedMs * 100 / kNameFadeMs);
  return (100 - percent) * 255 / 100;
}

ColorValue HeaderNameColor(ColorValue text, ColorValue background, int fade, int fadeIn) {
  ColorValue color = fade != 0 ? BlendColors(text, background, fade) : ResolveThemeColor(text);
  if (fadeIn != 0) color = BlendColors(color, background, fadeIn);
  return color;
}
