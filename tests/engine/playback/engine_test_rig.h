#pragma once
// A playback engine for tests of its commands and transport steps: the
// test's clock, waits on the stop event that advance that clock, a device
// set of fake audio devices and MIDI queues, fake players, and an overload
// time the test sets.

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/midi/midi_port_queue.h"
#include "engine/playback/engine_device_control.h"
#include "engine/playback/playback_engine.h"
#include "engine/settings/interface_settings.h"
#include "tests/devices/audio/fake_audio_device.h"
#include "tests/engine/playback/test_clock.h"
#include "tests/support/fake_event_player.h"

namespace tarvik_test {

class RigDeviceControl final : public EngineDeviceControl {
 public:
  std::span<AudioDevice* const> AudioDevices() const noexcept override { return devices; }
  // A reopen makes the devices anew: their reports are gone.
  void CloseAll() override {
    ++closeAlls;
    for (AudioDevice* device : devices) {
      device->open = false;
      device->resetRequested = false;
      device->latenciesChanged = false;
    }
  }
  void AssignSettings(const InterfaceSettings&) override { ++assigns; }
  bool MayOpen() const override { return true; }
  void Open() override {
    ++opens;
    for (AudioDevice* device : devices) device->open = true;
  }
  std::int32_t ConfiguredSampleRate() const override { return 48000; }
  void ReportMessage(const std::wstring& text) override { messages.push_back(text); }
  std::span<MidiPortQueue* const> PortQueues() const noexcept override { return queues; }
  void DropUnreadInput() noexcept override { ++inputDrops; }
  bool PauseInput() override {
    ++pauses;
    paused = true;
    return true;
  }
  void ResumeInput() override {
    ++resumes;
    paused = false;
  }
  void SetInputFast(bool on) noexcept override { fast = on; }
  void SetInputCapture(bool on) noexcept override { capture = on; }

  std::vector<AudioDevice*> devices;
  std::vector<MidiPortQueue*> queues;
  int closeAlls = 0, assigns = 0, opens = 0, inputDrops = 0, pauses = 0, resumes = 0;
  bool paused = false, fast = false, capture = false;
  std::vector<std::wstring> messages;
};

class RigPlayerFactory final : public EventPlayerFactory {
 public:
  EventPlayer* NewPlayer(std::int32_t kind, RenderCore& core) override {
    auto* player = new FakeEventPlayer(kind, &core);
    made.push_back(player);
    return player;
  }
  std::vector<FakeEventPlayer*> made;
};

class RigEngine final : public PlaybackEngine {
 public:
  RigEngine() : PlaybackEngine(&TestClock) {}
  using PlaybackEngine::TransportStep;
  std::optional<std::int64_t> LastAudioOverloadMs() const override {
    return overloadAt ? std::optional<std::int64_t>(overloadAt()) : std::nullopt;
  }
  // Null: no audio engine to ask.
  std::function<std::int64_t()> overloadAt;
};

// Owns the engine, its devices and players; the waits on the stop event
// are recorded and move the clock on.
struct PlaybackEngineRig {
  PlaybackEngineRig() {
    gClockMs = 5000;
    engine.Core().preferences.multiprocessing = false;
    engine.Core().SetPlayerFactory(&players);
    engine.SetDeviceControl(&devices);
    engine.SetStopWait([this](std::uint32_t ms) {
      waits.push_back(ms);
      gClockMs += ms;
      return false;
    });
  }
  ~PlaybackEngineRig() {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    engine.Core().StopAllPlayers(hold);
    engine.Core().Close(hold);
  }
  FakeEventPlayer* LastStarted() const {
    for (auto it = players.made.rbegin(); it != players.made.rend(); ++it)
      if ((*it)->starts > 0) return *it;
    return nullptr;
  }

  RigDeviceControl devices;
  RigPlayerFactory players;
  RigEngine engine;
  std::vector<std::uint32_t> waits;
};

}  // namespace tarvik_test
