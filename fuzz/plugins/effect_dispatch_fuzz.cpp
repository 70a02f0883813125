// The effect plug-ins driven through their dispatcher the way a host drives
// them, with the calls taken from the input: parameters and programs, texts
// both ways, chunks, set-ups between resumes and processed blocks. The host
// keeps to the interface's rules (blocks no larger than announced, set-up
// changes only while suspended); everything else comes from the input.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/support/host_calls.h"
#include "plugins/ambrel/effect/reverb_effect.h"
#include "plugins/base/effect_entry.h"
#include "plugins/fenwa/eq_effect.h"
#include "plugins/tolvo/effect/pitch_effect.h"

namespace {

using tarvik_fuzz::InputReader;

constexpr VstInt32 kBlockSizes[] = {1, 7, 64, 256, 1024, 8192};
constexpr float kSampleRates[] = {22050.0f, 44100.0f, 48000.0f, 96000.0f, 192000.0f};

class Host {
 public:
  Host(AEffect* effect, InputReader& in) : effect_(effect), in_(in) {}

  VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0) {
    return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
  }

  void SetUp() {
    Dispatch(effSetSampleRate, 0, 0, nullptr, in_.Pick(kSampleRates));
    blockSize_ = in_.Pick(kBlockSizes);
    Dispatch(effSetBlockSize, 0, blockSize_);
    double_ = (in_.Byte() & 1) != 0 && (effect_->flags & effFlagsCanDoubleReplacing) != 0;
    Dispatch(effSetProcessPrecision, 0, double_ ? kVstProcessPrecision64 : kVstProcessPrecision32);
  }

  void Resume() {
    Dispatch(effMainsChanged, 0, 1);
    Dispatch(effStartProcess);
    running_ = true;
  }
  void Suspend() {
    Dispatch(effStopProcess);
    Dispatch(effMainsChanged, 0, 0);
    running_ = false;
  }

  void Step() {
    char text[256];
    switch (in_.Byte() % 9) {
      case 0: {
        const VstInt32 index = in_.Byte() % (effect_->numParams + 2) - 1;
        effect_->setParameter(effect_, index, in_.Value());
        effect_->getParameter(effect_, index);
        break;
      }
      case 1: Dispatch(effSetProgram, 0, in_.Byte() % (effect_->numPrograms + 2) - 1); break;
      case 2:
        in_.Text(text, sizeof text);
        Dispatch(effSetProgramName, 0, 0, text);
        Dispatch(effGetProgramName, 0, 0, text);
        break;
      case 3: {
        const VstInt32 index = in_.Byte() % (effect_->numParams + 2) - 1;
        for (VstInt32 opcode : {effGetParamName, effGetParamLabel, effGetParamDisplay}) Dispatch(opcode, index, 0, text);
        Dispatch(effGetProgramNameIndexed, index, 0, text);
        in_.Text(text, sizeof text);
        Dispatch(effString2Parameter, index, 0, text);
        break;
      }
      case 4: {
        std::size_t count = 0;
        const std::uint8_t* chunk = in_.Rest(in_.Byte(), &count);
        std::vector<std::uint8_t> copy(chunk, chunk + count);
        Dispatch(effSetChunk, in_.Byte() & 1, static_cast<VstIntPtr>(copy.size()), copy.data());
        void* out = nullptr;
        Dispatch(effGetChunk, in_.Byte() & 1, 0, &out);
        break;
      }
      case 5:
        Dispatch(effBeginSetProgram);
        Dispatch(effSetProgram, 0, in_.Byte() % effect_->numPrograms);
        effect_->setParameter(effect_, in_.Byte() % effect_->numParams, in_.Value());
        Dispatch(effEndSetProgram);
        break;
      case 6:
        if (running_) Suspend();
        SetUp();
        Resume();
        break;
      default:
        if (running_ && framesLeft_ > 0) {
          const VstInt32 frames = 1 + static_cast<VstInt32>(in_.Word() % static_cast<std::uint32_t>(blockSize_));
          Process(frames < framesLeft_ ? frames : framesLeft_);
          framesLeft_ -= frames;
        }
        break;
    }
  }

 private:
  template <class T>
  void ProcessAs(VstInt32 frames, void (*entry)(AEffect*, T**, T**, VstInt32)) {
    std::vector<std::vector<T>> ins(effect_->numInputs, std::vector<T>(frames));
    std::vector<std::vector<T>> outs(effect_->numOutputs, std::vector<T>(frames));
    std::vector<T*> inPointers, outPointers;
    for (auto& channel : ins) {
      for (VstInt32 i = 0; i < frames; ++i) channel[i] = static_cast<T>((phase_++ % 97) / 48.5 - 1.0);
      inPointers.push_back(channel.data());
    }
    for (auto& channel : outs) outPointers.push_back(channel.data());
    entry(effect_, inPointers.data(), outPointers.data(), frames);
  }
  void Process(VstInt32 frames) {
    if (double_) {
      ProcessAs<double>(frames, effect_->processDoubleReplacing);
    } else {
      ProcessAs<float>(frames, effect_->processReplacing);
    }
  }

  AEffect* effect_;
  InputReader& in_;
  VstInt32 blockSize_ = 1024;
  bool double_ = false;
  bool running_ = false;
  unsigned phase_ = 0;
  VstInt32 framesLeft_ = 16384;  // keeps one input quick
};

AEffect* Create(std::uint8_t which) {
  switch (which % 3) {
    case 0: return StartEffect<ReverbEffect>(tarvik_fuzz::HostCallback);
    case 1: return StartEffect<EqEffect>(tarvik_fuzz::HostCallback);
    default: return StartEffect<PitchEffect>(tarvik_fuzz::HostCallback);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  InputReader in(data, size);
  AEffect* effect = Create(in.Byte());
  if (effect == nullptr) return 0;
  Host host(effect, in);
  host.Dispatch(effOpen);
  host.SetUp();
  host.Resume();
  for (int steps = 0; steps < 32 && !in.Done(); ++steps) host.Step();
  host.Suspend();
  host.Dispatch(effClose);
  return 0;
}
