#pragma once

// AudioEffectX: the 2.4 extensions of AudioEffect. Answers the extended
// opcodes with their default answers and offers the host queries and the
// speaker-arrangement operations a plug-in builds on.

#include "plugins/base/audio_effect.h"

class AudioEffectX : public AudioEffect {
 public:
  using AudioEffect::AudioEffect;

  VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) override;

  virtual bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) { return false; }
  virtual bool beginSetProgram() { return false; }
  virtual bool endSetProgram() { return false; }
  virtual bool canParameterBeAutomated(VstInt32 index) { return true; }

  virtual bool setSpeakerArrangement(VstSpeakerArrangement* input, VstSpeakerArrangement* output) { return false; }
  virtual bool getSpeakerArrangement(VstSpeakerArrangement** input, VstSpeakerArrangement** output) {
    return false;
  }
  virtual bool setProcessPrecision(VstInt32 precision) { return false; }
  virtual VstInt32 startProcess() { return 0; }
  virtual VstInt32 stopProcess() { return 0; }

  virtual bool getEffectName(char* name) { return false; }
  virtual bool getVendorString(char* text) { return false; }
  virtual bool getProductString(char* text) { return false; }
  virtual VstInt32 getVendorVersion() { return 0; }
  virtual VstInt32 getVstVersion() { return 2400; }
  virtual VstPlugCategory getPlugCategory() { return kPlugCategUnknown; }
  virtual VstInt32 canDo(const char* text) { return 0; }
  virtual VstInt32 getGetTailSize() { return 0; }
  virtual VstIntPtr vendorSpecific(VstInt32 index, VstIntPtr value, void* ptr, float opt) { return 0; }

 protected:
  // True when the host answers 1 to audioMasterCanDo with the text.
  bool canHostDo(const char* text);
  // Tells the host that numInputs, numOutputs or initialDelay changed.
  bool ioChanged();
  VstInt32 getCurrentProcessLevel();

  // Replaces the arrangement by an empty one of count channels (type 0);
  // counts beyond the record's capacity are clamped.
  static void allocateArrangement(VstSpeakerArrangement& arrangement, VstInt32 count);
  // Replaces the arrangement by a copy of source, reading only the speaker
  // entries source claims to have (at most the record's capacity).
  static void matchArrangement(VstSpeakerArrangement& arrangement, const VstSpeakerArrangement& source);
};
