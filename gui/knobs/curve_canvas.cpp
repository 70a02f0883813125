/*
 * Queues solid fills in lists by band of 16 rows and blends them into the pixels later. FillRect
 * cuts a fill at the band edges and lengthens the newest span where it can; Flush works through
 * the bands, replacing the colour under opaque spans and blending the others. DrawBitmap flushes
 * first, so a picture lands over the fills queued before it. Spans are cut to the target's size
 * when queued, so the target must not shrink while fills are pending.
 */
#include "gui/knobs/curve_canvas.h"

#include <algorithm>
#include <cstring>

#include "gui/bitmap/bitmap.h"
#include "gui/controls/color_arithmetic.h"

namespace {

// One colour blended over pixels at a fixed alpha: each channel becomes
// (colour x alpha + old x (255 - alpha)) / 255, truncated; the pixel's own
// alpha stays. Blue and red are worked side by side in the two halves of
// one word (no sum exceeds 255 x 255), and (x + 1 + (x >> 8)) >> 8 is x / 255
// for every such sum.
struct PixelBlend {
  PixelBlend(ColorValue c, std::uint8_t alpha)
      : keep(255u - alpha),
        blueRed(static_cast<std::uint32_t>(BlueOf(c)) * alpha | static_cast<std::uint32_t>(RedOf(c)) * alpha << 16),
        green(static_cast<std::uint32_t>(GreenOf(c)) * alpha) {}

  std::uint32_t operator()(std::uint32_t pixel) const {
    std::uint32_t br = (pixel & 0x00FF00FFu) * keep + blueRed;
    // For blue 100 under blue 200 at alpha 128 the sum is 100 * 127 + 200 * 128 = 38300, and
    // (38300 + 1 + 149) >> 8 gives 150. The inner mask drops red's low byte, which the shift moves
    // into the blue half.
    br = ((br + 0x00010001u + ((br >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    std::uint32_t g = ((pixel >> 8) & 0xFFu) * keep + green;
    g = (g + 1 + (g >> 8)) >> 8;
    return (pixel & 0xFF000000u) | br | g << 8;
  }

  std::uint32_t keep, blueRed, green;
};

template <class Op>
void ForEachPixel(std::uint8_t* const* rows, std::int32_t x, std::int32_t width, std::int32_t top,
                  std::int32_t bottom, Op op) {
  for (std::int32_t y = top; y < bottom; ++y) {
    std::uint8_t* p = rows[y] + 4 * static_cast<std::ptrdiff_t>(x);
    for (std::int32_t i = 0; i < width; ++i, p += 4) {
      std::uint32_t pixel;
      std::memcpy(&pixel, p, 4);
      pixel = op(pixel);
      std::memcpy(p, &pixel, 4);
    }
  }
}

}  // namespace

void BitmapCurveCanvas::FillRect(const Rect& rect, ColorValue color, std::uint8_t alpha) {
  // Spans are written at four bytes per pixel, so other depths take no fills.
  if (target_.bitsPerPixel != 32) return;
  Rect r = rect;
  if (!IntersectRect(r, {0, 0, target_.width, target_.height})) return;
  const ColorValue c = ResolveThemeColor(color);
  const std::size_t bandCount = static_cast<std::size_t>((target_.height + kBandRows - 1) / kBandRows);
  if (bands_.size() < bandCount) bands_.resize(bandCount);
  pending_ = true;
  // Rows 10 to 39 become three pieces: 10 to 15, 16 to 31 and 32 to 39.
  for (std::int32_t band = r.y / kBandRows; band * kBandRows < r.Bottom(); ++band) {
    const std::int32_t top = std::max(r.y, band * kBandRows);
    const std::int32_t bottom = std::min(r.Bottom(), (band + 1) * kBandRows);
    std::vector<Span>& spans = bands_[static_cast<std::size_t>(band)];
    if (!spans.empty()) {
      Span& last = spans.back();
      // Only the newest span may grow; lengthening an older one would draw this fill before fills
      // queued in between.
      if (last.color == c && last.alpha == alpha && last.top == top && last.bottom == bottom &&
          last.x + last.width == r.x) {
        last.width += r.width;
        continue;
      }
    }
    spans.push_back({r.x, r.width, top, bottom, c, alpha});
  }
}

void BitmapCurveCanvas::Flush() {
  if (!pending_) return;
  pending_ = false;
  std::uint8_t* const* rows = target_.GetRows();
  for (std::vector<Span>& spans : bands_) {
    if (rows != nullptr) {
      for (const Span& s : spans) {
        if (s.alpha == 255) {
          const std::uint32_t bgr = static_cast<std::uint32_t>(BlueOf(s.color)) |
                                    static_cast<std::uint32_t>(GreenOf(s.color)) << 8 |
                                    static_cast<std::uint32_t>(RedOf(s.color)) << 16;
          ForEachPixel(rows, s.x, s.width, s.top, s.bottom,
                       [bgr](std::uint32_t pixel) { return (pixel & 0xFF000000u) | bgr; });
        } else {
          ForEachPixel(rows, s.x, s.width, s.top, s.bottom, PixelBlend(s.color, s.alpha));
        }
      }
    }
    spans.clear();
  }
}

void BitmapCurveCanvas::DrawBitmap(Point at, Bitmap& bitmap, const Rect& clip) {
  Flush();
  Rect part{at.x, at.y, bitmap.width, bitmap.height};
  if (!IntersectRect(part, clip)) return;
  target_.Compose(at, bitmap);
}
