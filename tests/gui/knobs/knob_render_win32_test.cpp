// Rendered knobs from the built-in face and mask images: the arc of a value
// away from the origin in its gradient colour, none at the origin, and the
// disc mask.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "gui/bitmap/bitmap.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/knobs/knob_image_cache.h"
#include "gui/skin/skin_bitmaps.h"

namespace {

class KnobRenderTest : public ::testing::Test {
 protected:
  KnobRenderTest() {
    skin->Load();
    for (int i = 0; i < ColorSetup::kGradientSize; ++i)
      colors.paramGradient[static_cast<std::size_t>(i)] = MakeColor(255, 255 - i, 0);
  }

  // Bitmap pixels are premultiplied B, G, R, A, top row first.
  static std::array<int, 4> KnobPixel(Bitmap& b, int x, int y) {
    const std::uint8_t* p = b.GetRows()[y] + 4 * x;
    return {p[0], p[1], p[2], p[3]};
  }
  // Pixels in the square whose colour is close to pure red (entry 255).
  static int RedPixelsIn(Bitmap& b, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const auto p = KnobPixel(b, x, y);
        if (p[3] > 200 && p[2] > 150 && p[1] < 60 && p[0] < 60) ++count;
      }
    return count;
  }

  std::unique_ptr<SkinBitmaps> skin = std::make_unique<SkinBitmaps>();
  ColorSetup colors;
};

}  // namespace

TEST_F(KnobRenderTest, APanKnobShowsItsArcOnlyOnTheSideOfTheValue) {
  const KnobImageKey centre{10, MakeColor(40, 40, 40), 201, 100, 100};
  const KnobImageKey fullLeft{10, MakeColor(40, 40, 40), 201, 100, 0};
  const KnobImageKey fullRight{10, MakeColor(40, 40, 40), 201, 100, 200};
  Bitmap atCentre, atLeft, atRight;
  RenderKnobImageFrom(*skin, atCentre, centre, colors);
  RenderKnobImageFrom(*skin, atLeft, fullLeft, colors);
  RenderKnobImageFrom(*skin, atRight, fullRight, colors);
  ASSERT_EQ(atLeft.Size(), (PixelSize{21, 21}));
  ASSERT_TRUE(atLeft.hasAlpha);
  EXPECT_EQ(RedPixelsIn(atCentre, 0, 0, 21, 21), 0);
  EXPECT_GT(RedPixelsIn(atLeft, 0, 0, 10, 21), 0);
  EXPECT_EQ(RedPixelsIn(atLeft, 11, 0, 21, 21), 0);
  EXPECT_GT(RedPixelsIn(atRight, 11, 0, 21, 21), 0);
  EXPECT_EQ(RedPixelsIn(atRight, 0, 0, 10, 21), 0);
  // The mask leaves the corners clear and the middle opaque.
  EXPECT_EQ(KnobPixel(atLeft, 0, 0), (std::array<int, 4>{0, 0, 0, 0}));
  EXPECT_EQ(KnobPixel(atLeft, 10, 10)[3], 255);
}
