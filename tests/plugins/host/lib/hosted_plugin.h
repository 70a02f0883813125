#pragma once

// A minimal VST 2.4 host that knows only the binary interface: creates an
// effect through an entry point, answers its callbacks and drives it.

#include "plugins/vst2/vst2.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

struct HostAnswers {
  VstIntPtr version = 2400;
  bool startStopProcess = true;  // canDo "startStopProcess"
  bool acceptIOChanges = true;   // canDo "acceptIOChanges"
  VstIntPtr processLevel = kVstProcessLevelRealtime;
};

class HostedPlugin {
 public:
  // Null when the entry point is missing or creates no effect.
  static std::unique_ptr<HostedPlugin> Create(VstPluginMainProc entry, const HostAnswers& answers = {},
                                              std::string* error = nullptr);
  ~HostedPlugin();
  HostedPlugin(const HostedPlugin&) = delete;
  HostedPlugin& operator=(const HostedPlugin&) = delete;

  AEffect* Effect() const { return effect_; }
  VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                     float opt = 0.0f);
  std::string Text(VstInt32 opcode, VstInt32 index = 0);
  void SetParameter(VstInt32 index, float value) { effect_->setParameter(effect_, index, value); }
  float GetParameter(VstInt32 index) { return effect_->getParameter(effect_, index); }

  // open, sample rate, block size, precision, resume and (when the host
  // announces it) start.
  void Start(float sampleRate, VstInt32 blockSize, bool doublePrecision);
  // stop (when announced), suspend.
  void Stop();
  // Stop, then the new block size, resume and start as in Start.
  void Restart(VstInt32 blockSize);
  void Close();

  void Process(float** inputs, float** outputs, VstInt32 frames) {
    effect_->processReplacing(effect_, inputs, outputs, frames);
  }
  void Process(double** inputs, double** outputs, VstInt32 frames) {
    effect_->processDoubleReplacing(effect_, inputs, outputs, frames);
  }

  // Parameter changes the plug-in reported through audioMasterAutomate.
  const std::vector<std::pair<VstInt32, float>>& Automated() const { return automated_; }
  int IoChangedCalls() const { return ioChanged_; }

 private:
  HostedPlugin(const HostAnswers& answers) : answers_(answers) {}
  static VstIntPtr VSTCALLBACK Callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                        void* ptr, float opt);
  VstIntPtr Answer(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);

  HostAnswers answers_;
  AEffect* effect_ = nullptr;
  float sampleRate_ = 44100.0f;
  VstInt32 blockSize_ = 1024;
  bool running_ = false;
  std::vector<std::pair<VstInt32, float>> automated_;
  int ioChanged_ = 0;
};
