#pragma once
// A signal source for graphs of device ports, and the stream settings of
// the port tests.

#include <cstdint>
#include <vector>

#include "engine/streams/stream_buffer.h"

namespace port_test {

constexpr std::int32_t kFrames = 256;

// A source node that mixes a fixed stereo signal into whoever pulls it.
class SignalSource : public StreamBuffer {
 public:
  SignalSource() : StreamBuffer(kFloat32, kLayoutStereo), samples_(2 * kFrames) {
    for (std::int32_t i = 0; i < kFrames; ++i) {
      samples_[std::size_t(i)] = 0.25f + 0.001f * float(i);
      samples_[std::size_t(kFrames + i)] = -0.5f + 0.001f * float(i);
    }
  }
  float Sample(std::int32_t channel, std::int32_t frame) const { return samples_[std::size_t(channel * kFrames + frame)]; }

  bool Process(const PullRequest& request) noexcept override {
    KernelArgs args;
    args.frames = request.destination->frames;
    args.source = samples_.data();
    args.sourceFormat = kFloat32;
    args.sourceStride = kFrames * 4;
    Mix(args, 0, request, nullptr, nullptr);
    return true;
  }

 private:
  std::vector<float> samples_;
};

inline StreamBufferSettings BlockSettings() {
  StreamBufferSettings settings;
  settings.sampleRate = 48000;
  settings.blockSize = kFrames;
  return settings;
}

}  // namespace port_test
