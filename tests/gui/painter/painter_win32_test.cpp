// Painter pixels on off-screen DIB sections.
#include <windows.h>

#include <gtest/gtest.h>

#include "gui/controls/color_arithmetic.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "gui/bitmap/bitmap.h"
#include "gui/painter/drag_image_overlay.h"
#include "gui/painter/painter.h"
#include "tests/gui/painter/paint_canvas_win32.h"

namespace {

const Rect kAll{0, 0, kCanvasWidth, kCanvasHeight};

// A DIB selected into a DC of the test's own, lent to a painter as a window
// DC would be (so that back buffers are allowed).
class BorrowedSurface {
 public:
  BorrowedSurface() {
    dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 64, 32, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&pixels), nullptr, 0);
    previous = SelectObject(dc, bitmap);
    std::memset(pixels, 0xFF, 64 * 32 * 4);
  }
  ~BorrowedSurface() {
    SelectObject(dc, previous);
    ::DeleteObject(bitmap);
    DeleteDC(dc);
  }
  int Grey(int x, int y) {
    GdiFlush();
    return pixels[((31 - y) * 64 + x) * 4 + 1];
  }

  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ previous = nullptr;
  std::uint8_t* pixels = nullptr;
};

}  // namespace

TEST(Painter, AlphaFillBlendsOverTheWholeRectangleAcrossTiles) {
  Canvas canvas;
  canvas.painter.FillRect({10, 20, 600, 300}, 128);
  // Black at 128 over white: 255 * 127 / 255.
  for (auto [x, y] : std::vector<std::pair<int, int>>{{10, 20}, {265, 275}, {266, 276}, {609, 319}, {522, 300}})
    EXPECT_NEAR(canvas.Grey(x, y), 127, 1) << x << "," << y;
  for (auto [x, y] : std::vector<std::pair<int, int>>{{9, 20}, {610, 100}, {100, 320}, {100, 19}})
    EXPECT_EQ(canvas.Grey(x, y), 255) << x << "," << y;
}

TEST(Painter, FramesOfThreePixelsAndThinFramesFilled) {
  Canvas canvas;
  canvas.painter.DrawFrame({5, 5, 3, 3}, MakeColor(0, 0, 0), kAll);
  int drawn = 0;
  for (int y = 4; y < 9; ++y)
    for (int x = 4; x < 9; ++x) drawn += canvas.Grey(x, y) == 0;
  EXPECT_EQ(drawn, 8);
  EXPECT_EQ(canvas.Grey(6, 6), 255);

  canvas.painter.DrawFrame({20, 5, 2, 10}, MakeColor(0, 0, 0), kAll);
  for (int y = 5; y < 15; ++y) EXPECT_EQ(canvas.Grey(20, y) + canvas.Grey(21, y), 0);

  canvas.painter.DrawThickFrame({40, 5, 6, 6}, MakeColor(0, 0, 0), {40, 5, 6, 3});  // clipped to its top half
  EXPECT_EQ(canvas.Grey(40, 6), 0);
  EXPECT_EQ(canvas.Grey(42, 7), 255);  // inside the two-pixel ring
  EXPECT_EQ(canvas.Grey(40, 9), 255);  // clipped away
}

TEST(Painter, AntialiasedLinePixelsAndClipping) {
  Canvas whole;
  whole.painter.DrawLine({10, 10}, {20, 13}, kAll, false);
  // Black over white at alpha a leaves 255 - a.
  EXPECT_NEAR(whole.Grey(11, 10), 255 - 179, 1);
  EXPECT_NEAR(whole.Grey(11, 11), 255 - 76, 1);
  EXPECT_NEAR(whole.Grey(14, 11), 255 - 204, 1);
  EXPECT_NEAR(whole.Grey(19, 13), 255 - 179, 1);
  EXPECT_EQ(whole.Grey(10, 10), 0);
  EXPECT_EQ(whole.Grey(20, 13), 255);

  Canvas clipped;
  const Rect clip{13, 0, 5, 100};
  clipped.painter.DrawLine({10, 10}, {20, 13}, clip, false);
  for (int y = 8; y < 16; ++y)
    for (int x = 8; x < 23; ++x) {
      const bool inside = x >= clip.x && x < clip.Right();
      EXPECT_EQ(clipped.Grey(x, y), inside ? whole.Grey(x, y) : 255) << x << "," << y;
    }
}

