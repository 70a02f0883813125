/*
 * Computes button faces pixel by pixel and builds the finished bitmaps from them. BuildFace picks
 * the flat or the glossy path by kind and returns a face with straight alpha.
 * GeneratedImage::Build puts that face and a lighter one over their shadows, derives the gloss
 * from the face for glossy kinds, and premultiplies only at the end, because the steps before it
 * work on straight alpha.
 */
#include "gui/images/generated_image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "gui/controls/color_arithmetic.h"
#include "gui/images/generated_pixels.h"

namespace {

constexpr std::int32_t kLastKind = 10;
constexpr std::uint8_t kFlatShadowStrength = 160;
constexpr std::uint8_t kGlossyShadowStrength = 128;
constexpr std::uint8_t kOverlayStrength = 224;
constexpr int kGlowLightness = 80;

// Rounds towards minus infinity, where plain division rounds towards 0: -3 / 2 gives -2, not -1.
// AddGlow passes a negative a when the glow is wider than the face.
int FloorDivide(int a, int b) { return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0); }

unsigned RoundedCorners(std::int32_t kind) {
  switch (kind) {
    case 0:
    case 7:
      return kCornersAll;
    case 1:
      return kCornersLeft;
    case 2:
      return kCornersRight;
    case 3:
      return kCornersTop;
    case 4:
      return kCornersBottom;
    default:
      return 0;
  }
}

void MaskCorners(Bitmap& face, std::int32_t kind, std::int32_t roundness) {
  const unsigned corners = RoundedCorners(kind);
  // Kinds without rounded corners keep the alphas they already have.
  if (corners == 0) return;
  ApplyCornerMask(face, CornerMaskBox(face.Size(), roundness), CornerMaskRadius(face.Size(), roundness), corners);
}

Bitmap FlatFace(PixelSize size, std::int32_t kind, ColorValue color, std::int32_t roundness) {
  Bitmap face;
  face.Create(size, 32, true);
  const bool swapped = kind == 6;
  face.FillGradient(AdjustColorLightness(color, 15), AdjustColorLightness(color, swapped ? -10 : 10),
                    AdjustColorLightness(color, swapped ? 10 : -10), AdjustColorLightness(color, -15));
  // This must come before MaskCorners, which overwrites the corners it rounds. Corners that are
  // not rounded, or whose mask box is 0 pixels, keep the half-transparent 128.
  SetCornerPixelsAlpha(face, kCornersAll, 128);
  MaskCorners(face, kind, roundness);
  return face;
}

// How much narrower than the face its glow and gloss are.
int GlossInset(PixelSize size, std::int32_t kind) {
  if (kind != kFirstGlossyKind) return 2;
  const int inset = std::min(size.width, size.height) / 3;
  // An even inset splits equally between both sides: a smaller side of 33 gives 11, lowered to 10,
  // so 5 on each side.
  return inset % 2 != 0 ? inset - 1 : inset;
}

// A light glow rising from the face's bottom, strongest at its foot.
void AddGlow(Bitmap& face, std::int32_t kind, ColorValue color) {
  const int w = face.width, h = face.height;
  // The glow takes its outline from the face's alpha, so the face must already be masked. The
  // border of 4 pixels leaves the blur room to spread.
  Bitmap glow = PlacedOnCanvas(face, {4, 4}, {w + 8, h + 8});
  glow.ScaleTo({w + 8 - GlossInset(face.Size(), kind), (h + 8) / 2}, 3.0);
  if (glow.IsEmpty()) return;
  const ColorValue glowColor = AdjustColorLightness(color, kGlowLightness);
  const int m = glow.height;
  ForEachPixel(glow, [&](int, int y, std::uint8_t* p) {
    SetPixelColor(p, glowColor);
    const int k = y + 1;
    // The alpha grows with the square of the row number: with m = 14, row 6 (k = 7) keeps a
    // quarter and the last row keeps all of it.
    p[3] = static_cast<std::uint8_t>(k * k * p[3] / (m * m));
  });
  // Centres the glow and sets its last row on the face's last row, or one row lower for faces
  // under 20 high.
  face.Compose({FloorDivide(w - glow.width, 2), h - m + (h < 20 ? 1 : 0)}, glow);
}

// Up to 30 lightness steps darker along the edges, most at the top.
void DarkenEdges(Bitmap& face) {
  const int w = face.width, h = face.height;
  const double b = (std::min(w, h) - 1) / 2.0;
  // A face one pixel thick has b = 0, which would be a division by zero below.
  if (b <= 0.0) return;
  ForEachPixel(face, [&](int x, int y, std::uint8_t* p) {
    const int e = std::min({x, w - 1 - x, y, h - 1 - y});
    // q is 1 on the edge and falls to 0 in the middle. On a 41 x 41 face b is 20, so only pixels
    // with e below 3 are darkened.
    const double q = (b - e) / b;
    if (q <= 0.85) return;
    // The factor (h - y) / h weakens the effect downwards: an edge pixel halfway down gets about
    // 15 steps.
    const int darker = static_cast<int>(std::floor((h - y) * 200.0 * (q - 0.85) / h));
    SetPixelColor(p, AdjustColorLightness(PixelColor(p), -darker));
  });
}

