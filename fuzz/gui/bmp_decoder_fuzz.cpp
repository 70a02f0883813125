// BMP files through BmpDecoder directly and through the decoder set.
#include "fuzz/gui/picture_decode_fuzz.h"
#include "gui/images/bmp_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzPictureDecode<BmpDecoder>(data, size);
}
