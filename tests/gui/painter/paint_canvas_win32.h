#pragma once
// A memory painter on a white 32-bit DIB whose pixels tests read back.
#include <windows.h>

#include <array>
#include <cstdint>
#include <vector>

#include "gui/controls/color_arithmetic.h"
#include "gui/painter/painter.h"

inline constexpr int kCanvasWidth = 640;
inline constexpr int kCanvasHeight = 360;

class Canvas {
 public:
  explicit Canvas(PixelSize size = {kCanvasWidth, kCanvasHeight}) : size_(size) {
    painter.InitMemory();
    painter.SetDibSize(size);
    painter.FillSolidRect({0, 0, size.width, size.height}, MakeColor(255, 255, 255), {0, 0, size.width, size.height});
    painter.SetColor(0);
  }
  ~Canvas() { painter.Finish(); }

  // Blue, green, red of the pixel (top-down coordinates).
  std::array<int, 3> At(int x, int y) {
    GdiFlush();
    const std::uint8_t* p = painter.SurfacePixels() + ((size_.height - 1 - y) * size_.width + x) * 4;
    return {p[0], p[1], p[2]};
  }
  int Grey(int x, int y) { return At(x, y)[1]; }
  std::vector<std::uint8_t> Snapshot() {
    GdiFlush();
    const std::uint8_t* p = painter.SurfacePixels();
    return std::vector<std::uint8_t>(p, p + size_.width * size_.height * 4);
  }

  Painter painter;

 private:
  PixelSize size_;
};