Bitmap GlossyFace(PixelSize size, std::int32_t kind, ColorValue color, std::int32_t roundness) {
  Bitmap face;
  face.Create(size, 32, true);
  if (face.IsEmpty()) return face;
  std::vector<ColorValue> rowColors(static_cast<std::size_t>(size.height));
  for (int i = 0; i < size.height; ++i) {
    // Lightness runs from -15 in the top row to +15 in the bottom row. A single row would divide
    // by zero and takes step 0.
    const int step = size.height > 1 ? 30 * i / (size.height - 1) : 0;
    rowColors[static_cast<std::size_t>(i)] = AdjustColorLightness(color, step - 15);
  }
  ForEachPixel(face, [&](int, int y, std::uint8_t* p) {
    SetPixelColor(p, rowColors[static_cast<std::size_t>(y)]);
    p[3] = 255;
  });
  MaskCorners(face, kind, roundness);
  AddGlow(face, kind, color);
  // The glow was composited over the rounded corners, so the mask's alphas are written once more.
  if (kind == kFirstGlossyKind)
    MaskCorners(face, kind, roundness);
  else
    DarkenEdges(face);
  return face;
}

// The face at (4, 4) over its own black shadow, resampled to shadowSize.
Bitmap Shadowed(Bitmap& face, PixelSize shadowSize, double blur, std::uint8_t strength) {
  const PixelSize canvas{face.width + 8, face.height + 8};
  Bitmap shadow = BlackShadowOf(face, {4, 4}, canvas, shadowSize, blur);
  Bitmap result;
  result.Create(canvas, 32, true);
  result.Clear();
  result.CopyRect({0, 0}, shadow, strength);
  result.Compose({4, 4}, face);
  return result;
}

// A white gloss over the upper half, fading downwards.
Bitmap Overlay(Bitmap& face, std::int32_t kind) {
  const int w = face.width, h = face.height;
  Bitmap overlay;
  overlay.Create(face.Size(), 32, true);
  overlay.Clear();
  Bitmap gloss;
  const PixelSize glossSize{w - GlossInset(face.Size(), kind), h / 2};
  // A face one pixel high has no upper half, so its overlay stays fully transparent.
  if (glossSize.width <= 0 || glossSize.height <= 0) return overlay;
  gloss.ScaleFrom(face, glossSize, kStandardBlur);
  const int m = gloss.height;
  ForEachPixel(gloss, [&](int, int k, std::uint8_t* p) {
    SetPixelColor(p, MakeColor(255, 255, 255));
    // The mirror of the glow's fade: the top row keeps its alpha, and halfway down a quarter is
    // left.
    p[3] = static_cast<std::uint8_t>((m - k) * (m - k) * p[3] / (m * m));
  });
  overlay.CopyRect({FloorDivide(w - gloss.width, 2), kind == kLastKind || h < 20 ? 1 : 2}, gloss, kOverlayStrength);
  return overlay;
}

}  // namespace

Bitmap BuildFace(PixelSize size, std::int32_t kind, ColorValue color, std::int32_t roundness) {
  // The empty bitmap for an unknown kind makes Build return before it touches its own bitmaps.
  if (kind < 0 || kind > kLastKind) return {};
  return kind < kFirstGlossyKind ? FlatFace(size, kind, color, roundness) : GlossyFace(size, kind, color, roundness);
}

void GeneratedImage::Build() {
  Bitmap face = BuildFace(size, kind, color, roundness);
  if (face.IsEmpty()) return;
  const bool glossy = kind >= kFirstGlossyKind;
  const std::uint8_t strength = glossy ? kGlossyShadowStrength : kFlatShadowStrength;
  const int w = size.width, h = size.height;
  // The normal shadow is stretched one row beyond the canvas height, which draws it slightly
  // downwards. The highlighted one keeps the canvas size and gets less blur.
  normal = Shadowed(face, {w + 8, h + 9}, 2.5, strength);
  Bitmap light = BuildFace(size, kind, AdjustColorLightness(color, 10), roundness);
  highlighted = Shadowed(light, {w + 8, h + 8}, 2.0, strength);
  if (glossy) overlay = Overlay(face, kind);
  normal.PremultiplyAlpha();
  highlighted.PremultiplyAlpha();
  overlay.PremultiplyAlpha();
}
