#include "gui/knobs/curve_canvas.h"

#include "gui/bitmap/bitmap.h"
#include "gui/controls/color_arithmetic.h"

void BitmapCurveCanvas::FillRect(const Rect& rect, ColorValue color, std::uint8_t alpha) {
  if (target_.bitsPerPixel != 32) return;
  Rect r = rect;
  if (!IntersectRect(r, {0, 0, target_.width, target_.height})) return;
  std::uint8_t* const* rows = target_.GetRows();
  if (rows == nullptr) return;
  const ColorValue c = ResolveThemeColor(color);
  const int channels[3] = {BlueOf(c), GreenOf(c), RedOf(c)};
  // Blending goes by a table per channel (each old value has one result),
  // kept for the next fill of the same colour; it pays for itself over 256
  // pixels.
  const bool tableFits = tableValid_ && tableColor_ == c && tableAlpha_ == alpha;
  const bool byTable = alpha != 255 && (tableFits || static_cast<std::int64_t>(r.width) * r.height >= 256);
  if (byTable && !tableFits) {
    for (int k = 0; k < 3; ++k)
      for (int v = 0; v < 256; ++v)
        blended_[k][v] = static_cast<std::uint8_t>((channels[k] * alpha + v * (255 - alpha)) / 255);
    tableValid_ = true;
    tableColor_ = c;
    tableAlpha_ = alpha;
  }
  for (std::int32_t y = r.y; y < r.Bottom(); ++y) {
    std::uint8_t* p = rows[y] + 4 * r.x;
    if (alpha == 255) {
      for (std::int32_t x = 0; x < r.width; ++x, p += 4) {
        p[0] = static_cast<std::uint8_t>(channels[0]);
        p[1] = static_cast<std::uint8_t>(channels[1]);
        p[2] = static_cast<std::uint8_t>(channels[2]);
      }
      continue;
    }
    if (byTable) {
      for (std::int32_t x = 0; x < r.width; ++x, p += 4)
        for (int k = 0; k < 3; ++k) p[k] = blended_[k][p[k]];
      continue;
    }
    for (std::int32_t x = 0; x < r.width; ++x, p += 4)
      for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>((channels[k] * alpha + p[k] * (255 - alpha)) / 255);
  }
}

void BitmapCurveCanvas::DrawBitmap(Point at, Bitmap& bitmap, const Rect& clip) {
  Rect part{at.x, at.y, bitmap.width, bitmap.height};
  if (!IntersectRect(part, clip)) return;
  target_.Compose(at, bitmap);
}
