/*
 * Puts a C++ object behind the C function record that a VST host calls. The constructor stores the
 * object's address in the record, and the static entries that do any work recover it from there
 * and call the matching virtual method. Opcodes go through the dispatcher, which unpacks the
 * untyped arguments and supplies default answers that subclasses override. The close opcode also
 * destroys the object, and the record with it, so it must be the host's last call.
 */
#include "plugins/base/audio_effect.h"

#include "plugins/base/effect_text.h"

namespace {

// The cast is valid only because the constructor stored an AudioEffect pointer. Storing a derived
// pointer in the record instead could yield a wrong address here.
AudioEffect* EffectOf(AEffect* e) {
  return e != nullptr ? static_cast<AudioEffect*>(e->object) : nullptr;
}

}  // namespace

AudioEffect::AudioEffect(audioMasterCallback host, VstInt32 numPrograms, VstInt32 numParams)
    : audioMaster_(host), numPrograms_(numPrograms), numParams_(numParams) {
  cEffect_.magic = kEffectMagic;
  cEffect_.dispatcher = &DispatchEntry;
  cEffect_.process = &AccumulatingProcessEntry;
  cEffect_.setParameter = &SetParameterEntry;
  cEffect_.getParameter = &GetParameterEntry;
  cEffect_.processReplacing = &ProcessReplacingEntry;
  cEffect_.processDoubleReplacing = &ProcessDoubleReplacingEntry;
  cEffect_.numPrograms = numPrograms;
  cEffect_.numParams = numParams;
  // One input and two outputs are only the starting layout; subclasses change it with setNumInputs
  // and setNumOutputs. The fields not set here, such as the flags and the unique ID, start at
  // zero.
  cEffect_.numInputs = 1;
  cEffect_.numOutputs = 2;
  cEffect_.ioRatio = 1.0f;
  cEffect_.object = this;
  cEffect_.version = 1;
}

VstIntPtr AudioEffect::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
  switch (opcode) {
    case effOpen:
      open();
      return 0;
    case effClose:
      close();
      return 0;
    case effSetProgram:
      // The range is checked at full pointer width, before the cast: on a 64-bit build 4294967296
      // would otherwise narrow to program 0.
      if (value >= 0 && value < numPrograms_) setProgram(static_cast<VstInt32>(value));
      return 0;
    case effGetProgram:
      return getProgram();
    case effSetProgramName:
      if (ptr != nullptr) setProgramName(static_cast<const char*>(ptr));
      return 0;
    case effGetProgramName:
      if (ptr != nullptr) getProgramName(static_cast<char*>(ptr));
      return 0;
    case effGetParamLabel:
      if (ptr != nullptr) getParameterLabel(index, static_cast<char*>(ptr));
      return 0;
    case effGetParamDisplay:
      if (ptr != nullptr) getParameterDisplay(index, static_cast<char*>(ptr));
      return 0;
    case effGetParamName:
      if (ptr != nullptr) getParameterName(index, static_cast<char*>(ptr));
      return 0;
    case effSetSampleRate:
      setSampleRate(opt);
      return 0;
    case effSetBlockSize:
      setBlockSize(static_cast<VstInt32>(value));
      return 0;
    case effMainsChanged:
      if (value != 0) {
        resume();
      } else {
        suspend();
      }
      return 0;
    case effIdentify:
      return VstFourCharCode('N', 'v', 'E', 'f');
    case effGetChunk:
      // The index serves as a switch here: nonzero asks for a single preset, zero for the whole
      // bank. The result is the chunk's size in bytes, 0 when there is none.
      return ptr != nullptr ? getChunk(static_cast<void**>(ptr), index != 0) : 0;
    case effSetChunk:
      return setChunk(ptr, static_cast<VstInt32>(value), index != 0);
    default:
      return 0;
  }
}

// These defaults write an empty string, so a host that asks for text a subclass does not provide
// never reads an unfilled buffer.
void AudioEffect::getProgramName(char* name) { CopyText(name, "", kProgramNameCapacity); }
void AudioEffect::getParameterLabel(VstInt32, char* label) { CopyText(label, "", kParameterTextCapacity); }
void AudioEffect::getParameterDisplay(VstInt32, char* text) { CopyText(text, "", kParameterTextCapacity); }
void AudioEffect::getParameterName(VstInt32, char* text) { CopyText(text, "", kParameterTextCapacity); }

VstIntPtr AudioEffect::callHost(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
  return audioMaster_ != nullptr ? audioMaster_(&cEffect_, opcode, index, value, ptr, opt) : 0;
}

void AudioEffect::setParameterAutomated(VstInt32 index, float value) {
  // Set before the host is told, so a host that reads the parameter back from inside the callback
  // gets the new value.
  setParameter(index, value);
  callHost(audioMasterAutomate, index, 0, nullptr, value);
}

void AudioEffect::setFlag(VstInt32 flag, bool on) {
  if (on) {
    cEffect_.flags |= flag;
  } else {
    cEffect_.flags &= ~flag;
  }
}

VstIntPtr VSTCALLBACK AudioEffect::DispatchEntry(AEffect* e, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                                 void* ptr, float opt) {
  AudioEffect* effect = EffectOf(e);
  if (effect == nullptr) return 0;
  try {
    if (opcode == effClose) {
      effect->dispatcher(opcode, index, value, ptr, opt);
      // The effect must have been created with new. The record is a member of the object, so the
      // host's pointer dangles from here on, and the answer has to be a constant instead of
      // anything read from the effect.
      delete effect;
      return 1;
    }
    return effect->dispatcher(opcode, index, value, ptr, opt);
  } catch (...) {
    return 0;
  }
}

// Leaves the outputs untouched; it gives hosts that call the old accumulating entry a valid
// function pointer.
void VSTCALLBACK AudioEffect::AccumulatingProcessEntry(AEffect*, float**, float**, VstInt32) {}

void VSTCALLBACK AudioEffect::ProcessReplacingEntry(AEffect* e, float** inputs, float** outputs, VstInt32 n) {
  AudioEffect* effect = EffectOf(e);
  // Empty and negative blocks stop here, so processReplacing can count on at least one frame.
  if (effect == nullptr || n <= 0) return;
  try {
    effect->processReplacing(inputs, outputs, n);
  } catch (...) {
  }
}

void VSTCALLBACK AudioEffect::ProcessDoubleReplacingEntry(AEffect* e, double** inputs, double** outputs,
                                                          VstInt32 n) {
  AudioEffect* effect = EffectOf(e);
  if (effect == nullptr || n <= 0) return;
  try {
    effect->processDoubleReplacing(inputs, outputs, n);
  } catch (...) {
  }
}

// A failure is swallowed without a sign to the host, as this entry has no return value.
void VSTCALLBACK AudioEffect::SetParameterEntry(AEffect* e, VstInt32 index, float value) {
  AudioEffect* effect = EffectOf(e);
  if (effect == nullptr) return;
  try {
    effect->setParameter(index, value);
  } catch (...) {
  }
}

float VSTCALLBACK AudioEffect::GetParameterEntry(AEffect* e, VstInt32 index) {
  AudioEffect* effect = EffectOf(e);
  if (effect == nullptr) return 0.0f;
  try {
    return effect->getParameter(index);
  } catch (...) {
    // The same answer as for a missing effect, so the host cannot tell a failed read from a
    // parameter at zero.
    return 0.0f;
  }
}
