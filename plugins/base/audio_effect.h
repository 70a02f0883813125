#pragma once

// AudioEffect: one VST effect object behind its effect record. It fills the
// record, routes the record's entries to virtual operations and answers the
// opcodes of the original interface with their default answers. Every entry
// catches whatever escapes an operation, so nothing is thrown to the host.

#include "plugins/vst2/vst2.h"

#include <atomic>

class AudioEffect {
 public:
  AudioEffect(audioMasterCallback host, VstInt32 numPrograms, VstInt32 numParams);
  virtual ~AudioEffect() = default;
  AudioEffect(const AudioEffect&) = delete;
  AudioEffect& operator=(const AudioEffect&) = delete;

  AEffect* getAeffect() { return &cEffect_; }

  virtual VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);

  virtual void open() {}
  virtual void close() {}
  virtual void suspend() {}
  virtual void resume() {}

  virtual void setProgram(VstInt32 program) { curProgram_.store(program, std::memory_order_relaxed); }
  virtual VstInt32 getProgram() { return curProgram_.load(std::memory_order_relaxed); }
  virtual void setProgramName(const char* name) {}
  virtual void getProgramName(char* name);

  virtual void setParameter(VstInt32 index, float value) {}
  virtual float getParameter(VstInt32 index) { return 0.0f; }
  virtual void getParameterLabel(VstInt32 index, char* label);
  virtual void getParameterDisplay(VstInt32 index, char* text);
  virtual void getParameterName(VstInt32 index, char* text);

  virtual void setSampleRate(float sampleRate) { sampleRate_ = sampleRate; }
  virtual void setBlockSize(VstInt32 blockSize) { blockSize_ = blockSize; }

  virtual VstInt32 getChunk(void** data, bool isPreset) { return 0; }
  virtual VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset) { return 0; }

  virtual void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) {}
  virtual void processDoubleReplacing(double** inputs, double** outputs, VstInt32 sampleFrames) {}

  float getSampleRate() const { return sampleRate_; }
  VstInt32 getBlockSize() const { return blockSize_; }

 protected:
  // Calls the host; 0 when there is no host callback.
  VstIntPtr callHost(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                     float opt = 0.0f);

  // Sets the parameter as the host would and tells the host about it.
  void setParameterAutomated(VstInt32 index, float value);

  void setUniqueID(VstInt32 id) { cEffect_.uniqueID = id; }
  void setVersion(VstInt32 version) { cEffect_.version = version; }
  void setNumInputs(VstInt32 count) { cEffect_.numInputs = count; }
  void setNumOutputs(VstInt32 count) { cEffect_.numOutputs = count; }
  void setInitialDelay(VstInt32 delay) { cEffect_.initialDelay = delay; }
  void setFlag(VstInt32 flag, bool on);
  void canProcessReplacing(bool on = true) { setFlag(effFlagsCanReplacing, on); }
  void canDoubleReplacing(bool on = true) { setFlag(effFlagsCanDoubleReplacing, on); }

  audioMasterCallback audioMaster_;
  AEffect cEffect_{};
  float sampleRate_ = 44100.0f;
  VstInt32 blockSize_ = 1024;
  VstInt32 numPrograms_;
  VstInt32 numParams_;
  std::atomic<VstInt32> curProgram_{0};  // read by the audio thread too

 private:
  static VstIntPtr VSTCALLBACK DispatchEntry(AEffect* e, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                             void* ptr, float opt);
  static void VSTCALLBACK AccumulatingProcessEntry(AEffect* e, float** inputs, float** outputs, VstInt32 n);
  static void VSTCALLBACK ProcessReplacingEntry(AEffect* e, float** inputs, float** outputs, VstInt32 n);
  static void VSTCALLBACK ProcessDoubleReplacingEntry(AEffect* e, double** inputs, double** outputs,
                                                      VstInt32 n);
  static void VSTCALLBACK SetParameterEntry(AEffect* e, VstInt32 index, float value);
  static float VSTCALLBACK GetParameterEntry(AEffect* e, VstInt32 index);
};
