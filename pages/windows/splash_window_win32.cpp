/*
 * Draws the whole picture once, in the constructor, with a memory painter: ground and border, the
 * planned squares, then the text on top. The result is copied into a bitmap the window owns, and
 * background painting only shows that bitmap, so nothing is laid out again later.
 */
#include "pages/windows/splash_window.h"

#include <windows.h>

#include "app/platform/program_version_info.h"
#include "core/colour/hsl_to_rgb.h"
#include "core/system/font.h"
#include "gui/painter/painter.h"
#include "pages/windows/splash_plan.h"

namespace {

constexpr std::uint32_t kSplashFlags = kWindowTopmost | kWindowPopup;
constexpr ColorValue kGround = 0x202020;
constexpr ColorValue kWhite = 0xFFFFFF;
constexpr ColorValue kGrey = 0x808080;
// Nearly transparent, 6 of 255. Squares of one pass do not overlap, so colour builds up only where
// passes cover each other, 16 layers at most.
constexpr std::uint8_t kSquareAlpha = 6;
constexpr std::uint32_t kCentredLine = kTextCenterHorizontally;

void DrawLine(Painter& painter, const Font& font, ColorValue color, const Rect& rect, std::uint32_t flags,
              const std::wstring& text) {
  if (text.empty()) return;
  painter.SelectFont(&font);
  painter.SetColor(color);
  painter.DrawText(rect, rect, flags, text.c_str(), text.size());
}

void DrawPicture(Painter& painter, std::uint32_t seed, const std::wstring& title, const ProgramVersionInfo& version) {
  const Rect all{0, 0, kSplashWidth, kSplashHeight};
  painter.FillSolidRect(all, kGround, all);
  painter.DrawFrame(all, 0, all);
  const SplashPlan plan = PlanSplash(seed);
  const ColorValue squareColor = HslToRgb(plan.hue, 255, 127);
  for (const SplashPass& pass : plan.passes)
    for (const Rect& square : pass.squares) painter.FillRectClipped(square, squareColor, kSquareAlpha, all);

  Font large, small;
  large.Create({36, 0, kFontSizeInPixels | kFontAntialiased, L"Arial"});
  small.Create({14, 0, kFontSizeInPixels | kFontAntialiased, L"Arial"});
  // The area is two lines high: the title takes the upper line and the bottom-aligned version the
  // lower. A line height of 41 puts the version at 73 to 114.
  const Rect titleArea{0, 32, kSplashWidth, 2 * large.LineHeight()};
  DrawLine(painter, large, kWhite, titleArea, kCentredLine, title);
  DrawLine(painter, large, kGrey, titleArea, kCentredLine | kTextAlignBottom, version.productVersion);
  DrawLine(painter, small, kGrey, {0, 0, kSplashWidth, kSplashHeight - 24}, kCentredLine | kTextAlignBottom,
           version.legalCopyright);
}

}  // namespace

SplashWindow::SplashWindow(WindowClassRecord* cls, std::uint32_t seed, const std::wstring& title,
                           const ProgramVersionInfo& version)
    : WindowBase(cls, 0, kSplashFlags) {
  Painter painter;
  painter.InitMemory();
  painter.SetBitmapSize({kSplashWidth, kSplashHeight});
  DrawPicture(painter, seed, title, version);
  picture_.CreateCompatible({kSplashWidth, kSplashHeight});
  painter.CopyToBitmap({0, 0}, picture_);
  painter.Finish();
  // GDI may batch drawing calls per thread; the flush completes them before the picture is used.
  GdiFlush();
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  // Centres on the primary screen: 1920 by 1080 gives the corner 830, 330.
  SetFrameRect({(screenWidth - kSplashWidth) / 2, (screenHeight - kSplashHeight) / 2, kSplashWidth, kSplashHeight});
}

SplashWindow::~SplashWindow() = default;

void SplashWindow::PaintBackground(Painter& painter, const Rect& /*rect*/) {
  // The full picture is drawn at full opacity, whatever part needs repainting.
  painter.DrawBitmapAlpha({0, 0}, picture_, 255);
}
