// Bitmaps with the system behind them: built-in images, realisation,
// screen-format bitmaps and flattening.
#include <windows.h>

#include <gtest/gtest.h>

#include "gui/controls/color_arithmetic.h"

#include "gui/bitmap/bitmap.h"
#include "gui/images/image_registry.h"

namespace {

// Steps by four bytes and reads the fourth, so the bitmap must have 32 bits. An empty one gives 0.
int MaxAlpha(Bitmap& bitmap) {
  int most = 0;
  for (int y = 0; y < bitmap.height; ++y)
    for (int x = 0; x < bitmap.width; ++x) most = std::max<int>(most, bitmap.GetRows()[y][x * 4 + 3]);
  return most;
}

}  // namespace

// The highest alpha of 255 shows that real pixels arrived, not just a bitmap of the right size.
TEST(BuiltInImages, EveryImageIsPresentAtItsSize) {
  struct Case {
    std::uint32_t id;
    PixelSize size;
  };
  for (const Case& c : {Case{kImageArrowUp, {64, 32}}, Case{kImageArrowDown, {64, 32}}, Case{kImageArrowLeft, {32, 64}},
                        Case{kImageArrowRight, {32, 64}}, Case{kImageCheckMark, {32, 32}}}) {
    Bitmap image;
    image.LoadResource(c.id);
    EXPECT_EQ(image.Size(), c.size) << c.id;
    EXPECT_EQ(image.bitsPerPixel, 32) << c.id;
    EXPECT_EQ(MaxAlpha(image), 255) << c.id;
  }
  Bitmap missing;
  // An id without an image leaves the bitmap empty.
  missing.LoadResource(9999);
  EXPECT_TRUE(missing.IsEmpty());
}

TEST(BuiltInImages, ProgramImagesHaveTheirSizesAlphaAndColour) {
  // Set before the images are loaded, so that the tint checked below is known: red 200, green 100,
  // blue 40.
  CurrentThemePalette().Set(ThemePalette::kText, MakeColor(200, 100, 40));
  ImageRegistry registry;
  registry.LoadProgramImages();
  struct Case {
    int slot;
    PixelSize size;
    int alphaCeiling;
  };
  const Case cases[] = {{0, {6, 8}, 62},    {1, {6, 8}, 62},    {2, {8, 6}, 62},    {3, {8, 6}, 62}, {4, {16, 16}, 62},
                        {5, {16, 16}, 62}, {6, {16, 16}, 62}, {7, {16, 16}, 62}, {8, {12, 12}, 158}};
  for (const Case& c : cases) {
    Bitmap& image = registry.ProgramImage(c.slot);
    ASSERT_EQ(image.Size(), c.size) << c.slot;
    EXPECT_TRUE(image.hasAlpha);
    // The peak may lie one above the ceiling or up to eight below it: 54 to 63 for a ceiling of
    // 62, 150 to 159 for 158.
    EXPECT_LE(MaxAlpha(image), c.alphaCeiling + 1) << c.slot;
    EXPECT_GE(MaxAlpha(image), c.alphaCeiling - 8) << c.slot;
  }
  // Mask images carry the text colour, premultiplied: red 200 * alpha >> 8.
  Bitmap& check = registry.ProgramImage(kCheckMark);
  // Every pixel is held against its own alpha, so the shape of the mark doesn't matter. At alpha
  // 158 red is 200 * 158 >> 8 = 123 and blue 40 * 158 >> 8 = 24.
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      const std::uint8_t* p = check.GetRows()[y] + x * 4;
      EXPECT_EQ(p[2], 200 * p[3] >> 8);
      EXPECT_EQ(p[0], 40 * p[3] >> 8);
    }
}

