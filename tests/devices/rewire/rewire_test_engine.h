#pragma once
// The test ReWire engine seen from a test: its state record (reset for each
// test), hosts over it, and an audio engine double whose transport a test
// sets.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/signals/signal.h"
#include "core/text/utf8.h"
#include "devices/hosting/hosted_engine.h"
#include "devices/hosting/plugin_library.h"
#include "devices/rewire/rewire_host.h"
#include "tests/devices/rewire/engine/test_rewire_control.h"

class ReWireTestEngine {
 public:
  ReWireTestEngine() {
    // The test's own hold keeps the state alive while hosts load and free it.
    EXPECT_TRUE(library_.Load(Path()));
    auto getState = reinterpret_cast<TestReWireStateFn>(library_.Symbol("TestReWireGetState"));
    auto reset = reinterpret_cast<TestReWireResetFn>(library_.Symbol("TestReWireReset"));
    if (getState == nullptr || reset == nullptr) {
      ADD_FAILURE() << "the test engine does not load";
      return;
    }
    reset();
    state_ = getState();
  }
  static std::wstring Path() { return FromUtf8(TEST_REWIRE_ENGINE_DLL); }
  TestReWireState& State() { return *state_; }

  static std::unique_ptr<ReWireHost> MakeHost(std::wstring path = Path()) {
    return std::make_unique<ReWireHost>(std::make_unique<ReWireEngine>(std::move(path)));
  }
  // A host opened at 48000 Hz with 64 frames, unless told otherwise.
  static std::unique_ptr<ReWireHost> OpenHost(std::int32_t rate = 48000, std::int32_t block = 64) {
    auto host = MakeHost();
    host->SetAudioInfo(rate, block);
    EXPECT_TRUE(host->IsOpen());
    return host;
  }

 private:
  PluginLibrary library_;
  TestReWireState* state_ = nullptr;
};

// An audio engine with a transport the test sets.
class ReWireClockEngine : public HostedEngine {
 public:
  std::int32_t rate = 48000;
  std::int32_t block = 64;
  std::int64_t blockStart = 0;
  bool playing = false;
  bool cycle = false;
  double ppq = 0.0;
  double tempo = 120.0;
  std::int32_t numerator = 4;
  std::int32_t denominator = 4;
  double loopStart = 0.0;
  double loopEnd = 0.0;
  std::int32_t lastOffset = 0;

  std::int32_t SampleRate() const noexcept override { return rate; }
  std::int32_t BlockSize() const noexcept override { return block; }
  std::int64_t BlockStartPosition() const noexcept override { return blockStart; }
  bool RendersOffline() const noexcept override { return false; }
  std::size_t CopyTempoMap(std::span<TempoMapEntry>) const noexcept override { return 0; }
  void FillTimeInfo(VstTimeInfo& info, VstInt32, std::int32_t offset) noexcept override {
    lastOffset = offset;
    info.ppqPos = ppq;
    info.tempo = tempo;
    info.timeSigNumerator = numerator;
    info.timeSigDenominator = denominator;
    info.cycleStartPos = loopStart;
    info.cycleEndPos = loopEnd;
    info.flags = (playing ? kVstTransportPlaying : 0) | (cycle ? kVstTransportCycleActive : 0);
  }
};

// Counts its deliveries, at once on the emitting thread.
class ReWireSignalCount : public Signal {
 public:
  explicit ReWireSignalCount(Signal& source) {
    SetPriority(kImmediate);
    ConnectTo(source);
  }
  void Notify() override { ++count; }
  int count = 0;
};
