#pragma once
// The start-up picture (windows tree): translucent squares in one hue over
// a dark ground, the program's title, version and copyright, drawn once
// into a bitmap when the window is made, in a topmost popup centred on the
// screen.

#include <cstdint>
#include <string>

#include "gui/bitmap/bitmap.h"
#include "gui/windows/window_base.h"

struct ProgramVersionInfo;

class SplashWindow : public WindowBase {
 public:
  // The seed of the squares is the millisecond time given.
  SplashWindow(WindowClassRecord* cls, std::uint32_t seed, const std::wstring& title,
               const ProgramVersionInfo& version);
  ~SplashWindow() override;

  void PaintBackground(Painter& painter, const Rect& rect) override;
  Bitmap& Picture() { return picture_; }

 private:
  Bitmap picture_;
};
