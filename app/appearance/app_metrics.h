#pragma once
// The metric set every view of the program reads: sizes derived from the
// button size (and the button roundness), the text heights and scale
// factors derived with the fonts. Integer rules truncate toward zero. The
// initial values are those of the button size 21 with the fonts not yet
// made.

#include <cstdint>

#include "gui/skin/skin_metrics.h"

struct AppMetrics {
  static constexpr std::int32_t kSmallestButton = SkinMetrics::kSmallestButton;
  static constexpr std::int32_t kLargestButton = SkinMetrics::kLargestButton;

  std::int32_t Gap = 5;
  std::int32_t Gap2 = 10;
  std::int32_t Gap3 = 15;
  std::int32_t Gap4 = 20;
  std::int32_t ButtonSize = 21;
  std::int32_t ButtonRoundness = 20;  // percent
  std::int32_t SmallIconSize = 16;
  std::int32_t ButtonWidth = 24;
  std::int32_t CornerRadius = 0;
  std::int32_t HeaderHeight = 31;
  std::int32_t TextRowHeight = 11;
  std::int32_t ControlHeight = 21;
  std::int32_t HalfButtonSize = 10;
  std::int32_t KnobSize = 14;
  std::int32_t TextHeight = 16;
  std::int32_t SmallTextHeight = 12;
  float SkinBlurFactor = 1.0f;
  double FontScaleFactor = 1.0;
};

// The button size kept within 18..64.
std::int32_t ClampButtonSize(std::int32_t size);
// c * roundness / 700.
std::int32_t CornerRadiusFor(std::int32_t buttonSize, std::int32_t roundness);
// ButtonSize and every size derived from it, for a size already clamped;
// CornerRadius from the current ButtonRoundness.
void DeriveButtonMetrics(AppMetrics& metrics, std::int32_t buttonSize);
// FontScaleFactor, TextHeight, SmallTextHeight and SkinBlurFactor from the
// button size and the font scale (percent). The factor is 1 at 18 pixels or
// less and with a font scale of 0; a font scale from a setup file may be
// anything, so the factor stays within the skin's scale range.
void DeriveFontMetrics(AppMetrics& metrics, std::int32_t fontScale);
// The height of a text row from the measured line height of the small font:
// two less, always odd.
std::int32_t TextRowHeightFor(std::int32_t lineHeight);
// What the skin's sizes follow.
SkinAppearance SkinAppearanceOf(const AppMetrics& metrics);
