// Generated faces and tab frames: corner masks, face colours, shadows,
// gloss and the frame shadow's alphas.
#include <gtest/gtest.h>

#include <algorithm>

#include "gui/controls/color_arithmetic.h"
#include "gui/images/frame_image.h"
#include "gui/images/generated_image.h"
#include "gui/images/generated_pixels.h"
#include "gui/images/image_registry.h"

namespace {

constexpr ColorValue kBlue = MakeColor(40, 90, 200);

int FaceAlpha(Bitmap& bitmap, int x, int y) { return PixelBytesAt(bitmap, x, y)[3]; }

GeneratedImage Built(PixelSize size, int kind, int roundness) {
  GeneratedImage image;
  image.size = size;
  image.kind = kind;
  image.color = kBlue;
  image.roundness = roundness;
  image.Build();
  return image;
}

// The columns and rows that hold any alpha.
Rect OpaqueBounds(Bitmap& bitmap) {
  int left = bitmap.width, top = bitmap.height, right = -1, bottom = -1;
  ForEachPixel(bitmap, [&](int x, int y, std::uint8_t* p) {
    if (p[3] == 0) return;
    left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
  });
  return {left, top, right - left + 1, bottom - top + 1};
}

}  // namespace

TEST(CornerMask, BoxRadiusAndAlphas) {
  EXPECT_EQ(CornerMaskBox({40, 20}, 100), 10);
  EXPECT_DOUBLE_EQ(CornerMaskRadius({40, 20}, 100), 9.5);
  EXPECT_EQ(CornerMaskBox({20, 40}, 50), 5);
  EXPECT_EQ(CornerMaskBox({40, 20}, 0), 0);
  // The corner pixel itself empties once the radius reaches 1 / (sqrt 2 - 1).
  EXPECT_GT(CornerMaskAlpha(0, 0, 2.3), 0);
  EXPECT_EQ(CornerMaskAlpha(0, 0, 2.5), 0);
  EXPECT_EQ(CornerMaskAlpha(3, 3, 9.5), 255);
  EXPECT_EQ(CornerMaskAlpha(0, 1, 2.0), 228);  // 255 * log10(9 * (1 - (sqrt 5 - 2)) + 1)
}

TEST(GeneratedFace, GradientCornersAndRoundedCornersByKind) {
  const PixelSize size{40, 20};
  struct Case {
    int kind;
    unsigned rounded;
  };
  const Case cases[] = {{0, kCornersAll},  {1, kCornersLeft}, {2, kCornersRight}, {3, kCornersTop},
                        {4, kCornersBottom}, {5, 0},          {6, 0}};
  for (const Case& c : cases) {
    Bitmap face = BuildFace(size, c.kind, kBlue, 100);
    const struct {
      unsigned bit;
      int x, y;
    } corners[] = {{kCornerTopLeft, 0, 0}, {kCornerTopRight, 39, 0}, {kCornerBottomLeft, 0, 19},
                   {kCornerBottomRight, 39, 19}};
    for (const auto& corner : corners)
      EXPECT_EQ(FaceAlpha(face, corner.x, corner.y), (c.rounded & corner.bit) != 0 ? 0 : 128)
          << "kind " << c.kind << " corner " << corner.bit;
    EXPECT_EQ(FaceAlpha(face, 20, 10), 255);
  }
  // Roundness 0 keeps only the half-transparent corner pixels.
  Bitmap square = BuildFace(size, 0, kBlue, 0);
  EXPECT_EQ(FaceAlpha(square, 0, 0), 128);
  EXPECT_EQ(FaceAlpha(square, 1, 0), 255);
  // The diagonal gradient, and kind 6 with the off-diagonal corners swapped.
  Bitmap plain = BuildFace(size, 5, kBlue, 100);
  Bitmap swapped = BuildFace(size, 6, kBlue, 100);
  EXPECT_EQ(PixelColor(PixelBytesAt(plain, 0, 0)), AdjustColorLightness(kBlue, 15));
  EXPECT_EQ(PixelColor(PixelBytesAt(plain, 39, 0)), AdjustColorLightness(kBlue, 10));
  EXPECT_EQ(PixelColor(PixelBytesAt(plain, 0, 19)), AdjustColorLightness(kBlue, -10));
  EXPECT_EQ(PixelColor(PixelBytesAt(plain, 39, 19)), AdjustColorLightness(kBlue, -15));
  EXPECT_EQ(PixelColor(PixelBytesAt(swapped, 39, 0)), AdjustColorLightness(kBlue, -10));
  EXPECT_EQ(PixelColor(PixelBytesAt(swapped, 0, 19)), AdjustColorLightness(kBlue, 10));
}

TEST(GeneratedFace, GlossyRowsRunFromDarkToLightUnderTheGlow) {
  Bitmap face = BuildFace({30, 40}, 9, kBlue, 100);
  // Row 8, above the glow and away from the edges: Lightness 30 * 8 / 39 - 15.
  EXPECT_EQ(PixelColor(PixelBytesAt(face, 15, 8)), AdjustColorLightness(kBlue, -9));
  // The top edge is darkened by 30 more.
  EXPECT_EQ(PixelColor(PixelBytesAt(face, 15, 0)), AdjustColorLightness(AdjustColorLightness(kBlue, -15), -30));
  // The glow lightens the lower half.
  EXPECT_GT(RgbToHsl(PixelColor(PixelBytesAt(face, 15, 36))).lightness,
            RgbToHsl(AdjustColorLightness(kBlue, 15)).lightness);
  for (int x : {0, 29}) EXPECT_EQ(FaceAlpha(face, x, 0), 255) << "kinds 8 to 10 have square corners";
}

