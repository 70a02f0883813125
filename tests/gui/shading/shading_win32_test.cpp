// The depth shades drawn through a painter: blended black, tinted opaque.
#include <gtest/gtest.h>

#include "tests/gui/painter/paint_canvas_win32.h"

#include <cstdlib>

#include "gui/controls/owner_drawn_static.h"
#include "gui/shading/shading.h"

namespace {

const Rect kWhole{0, 0, 64, 48};
constexpr ColorValue kWhite = MakeColor(255, 255, 255);

// Black at alpha a over white, as an alpha blend gives it (within one step).
void ExpectBlackOverWhite(Canvas& canvas, int x, int y, int alpha) {
  // A shade of alpha 160 should leave grey 95, and 94 to 96 pass, since blending may round either
  // way.
  EXPECT_LE(std::abs(canvas.Grey(x, y) - (255 - alpha)), 1) << x << "," << y << " alpha " << alpha;
}

}  // namespace

TEST(Shading, TintedSoftShadowOverWhite) {
  Canvas canvas({64, 48});
  // The rectangle is x, y, width, height, so it covers columns 10 to 39 and rows 10 to 29. The
  // expected pixels below follow from those bounds.
  const Rect r{10, 10, 30, 20};
  DrawTintedSoftShadow(canvas.painter, kShadeAllSides, r, kWhole, kWhite);
  struct Pixel {
    int x, y, grey;
  };
  // Down column 20 the greys run 111, 159, 223, 255: the top shade is three rows deep and row 13
  // is untouched. In the corner (10, 10) the left shade darkens the top one further, from 111 to
  // 62.
  const Pixel listed[] = {{20, 10, 111}, {10, 10, 62},  {20, 11, 159}, {20, 12, 223}, {20, 13, 255},
                          {11, 12, 195}, {39, 10, 69},  {38, 20, 223}, {20, 29, 191}, {10, 29, 107},
                          {39, 29, 119}, {9, 9, 255}};
  for (const Pixel& p : listed) {
    const std::array<int, 3> bgr = canvas.At(p.x, p.y);
    EXPECT_EQ(bgr, (std::array<int, 3>{p.grey, p.grey, p.grey})) << p.x << "," << p.y;
  }
  EXPECT_EQ(canvas.painter.Color(), DarkenColor(kWhite, 88)) << "the last colour drawn stays current";
}

TEST(Shading, TintedChannelsDarkenEachOnItsOwn) {
  Canvas canvas({64, 48});
  // At gives blue first, then green and red. The products are truncated before they are
  // subtracted: 30 * 144 / 255 is 16 and 200 * 144 / 255 is 112.
  DrawTintedSoftShadow(canvas.painter, kShadeTop, {4, 4, 20, 10}, kWhole, MakeColor(100, 200, 30));
  // Red 100 under alpha 144 becomes 100 - 14400 / 255 = 44.
  EXPECT_EQ(canvas.At(10, 4), (std::array<int, 3>{30 - 16, 200 - 112, 44}));
  // Palette references are resolved.
  Canvas themed({64, 48});
  DrawTintedEdgeShade(themed.painter, kShadeTop, {4, 4, 20, 10}, kWhole, ThemeColorRef(ThemePalette::kText));
  EXPECT_EQ(themed.painter.Color(), DarkenColor(ResolveThemeColor(ThemeColorRef(ThemePalette::kText)), 96));
}

TEST(Shading, NoTintDrawsLikeTheBlackRoutine) {
  using Draw = void (*)(Painter&, std::int32_t, const Rect&, const Rect&);
  using DrawTinted = void (*)(Painter&, std::int32_t, const Rect&, const Rect&, ColorValue);
  const std::pair<Draw, DrawTinted> pairs[] = {{&DrawSmallDropShadow, &DrawTintedSmallDropShadow},
                                               {&DrawSoftShadow, &DrawTintedSoftShadow}};
  const Rect r{12, 8, 30, 25};
  for (const auto& [black, tinted] : pairs) {
    Canvas a({64, 48}), b({64, 48});
    black(a.painter, kShadeAllSides, r, kWhole);
    // Without a tint the tinted routine has to match the black one over the whole canvas and also
    // leave black as the painter's colour.
    tinted(b.painter, kShadeAllSides, r, kWhole, kShadeNoTint);
    EXPECT_EQ(a.Snapshot(), b.Snapshot());
    EXPECT_EQ(b.painter.Color(), 0u);
  }
}

TEST(Shading, BlackShadesBlendOverWhatIsThere) {
  Canvas canvas({64, 48});
  const Rect r{10, 10, 30, 20};
  DrawDropShadow(canvas.painter, kShadeAllSides, r, kWhole);
  // Bottom() is one past the last row, here 30, so this is the first row under the rectangle;
  // alpha 160 leaves about 95.
  ExpectBlackOverWhite(canvas, 20, r.Bottom(), 160);
  ExpectBlackOverWhite(canvas, r.x - 1, r.Bottom(), 112);
  ExpectBlackOverWhite(canvas, r.Right() + 2, 15, 32);
  EXPECT_EQ(canvas.Grey(20, 20), 255) << "nothing inside";
  // Inside shades blend twice where their sides cross.
  Canvas inside({64, 48});
  DrawEdgeShade(inside.painter, kShadeAllSides, r, kWhole);
  // One pass at alpha 64 leaves 191. The second at 96 takes off 191 * 96 / 255 = 71 and leaves
  // 120. Two blends can each round by one, hence the tolerance of 2.
  const int once = 255 - 64;
  EXPECT_LE(std::abs(inside.Grey(r.x, r.y) - (once - once * 96 / 255)), 2);
  // Clipped away entirely.
  Canvas clipped({64, 48});
  // The clip starts at column 40, exactly where the rectangle ends. The soft shadow lies inside
  // and disappears, while the right side of the drop shadow lies outside and still shows.
  DrawSoftShadow(clipped.painter, kShadeAllSides, r, {40, 0, 24, 48});
  DrawDropShadow(clipped.painter, kShadeAllSides, r, {40, 0, 24, 48});
  ExpectBlackOverWhite(clipped, r.Right(), 15, 128);
  EXPECT_EQ(clipped.Grey(r.Right() - 1, 15), 255);
}

TEST(Shading, OwnerDrawnStaticShadesItsInside) {
  Canvas canvas({64, 48});
  OwnerDrawnStatic statik;
  statik.SetColor(kWhite);
  statik.Paint(canvas.painter, {0, 0, 40, 20});
  // Alphas 144 at the top and 64 at the bottom are the strengths behind greys 111 and 191 in the
  // soft shadow test above.
  ExpectBlackOverWhite(canvas, 20, 0, 144);
  ExpectBlackOverWhite(canvas, 20, 19, 64);
  EXPECT_EQ(canvas.Grey(20, 10), 255);
}
