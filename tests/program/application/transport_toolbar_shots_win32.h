#pragma once
// The editor's transport toolbar in a program run's window: the lowest
// pane of the profile, found along the bottom of the window by its
// reference picture, and where its Stop and Play buttons are.

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "gui/bitmap/bitmap.h"
#include "tests/gui/images/picture_fixtures.h"
#include "tests/gui/images/screen_shots_win32.h"

namespace tarvik_test {

// The transport toolbar is the lowest pane of the arrangement profile, 42
// pixels high, its buttons centred in the editor: its picture from Stop
// on (Power pulses while it is off, so it is left out) is looked for along
// the bottom of the window.
inline constexpr int kTransportToolbarHeight = 42;
inline constexpr int kTransportShotWidth = 304;
// The centres of Stop and Play from the picture's left edge: Stop's face
// is 48 pixels wide (four Stretch items), Play follows 1 pixel after it.
inline constexpr int kTransportStopCentre = 29;
inline constexpr int kTransportPlayCentre = kTransportStopCentre + 49;

// The bottom rows of the window's client area.
inline Rect TransportToolbarBand(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return {0, int(client.bottom) - kTransportToolbarHeight, int(client.right), kTransportToolbarHeight};
}

// Where along the bottom band the reference picture stands, to the pixel;
// -1 when it stands nowhere.
inline int FindTransportToolbar(HWND window, const char* name) {
  const std::vector<std::uint8_t> png = PictureFixture(std::string(name) + ".png");
  Bitmap reference;
  if (!reference.LoadBytes(png.data(), png.size()) || reference.bitsPerPixel != 24 ||
      reference.Size() != PixelSize{kTransportShotWidth, kTransportToolbarHeight})
    return -1;
  const Rect band = TransportToolbarBand(window);
  const std::vector<std::uint8_t> shot = CaptureRect(window, band);
  const std::int64_t stride = ShotStride(band.width);
  std::uint8_t* const* rows = reference.GetRows();
  for (int x = 0; x + kTransportShotWidth <= band.width; ++x) {
    bool same = true;
    for (int y = 0; same && y < kTransportToolbarHeight; ++y)
      same = std::memcmp(rows[y], shot.data() + y * stride + x * 3, kTransportShotWidth * 3) == 0;
    if (same) return x;
  }
  return -1;
}

}  // namespace tarvik_test
