#pragma once

#include <cstring>
#include <vector>

#include "plugins/vst2/vst2.h"

// The host side a pitch-effect test needs: its version, the two
// capabilities, the process level, and a count of ioChanged calls.
struct PitchHost {
  VstIntPtr processLevel = kVstProcessLevelRealtime;
  bool acceptsIoChanges = false;
  int ioChangedCalls = 0;

  static PitchHost*& Current() {
    static PitchHost* current = nullptr;
    return current;
  }
  static VstIntPtr VSTCALLBACK Callback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void* ptr, float) {
    PitchHost* host = Current();
    if (host == nullptr) return 0;
    switch (opcode) {
      case audioMasterVersion: return 2400;
      case audioMasterCanDo:
        return host->acceptsIoChanges && std::strcmp(static_cast<const char*>(ptr), kHostCanDoAcceptIOChanges) == 0;
      case audioMasterGetCurrentProcessLevel: return host->processLevel;
      case audioMasterIOChanged: ++host->ioChangedCalls; return 1;
      default: return 0;
    }
  }
};

// Opens an effect record the way a host does and resumes it.
inline void OpenAndResume(AEffect* effect, float sampleRate, VstInt32 blockSize, bool doublePrecision = false) {
  effect->dispatcher(effect, effOpen, 0, 0, nullptr, 0.0f);
  effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, sampleRate);
  effect->dispatcher(effect, effSetBlockSize, 0, blockSize, nullptr, 0.0f);
  effect->dispatcher(effect, effSetProcessPrecision, 0,
                     doublePrecision ? kVstProcessPrecision64 : kVstProcessPrecision32, nullptr, 0.0f);
  effect->dispatcher(effect, effMainsChanged, 0, 1, nullptr, 0.0f);
}

// Runs a mono signal through both channels with the record's float entry.
inline std::vector<float> ProcessThroughRecord(AEffect* effect, const std::vector<float>& input, int block) {
  std::vector<float> inLeft(static_cast<size_t>(block)), inRight(inLeft), outLeft(inLeft), outRight(inLeft);
  float* inputs[2] = {inLeft.data(), inRight.data()};
  float* outputs[2] = {outLeft.data(), outRight.data()};
  std::vector<float> result;
  for (size_t start = 0; start + static_cast<size_t>(block) <= input.size(); start += static_cast<size_t>(block)) {
    std::memcpy(inLeft.data(), input.data() + start, sizeof(float) * static_cast<size_t>(block));
    std::memcpy(inRight.data(), input.data() + start, sizeof(float) * static_cast<size_t>(block));
    effect->processReplacing(effect, inputs, outputs, block);
    result.insert(result.end(), outLeft.begin(), outLeft.end());
  }
  return result;
}
