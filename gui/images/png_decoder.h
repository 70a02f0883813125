#pragma once
// PNG files through libpng into 24-bit bitmaps (32-bit with alpha for
// images with an alpha channel or a transparency chunk), blue first, 8 bits
// per channel.

#include <memory>

#include "gui/images/image_decoder.h"

class PngDecoder final : public ImageDecoder {
 public:
  PngDecoder();
  ~PngDecoder() override;

 protected:
  bool SetSource(const std::uint8_t* bytes, std::size_t length) override;
  void Close() override;
  void ReadHeader() override;
  void ReadPixels(Bitmap& bitmap) override;

 public:
  struct Library;

 private:
  std::unique_ptr<Library> library_;
};