TEST(Painter, StraightAndDiagonalLinesDrawExactlyTheirPixels) {
  struct Case {
    Point a, b;
    bool includeEnd;
    std::vector<std::pair<int, int>> pixels;
  };
  const Case cases[] = {
      {{3, 2}, {6, 2}, false, {{3, 2}, {4, 2}, {5, 2}}},
      {{6, 2}, {3, 2}, false, {{6, 2}, {5, 2}, {4, 2}}},
      {{6, 2}, {3, 2}, true, {{6, 2}, {5, 2}, {4, 2}, {3, 2}}},
      {{2, 5}, {2, 3}, false, {{2, 5}, {2, 4}}},
      {{4, 4}, {4, 4}, false, {}},
      {{4, 4}, {4, 4}, true, {{4, 4}}},
      {{1, 1}, {5, 5}, false, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
      {{5, 1}, {1, 5}, true, {{5, 1}, {4, 2}, {3, 3}, {2, 4}, {1, 5}}},
  };
  for (const Case& c : cases) {
    Canvas canvas({8, 8});
    canvas.painter.DrawLine(c.a, c.b, {0, 0, 8, 8}, c.includeEnd);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        bool expected = false;
        for (auto p : c.pixels) expected |= p == std::make_pair(x, y);
        EXPECT_EQ(canvas.Grey(x, y), expected ? 0 : 255)
            << c.a.x << "," << c.a.y << " -> " << c.b.x << "," << c.b.y << " at " << x << "," << y;
      }
  }
  // A diagonal clipped at both ends keeps exactly its pixels inside.
  Canvas clipped({8, 8});
  clipped.painter.DrawLine({0, 0}, {7, 7}, {2, 2, 3, 3}, false);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(clipped.Grey(i, i), i >= 2 && i <= 4 ? 0 : 255) << i;
}

TEST(Painter, BackBufferTicketsNestAndOnlyTheOuterEndCopies) {
  BorrowedSurface surface;
  Painter painter;
  painter.InitBorrowed(surface.dc, nullptr);
  EXPECT_EQ(painter.BeginBackBuffer({0, 0, 0, 5}), 0);
  painter.EndBackBuffer(0);
  const int outer = painter.BeginBackBuffer({8, 4, 20, 10});
  EXPECT_GT(outer, 0);
  EXPECT_EQ(painter.BeginBackBuffer({0, 0, 5, 5}), 0);
  painter.SetColor(0);
  painter.FillRect({10, 5, 2, 2}, 255);  // in window coordinates, drawn into the buffer
  painter.EndBackBuffer(0);
  painter.EndBackBuffer(outer + 1);
  EXPECT_EQ(surface.Grey(10, 5), 255);  // still only in the buffer
  painter.EndBackBuffer(outer);
  EXPECT_EQ(surface.Grey(10, 5), 0);
  EXPECT_EQ(surface.Grey(12, 5), 0);  // the buffer's own (black) background was copied too
  EXPECT_EQ(surface.Grey(30, 5), 255);
  EXPECT_FALSE(painter.BackBufferActive());
  painter.Finish();

  Canvas memory;
  EXPECT_EQ(memory.painter.BeginBackBuffer({0, 0, 10, 10}), 0);
  memory.painter.FillRect({1, 1, 1, 1}, 255);
  EXPECT_EQ(memory.Grey(1, 1), 0);
}

