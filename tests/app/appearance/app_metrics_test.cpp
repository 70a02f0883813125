// The metric set derived from the button size, and the text heights and
// scale factors derived with the fonts.

#include <gtest/gtest.h>

#include "app/appearance/app_metrics.h"

namespace {

// Runs the metric derivations over small tables of button sizes and font scales and compares the
// results with exact expected values. A default AppMetrics goes through DeriveButtonMetrics first
// and, for the font values, then through DeriveFontMetrics, so the second step builds on the
// button size the first one stored. The clamp, corner radius and text row helpers are plain
// functions and are tested directly at their limits.
struct ButtonMetricsCase {
  std::int32_t c;
  std::int32_t gap, smallIcon, buttonWidth, cornerRadius, header, half, knob;
};

TEST(AppMetricsButtonSize, SizesFollowTheButtonSize) {
  const ButtonMetricsCase cases[] = {
      {21, 5, 16, 24, 0, 31, 10, 14},
      {40, 11, 31, 45, 1, 62, 20, 28},
      {64, 17, 49, 73, 1, 98, 32, 44},
      {18, 5, 14, 20, 0, 28, 9, 12},
  };
  for (const ButtonMetricsCase& m : cases) {
    // A fresh object per case, so a value left over from the previous size can't satisfy a check.
    AppMetrics metrics;
    DeriveButtonMetrics(metrics, m.c);
    EXPECT_EQ(metrics.ButtonSize, m.c);
    EXPECT_EQ(metrics.ControlHeight, m.c);
    EXPECT_EQ(metrics.Gap, m.gap) << m.c;
    // The wider gaps are multiples of the gap after rounding: at size 40 they are 22, 33 and 44.
    EXPECT_EQ(metrics.Gap2, 2 * m.gap) << m.c;
    EXPECT_EQ(metrics.Gap3, 3 * m.gap) << m.c;
    EXPECT_EQ(metrics.Gap4, 4 * m.gap) << m.c;
    EXPECT_EQ(metrics.SmallIconSize, m.smallIcon) << m.c;
    EXPECT_EQ(metrics.ButtonWidth, m.buttonWidth) << m.c;
    EXPECT_EQ(metrics.CornerRadius, m.cornerRadius) << m.c;
    EXPECT_EQ(metrics.HeaderHeight, m.header) << m.c;
    EXPECT_EQ(metrics.HalfButtonSize, m.half) << m.c;
    EXPECT_EQ(metrics.KnobSize, m.knob) << m.c;
  }
}

TEST(AppMetricsButtonSize, InitialValuesAreThoseOfSize21AndSizesAreClamped) {
  AppMetrics initial;
  AppMetrics derived;
  DeriveButtonMetrics(derived, 21);
  EXPECT_EQ(initial.Gap, derived.Gap);
  EXPECT_EQ(initial.SmallIconSize, derived.SmallIconSize);
  EXPECT_EQ(initial.ButtonWidth, derived.ButtonWidth);
  EXPECT_EQ(initial.HeaderHeight, derived.HeaderHeight);
  EXPECT_EQ(initial.KnobSize, derived.KnobSize);
  // Text heights are checked against plain numbers because they belong to the font derivation,
  // which gives 19 and not 16 for size 21 at font scale 100.
  EXPECT_EQ(initial.TextHeight, 16);
  EXPECT_EQ(initial.SmallTextHeight, 12);
  EXPECT_EQ(initial.TextRowHeight, 11);

  // Sizes outside 18..64 move to the nearer limit, and those between stay as they are.
  EXPECT_EQ(ClampButtonSize(10), 18);
  EXPECT_EQ(ClampButtonSize(100), 64);
  EXPECT_EQ(ClampButtonSize(33), 33);
  EXPECT_EQ(CornerRadiusFor(64, 100), 9);
  EXPECT_EQ(CornerRadiusFor(21, 100), 3);
}

// The factor is 1 + (c / 18 - 1) * fontScale / 100 before its limits: 36 at scale 50 gives 1 + 1 *
// 0.5 = 1.5. The small text height is three quarters of the text height, rounded down: 34 gives
// 25. The blur follows the button size alone, so the three rows of size 64 share one value.
struct FontMetricsCase {
  std::int32_t c;
  std::int32_t fontScale;
  double factor;
  std::int32_t textHeight, smallTextHeight;
  float blur;
};

TEST(AppMetricsFonts, ScaleFactorTextHeightsAndSkinBlur) {
  const FontMetricsCase cases[] = {
      // At 21 pixels the text height is 19 (both sides of its rule give 19).
      {21, 100, 21 / 18.0, 19, 14, static_cast<float>(1.0 - (21 / 18.0 - 1.0) * 0.15)},
      {18, 100, 1.0, 16, 12, 1.0f},
      {64, 0, 1.0, 62, 46, static_cast<float>(1.0 - (64 / 18.0 - 1.0) * 0.15)},
      {36, 50, 1.5, 34, 25, 0.85f},
      // A font scale from a setup file could be anything: the factor stays
      // within 1..16, so no font gets a height of 0 or below, nor thousands.
      {64, -1000, 1.0, 62, 46, static_cast<float>(1.0 - (64 / 18.0 - 1.0) * 0.15)},
      {64, 100000, 16.0, 286, 214, static_cast<float>(1.0 - (64 / 18.0 - 1.0) * 0.15)},
  };
  for (const FontMetricsCase& f : cases) {
    AppMetrics metrics;
    DeriveButtonMetrics(metrics, f.c);
    // This call receives no button size, so it must come after DeriveButtonMetrics.
    DeriveFontMetrics(metrics, f.fontScale);
    EXPECT_DOUBLE_EQ(metrics.FontScaleFactor, f.factor) << f.c << " " << f.fontScale;
    EXPECT_EQ(metrics.TextHeight, f.textHeight) << f.c << " " << f.fontScale;
    EXPECT_EQ(metrics.SmallTextHeight, f.smallTextHeight) << f.c << " " << f.fontScale;
    EXPECT_FLOAT_EQ(metrics.SkinBlurFactor, f.blur) << f.c << " " << f.fontScale;
  }
}

// Two is taken off and an even result goes up by one: 14 gives 12, then 13.
TEST(AppMetricsFonts, TextRowHeightIsTwoLessAndOdd) {
  EXPECT_EQ(TextRowHeightFor(13), 11);
  EXPECT_EQ(TextRowHeightFor(14), 13);
  EXPECT_EQ(TextRowHeightFor(16), 15);
}

}  // namespace
