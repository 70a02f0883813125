#pragma once
// Decodes a picture file held in memory into a bitmap, the format told by
// its first bytes: BMP, GIF, JPEG or PNG. Each decoder is made when first
// needed and reused for later pictures. One thread at a time uses a set.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "gui/images/image_decoder.h"

class Bitmap;

enum class PictureFormat { kNone = -1, kBmp = 0, kGif = 1, kJpeg = 2, kPng = 3 };

// The format the first bytes show; kNone for fewer than 4 bytes.
PictureFormat DetectPictureFormat(const std::uint8_t* bytes, std::size_t length);

class ImageDecoderSet {
 public:
  ImageDecoderSet();
  ~ImageDecoderSet();
  ImageDecoderSet(const ImageDecoderSet&) = delete;
  ImageDecoderSet& operator=(const ImageDecoderSet&) = delete;

  // True when the bitmap holds the picture; otherwise (unknown format, any
  // failure, anything thrown) the bitmap is left empty and the result false.
  bool Decode(Bitmap& bitmap, const std::uint8_t* bytes, std::size_t length) noexcept;

 private:
  ImageDecoder& DecoderFor(PictureFormat format);

  std::array<std::unique_ptr<ImageDecoder>, 4> decoders_;
};
