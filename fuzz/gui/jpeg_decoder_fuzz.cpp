// JPEG files through JpegDecoder directly and through the decoder set.
#include "fuzz/gui/picture_decode_fuzz.h"
#include "gui/images/jpeg_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzPictureDecode<JpegDecoder>(data, size);
}
