// GIF files through GifDecoder directly and through the decoder set.
#include "fuzz/gui/picture_decode_fuzz.h"
#include "gui/images/gif_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzPictureDecode<GifDecoder>(data, size);
}
