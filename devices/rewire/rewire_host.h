#pragma once
// The program's connection to ReWire as a ReWire mixer. It opens the ReWire
// engine when the audio engine first reports its rate and block size, keeps
// the list of the engine's devices with their channels and MIDI event
// targets, opens and closes devices and their panel applications, drives
// each open device once per audio cycle (audio into the device's buffers,
// transport out, MIDI both ways) and collects the transport requests the
// devices send back.
//
// Threads: opening and closing on the GUI or loader thread; the tick (every
// 100 ms, its work delivered on the GUI thread) idles the engine and
// follows the panel applications; drives run on the audio side, try the
// device's drive lock only and never wait. Failures of the audio side are
// recorded there and announced by the next tick.
//
// Every failing call records its error unless one is pending: the first
// error wins until the application fetches its text.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/signals/signal.h"
#include "core/threads/timer.h"
#include "devices/hosting/instances/instance_request.h"
#include "devices/rewire/rewire_device_record.h"
#include "devices/rewire/rewire_engine.h"
#include "devices/rewire/rewire_error.h"

class HostedEngine;

class ReWireHost {
 public:
  static constexpr std::uint32_t kTickPeriodMs = 100;
  // The largest output event buffer a device may ask for.
  static constexpr std::uint32_t kMaxOutputEvents = 16384;

  // The start-up call: a host over the installed ReWire engine and
  // published as the current one; null when ReWire is switched off
  // ([Settings] ReWire=0).
  static std::unique_ptr<ReWireHost> Create(bool enabled);

  // Closed until SetAudioInfo; publishes itself as the current host.
  // Without `ownTimer` nothing ticks unless the caller runs OnTick.
  explicit ReWireHost(std::unique_ptr<ReWireEngine> engine, bool ownTimer = true);
  // Closes every device and then the engine, unless a device or the engine
  // refuses; then everything is let go.
  ~ReWireHost();
  ReWireHost(const ReWireHost&) = delete;
  ReWireHost& operator=(const ReWireHost&) = delete;

  static ReWireHost* Current() noexcept;

  // The engine's rate and block size: opens the connection the first time,
  // passes changes on later.
  void SetAudioInfo(std::int32_t sampleRate, std::int32_t blockSize);
  // True when open afterwards; a missing ReWire engine is no error.
  bool Open(std::int32_t sampleRate, std::int32_t blockSize);
  bool IsOpen() const noexcept { return open_.load(std::memory_order_acquire); }
  std::int32_t SampleRate() const noexcept { return sampleRate_; }
  std::int32_t BlockSize() const noexcept { return blockSize_; }

  std::int32_t DeviceCount() const noexcept { return deviceCount_; }
  // False for an index outside the list.
  bool GetDeviceInfo(std::int32_t index, std::wstring& name, std::int32_t& channels) const;
  bool GetChannelName(std::int32_t device, std::int32_t channel, std::wstring& name, bool& startsPair) const;
  // The device's record; null for an index outside the list.
  ReWireDeviceRecord* Record(std::int32_t index) noexcept;
  const ReWireDeviceRecord* Record(std::int32_t index) const noexcept;

  bool OpenDevice(std::int32_t index);
  // Whether the device is closed afterwards.
  bool CloseDevice(std::int32_t index);
  bool LaunchPanelApp(std::int32_t index);
  bool QuitPanelApp(std::int32_t index);
  bool IsPanelAppLaunched(std::int32_t index);
  // Rebuilds the device's event channels and targets; true when the engine
  // described them.
  bool UpdateEventInfo(std::int32_t index);
  std::wstring GetControllerName(std::int32_t device, std::int32_t bus, std::int32_t channel,
                                 std::int32_t controller) const;
  // Whether the engine lets the mixer close now (false on an error, which
  // is recorded).
  bool IsCloseOK();

  // One exchange with the device (audio side). What the engine throws
  // passes through, the drive lock released.
  void DriveAudio(std::int32_t index, std::int32_t frames);
  // The audio engine at the start of each cycle: the engine to read time
  // from, no requests yet, no channels requested.
  void BeginCycle(HostedEngine* engine) noexcept;
  // After the engine's graph: drives every open device none of whose
  // channels were asked for.
  void FinishCycle(std::int32_t frames) noexcept;
  // The transport requests the device made in this cycle; false when none.
  bool CycleRequests(std::int32_t index, TransportRequest& requests) const noexcept;

  // The pending error's text; false when none is pending. Fetching clears
  // it, except "another mixer is running", which stays.
  bool GetErrorText(std::wstring& text);
  ReWireError PendingError() const noexcept;

  // The 100 ms tick's work (GUI thread).
  void OnTick();

  Signal PanelStateChanged;
  Signal DevicesChanged;
  Signal ErrorOccurred;

 private:
  static void TickThunk(void* owner) { static_cast<ReWireHost*>(owner)->OnTick(); }
  // Keeps the error unless one is pending. `announce`: emit ErrorOccurred
  // now (otherwise the next tick does).
  void RecordError(ReWireResult code, ReWireStep step, std::int32_t device, bool announce = true) noexcept;
  bool Check(ReWireResult code, ReWireStep step, std::int32_t device = -1);
  void ReadDevices();
  void ReadEventChannel(ReWireDeviceRecord& record, std::int32_t index, ReWireHandle handle, std::uint16_t bus,
                        std::uint16_t channel);
  bool CloseAll();
  const ReWireEntryPoints& Calls() const noexcept { return engine_->Calls(); }

  std::unique_ptr<ReWireEngine> engine_;
  std::atomic<bool> open_{false};
  std::int32_t deviceCount_ = 0;
  std::unique_ptr<ReWireDeviceRecord[]> records_;
  std::int32_t sampleRate_ = 0;
  std::int32_t blockSize_ = 0;
  std::atomic<HostedEngine*> cycleEngine_{nullptr};
  std::atomic<bool> devicesChanged_{false};
  // code (low 32 bits), step (8 bits), device + 1 (24 bits); code 1: none.
  std::atomic<std::uint64_t> error_;
  std::atomic<bool> errorToAnnounce_{false};
  bool ownTimer_ = true;
  Timer timer_{Timer::kOwnThread | Timer::kPeriodic};
  SignalCallback tickCallback_{this, &TickThunk};
};
