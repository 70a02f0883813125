// The plug-in base's bank loader on arbitrary bank images: it loads no more
// programs than the effect has, and every program then reads back through
// the dispatcher with a terminated name of bounded length.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz/support/host_calls.h"
#include "tests/plugins/base/test_effect.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TestEffect effect(tarvik_fuzz::HostCallback);
  const int loaded = effect.LoadBank(data, size);
  if (loaded < 0 || loaded > TestEffect::kPrograms) std::abort();
  AEffect* e = effect.getAeffect();
  char text[256];
  for (VstInt32 program = 0; program < TestEffect::kPrograms; ++program) {
    std::memset(text, 'x', sizeof text);
    e->dispatcher(e, effGetProgramNameIndexed, program, 0, text, 0.0f);
    if (std::memchr(text, '\0', kProgramNameCapacity) == nullptr) std::abort();
    e->dispatcher(e, effSetProgram, 0, program, nullptr, 0.0f);
    for (VstInt32 index = 0; index < TestEffect::kParameters; ++index) {
      e->getParameter(e, index);
      e->dispatcher(e, effGetParamDisplay, index, 0, text, 0.0f);
    }
  }
  return 0;
}
