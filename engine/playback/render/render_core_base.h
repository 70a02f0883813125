#pragma once
// The first level of the render core, the sequencer half of the engine: the
// engine index, the settings copies, the device set, the audio engine with
// its input ring and master node, and the played object, record target and
// metronome object with their signals.
//
// The render core is built in five levels, each adding one concern:
// RenderCoreBase, RoutingCore, AuditionCore, PlayerCore and RenderCore.
// Every operation runs on the thread that owns the core (the engine thread)
// with the project lock held by the caller; only the audio thread touches
// the core's products concurrently, through the audio engine's atomically
// published node pointers.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "core/project_lock.h"
#include "core/refs/object_ref.h"
#include "core/signals/signal.h"
#include "engine/clock/engine_clock.h"
#include "engine/settings/engine_preferences.h"
#include "engine/settings/metronome_settings.h"

class AudioEngine;
class DatabaseObject;
class EngineDeviceSet;
class LockedRingBuffer;
class StreamBuffer;

class RenderCoreBase {
 public:
  static constexpr std::int32_t kRealTime = 0;
  static constexpr std::int32_t kOffline = 1;

  // The clock source (64-bit milliseconds) is the system clock unless a test
  // gives its own.
  explicit RenderCoreBase(EngineClock::MillisecondSource clockSource = nullptr);
  virtual ~RenderCoreBase();
  RenderCoreBase(const RenderCoreBase&) = delete;
  RenderCoreBase& operator=(const RenderCoreBase&) = delete;

  // Slot 1: fills the free record stocks once, after construction.
  virtual void PrefillPools() {}
  // Slot 2: the routing goes, then the audio.
  virtual void Close(LockToken& token);
  // Slot 3: moves each record stock at most one record towards its bounds.
  virtual void IdleTopUp() {}
  // Slot 4.
  virtual void ClearRouting(LockToken& token) {}
  // Slot 5: delay compensation and routing.
  virtual void Rebuild(LockToken& token) {}
  // Slot 6.
  virtual void StopAllPlayers(LockToken& token) {}
  // Slot 7: forgets a hosted device's input node wherever it is kept.
  virtual void ForgetDevice(LockToken& token, StreamBuffer* deviceNode) {}

  // Opens the audio engine on the device set's last input and last output
  // device (real time, engine index 0). Without an output device the core
  // stays without audio engine and the result is true.
  bool OpenDevices(LockToken& token, EngineDeviceSet* deviceSet, std::int32_t sampleRate);
  // Opens an audio engine without devices (offline, engine index 1) with a
  // 128-channel master node.
  bool OpenOffline(LockToken& token, std::int32_t sampleRate, std::int32_t blockSize);
  // Forgets the device set and destroys the audio engine, then the input
  // ring, then the master node.
  void CloseAudio() noexcept;

  // Engine time in microseconds and in sample frames.
  std::int64_t Now() const noexcept;
  std::int64_t NowInFrames() const noexcept;

  // Sets the played object (an arrangement, a sound or none).
  void SetObject(LockToken& token, DatabaseObject* object);
  // The played object's loop goes to the audio engine.
  void PublishLoopState(LockToken& token);

  std::int32_t EngineIndex() const noexcept { return engineIndex_; }
  DatabaseObject* PlayedObject() const noexcept;
  DatabaseObject* RecordTarget() const noexcept;
  DatabaseObject* MetronomeObject() const noexcept;
  AudioEngine* GetAudioEngine() const noexcept { return audioEngine_.get(); }
  LockedRingBuffer* InputRing() const noexcept { return inputRing_.get(); }
  StreamBuffer* MasterNode() const noexcept { return masterNode_.get(); }
  EngineDeviceSet* DeviceSet() const noexcept { return deviceSet_; }
  const EngineClock& Clock() const noexcept { return clock_; }
  // How OpenDevices sleeps while it waits for the devices to stream (tests
  // run the device's cycles here).
  void SetStartWaitSleep(std::function<void(std::uint32_t milliseconds)> sleep) { startWaitSleep_ = std::move(sleep); }

  // The settings copies; the playback engine writes them when it applies a
  // settings command, an offline core gets the preferences only.
  EnginePreferences preferences;
  MetronomeSettings metronome;
  // Set when the record target's top-level player ended without a captured
  // loop; the playback engine then clears the record target.
  bool recordTargetEnded = false;

  Signal PlayedObjectChanged;
  Signal RecordTargetChanged;
  Signal MetronomeObjectChanged;

 protected:
  EngineClock clock_;
  std::function<void(std::uint32_t)> startWaitSleep_;
  std::int32_t engineIndex_ = kRealTime;
  EngineDeviceSet* deviceSet_ = nullptr;
  // Held while track routes, bus nodes and device records are cleared or
  // built and while the audio engine (with its input meter) comes or goes;
  // the meter readers of the views only try it.
  mutable std::mutex routingLock_;
  std::unique_ptr<AudioEngine> audioEngine_;
  std::unique_ptr<LockedRingBuffer> inputRing_;
  std::unique_ptr<StreamBuffer> masterNode_;
  ObjectRef playedObject_;
  ObjectRef recordTarget_;
  ObjectRef metronomeObject_;

 private:
  // The failure path of the opens: engine, ring and master node destroyed.
  void DropAudio() noexcept;
  // Makes an opened (or failed) engine the core's, under the routing lock.
  void PublishAudioEngine(std::unique_ptr<AudioEngine> engine) noexcept;
};
