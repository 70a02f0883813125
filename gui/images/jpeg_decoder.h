#pragma once
// JPEG files through libjpeg into 24-bit bitmaps (blue first). A truncated
// file yields the rows the library can still emit.

#include <memory>

#include "gui/images/image_decoder.h"

class JpegDecoder final : public ImageDecoder {
 public:
  JpegDecoder();
  ~JpegDecoder() override;

 protected:
  bool SetSource(const std::uint8_t* bytes, std::size_t length) override;
  void Close() override;
  void ReadHeader() override;
  void ReadPixels(Bitmap& bitmap) override;

 private:
  struct Library;
  std::unique_ptr<Library> library_;
};
