// Generated faces, tab frames and scroll-bar skins drawn through a painter.
#include <gtest/gtest.h>

#include "tests/gui/painter/paint_canvas_win32.h"

#include "gui/images/generated_pixels.h"
#include "gui/images/image_registry.h"

namespace {

constexpr ColorValue kFace = MakeColor(60, 140, 90);

// B, G, R of an opaque premultiplied pixel as it lands on any background.
std::array<int, 3> Opaque(Bitmap& bitmap, int x, int y) {
  // The alpha must be 255 here, because only then do the stored channels reach the canvas unmixed
  // and compare exactly.
  const std::uint8_t* p = PixelBytesAt(bitmap, x, y);
  EXPECT_EQ(p[3], 255) << x << "," << y;
  return {p[0], p[1], p[2]};
}

}  // namespace

TEST(GeneratedImageDraw, FaceAtItsOriginWithinTheClip) {
  ImageRegistry registry;
  SharedRef<GeneratedImage> image = registry.GetGeneratedImage({30, 16}, 5, kFace, 100);
  ASSERT_TRUE(image);
  Canvas canvas({100, 60});
  image->Draw(canvas.painter, {20, 10}, 0, {0, 0, 100, 60});
  // The draw position is the face's corner, not the bitmap's. The bitmap has a margin of 4 around
  // the face, so it starts at (16, 6), and canvas pixel (35, 18) is bitmap pixel (19, 12).
  EXPECT_EQ(canvas.At(35, 18), Opaque(image->normal, 19, 12));
  Canvas highlighted({100, 60});
  image->Draw(highlighted.painter, {20, 10}, 1, {0, 0, 100, 60});
  EXPECT_EQ(highlighted.At(35, 18), Opaque(image->highlighted, 19, 12));
  // Nothing outside the clip, nothing beyond the shadow margin.
  Canvas clipped({100, 60});
  // The clip ends before column 35, so 34 is the last painted column and 36 stays white.
  image->Draw(clipped.painter, {20, 10}, 0, {0, 0, 35, 60});
  EXPECT_EQ(clipped.Grey(36, 18), 255);
  EXPECT_EQ(clipped.Grey(34, 18), canvas.Grey(34, 18));
  Canvas margin({100, 60});
  image->Draw(margin.painter, {20, 10}, 0, {0, 0, 100, 60});
  // A 30 x 16 face has a 38 x 24 bitmap, which covers columns 16 to 53 and rows 6 to 29 here. Each
  // point lies one pixel outside it.
  for (Point p : {Point{15, 18}, Point{35, 5}, Point{54, 18}}) EXPECT_EQ(margin.Grey(p.x, p.y), 255);
}

TEST(GeneratedImageDraw, BottomTabFrameShadowsAboveItsFace) {
  ImageRegistry registry;
  SharedRef<FrameImage> frame = registry.GetFrameImage({20, 10}, 8);
  ASSERT_TRUE(frame);
  Canvas normal({60, 40}), pressed({60, 40});
  frame->Draw(normal.painter, {10, 10}, false, {0, 0, 60, 40});
  frame->Draw(pressed.painter, {10, 10}, true, {0, 0, 60, 40});
  // Row 9 is just above the face. Black at alpha 60 over white leaves 195, and at alpha 48 it
  // leaves 207; one level is allowed for rounding in the blend.
  EXPECT_LE(std::abs(normal.Grey(20, 9) - (255 - 60)), 1);
  EXPECT_LE(std::abs(pressed.Grey(20, 9) - (255 - 48)), 1);
  EXPECT_EQ(pressed.Grey(20, 8), 255);
  EXPECT_EQ(normal.Grey(20, 15), 255) << "the face itself is left to the tab";
}

TEST(ScrollBarSkinDraw, TrackRepeatsItsMiddleAndTheThumbFollowsTheHighlight) {
  ImageRegistry registry;
  SharedRef<ScrollBarSkin> skin = registry.GetScrollBarSkin(false, false, false, 12, kFace);
  ASSERT_TRUE(skin);
  const Rect bar{10, 10, 400, 12};
  const Rect all{0, 0, 440, 40};
  for (int highlighted : {0, static_cast<int>(kScrollThumb)}) {
    Canvas canvas({440, 40});
    // The track must look the same in both passes, while the highlight selects the other thumb
    // bitmap.
    skin->Draw(canvas.painter, bar, 1000, 100, 0, highlighted, all);
    // The middle of the track, far from the ends, shows the track's middle
    // column at every repeat.
    const std::array<int, 3> trackMiddle = Opaque(skin->track, 40, 9);
    // Canvas row 16 is row 6 of the bar, which the skin's bitmaps hold at row 9, below three rows
    // of margin.
    for (int x : {150, 230, 300, 370}) EXPECT_EQ(canvas.At(x, 16), trackMiddle) << x;
    const Rect thumb = skin->ThumbRect(bar, 1000, 100, 0);
    EXPECT_EQ(canvas.At(thumb.x + thumb.width / 2, 16),
              Opaque(skin->thumb[highlighted != 0 ? 1 : 0], 3 + thumb.width / 2, 9));
  }
}
