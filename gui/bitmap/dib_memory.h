#pragma once
// The system side of bitmap pixel memory. In the windows tree a bitmap's
// pixels live in a DIB section (so GDI can draw them); in the host tree they
// are plain zeroed memory and the handle is the memory itself.

#include <cstdint>

struct DibMemory {
  void* handle = nullptr;          // the bitmap handle (HBITMAP in the windows tree)
  std::uint8_t* pixels = nullptr;  // bottom row first, rows padded to 4 bytes
};

// A zeroed bottom-up DIB of the size and depth; both members null on failure.
DibMemory CreateDibMemory(int width, int height, int bitsPerPixel);
// A bitmap in the screen's own format without reachable pixels; null where
// there is no screen (the host tree) or on failure.
void* CreateScreenCompatibleBitmap(int width, int height);
// Frees what either function above made (pixels null for a screen bitmap).
void DeleteBitmapMemory(void* handle, std::uint8_t* pixels);

// Bytes of one row: whole bytes of the pixels, rounded up to 4.
constexpr std::int64_t DibStride(int width, int bitsPerPixel) {
  return ((static_cast<std::int64_t>(width) * bitsPerPixel + 7) / 8 + 3) / 4 * 4;
}
