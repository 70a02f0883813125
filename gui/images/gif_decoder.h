#pragma once
// The first frame of a GIF file through giflib, into a 32-bit bitmap of the
// logical screen's size; the transparent colour index becomes alpha 0.

#include <array>
#include <cstdint>

#include "gui/images/image_decoder.h"

struct GifFileType;

class GifDecoder final : public ImageDecoder {
 public:
  ~GifDecoder() override;

 protected:
  bool SetSource(const std::uint8_t* bytes, std::size_t length) override;
  void Close() override;
  void ReadHeader() override;
  void ReadPixels(Bitmap& bitmap) override;

 private:
  static int ReadFromMemory(GifFileType* file, std::uint8_t* out, int count);
  void ReadFrame(Bitmap& bitmap, int transparent);

  GifFileType* file_ = nullptr;
  std::array<std::uint32_t, 256> palette_{};  // B, G, R, A in memory order
};
