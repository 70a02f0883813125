#pragma once
// Uncompressed Windows BMP files of 1, 4, 8, 16 and 24 bits per pixel,
// stored bottom row first, into 24-bit bitmaps.

#include <array>
#include <cstdint>

#include "gui/images/image_decoder.h"

class BmpDecoder final : public ImageDecoder {
 protected:
  void ReadHeader() override;
  void ReadPixels(Bitmap& bitmap) override;

 private:
  void ReadPalette(std::uint32_t colorsUsed);

  int fileBitsPerPixel_ = 0;
  std::array<std::uint32_t, 256> palette_{};  // B, G, R, A in memory order
};
