// A Start page tile on screen: the plus sign of the new-project tile over
// the panel colour, the open frame around the picture and the pressed tint.
#include <gtest/gtest.h>

#include "gui/controls/system_colors.h"
#include "gui/controls/theme_palette.h"
#include "gui/skin/skin_bitmaps.h"
#include "tests/gui/painter/paint_canvas_win32.h"

#include "gui/controls/system_colors.h"
#include "gui/controls/theme_palette.h"
#include "gui/skin/skin_bitmaps.h"
#include "pages/start/project_tile.h"

namespace {

// The tile's picture rectangle is (10, 10, 80, 64) with the spacing 5.
struct PaintedTile {
  explicit PaintedTile(bool open, bool pressed = false, const wchar_t* name = L"") {
    // The tile paints with the skin and the system's colours, whichever
    // test ran before.
    ProgramSkin().Load();
    ReadSystemColors();
    CurrentThemePalette().CopySystemColorsToTheme();
    ProjectTile tile(5);
    tile.SetRect({10, 10, 80, 64});
    tile.open = open;
    tile.name = name;
    if (*name != 0) tile.path = L"C:\\Projects\\Song.tvk";
    canvas.painter.SetWidgetRect(tile.RectRef());
    const Rect all{0, 0, tile.RectRef().width, tile.RectRef().height};
    tile.Paint(canvas.painter, all);
    if (pressed) {
      WidgetEvent down{kEventLeftButton, 0, 40, 30};
      tile.OnLeftDown(down);
    }
    tile.PaintOver(canvas.painter, all);
  }
  // Pixels of the picture's rows [top, bottom) unlike the panel colour.
  int Marked(int top, int bottom) {
    const auto panel = canvas.At(11, 11);
    int marked = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = 10; x < 90; ++x) marked += canvas.At(x, y) != panel ? 1 : 0;
    return marked;
  }
  Canvas canvas{{120, 100}};
};

}  // namespace

TEST(ProjectTilePaint, PlusSignFrameAndPressedTint) {
  PaintedTile closed(false);
  // In canvas coordinates the picture spans (10, 10)..(89, 73); the plus sign spans 26..57 up and down.
  const auto panel = closed.canvas.At(15, 15);
  EXPECT_NE(closed.canvas.At(50, 42), panel) << "the plus sign";
  EXPECT_NE(closed.canvas.At(50, 28), panel) << "the plus sign's upright, h/2 high";
  EXPECT_EQ(closed.canvas.At(50, 12), panel) << "above the plus sign";
  EXPECT_EQ(closed.canvas.At(20, 25), panel);

  PaintedTile open(true);
  EXPECT_EQ(open.canvas.At(15, 15), panel) << "the frame stays outside the picture";
  EXPECT_NE(open.canvas.At(7, 40), closed.canvas.At(7, 40)) << "the open frame left of the picture";
  EXPECT_EQ(open.canvas.At(2, 40), closed.canvas.At(2, 40)) << "nothing beyond the frame";

  PaintedTile pressed(false, true);
  EXPECT_NE(pressed.canvas.At(20, 25), panel) << "the pressed tint";

  // The name sits in a strip along the bottom; a name far too long for the
  // tile is shortened and stays inside it.
  PaintedTile named(false, false, L"Song");
  EXPECT_GT(named.Marked(50, 74), 0);
  EXPECT_EQ(named.Marked(10, 40), 0);
  PaintedTile longName(false, false, L"A very long project name that cannot fit");
  EXPECT_GT(longName.Marked(50, 74), 0);
  EXPECT_EQ(longName.Marked(10, 40), 0);
  EXPECT_EQ(longName.canvas.At(92, 65), named.canvas.At(92, 65)) << "nothing right of the picture";
}