TEST(Painter, BrushCacheKeepsTheOlderColours) {
  Painter painter;
  painter.InitMemory();
  for (int i = 1; i <= 65; ++i) painter.SelectBrush(MakeColor(i, 0, 0));
  const BrushCache& brushes = painter.Brushes();
  EXPECT_EQ(brushes.Count(), 64);
  EXPECT_EQ(brushes.ColorAt(62), MakeColor(63, 0, 0));
  EXPECT_EQ(brushes.ColorAt(63), MakeColor(65, 0, 0));
  painter.SelectBrush(0);  // the stock brush, not cached
  EXPECT_EQ(brushes.Count(), 64);
  painter.Finish();
}

namespace {

// A 5 x 3 opaque bitmap whose pixel (x, y) has blue 40x + y.
void MakePattern(Bitmap& bitmap) {
  bitmap.Create({5, 3}, 32, false);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      std::uint8_t* p = bitmap.GetRows()[y] + x * 4;
      p[0] = static_cast<std::uint8_t>(40 * x + y);
      p[1] = p[2] = 0;
      p[3] = 255;
    }
}

}  // namespace

TEST(Painter, TilesOfNeighbouringAreasJoinWithoutSeams) {
  Bitmap tile;
  MakePattern(tile);
  Canvas one({40, 20});
  one.painter.TileBitmap({1, 2, 30, 15}, tile, {1, 2});
  Canvas two({40, 20});
  two.painter.TileBitmap({1, 2, 13, 15}, tile, {1, 2});
  two.painter.TileBitmap({14, 2, 17, 6}, tile, {1, 2});
  two.painter.TileBitmap({14, 8, 17, 9}, tile, {1, 2});
  EXPECT_EQ(one.Snapshot(), two.Snapshot());
  EXPECT_EQ(one.At(1 + 7, 2 + 4)[0], 40 * 2 + 1);  // phase 7 mod 5, 4 mod 3
}

TEST(Painter, BitmapPartWithAWholeClipDrawsLikeTheWholeBitmap) {
  Bitmap pattern;
  MakePattern(pattern);
  Canvas whole({20, 10});
  whole.painter.DrawBitmapAlpha({3, 4}, pattern, 255);
  Canvas part({20, 10});
  Rect clip{0, 0, 20, 10};
  part.painter.DrawBitmapPart({3, 4}, clip, pattern, 255);
  EXPECT_EQ(clip, (Rect{3, 4, 5, 3}));
  EXPECT_EQ(whole.Snapshot(), part.Snapshot());

  Canvas cut({20, 10});
  Rect narrow{5, 0, 2, 10};
  cut.painter.DrawBitmapPart({3, 4}, narrow, pattern, 255);
  EXPECT_EQ(narrow, (Rect{5, 4, 2, 3}));
  EXPECT_EQ(cut.At(5, 4)[0], 80);
  EXPECT_EQ(cut.At(7, 4)[0], 255);
  EXPECT_EQ(cut.At(4, 4)[0], 255);

  Canvas stretched({20, 10});
  stretched.painter.DrawBitmapStretched({0, 0, 10, 6}, {0, 0, 20, 10}, pattern, 255);
  EXPECT_EQ(stretched.At(9, 5)[0], 40 * 4 + 2);
}

TEST(Painter, AlphaBitmapsBlendPerPixelEvenAtFullOpacity) {
  Bitmap halfClear;
  halfClear.Create({2, 1}, 32, true);
  std::uint8_t* p = halfClear.GetRows()[0];
  p[3] = 255;  // opaque black
  p[4 + 3] = 0;  // fully clear
  Canvas canvas({4, 4});
  canvas.painter.DrawBitmapAlpha({1, 1}, halfClear, 255);
  EXPECT_EQ(canvas.Grey(1, 1), 0);
  EXPECT_EQ(canvas.Grey(2, 1), 255);
}