TEST(GeneratedImage, BitmapSizesShadowAndGloss) {
  GeneratedImage flat = Built({40, 20}, 0, 100);
  EXPECT_EQ(flat.normal.Size(), (PixelSize{48, 28}));
  EXPECT_EQ(flat.highlighted.Size(), (PixelSize{48, 28}));
  EXPECT_TRUE(flat.overlay.IsEmpty());
  // The face sits opaque at (4, 4), premultiplied; a soft shadow lies
  // around it, deeper below than above.
  EXPECT_EQ(FaceAlpha(flat.normal, 24, 14), 255);
  Bitmap face = BuildFace({40, 20}, 0, kBlue, 100);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(PixelBytesAt(flat.normal, 24, 14)[c], PixelBytesAt(face, 20, 10)[c] * 255 >> 8);
  EXPECT_GT(FaceAlpha(flat.normal, 24, 25), FaceAlpha(flat.normal, 24, 2));
  EXPECT_GT(FaceAlpha(flat.normal, 24, 25), 0);
  EXPECT_EQ(PixelBytesAt(flat.normal, 24, 25)[0], 0) << "the shadow is black";
  EXPECT_EQ(FaceAlpha(flat.normal, 0, 0), 0);
  // The highlighted face is lighter.
  EXPECT_GT(RgbToHsl(PixelColor(PixelBytesAt(flat.highlighted, 24, 14))).lightness,
            RgbToHsl(PixelColor(PixelBytesAt(flat.normal, 24, 14))).lightness);

  // A kind-7 face of 30 x 12 narrows its gloss by 4: 26 columns from x = 2,
  // six rows from y = 1 (the face is under 20 high).
  GeneratedImage glossy = Built({30, 12}, 7, 100);
  ASSERT_EQ(glossy.overlay.Size(), (PixelSize{30, 12}));
  const Rect gloss = OpaqueBounds(glossy.overlay);
  EXPECT_GE(gloss.x, 2);
  EXPECT_LE(gloss.Right(), 28);
  EXPECT_EQ(gloss.y, 1);
  EXPECT_LE(gloss.Bottom(), 7);
  EXPECT_LE(FaceAlpha(glossy.overlay, 15, 1), 224);
  EXPECT_GT(FaceAlpha(glossy.overlay, 15, 1), FaceAlpha(glossy.overlay, 15, 5)) << "fading downwards";
  // A taller face starts its gloss at y = 2 except for kind 10.
  GeneratedImage tall = Built({30, 24}, 8, 100);
  GeneratedImage tallFlatTop = Built({30, 24}, 10, 100);
  EXPECT_EQ(OpaqueBounds(tall.overlay).y, 2);
  EXPECT_EQ(OpaqueBounds(tallFlatTop.overlay).y, 1);
}

TEST(GeneratedImage, OnePixelFacesAndUnknownKinds) {
  for (int kind = 0; kind <= 10; ++kind) {
    for (PixelSize size : {PixelSize{1, 1}, PixelSize{1, 9}, PixelSize{9, 1}, PixelSize{2, 2}}) {
      GeneratedImage image = Built(size, kind, 100);
      EXPECT_EQ(image.normal.Size(), (PixelSize{size.width + 8, size.height + 8})) << kind;
    }
  }
  EXPECT_TRUE(Built({10, 10}, 11, 100).normal.IsEmpty());
  EXPECT_TRUE(Built({10, 10}, -1, 100).normal.IsEmpty());
}

TEST(FrameImage, ShadowAlphasOfTheNormalAndThePressedTab) {
  Bitmap normal, pressed;
  for (Bitmap* b : {&normal, &pressed}) {
    b->Create({10 + 8, 6 + 3}, 32, true);
    b->Clear();
  }
  FrameImage::PaintShadow(normal, true);
  FrameImage::PaintShadow(pressed, false);
  struct Pixel {
    int x, y, normal, pressed;
  };
  // Face columns 4..13, rows 3..8; side columns k = 0..3 at 3 - k and 14 + k.
  const Pixel listed[] = {
      {8, 0, 8, 0},     {8, 1, 34, 0},    {8, 2, 60, 48},   {8, 5, 0, 0},      // above and inside
      {3, 4, 112, 103}, {2, 4, 86, 28},   {14, 4, 112, 103},  {17, 4, 34, 0},    // beside face row 1
      {3, 8, 72, 70},    {0, 8, 0, 0},                                          // the last face row
      {3, 3, 86, 112},  {1, 3, 53, 0},    {16, 3, 53, 0},   {3, 0, 8, 0},      // the top ends
      {3, 2, 60, 48},   {2, 2, 53, 21},   {3, 5, 102, 95}};
  for (const Pixel& p : listed) {
    EXPECT_EQ(FaceAlpha(normal, p.x, p.y), p.normal) << "normal " << p.x << "," << p.y;
    EXPECT_EQ(FaceAlpha(pressed, p.x, p.y), p.pressed) << "pressed " << p.x << "," << p.y;
  }
  ForEachPixel(normal, [](int, int, std::uint8_t* p) { EXPECT_EQ(p[0] | p[1] | p[2], 0); });
}

TEST(FrameImage, OnlyBottomTabsCastAShadow) {
  ImageRegistry registry;
  for (int side : {1, 2, 4, 8}) {
    SharedRef<FrameImage> frame = registry.GetFrameImage({20, 10}, side);
    ASSERT_TRUE(frame);
    int opaque = 0;
    ForEachPixel(frame->normal, [&](int, int, std::uint8_t* p) { opaque += p[3] != 0; });
    EXPECT_EQ(opaque != 0, side == 8) << side;
  }
}
