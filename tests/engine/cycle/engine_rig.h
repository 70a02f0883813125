#pragma once
// An engine on a quiet device pair (or offline) with a stereo master and,
// on request, the input ring feeding it.

#include <memory>
#include <vector>

#include "devices/audio/audio_status_report.h"
#include "engine/streams/locked_ring_buffer.h"
#include "tests/engine/cycle/cycle_test_nodes.h"
#include "tests/engine/streams/stream_test_nodes.h"

namespace tarvik_test {

inline StreamBufferSettings MasterSettings(std::int32_t rate, std::int32_t frames) {
  StreamBufferSettings s;
  s.sampleRate = rate;
  s.blockSize = frames;
  return s;
}

struct EngineRig {
  static constexpr std::int32_t kRingFrames = 8192;

  EngineRig(std::int32_t rate, std::int32_t frames, bool withDevice = true)
      : device(2, 2, frames), ring(kFloat32, kLayoutStereo, kRingFrames), master(kFloat32, kLayoutStereo) {
    StreamBufferSettings ringSettings = MasterSettings(rate, frames);
    ringSettings.hasBlock = false;
    ring.Configure(ringSettings);
    master.Configure(MasterSettings(rate, frames));
    engine = std::make_unique<AudioEngine>(&report);
    if (withDevice)
      engine->OpenDevicePair(&device, &device, rate, false);
    else
      engine->OpenOffline(rate, frames, false);
    engine->SetMaster(&master);
  }
  ~EngineRig() { engine.reset(); }

  void FeedMasterFromRing() {
    master.Connect(&ring, 0, kLayoutStereo, 0, kLayoutStereo);
    engine->SetInputRing(&ring);
  }
  void Cycle() {
    if (engine->OutputDevice() != nullptr)
      device.RunCycle();
    else
      engine->ProcessCycle(master.BlockSize());
  }
  // The master's block of the last cycle, channel after channel.
  std::vector<float> MasterOutput() const {
    const AudioBlock& b = *master.OwnBlock();
    if (b.silent) return std::vector<float>(std::size_t(b.channels * b.frames), 0.0f);
    const auto* data = static_cast<const float*>(b.data);
    return std::vector<float>(data, data + std::size_t(b.channels * b.frames));
  }

  AudioStatusReport report;
  QuietDevice device;
  // Sources before the nodes that pull them.
  LockedRingBuffer ring;
  std::vector<std::unique_ptr<StreamBuffer>> sources;
  StreamBuffer master;
  std::unique_ptr<AudioEngine> engine;
};

}  // namespace tarvik_test
