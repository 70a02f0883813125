/*
 * Draws the small images from two origins: marks are scaled and tinted from pictures, while ring
 * masks and discs are computed pixel by pixel from the distance to the centre. Rebuild is the
 * usual entry and redoes only what its inputs can have changed. The other public methods each fill
 * their own range of slots and can be called alone.
 */
#include "app/appearance/control_images.h"

#include <algorithm>
#include <cmath>

#include "gui/controls/color_arithmetic.h"

namespace {

constexpr std::int32_t kSmallMark = 9;
constexpr std::int32_t kLargeMark = 13;
constexpr std::int32_t kSmallRound = 9;
constexpr std::int32_t kLargeRound = 11;
constexpr int kLighterShade = 20;
// The width of the soft edge on either side of a round image's radius.
constexpr double kEdge = 1.3;

// A pixel's place on a round n x n image: its distance from the centre and
// the radius of the edge.
struct RoundPixel {
  double distance;
  double radius;
};

// Calls paint(pixel bytes, place) for every pixel of a new 32-bit n x n
// bitmap (zeroed), then premultiplies it.
template <typename Paint>
void PaintRound(Bitmap& bitmap, std::int32_t n, Paint paint) {
  bitmap.Create({n, n}, 32, true);
  bitmap.Clear();
  std::uint8_t* const* rows = bitmap.GetRows();
  if (rows == nullptr) return;
  // Leaves room for the outer soft edge inside the image: for n = 9 the radius is 3.2 and the edge
  // ends at 4.5, half the width.
  const double radius = n * 0.5 - kEdge;
  for (std::int32_t row = 0; row < n; ++row) {
    // Offsets are whole pixels from the middle one, which is symmetric only for odd n: 9 gives -4
    // to 4.
    const int y = row - n / 2;
    std::uint8_t* p = rows[row];
    for (std::int32_t column = 0; column < n; ++column, p += 4) {
      const int x = column - n / 2;
      paint(p, RoundPixel{std::sqrt(static_cast<double>(x * x + y * y)), radius});
    }
  }
  bitmap.PremultiplyAlpha();
}

// 255 at the radius, falling to 0 at kEdge from it.
int EdgeLevel(double offset) { return static_cast<int>((kEdge - offset) / kEdge * 255.0); }

// Bytes are stored in the order blue, green, red, alpha.
void SetPixel(std::uint8_t* p, ColorValue color, int alpha) {
  p[0] = static_cast<std::uint8_t>(BlueOf(color));
  p[1] = static_cast<std::uint8_t>(GreenOf(color));
  p[2] = static_cast<std::uint8_t>(RedOf(color));
  p[3] = static_cast<std::uint8_t>(alpha);
}

// Black at half opacity inside, with a stronger ring at the radius that fades out beyond it. For n
// = 9, distance 1 gives alpha 128, distance 3 gives 215 and distance 4 gives 98. The maximum with
// 128 stops the inner side of the ring from dipping below the fill: distance 2 alone would give
// 19.
void PaintRingMask(Bitmap& bitmap, std::int32_t n) {
  PaintRound(bitmap, n, [](std::uint8_t* p, RoundPixel at) {
    const double d = at.distance;
    const double r = at.radius;
    int alpha = 0;
    if (d > r + kEdge)
      alpha = 0;
    else if (d < r - kEdge)
      alpha = 128;
    else if (d > r)
      alpha = EdgeLevel(d - r);
    else
      alpha = std::max(EdgeLevel(r - d), 128);
    SetPixel(p, 0, alpha);
  });
}

// Fills the middle with the plain colour, darkens it increasingly toward the radius, then
// continues outside as black with falling alpha, so the rim and the soft edge meet as a dark
// outline.
void PaintDisc(Bitmap& bitmap, std::int32_t n, ColorValue color) {
  color = ResolveThemeColor(color);
  PaintRound(bitmap, n, [color](std::uint8_t* p, RoundPixel at) {
    const double d = at.distance;
    const double r = at.radius;
    if (d > r + kEdge)
      SetPixel(p, 0, 0);
    else if (d < r - kEdge)
      SetPixel(p, color, 255);
    else if (d <= r)
      SetPixel(p, DarkenColor(color, EdgeLevel(r - d)), 255);
    else
      SetPixel(p, 0, EdgeLevel(d - r));
  });
}

}  // namespace

void ControlImages::Rebuild(const std::array<ColorValue, 3>& tints, ColorValue firstDisc, ColorValue secondDisc) {
  std::array<ColorValue, 3> resolved{};
  for (std::size_t k = 0; k < tints.size(); ++k) resolved[k] = ResolveThemeColor(tints[k]);
  // Compares resolved colours, so a theme change is noticed even when the caller passes the same
  // tints. The width of slot 0 stands for the whole set of marks.
  if (slots_[0].width == 0 || resolved != tintedWith_) {
    Bitmap body, overlay;
    overlay.LoadResource(kImageMarkOverlay);
    body.LoadResource(kImageMarkBody);
    TintMarks(body, overlay, resolved);
  }
  // The masks use no colour, so once built they stay valid.
  if (slots_[kFirstRingMask].width == 0) BuildRingMasks();
  BuildDiscs(firstDisc, secondDisc);
}

void ControlImages::TintMarks(Bitmap& body, Bitmap& overlay, const std::array<ColorValue, 3>& tints) {
  // Resolved again because this method can be called directly; the stored result is what the next
  // Rebuild compares with.
  for (std::size_t k = 0; k < tints.size(); ++k) tintedWith_[k] = ResolveThemeColor(tints[k]);
  Bitmap largeBody, largeOverlay;
  // The large versions must be made first: the calls below shrink the originals in place, and 13
  // pixels would then be scaled up from 9.
  largeOverlay.ScaleFrom(overlay, {kLargeMark, kLargeMark}, kStandardBlur);
  largeBody.ScaleFrom(body, {kLargeMark, kLargeMark}, kStandardBlur);
  overlay.ScaleTo({kSmallMark, kSmallMark}, kStandardBlur);
  body.ScaleTo({kSmallMark, kSmallMark}, kStandardBlur);
  Bitmap* const bodies[] = {&body, &largeBody};
  Bitmap* const overlays[] = {&overlay, &largeOverlay};
  int slot = 0;
  // The nesting of colour, size and shade produces the slot layout. Colour 1, large, normal is 4 +
  // 2 = slot 6.
  for (const ColorValue tint : tintedWith_) {
    for (int size = 0; size < 2; ++size) {
      for (const ColorValue color : {tint, AdjustColorLightness(tint, kLighterShade)}) {
        Bitmap& image = slots_[static_cast<std::size_t>(slot++)];
        image.CopyFrom(*bodies[size]);
        image.FillColor(color);
        image.Compose({0, 0}, *overlays[size]);
        image.PremultiplyAlpha();
      }
    }
  }
}

void ControlImages::BuildRingMasks() {
  PaintRingMask(slots_[kFirstRingMask], kSmallRound);
  PaintRingMask(slots_[kFirstRingMask + 1], kLargeRound);
}

// Slots 14 and 15 take the first colour, 16 and 17 the second, the small disc before the large
// one.
void ControlImages::BuildDiscs(ColorValue firstDisc, ColorValue secondDisc) {
  PaintDisc(slots_[kFirstDisc], kSmallRound, firstDisc);
  PaintDisc(slots_[kFirstDisc + 1], kLargeRound, firstDisc);
  PaintDisc(slots_[kFirstDisc + 2], kSmallRound, secondDisc);
  PaintDisc(slots_[kFirstDisc + 3], kLargeRound, secondDisc);
}