TEST(Painter, CopyToBitmapTakesThePaintersPixels) {
  Canvas canvas({10, 10});
  canvas.painter.FillSolidRect({4, 4, 2, 2}, MakeColor(0, 0, 200), {0, 0, 10, 10});
  Bitmap copy;
  copy.Create({3, 3}, 32, false);
  canvas.painter.CopyToBitmap({3, 3}, copy);
  GdiFlush();
  EXPECT_EQ(copy.GetRows()[1][4 + 0], 200);  // (4, 4) is (1, 1) of the copy
  EXPECT_EQ(copy.GetRows()[0][0], 255);
}

namespace {

// The column span of drawn (non-white) pixels in rows 0..height.
std::pair<int, int> InkColumns(Canvas& canvas, int width, int height) {
  int left = width;
  int right = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (canvas.Grey(x, y) < 255) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  return {left, right};
}

}  // namespace

TEST(Painter, AlignedTextSitsWhereGdiMeasuresIt) {
  const std::wstring text = L"Tarvik";
  const Rect box{10, 5, 200, 40};
  struct Case {
    std::uint32_t flags;
  };
  for (std::uint32_t flags : {0u, 1u, 2u, 3u, 4u, 8u, 12u}) {
    Canvas aligned({240, 60});
    aligned.painter.DrawText(box, {0, 0, 240, 60}, flags, text.data(), text.size());
    const PixelSize extent = aligned.painter.TextExtent(text.data(), text.size());
    ASSERT_GT(extent.width, 0);
    int x = box.x;
    if ((flags & 2) != 0)
      x = box.Right() - extent.width;
    else if ((flags & 1) != 0)
      x = box.x + (box.width - extent.width) / 2;
    int y = box.y;
    if ((flags & 8) != 0)
      y = box.Bottom() - extent.height;
    else if ((flags & 4) != 0)
      y = box.y + (box.height - extent.height) / 2;
    Canvas placed({240, 60});
    placed.painter.DrawTextAt({x, y}, {0, 0, 240, 60}, text.data(), text.size());
    EXPECT_EQ(aligned.Snapshot(), placed.Snapshot()) << flags;
    EXPECT_LT(InkColumns(aligned, 240, 60).first, 240) << "something was drawn";
  }
}

TEST(Painter, LeftAlignedTextIsCutAtTheRightEdge) {
  const std::wstring text = L"WWWWWWWWWWWW";
  Canvas canvas({200, 40});
  canvas.painter.DrawText({10, 5, 30, 30}, {0, 0, 200, 40}, 0, text.data(), text.size());
  const auto [left, right] = InkColumns(canvas, 200, 40);
  EXPECT_GE(left, 10);
  EXPECT_LE(right, 39);
}

TEST(Painter, WrappedTextMeasuresByGdiWidths) {
  Canvas canvas({300, 100});
  const std::wstring text = L"abc def";
  const std::wstring five = L"abc d";
  const int width = canvas.painter.TextWidth(five.data(), five.size());
  const PixelSize line = canvas.painter.TextExtent(L"abc", 3);
  const int defWidth = canvas.painter.TextWidth(L"def", 3);
  const PixelSize measured = canvas.painter.MeasureWrappedText(text.data(), text.size(), width);
  EXPECT_EQ(measured.height, 2 * line.height);
  EXPECT_EQ(measured.width, std::max(line.width, defWidth));
  EXPECT_EQ(canvas.painter.MeasureWrappedText(text.data(), text.size(), 1000).height, line.height);

  // Drawn wrapped: the second word on the second line.
  canvas.painter.DrawWrappedText({0, 0, width, 100}, {0, 0, 300, 100}, text.data(), text.size());
  Canvas second({300, 100});
  second.painter.DrawTextAt({0, 0}, {0, 0, 300, 100}, L"abc", 3);
  second.painter.DrawTextAt({0, line.height}, {0, 0, 300, 100}, L"def", 3);
  EXPECT_EQ(canvas.Snapshot(), second.Snapshot());
  EXPECT_EQ(canvas.painter.TextWidth(L"", 0), 0);
}

