#pragma once
// The body shared by the picture decoder fuzz targets: the bytes go straight
// to one decoder, whatever their signature, and then through the decoder
// set. A decoder may only fail with ImageDecodeError (anything else thrown
// ends the run as a finding); a decode that succeeds leaves a picture whose
// rows can all be read, one that fails through the set an empty bitmap.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "gui/bitmap/bitmap.h"
#include "gui/images/image_decoder.h"
#include "gui/images/image_decoder_set.h"

inline void TouchEveryRow(Bitmap& bitmap) {
  std::uint8_t* const* rows = bitmap.GetRows();
  volatile std::uint8_t sink = 0;
  for (int y = 0; y < bitmap.height; ++y) sink = static_cast<std::uint8_t>(sink + rows[y][bitmap.Stride() - 1]);
}

template <class Decoder>
int FuzzPictureDecode(const std::uint8_t* data, std::size_t size) {
  {
    Bitmap bitmap;
    Decoder decoder;
    try {
      if (decoder.Decode(bitmap, data, size)) TouchEveryRow(bitmap);
    } catch (const ImageDecodeError&) {
    }
  }
  Bitmap bitmap;
  ImageDecoderSet decoders;
  const bool decoded = decoders.Decode(bitmap, data, size);
  if (decoded == bitmap.IsEmpty()) std::abort();
  if (decoded) TouchEveryRow(bitmap);
  return 0;
}
