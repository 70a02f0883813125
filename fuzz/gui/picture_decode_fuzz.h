#pragma once
// The body shared by the picture decoder fuzz targets: bytes of one format
// through the decoder set. Whatever the bytes, the decode ends with a
// picture whose rows can all be read, or with an empty bitmap.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "gui/bitmap/bitmap.h"
#include "gui/images/image_decoder_set.h"

inline int FuzzPictureDecode(const std::uint8_t* data, std::size_t size, PictureFormat format) {
  if (DetectPictureFormat(data, size) != format) return 0;
  Bitmap bitmap;
  ImageDecoderSet decoders;
  const bool decoded = decoders.Decode(bitmap, data, size);
  if (decoded == bitmap.IsEmpty()) std::abort();
  if (decoded) {
    std::uint8_t* const* rows = bitmap.GetRows();
    volatile std::uint8_t sink = 0;
    for (int y = 0; y < bitmap.height; ++y) sink = static_cast<std::uint8_t>(sink + rows[y][bitmap.Stride() - 1]);
  }
  return 0;
}
