// The scroll-bar skin's shapes, thumb geometry and hit codes.
#include <gtest/gtest.h>

#include "gui/controls/color_arithmetic.h"
#include "gui/images/generated_pixels.h"
#include "gui/images/scroll_bar_skin.h"

namespace {

ScrollBarSkin BuiltSkin(bool vertical, int thickness, bool squareEnds = false) {
  ScrollBarSkin skin(vertical, squareEnds, false, thickness, MakeColor(120, 130, 140));
  skin.Build();
  return skin;
}

// A horizontal bar whose track (between the buttons) is 212 long for t = 12.
constexpr Rect kBar{3, 3, 212 + 26, 12};
constexpr int kTrackStart = 3 + 13;

}  // namespace

TEST(ScrollBarSkin, ShapesOfThicknessTwelve) {
  const ScrollBarSkin across = BuiltSkin(false, 12);
  EXPECT_EQ(across.ButtonLength(), 18);
  EXPECT_EQ(across.buttonSize, (PixelSize{18, 12}));
  EXPECT_EQ(across.track.Size(), (PixelSize{76 + 6, 12 + 7}));
  for (const Bitmap& b : across.thumb) EXPECT_EQ(b.Size(), (PixelSize{82, 19}));
  for (const Bitmap& b : across.firstButton) EXPECT_EQ(b.Size(), (PixelSize{18, 12}));
  EXPECT_EQ(across.firstButtonShadow.Size(), (PixelSize{24, 20})) << "resampled one pixel higher";
  const ScrollBarSkin upright = BuiltSkin(true, 12);
  EXPECT_EQ(upright.buttonSize, (PixelSize{12, 18}));
  EXPECT_EQ(upright.track.Size(), (PixelSize{12 + 6, 76 + 7}));
  EXPECT_EQ(upright.secondButton[1].Size(), (PixelSize{12, 18}));
  // Thick bars have longer pills.
  EXPECT_EQ(BuiltSkin(false, 40).thumb[0].Size(), (PixelSize{40 + 80 + 6, 47}));
}

TEST(ScrollBarSkin, ThumbFollowsTheVisibleShare) {
  const ScrollBarSkin skin = BuiltSkin(false, 12);
  struct Case {
    std::int64_t range, page, offset;
    int start, length;  // relative to the track
  };
  const Case cases[] = {
      {1000, 100, 0, 0, 32},   {1000, 100, 900, 180, 32},  // range above the travel of 200
      {100, 10, 0, 0, 30},     {100, 10, 90, 182, 30},     // range within it
      {5, 2, 0, 0, 12 + 50},   {5, 2, 1, 0, 12 + 50},      // offsets 0 and 1 both at the start
      {11, 10, 1, 20, 192},                                // one unit beyond the page: the end
      {10, 20, 0, 0, 212},     {1, 1, 0, 0, 212},          // everything visible
  };
  for (const Case& c : cases) {
    const Rect thumb = skin.ThumbRect(kBar, c.range, c.page, c.offset);
    EXPECT_EQ(thumb, (Rect{kTrackStart + c.start, 3, c.length, 12})) << c.range << "/" << c.page << "/" << c.offset;
  }
  const ScrollBarSkin upright = BuiltSkin(true, 12);
  EXPECT_EQ(upright.ThumbRect({3, 3, 12, 238}, 1000, 100, 900), (Rect{3, kTrackStart + 180, 12, 32}));
  EXPECT_EQ(skin.ThumbRect({3, 3, 30, 12}, 100, 10, 0), Rect{}) << "a track shorter than the thickness";
}

TEST(ScrollBarSkin, HitCodesAndTheButtonAlphaRule) {
  ScrollBarSkin skin = BuiltSkin(false, 12);
  const Rect thumb = skin.ThumbRect(kBar, 1000, 100, 500);
  EXPECT_EQ(skin.HitTest(kBar, {2, 8}, 1000, 100, 500), 0);
  EXPECT_EQ(skin.HitTest(kBar, {thumb.x + 5, 8}, 1000, 100, 500), kScrollThumb);
  EXPECT_EQ(skin.HitTest(kBar, {thumb.x - 1, 8}, 1000, 100, 500), kScrollTrackBefore);
  EXPECT_EQ(skin.HitTest(kBar, {thumb.Right(), 8}, 1000, 100, 500), kScrollTrackAfter);
  // Over each button, its own pixels decide: alpha above 20 is the button,
  // anything fainter falls through to the track.
  int buttonPixels = 0, fallThrough = 0;
  for (int pass = 0; pass < 2; ++pass) {
    Bitmap& button = pass == 0 ? skin.firstButton[0] : skin.secondButton[0];
    const int left = pass == 0 ? kBar.x : kBar.Right() - 18;
    const int code = pass == 0 ? kScrollFirstButton : kScrollSecondButton;
    for (int y = 0; y < 12; ++y) {
      for (int x = 0; x < 18; ++x) {
        const bool solid = PixelBytesAt(button, x, y)[3] > 20;
        const int hit = skin.HitTest(kBar, {left + x, kBar.y + y}, 1000, 100, 0);
        if (solid) {
          EXPECT_EQ(hit, code) << x << "," << y;
          ++buttonPixels;
        } else {
          EXPECT_NE(hit, code) << x << "," << y;
          EXPECT_NE(hit, 0);
          ++fallThrough;
        }
      }
    }
  }
  EXPECT_GT(buttonPixels, 0);
  EXPECT_GT(fallThrough, 0) << "the hollows and the rounded ends let clicks through";
  // The hollow sits at the inner end, in the middle row.
  EXPECT_LE(PixelBytesAt(skin.firstButton[0], 12, 6)[3], 20);
  EXPECT_GT(PixelBytesAt(skin.firstButton[0], 11, 6)[3], 20);
  EXPECT_EQ(PixelBytesAt(skin.firstButton[0], 0, 0)[3], 128) << "outer corner pixels";
  EXPECT_EQ(PixelBytesAt(skin.secondButton[0], 17, 11)[3], 128);
}

TEST(ScrollBarSkin, TrackEndsFollowTheStyle) {
  ScrollBarSkin round = BuiltSkin(false, 12);
  ScrollBarSkin square = BuiltSkin(false, 12, true);
  // The track's shape begins at (3, 3): its corner is cut only when round.
  EXPECT_LT(PixelBytesAt(round.track, 3, 3)[3], PixelBytesAt(square.track, 3, 3)[3]);
  EXPECT_EQ(PixelBytesAt(square.track, 3, 3)[3], 255);
  // Square-ended bars cut their buttons from the pill's straight middle.
  EXPECT_GT(PixelBytesAt(square.firstButton[0], 0, 6)[3], 20);
  EXPECT_EQ(PixelBytesAt(square.firstButton[0], 1, 0)[3], 255);
  EXPECT_LT(PixelBytesAt(round.firstButton[0], 1, 0)[3], 255);
}
