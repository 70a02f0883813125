/*
 * Makes and frees bitmaps through GDI, either as DIB sections with directly reachable pixels or in
 * the screen's format. Both kinds are released by DeleteObject, which also frees a section's pixel
 * memory.
 */
#include <windows.h>

#include "gui/bitmap/dib_memory.h"

DibMemory CreateDibMemory(int width, int height, int bitsPerPixel) {
  if (width <= 0 || height <= 0 || bitsPerPixel <= 0) return {};
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;  // positive: bottom row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = static_cast<WORD>(bitsPerPixel);
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap == nullptr || bits == nullptr) {
    if (bitmap != nullptr) DeleteObject(bitmap);
    return {};
  }
  return {bitmap, static_cast<std::uint8_t*>(bits)};
}

void* CreateScreenCompatibleBitmap(int width, int height) {
  HWND desktop = GetDesktopWindow();
  HDC dc = GetDC(desktop);
  if (dc == nullptr) return nullptr;
  // The screen's context is needed here: a fresh memory context would yield a monochrome bitmap.
  // The bitmap does not depend on the context, which is released at once.
  HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
  ReleaseDC(desktop, dc);
  return bitmap;
}

void DeleteBitmapMemory(void* handle, std::uint8_t*) {
  if (handle != nullptr) DeleteObject(static_cast<HBITMAP>(handle));
}
