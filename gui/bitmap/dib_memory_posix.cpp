/*
 * Keeps bitmap pixels in ordinary heap memory, zeroed by calloc, with handle and pixels being the
 * same pointer. Freeing the handle alone therefore releases everything.
 */
#include <cstdlib>

#include "gui/bitmap/dib_memory.h"

DibMemory CreateDibMemory(int width, int height, int bitsPerPixel) {
  if (width <= 0 || height <= 0 || bitsPerPixel <= 0) return {};
  const std::int64_t bytes = DibStride(width, bitsPerPixel) * height;
  auto* pixels = static_cast<std::uint8_t*>(std::calloc(static_cast<std::size_t>(bytes), 1));
  if (pixels == nullptr) return {};
  return {pixels, pixels};
}

void* CreateScreenCompatibleBitmap(int, int) { return nullptr; }

void DeleteBitmapMemory(void* handle, std::uint8_t*) { std::free(handle); }
