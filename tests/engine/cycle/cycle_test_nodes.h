#pragma once
// Nodes and a device for the audio engine's tests.

#include <atomic>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <thread>
#include <vector>

#include "devices/audio/audio_device.h"
#include "engine/cycle/audio_engine.h"
#include "engine/streams/stream_buffer.h"

namespace tarvik_test {

// A source standing in for a hosted device's port: it hands its block's
// processing to the engine's workers when they run (or processes in place),
// then mixes its output while the transport stage is 0.
class DeviceLikeNode : public StreamBuffer, public CycleWork {
 public:
  DeviceLikeNode(std::int32_t seed, std::int32_t frames)
      : StreamBuffer(kFloat32, kLayoutStereo), seed_(seed), output_(std::size_t(2 * frames)) {}

  void BeginCycle(const CycleStart& cycle) noexcept override {
    if (cycle.cycleCounter != lastCycle_) {
      lastCycle_ = cycle.cycleCounter;
      pending_ = 1;
      start_ = cycle.position;
      frames_ = cycle.frames;
      lastStage = cycle.transport != nullptr ? cycle.transport->stage : -1;
    }
    StreamBuffer::BeginCycle(cycle);
  }

  bool Process(const PullRequest& request) noexcept override {
    const CycleTransport* transport = request.transport;
    if (pending_) {
      if (queued_) return false;
      const bool processes = transport == nullptr || transport->stage < 2;
      if (processes && transport != nullptr && transport->workers != 0) {
        queued_ = 1;
        transport->workList->Append(this);
        return false;
      }
      if (processes) Compute();
      pending_ = 0;
    }
    if (transport != nullptr && transport->stage != 0) return true;
    KernelArgs args;
    args.frames = frames_;
    args.source = output_.data() + std::size_t(request.sourceFirstChannel) * std::size_t(frames_);
    args.sourceFormat = kFloat32;
    args.sourceStride = static_cast<std::uint32_t>(4 * frames_);
    Mix(args, 0, request, nullptr, nullptr);
    return true;
  }

  void RunWork() noexcept override {
    runs.fetch_add(1, std::memory_order_relaxed);
    Compute();
    pending_ = 0;
    queued_ = 0;
  }

  std::atomic<int> runs{0};
  std::atomic<int> computes{0};
  std::int32_t lastStage = -1;

 private:
  // A little work whose result depends only on the position and the seed.
  void Compute() noexcept {
    computes.fetch_add(1, std::memory_order_relaxed);
    for (std::int32_t c = 0; c < 2; ++c)
      for (std::int32_t i = 0; i < frames_; ++i) {
        const double t = double(start_ + i) * (0.001 * (seed_ + 1)) + c;
        output_[std::size_t(c * frames_ + i)] = static_cast<float>(0.01 * std::sin(t) * std::cos(0.5 * t));
      }
  }

  std::int32_t seed_;
  std::vector<float> output_;
  std::uint32_t lastCycle_ = 0;
  std::uint8_t pending_ = 0;
  std::uint8_t queued_ = 0;
  std::int64_t start_ = 0;
  std::int32_t frames_ = 0;
};

// A source that writes a constant into whatever pulls it: mono, or
// stereo with a constant per channel.
class ConstantSource : public StreamBuffer {
 public:
  ConstantSource(float value, std::int32_t frames) : ConstantSource({value}, frames) {}
  ConstantSource(std::initializer_list<float> channelValues, std::int32_t frames)
      : StreamBuffer(kFloat32, channelValues.size() == 2 ? kLayoutStereo : kLayoutMono), frames_(frames) {
    for (const float value : channelValues) samples_.insert(samples_.end(), std::size_t(frames), value);
  }
  bool Process(const PullRequest& request) noexcept override {
    KernelArgs args;
    args.frames = request.destination->frames;
    args.source = samples_.data();
    args.sourceFormat = kFloat32;
    args.sourceStride = static_cast<std::uint32_t>(4 * frames_);
    Mix(args, 0, request, nullptr, nullptr);
    return true;
  }

 private:
  std::int32_t frames_;
  std::vector<float> samples_;
};

// A source that calls the engine's cycle again from inside the pull, as a
// back-end that calls back too early would.
class ReenteringSource : public StreamBuffer {
 public:
  explicit ReenteringSource(AudioEngine& engine) : StreamBuffer(kFloat32, kLayoutMono), engine_(engine) {}
  bool Process(const PullRequest& request) noexcept override {
    for (int i = 0; i < reentries; ++i) engine_.ProcessCycle(request.destination->frames);
    reentries = 0;
    return true;
  }
  int reentries = 0;

 private:
  AudioEngine& engine_;
};

// A float32 device that streams a fixed input and keeps the last output
// block in memory it owns: it allocates nothing while cycles run.
class QuietDevice final : public AudioDevice {
 public:
  QuietDevice(std::int32_t inputs, std::int32_t outputs, std::int32_t frames)
      : AudioDevice(L"Quiet", L"Quiet"), lastOutput(std::size_t(outputs * frames)) {
    kind = AudioDeviceKind::Asio;
    availableInputs = usedInputs = inputs;
    availableOutputs = usedOutputs = outputs;
    bufferFrames = frames;
    inputFormat = outputFormat = kFloat32;
  }
  bool Open(const AudioCycle& engineCycle) override {
    cycle = engineCycle;
    open = true;
    return true;
  }
  bool ReadInput(const AudioBlock& block) override {
    for (std::int32_t c = 0; c < block.channels; ++c)
      for (std::int32_t i = 0; i < block.frames; ++i) {
        const float v = inputValue * float(c + 1);
        std::memcpy(block.Channel(c) + std::size_t(i) * 4, &v, 4);
      }
    return true;
  }
  void WriteOutput(const AudioBlock& block) override {
    ++writes;
    silentWrites += block.silent != 0 ? 1 : 0;
    if (block.silent == 0 && block.data != nullptr)
      for (std::int32_t c = 0; c < block.channels && c < usedOutputs; ++c)
        std::memcpy(lastOutput.data() + std::size_t(c * block.frames), block.Channel(c),
                    std::size_t(block.frames) * 4);
  }
  void RunCycle() noexcept { cycle.Run(bufferFrames); }

  float inputValue = 0.25f;
  int writes = 0;
  int silentWrites = 0;
  std::vector<float> lastOutput;
};

}  // namespace tarvik_test
