// GIF files through the decoder set.
#include "fuzz/gui/picture_decode_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzPictureDecode(data, size, PictureFormat::kGif);
}