namespace {

class FakeDragImage : public DragImageOverlay {
 public:
  bool HideIfCovering(const Rect& screenRect) override {
    Rect overlap = screenRect;
    if (!shown || !IntersectRect(overlap, covered)) return false;
    shown = false;
    ++hides;
    return true;
  }
  void ShowAgainIfDragging() override {
    if (!shown) {
      shown = true;
      ++shows;
    }
  }
  Rect covered{0, 0, 10, 10};
  bool shown = true;
  int hides = 0;
  int shows = 0;
};

}  // namespace

TEST(Painter, PaintingOverTheDragImageHidesItOnceAndFinishShowsIt) {
  BorrowedSurface surface;
  FakeDragImage drag;
  SetDragImageOverlay(&drag);
  {
    Painter painter;
    painter.InitBorrowed(surface.dc, nullptr);
    painter.FillRect({30, 20, 5, 5}, 255);  // away from the image
    EXPECT_EQ(drag.hides, 0);
    painter.FillRect({1, 1, 5, 5}, 255);
    painter.FillRect({2, 2, 5, 5}, 255);
    EXPECT_EQ(drag.hides, 1);
    EXPECT_EQ(drag.shows, 0);
    painter.Finish();
    EXPECT_EQ(drag.shows, 1);
  }
  {
    Painter buffered;  // drawing into a back buffer leaves the image alone
    buffered.InitBorrowed(surface.dc, nullptr);
    const int ticket = buffered.BeginBackBuffer({20, 0, 30, 20});
    buffered.FillRect({0, 0, 40, 20}, 255);
    EXPECT_EQ(drag.hides, 1);
    buffered.EndBackBuffer(ticket);  // the copy to the front lies beside it
    EXPECT_EQ(drag.hides, 1);
    buffered.Finish();
    EXPECT_EQ(drag.shows, 1);  // hid nothing: never shows
  }
  SetDragImageOverlay(nullptr);
}

TEST(Painter, PieFillsTheSectorCounterClockwiseFromTheFirstRadial) {
  // A circle of 100 pixels around (60, 60); the four compass points on it.
  const Point east{110, 60}, north{60, 10}, west{10, 60}, south{60, 110};
  // Pixels well inside each quarter: top right, top left, bottom left, bottom right.
  const std::array<Point, 4> quarters{{{85, 35}, {35, 35}, {35, 85}, {85, 85}}};
  struct Case {
    Point from, to;
    std::array<bool, 4> filled;
  };
  const Case cases[] = {
      {east, north, {true, false, false, false}},
      {north, west, {false, true, false, false}},
      {west, east, {false, false, true, true}},   // the lower half
      {south, north, {true, false, false, true}},  // the right half
      {north, east, {false, true, true, true}},   // three quarters
  };
  for (const Case& c : cases) {
    Canvas canvas({120, 120});
    canvas.painter.SetColor(MakeColor(0, 0, 200));
    canvas.painter.DrawPie({10, 10, 100, 100}, c.from, c.to, MakeColor(200, 0, 0));
    for (std::size_t q = 0; q < 4; ++q) {
      SCOPED_TRACE(testing::Message() << "from " << c.from.x << "," << c.from.y << " quarter " << q);
      const std::array<int, 3> bgr = canvas.At(quarters[q].x, quarters[q].y);
      EXPECT_EQ(bgr, c.filled[q] ? (std::array<int, 3>{0, 0, 200}) : (std::array<int, 3>{255, 255, 255}));
    }
    EXPECT_EQ(canvas.At(60, 60), (std::array<int, 3>{200, 0, 0}));  // the radials have the pen colour
    EXPECT_EQ(canvas.At(5, 5), (std::array<int, 3>{255, 255, 255}));
  }
}