TEST(BitmapRealisation, HalfScaleCentresTheImageOnADoubleCanvas) {
  Bitmap original;
  original.LoadResource(kImageCheckMark);
  ASSERT_EQ(original.Size(), (PixelSize{32, 32}));
  Bitmap deferred;
  // At scale 0.5 the 32-pixel image fills half of the 64-pixel canvas, with a margin of (64 - 32)
  // / 2 = 16 on each side. It therefore covers 16 to 47 both ways, and everything around it must
  // be clear.
  deferred.SetSource(kImageCheckMark, {64, 64}, 0.5f, 0, kNoTint);
  deferred.keepLightness = true;
  EXPECT_EQ(deferred.Size(), (PixelSize{64, 64}));
  EXPECT_EQ(deferred.handle, nullptr);
  ASSERT_NE(deferred.GetRows(), nullptr);
  EXPECT_EQ(deferred.Size(), (PixelSize{64, 64}));
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const std::uint8_t* p = deferred.GetRows()[y] + x * 4;
      const bool inside = x >= 16 && x < 48 && y >= 16 && y < 48;
      const int alpha = inside ? original.GetRows()[y - 16][(x - 16) * 4 + 3] : 0;
      ASSERT_EQ(p[3], alpha) << x << "," << y;
      // The directly loaded original still has straight colours, while realisation premultiplies;
      // the expected value makes up for that.
      const int colour = inside ? original.GetRows()[y - 16][(x - 16) * 4] : 0;
      EXPECT_EQ(p[0], colour * alpha >> 8) << x << "," << y;  // premultiplied
    }

  // A mask source scaled to a wanted size and tinted flat.
  Bitmap tinted;
  tinted.SetSource(kImageCheckMark, {16, 16}, 0.5f, 0, MakeColor(255, 0, 0));
  ASSERT_NE(tinted.GetRows(), nullptr);
  EXPECT_EQ(tinted.Size(), (PixelSize{16, 16}));
  // A pixel next to the middle. Its red is derived from its own alpha, and blue must be 0 under a
  // pure red tint.
  const std::uint8_t* centre = tinted.GetRows()[8] + 7 * 4;
  EXPECT_EQ(centre[2], 255 * centre[3] >> 8);
  EXPECT_EQ(centre[0], 0);
  tinted.DeleteHandle();  // emptied: realises again on the next use
  EXPECT_NE(tinted.GetRows(), nullptr);
}

// 128 x 128 is exactly 16384 pixels and gives a handle without memory to write to, so its pixels
// pointer must not be used. One more column makes 16512 pixels and a 24-bit bitmap with accessible
// rows.
TEST(Bitmap, CompatibleBitmapsUpTo16384PixelsHaveNoPixelMemory) {
  Bitmap small;
  small.CreateCompatible({128, 128});
  EXPECT_NE(small.handle, nullptr);
  EXPECT_EQ(small.pixels, nullptr);
  EXPECT_EQ(small.bitsPerPixel, 0);
  EXPECT_EQ(small.Size(), (PixelSize{128, 128}));
  Bitmap large;
  large.CreateCompatible({129, 128});
  EXPECT_NE(large.pixels, nullptr);
  EXPECT_EQ(large.bitsPerPixel, 24);
  EXPECT_FALSE(large.hasAlpha);
}

TEST(Bitmap, FlattenComposesOverTheBackground) {
  Bitmap bitmap;
  bitmap.Create({200, 100}, 32, true);  // above 16384 pixels: flattened into a 24-bit DIB
  std::uint8_t* p = bitmap.GetRows()[10] + 20 * 4;
  p[0] = 0;
  p[1] = 0;
  p[2] = 128;
  p[3] = 128;  // premultiplied half red
  // The background is added with the weight the alpha leaves over: red stays at 128 and blue
  // becomes 255 * (255 - 128) / 255 = 127. The bitmap is replaced, so p must not be used after
  // this call.
  bitmap.Flatten(MakeColor(0, 0, 255));
  ASSERT_EQ(bitmap.bitsPerPixel, 24);
  ASSERT_NE(bitmap.pixels, nullptr);
  // Rows are fetched again, and a pixel now takes three bytes.
  const std::uint8_t* q = bitmap.GetRows()[10] + 20 * 3;
  EXPECT_NEAR(q[2], 128, 1);
  EXPECT_NEAR(q[0], 127, 1);
  const std::uint8_t* clear = bitmap.GetRows()[0];
  EXPECT_EQ(clear[0], 255);  // background where the bitmap is clear
  EXPECT_EQ(clear[2], 0);
}

