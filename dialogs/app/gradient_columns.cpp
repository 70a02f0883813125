/*
 * Computes the colours of a gradation, one per pixel column, by stepping hue, saturation and
 * lightness separately between the two resolved ends.
 */
#include "dialogs/app/gradient_columns.h"

#include "gui/controls/color_arithmetic.h"

namespace {

bool IsGrey(ColorValue color) { return RedOf(color) == GreenOf(color) && GreenOf(color) == BlueOf(color); }

// Integer steps, multiplied before dividing to keep precision: from 0 to 100 with last = 3 gives
// 0, 33, 66, 100. The caller ensures last is at least 1.
int Between(int start, int end, int column, int last) { return start + (end - start) * column / last; }

}  // namespace

std::vector<ColorValue> GradientColumns(ColorValue low, ColorValue high, int width) {
  std::vector<ColorValue> columns;
  if (width <= 0) return columns;
  const ColorValue lowColor = ResolveThemeColor(low);
  const ColorValue highColor = ResolveThemeColor(high);
  // Returning here keeps last from becoming 0, the divisor in Between.
  if (width == 1) return {lowColor};
  HslColor from = RgbToHsl(lowColor);
  HslColor to = RgbToHsl(highColor);
  if (IsGrey(lowColor))
    from.hue = to.hue;
  else if (IsGrey(highColor))
    to.hue = from.hue;
  const int last = width - 1;
  columns.reserve(static_cast<std::size_t>(width));
  for (int i = 0; i < width; ++i)
    columns.push_back(ResolveThemeColor(HslToRgb(Between(from.hue, to.hue, i, last),
                                                 Between(from.saturation, to.saturation, i, last),
                                                 Between(from.lightness, to.lightness, i, last))));
  return columns;
}
