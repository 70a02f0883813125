/*
 * Turns the host's extended opcodes into virtual calls, so a subclass changes an answer by
 * overriding one method; opcodes without a case here go on to AudioEffect::dispatcher. Yes-or-no
 * answers return to the host as 1 or 0, numeric ones as they are. In the other direction, small
 * queries go out through callHost, and two static helpers rebuild a speaker arrangement from
 * zeroed memory.
 */
#include "plugins/base/audio_effect_x.h"

#include <algorithm>
#include <cstring>

VstIntPtr AudioEffectX::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
  switch (opcode) {
    case effGetProgramNameIndexed:
      return getProgramNameIndexed(static_cast<VstInt32>(value), index, static_cast<char*>(ptr)) ? 1 : 0;
    case effBeginSetProgram:
      return beginSetProgram() ? 1 : 0;
    case effEndSetProgram:
      return endSetProgram() ? 1 : 0;
    case effCanBeAutomated:
      return canParameterBeAutomated(index) ? 1 : 0;
    case effSetSpeakerArrangement:
      // The input arrangement arrives as a pointer packed into the integer value and the output
      // one in ptr, hence the two different casts.
      return setSpeakerArrangement(reinterpret_cast<VstSpeakerArrangement*>(value),
                                   static_cast<VstSpeakerArrangement*>(ptr))
                 ? 1
                 : 0;
    case effGetSpeakerArrangement:
      return getSpeakerArrangement(reinterpret_cast<VstSpeakerArrangement**>(value),
                                   static_cast<VstSpeakerArrangement**>(ptr))
                 ? 1
                 : 0;
    case effSetProcessPrecision:
      return setProcessPrecision(static_cast<VstInt32>(value)) ? 1 : 0;
    case effStartProcess:
      return startProcess();
    case effStopProcess:
      return stopProcess();
    case effGetEffectName:
      // A null buffer is answered with 0 before the virtual call, so overrides of the three text
      // getters get a non-null pointer from here.
      return ptr != nullptr && getEffectName(static_cast<char*>(ptr)) ? 1 : 0;
    case effGetVendorString:
      return ptr != nullptr && getVendorString(static_cast<char*>(ptr)) ? 1 : 0;
    case effGetProductString:
      return ptr != nullptr && getProductString(static_cast<char*>(ptr)) ? 1 : 0;
    case effGetVendorVersion:
      return getVendorVersion();
    case effGetVstVersion:
      return getVstVersion();
    case effGetPlugCategory:
      return getPlugCategory();
    case effCanDo:
      return ptr != nullptr ? canDo(static_cast<const char*>(ptr)) : 0;
    case effGetTailSize:
      return getGetTailSize();
    case effVendorSpecific:
      return vendorSpecific(index, value, ptr, opt);
    default:
      return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
  }
}

bool AudioEffectX::canHostDo(const char* text) {
  // A negative answer, which a plain non-zero test would take for a yes, gives false.
  return callHost(audioMasterCanDo, 0, 0, const_cast<char*>(text)) == 1;
}

bool AudioEffectX::ioChanged() { return callHost(audioMasterIOChanged) != 0; }

VstInt32 AudioEffectX::getCurrentProcessLevel() {
  return static_cast<VstInt32>(callHost(audioMasterGetCurrentProcessLevel));
}

void AudioEffectX::allocateArrangement(VstSpeakerArrangement& arrangement, VstInt32 count) {
  std::memset(&arrangement, 0, sizeof arrangement);
  arrangement.numChannels = std::clamp<VstInt32>(count, 0, kVstSpeakerArrangementCapacity);
}

void AudioEffectX::matchArrangement(VstSpeakerArrangement& arrangement, const VstSpeakerArrangement& source) {
  // When both are the same record, the memset below would wipe the entries before they could be
  // copied.
  if (&arrangement == &source) return;
  // Bounded before it sizes the memcpy: a negative numChannels would turn into a huge std::size_t.
  const VstInt32 count = std::clamp<VstInt32>(source.numChannels, 0, kVstSpeakerArrangementCapacity);
  std::memset(&arrangement, 0, sizeof arrangement);
  arrangement.type = source.type;
  arrangement.numChannels = count;
  std::memcpy(arrangement.speakers, source.speakers, sizeof(VstSpeakerProperties) * static_cast<std::size_t>(count));
}