namespace {

// A borderless window of one colour on the screen while it lives.
class ColouredWindow {
 public:
  // The brush is created before the body runs because the window class paints its background with
  // it. Messages are then handled for about 200 milliseconds, 20 rounds of 10, so that the colour
  // is on the screen when the constructor returns.
  ColouredWindow(const Rect& rect, COLORREF colour) : brush_(CreateSolidBrush(colour)) {
    WNDCLASSW cls{};
    cls.lpfnWndProc = DefWindowProcW;
    cls.hInstance = GetModuleHandleW(nullptr);
    cls.hbrBackground = brush_;
    cls.lpszClassName = L"TarvikCaptureProbe";
    RegisterClassW(&cls);
    hwnd_ = CreateWindowExW(WS_EX_TOPMOST, cls.lpszClassName, L"", WS_POPUP | WS_VISIBLE, rect.x, rect.y,
                            rect.width, rect.height, nullptr, nullptr, cls.hInstance, nullptr);
    UpdateWindow(hwnd_);
    // Let the window system draw it before the screen is read.
    for (int i = 0; i < 20; ++i) {
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
      Sleep(10);
    }
  }
  ~ColouredWindow() {
    // The window goes before its class, since a class can't be unregistered while one of its
    // windows exists.
    DestroyWindow(hwnd_);
    UnregisterClassW(L"TarvikCaptureProbe", GetModuleHandleW(nullptr));
    DeleteObject(brush_);
  }
  bool Exists() const { return hwnd_ != nullptr; }

 private:
  HBRUSH brush_;
  HWND hwnd_ = nullptr;
};

}  // namespace

TEST(Bitmap, CaptureScreenReadsTheWholeScreenAsTwentyFourBits) {
  ColouredWindow window({40, 30, 90, 60}, RGB(200, 40, 70));
  // Without the window the probes below would mean nothing, so the test stops here.
  ASSERT_TRUE(window.Exists());
  Bitmap screen;
  screen.Create({7, 7}, 32, true);  // another size and depth: replaced
  ASSERT_TRUE(screen.CaptureScreen());
  EXPECT_EQ(screen.Size(), (PixelSize{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}));
  EXPECT_EQ(screen.bitsPerPixel, 24);
  EXPECT_FALSE(screen.hasAlpha);
  struct Probe {
    int x, y;
    bool inside;
  };
  // The window covers columns 40 to 129 and rows 30 to 89. The probes take its first and last
  // pixel, one within, and one just past the right and the top edge, which would catch a shifted
  // or upside-down capture.
  for (const Probe p : {Probe{40, 30, true}, Probe{129, 89, true}, Probe{80, 60, true}, Probe{130, 60, false},
                        Probe{80, 29, false}}) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
    const std::uint8_t* pixel = screen.GetRows()[p.y] + p.x * 3;
    // RGB(200, 40, 70) lies in memory as blue 70, green 40, red 200.
    const bool isWindow = pixel[0] == 70 && pixel[1] == 40 && pixel[2] == 200;
    EXPECT_EQ(isWindow, p.inside);
  }
}

TEST(BuiltInImages, ACorruptResourceLeavesTheBitmapEmpty) {
  Bitmap image;
  // Starts with pixels, so that the failed load is seen to remove them.
  image.Create({2, 2}, 32, true);
  image.LoadResource(9301);
  EXPECT_TRUE(image.IsEmpty());
  EXPECT_EQ(image.handle, nullptr);
}
