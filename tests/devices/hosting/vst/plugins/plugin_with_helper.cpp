// A plug-in that brings a DLL of its own, which it imports: it loads only
// when that DLL is found in the plug-in's folder. Its entry point takes the
// effect's unique id from the DLL.
#include <cstdint>

#include "plugins/vst2/vst2.h"
#include "tests/devices/hosting/vst/plugins/beside_helper.h"

extern "C" __declspec(dllimport) std::int32_t BesideHelperUniqueId();

namespace {

VstIntPtr VSTCALLBACK Dispatcher(AEffect*, VstInt32, VstInt32, VstIntPtr, void*, float) { return 0; }
void VSTCALLBACK SetParameter(AEffect*, VstInt32, float) {}
float VSTCALLBACK GetParameter(AEffect*, VstInt32) { return 0.0f; }
void VSTCALLBACK ProcessReplacing(AEffect*, float**, float**, VstInt32) {}

AEffect effect{};

}  // namespace

extern "C" __declspec(dllexport) AEffect* VSTCALLBACK VSTPluginMain(audioMasterCallback) {
  effect.magic = kEffectMagic;
  effect.dispatcher = &Dispatcher;
  effect.setParameter = &SetParameter;
  effect.getParameter = &GetParameter;
  effect.processReplacing = &ProcessReplacing;
  effect.numInputs = 2;
  effect.numOutputs = 2;
  effect.flags = effFlagsCanReplacing;
  effect.uniqueID = BesideHelperUniqueId();
  return &effect;
}
