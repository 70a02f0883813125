// Picture files of one format through the decoder set: whatever the bytes,
// the decode ends with a picture or with an empty bitmap.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "gui/bitmap/bitmap.h"
#include "gui/images/image_decoder_set.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (DetectPictureFormat(data, size) != PictureFormat::kJpeg) return 0;
  Bitmap bitmap;
  ImageDecoderSet decoders;
  const bool decoded = decoders.Decode(bitmap, data, size);
  if (decoded != !bitmap.IsEmpty()) std::abort();
  if (decoded) {
    // Every row is there to be read.
    std::uint8_t* const* rows = bitmap.GetRows();
    volatile std::uint8_t sink = 0;
    for (int y = 0; y < bitmap.height; ++y) sink = static_cast<std::uint8_t>(sink + rows[y][bitmap.Stride() - 1]);
  }
  return 0;
}
