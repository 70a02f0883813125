#pragma once
// Pictures of the virtual display for tests that compare what the screen
// shows with reference pictures among the picture fixtures: a capture of a
// rectangle of a window's device context, the comparison with a reference
// PNG, and the BMP file a capture is written to when the references are
// renewed.

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "gui/bitmap/bitmap.h"
#include "gui/geometry/rect.h"
#include "tests/gui/images/picture_fixtures.h"

inline std::int64_t ShotStride(std::int32_t width) { return (width * 3 + 3) / 4 * 4; }

// The pixels of a rectangle of the window (the whole screen for null) as
// 24-bit rows, top row first, 4-byte padded.
inline std::vector<std::uint8_t> CaptureRect(HWND hwnd, const Rect& rect) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(ShotStride(rect.width) * rect.height));
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = rect.width;
  info.bmiHeader.biHeight = -rect.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HDC screen = ::GetDC(hwnd);
  HBITMAP dib = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC memory = ::CreateCompatibleDC(screen);
  HGDIOBJ previous = ::SelectObject(memory, dib);
  ::BitBlt(memory, 0, 0, rect.width, rect.height, screen, rect.x, rect.y, SRCCOPY);
  ::GdiFlush();
  std::memcpy(out.data(), bits, out.size());
  ::SelectObject(memory, previous);
  ::DeleteDC(memory);
  ::DeleteObject(dib);
  ::ReleaseDC(hwnd, screen);
  return out;
}

inline void WriteShotBmp(const std::string& path, PixelSize size, const std::vector<std::uint8_t>& topDown) {
  const std::int64_t stride = ShotStride(size.width);
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = size.width;
  header.biHeight = size.height;
  header.biPlanes = 1;
  header.biBitCount = 24;
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof header;
  file.bfSize = static_cast<DWORD>(file.bfOffBits + topDown.size());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(&header), sizeof header);
  for (int y = size.height - 1; y >= 0; --y)
    out.write(reinterpret_cast<const char*>(topDown.data() + y * stride), static_cast<std::streamsize>(stride));
}

// How a capture differs from the reference fixture of that name.
struct ShotComparison {
  bool referenceMatchesSize = false;
  int differingPixels = 0;
  Point firstDifference{-1, -1};
};

// Against the PNG bytes of a reference.
inline ShotComparison CompareWithReferenceBytes(const std::vector<std::uint8_t>& shot, PixelSize size,
                                                const std::vector<std::uint8_t>& png) {
  ShotComparison result;
  Bitmap reference;
  if (!reference.LoadBytes(png.data(), png.size()) || reference.Size() != size || reference.bitsPerPixel != 24)
    return result;
  result.referenceMatchesSize = true;
  const std::int64_t stride = ShotStride(size.width);
  std::uint8_t* const* rows = reference.GetRows();
  for (int y = 0; y < size.height; ++y)
    for (int x = 0; x < size.width; ++x)
      if (std::memcmp(rows[y] + x * 3, shot.data() + y * stride + x * 3, 3) != 0 && result.differingPixels++ == 0)
        result.firstDifference = {x, y};
  return result;
}

inline ShotComparison CompareWithReference(const std::vector<std::uint8_t>& shot, PixelSize size,
                                           const std::string& fixtureName) {
  return CompareWithReferenceBytes(shot, size, PictureFixture(fixtureName));
}

// With TARVIK_SHOTS naming a folder, a test writes its captures there as
// NAME.bmp instead of comparing them with the reference pictures of its
// program (tarvik_picture_fixtures); renew the references with
// tests/gui/skin/sheets_to_png.py CAPTURE-FOLDER FIXTURE-FOLDER.
inline const char* ShotsCaptureFolder() { return std::getenv("TARVIK_SHOTS"); }

// Compares a capture with the picture fixture NAME.png, or writes it when
// renewing (then it matches).
inline ShotComparison CheckReferenceShot(const std::vector<std::uint8_t>& shot, PixelSize size,
                                         const std::string& name) {
  if (const char* folder = ShotsCaptureFolder()) {
    WriteShotBmp(std::string(folder) + "\\" + name + ".bmp", size, shot);
    return {true, 0, {-1, -1}};
  }
  return CompareWithReference(shot, size, name + ".png");
}
