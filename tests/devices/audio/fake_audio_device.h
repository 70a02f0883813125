#pragma once
// An audio device for the engine's tests: its cycle runs when the test says
// so, its input comes from the test, its output is kept, and its reset,
// latency and skipped-buffer flags are set by hand.

#include <cstring>
#include <vector>

#include "devices/audio/audio_device.h"
#include "engine/streams/audio_block.h"

namespace tarvik_test {

class FakeAudioDevice final : public AudioDevice {
 public:
  FakeAudioDevice(std::wstring name, AudioDeviceKind deviceKind, std::int32_t inputs, std::int32_t outputs,
                  std::int32_t frames = 256)
      : AudioDevice(name, name) {
    kind = deviceKind;
    availableInputs = inputs;
    availableOutputs = outputs;
    bufferFrames = frames;
    leadFrames = 3 * frames;
    inputFormat = kFloat32;
    outputFormat = kFloat32;
    inputBits = -32;
    outputBits = -32;
  }

  bool Open(const AudioCycle& engineCycle) override {
    ++openCalls;
    if (failOpen) return false;
    cycle = engineCycle;
    sampleRate = engineCycle.sampleRate;
    position = 0;
    open = true;
    return true;
  }
  bool Start() override {
    ++startCalls;
    return open && !failStart;
  }
  void Close() override {
    ++closeCalls;
    open = false;
  }
  bool SelectChannels(const ChannelMask& inputs, const ChannelMask& outputs) override {
    inputMask = inputs;
    outputMask = outputs;
    usedInputs = inputs.UsedBelow(availableInputs);
    usedOutputs = outputs.UsedBelow(availableOutputs);
    return usedInputs > 0 || usedOutputs > 0;
  }
  bool SetClockSource(std::int32_t index) override {
    clockSource = index;
    return kind == AudioDeviceKind::Asio;
  }
  void SetBufferSize(std::int32_t frames) override {
    bufferFrames = frames;
    leadFrames = 3 * frames;
  }
  void UpdateLatencies() override { ++latencyUpdates; }

  // Input: the next block's planar float samples (channel after channel);
  // without any, ReadInput answers false.
  bool ReadInput(const AudioBlock& block) override {
    if (input.empty() || block.data == nullptr) return false;
    for (std::int32_t c = 0; c < block.channels; ++c)
      for (std::int32_t i = 0; i < block.frames; ++i) {
        const std::size_t at = std::size_t(c) * std::size_t(block.frames) + std::size_t(i);
        const float v = at < input.size() ? input[at] : 0.0f;
        std::memcpy(block.Channel(c) + std::size_t(i) * 4, &v, 4);
      }
    return true;
  }
  bool SkipInput() override { return !input.empty(); }
  void WriteOutput(const AudioBlock& block) override {
    written.push_back(block.silent != 0 ? std::vector<float>(std::size_t(block.frames) * std::size_t(block.channels))
                                        : std::vector<float>(static_cast<const float*>(block.data),
                                                             static_cast<const float*>(block.data) +
                                                                 std::size_t(block.frames) * std::size_t(block.channels)));
  }

  // One device buffer: the engine's cycle runs as the streaming thread would.
  void RunCycle() noexcept {
    cycle.Run(bufferFrames);
    position += bufferFrames;
  }

  bool failOpen = false;
  bool failStart = false;
  int openCalls = 0;
  int startCalls = 0;
  int closeCalls = 0;
  int latencyUpdates = 0;
  std::vector<float> input;
  std::vector<std::vector<float>> written;
};

}  // namespace tarvik_test
