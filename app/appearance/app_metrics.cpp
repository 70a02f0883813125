/*
 * Derives the sizes in two stages whose order matters: DeriveButtonMetrics stores the button size,
 * then DeriveFontMetrics reads it for the font factor and the skin values.
 */
#include "app/appearance/app_metrics.h"

#include <algorithm>

std::int32_t ClampButtonSize(std::int32_t size) {
  return std::clamp(size, AppMetrics::kSmallestButton, AppMetrics::kLargestButton);
}

std::int32_t CornerRadiusFor(std::int32_t buttonSize, std::int32_t roundness) {
  // Widened to 64 bits so that a large roundness cannot overflow before the division.
  return static_cast<std::int32_t>(static_cast<std::int64_t>(buttonSize) * roundness / 700);
}

void DeriveButtonMetrics(AppMetrics& metrics, std::int32_t buttonSize) {
  const std::int32_t c = buttonSize;
  // Multiplies before dividing to keep precision. For size 36, u is 10 and h is 18, giving an icon
  // of 28, a width of 41, a header of 56 and a knob of 24.
  const std::int32_t u = 5 * c / 18;
  const std::int32_t h = c / 2;
  metrics.ButtonSize = c;
  metrics.Gap = u;
  metrics.Gap2 = 2 * u;
  metrics.Gap3 = 3 * u;
  metrics.Gap4 = 4 * u;
  metrics.ControlHeight = c;
  metrics.SmallIconSize = 14 * c / 18;
  metrics.ButtonWidth = c + c / 7;
  metrics.CornerRadius = CornerRadiusFor(c, metrics.ButtonRoundness);
  metrics.HeaderHeight = c + 2 * u;
  metrics.HalfButtonSize = h;
  metrics.KnobSize = 2 * (h - h / 3);
}

void DeriveFontMetrics(AppMetrics& metrics, std::int32_t fontScale) {
  const std::int32_t c = metrics.ButtonSize;
  double factor = 1.0;
  if (fontScale != 0 && c > AppMetrics::kSmallestButton)
    factor = (c / 18.0 - 1.0) * fontScale / 100.0 + 1.0;
  // Has to be stored before the skin is asked, since SkinAppearanceOf reads it. Size 36 with font
  // scale 30 gives 1.3 before clamping; a negative scale ends at 1.
  metrics.FontScaleFactor = std::clamp(factor, 1.0, SkinMetrics::kLargestUiScale);
  // The skin derives its text height and blur from the same two inputs.
  const SkinMetrics skin = SkinMetrics::From(SkinAppearanceOf(metrics));
  metrics.TextHeight = skin.controlSize;
  metrics.SmallTextHeight = 12 * metrics.TextHeight / 16;
  metrics.SkinBlurFactor = skin.iconScale;
}

// Setting the lowest bit rounds even results up: 15 gives 13, but 16 gives 15.
std::int32_t TextRowHeightFor(std::int32_t lineHeight) { return (lineHeight - 2) | 1; }

SkinAppearance SkinAppearanceOf(const AppMetrics& metrics) {
  return SkinAppearance{metrics.ButtonSize, metrics.FontScaleFactor};
}
