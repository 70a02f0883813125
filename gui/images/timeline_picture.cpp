/*
 * Turns a decoded 24 or 32-bit picture into an opaque 32-bit copy, blends the resolved theme
 * colour over it and, if asked, recolours it. The work is done in a separate bitmap that replaces
 * the caller's at the end; a picture of another depth or without rows comes back released. The
 * veil runs before the tint, so the mean lightness is taken from veiled pixels.
 */
#include "gui/images/timeline_picture.h"

#include <algorithm>

#include "core/colour/hsl_to_rgb.h"
#include "gui/bitmap/bitmap.h"
#include "gui/controls/color_arithmetic.h"

namespace {

constexpr int kTintLift = 15;

int LightnessOf(const std::uint8_t* p) { return (std::min({p[0], p[1], p[2]}) + std::max({p[0], p[1], p[2]})) / 2; }

// Each channel moved toward the colour by alpha / 255.
void Veil(Bitmap& picture, ColorValue color, int alpha) {
  const int channels[3] = {BlueOf(color), GreenOf(color), RedOf(color)};
  std::uint8_t* const* rows = picture.GetRows();
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      for (int k = 0; k < 3; ++k) {
        std::uint8_t& c = rows[y][4 * x + k];
        // At alpha 127 a channel of 200 moved toward 100 gives (200 * 128 + 100 * 127) / 255 =
        // 150.
        c = static_cast<std::uint8_t>((c * (255 - alpha) + channels[k] * alpha) / 255);
      }
}

void Tint(Bitmap& picture, ColorValue color) {
  const HslColor hsl = RgbToHsl(color);
  std::uint8_t* const* rows = picture.GetRows();
  std::int64_t sum = 0;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) sum += LightnessOf(rows[y] + 4 * x);
  const auto mean = static_cast<int>(sum / (std::int64_t{picture.width} * picture.height));
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      std::uint8_t* p = rows[y] + 4 * x;
      // A pixel of lightness 120 in an image of mean 100, under a colour of lightness 90, comes
      // out at 120 + 90 - 100 + 15 = 125.
      const int lightness = LightnessOf(p) + hsl.lightness - mean + kTintLift;
      const ColorValue c = lightness <= 0     ? MakeColor(0, 0, 0)
                           : lightness >= 255 ? MakeColor(255, 255, 255)
                                              : HslToRgb(hsl.hue, hsl.saturation, lightness);
      p[0] = static_cast<std::uint8_t>(BlueOf(c));
      p[1] = static_cast<std::uint8_t>(GreenOf(c));
      p[2] = static_cast<std::uint8_t>(RedOf(c));
    }
}

}  // namespace

void PrepareTimelinePicture(Bitmap& picture, ColorValue timelineColor, int opacity, bool tint) {
  std::uint8_t* const* from = picture.IsEmpty() ? nullptr : picture.GetRows();
  if (from == nullptr || (picture.bitsPerPixel != 24 && picture.bitsPerPixel != 32)) {
    picture.Release();
    return;
  }
  Bitmap prepared;
  prepared.Create(picture.Size(), 32, false);
  std::uint8_t* const* to = prepared.GetRows();
  if (to == nullptr) {
    picture.Release();
    return;
  }
  const int step = picture.bitsPerPixel / 8;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      std::copy_n(from[y] + step * x, 3, to[y] + 4 * x);
      to[y][4 * x + 3] = 255;
    }
  const ColorValue color = ResolveThemeColor(timelineColor);
  // Opacity 50 gives 50 * 255 / 100 = 127; 100 or more gives 0, which skips the veil.
  const int veil = (100 - std::clamp(opacity, 0, 100)) * 255 / 100;
  if (veil > 0) Veil(prepared, color, veil);
  if (tint) Tint(prepared, color);
  picture = std::move(prepared);
}
