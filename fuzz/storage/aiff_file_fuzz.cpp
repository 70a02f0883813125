// AIFF and AIFC files through the sound's loader and the AIFC writer.

#include "fuzz/storage/sound_file_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return tarvik_fuzz::FuzzSoundFile(data, size, ".aif");
}
