// The splash window on the virtual display: centred, topmost, and its
// picture from a fixed seed and fixed texts against a reference picture.
#include <windows.h>

#include <gtest/gtest.h>

#include "app/platform/program_version_info.h"
#include "pages/windows/splash_plan.h"
#include "pages/windows/splash_window.h"
#include "tests/gui/images/screen_shots_win32.h"
#include "tests/gui/windows/window_fixtures_win32.h"

namespace {

// The seed 4242 and the version texts are fixed because all of them affect the picture, and the
// reference must come out the same on each run.
class SplashType : public WindowClassRecord {
 public:
  SplashType() : WindowClassRecord("Splash", 0, false) {}
  WindowBase* Create() override {
    ProgramVersionInfo version;
    version.productVersion = L"1.2.3";
    version.legalCopyright = L"Copyright (C) Tarvik makers";
    return new SplashWindow(this, 4242, L"Tarvik", version);
  }
};

TEST(SplashWindowTest, ACentredTopmostPictureOfTheSeed) {
  SplashType type;
  // Declared after type, so the window is destroyed before the record it was built with.
  std::unique_ptr<WindowBase> splash(type.Create());
  ASSERT_TRUE(splash->Show());
  // Makes Windows paint the window at once, so that the capture below does not find it still
  // blank.
  UpdateWindow(static_cast<HWND>(splash->Hwnd()));
  PumpMessages(10);
  RECT frame{};
  GetWindowRect(static_cast<HWND>(splash->Hwnd()), &frame);
  EXPECT_EQ(frame.right - frame.left, kSplashWidth);
  EXPECT_EQ(frame.bottom - frame.top, kSplashHeight);
  // The centre is checked across the screen only, with the same whole-number division for an odd
  // remainder.
  EXPECT_EQ(frame.left, (GetSystemMetrics(SM_CXSCREEN) - kSplashWidth) / 2);
  EXPECT_NE(GetWindowLongW(static_cast<HWND>(splash->Hwnd()), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);

  const Rect rect{0, 0, kSplashWidth, kSplashHeight};
  const ShotComparison shot =
      CheckReferenceShot(CaptureRect(static_cast<HWND>(splash->Hwnd()), rect), {rect.width, rect.height}, "splash");
  EXPECT_TRUE(shot.referenceMatchesSize);
  // There is no tolerance: a single differing pixel fails, and its place is printed.
  EXPECT_EQ(shot.differingPixels, 0) << "the first at " << shot.firstDifference.x << "," << shot.firstDifference.y;
}

}  // namespace
