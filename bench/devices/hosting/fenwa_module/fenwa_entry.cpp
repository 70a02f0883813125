// Fenwa's entry point for the loadable module of the hosting benchmark.
#include "plugins/base/effect_entry.h"
#include "plugins/fenwa/eq_effect.h"

extern "C" __attribute__((visibility("default"))) AEffect* VSTCALLBACK VSTPluginMain(audioMasterCallback host) {
  return StartEffect<EqEffect>(host);
}
