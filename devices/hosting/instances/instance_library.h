#pragma once
// The one owner of every live hosted device (VST plug-in instances and
// ReWire devices). Tracks acquire a device and release it; two shared
// requests with the same key and the same plug-in file get one instance,
// counted by uses, destroyed when the last use is released. The library
// also drives what concerns all instances at once: the idle call (its timer
// tick only queues a listener, so the idle calls run on the GUI thread), the
// editor knob mode, the MIDI reset and the reset after an offline render,
// the list of failed instances and the hand-over of transport requests
// from the audio cycle to the GUI thread.
//
// The library lock is a second ProjectLock: exclusive for acquisitions and
// releases (loading a shared instance happens under it, so the same plug-in
// is never loaded twice), shared for the walks over all instances. The
// audio cycle never takes it. Unloading and deleting a released instance
// happen after the lock is released.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/project_lock.h"
#include "core/signals/deferred_signal.h"
#include "core/signals/signal.h"
#include "core/threads/try_lock_flag.h"
#include "core/threads/timer.h"
#include "devices/hosting/instances/instance_request.h"

class HostedDevice;

class InstanceLibrary {
 public:
  static constexpr std::uint32_t kIdlePeriodMs = 50;
  static constexpr std::int32_t kDefaultSampleRate = 44100;
  static constexpr std::int32_t kDefaultBlockSize = 256;
  static constexpr std::int32_t kMaxFailedLines = 10;

  // Publishes itself as the process's library.
  InstanceLibrary();
  // Deletes what is left (their destructors unload them).
  ~InstanceLibrary();
  InstanceLibrary(const InstanceLibrary&) = delete;
  InstanceLibrary& operator=(const InstanceLibrary&) = delete;

  static InstanceLibrary* Current() noexcept;

  // The caller owns one use of the result; null when the plug-in cannot be
  // loaded or opened.
  HostedDevice* AcquireShared(const InstanceRequest& request);
  // A new instance with key -1 whatever the request says, loaded outside
  // the library lock; no later acquisition finds it.
  HostedDevice* CreateUnshared(const InstanceRequest& request);
  // The ReWire device of the ReWire host's device with that name, opened
  // for the first use; null without a host, a device of that name or when
  // the device cannot be opened.
  HostedDevice* AcquireReWire(std::wstring_view name);
  // Gives back one use; the last one unloads and deletes the instance.
  // False when the instance is marked failed.
  bool Release(HostedDevice* instance);

  // 0 leaves the plug-ins' own knob mode; 1..3 are sent as VST edit knob
  // modes 0..2 to every open editor.
  void SetKnobMode(std::int32_t mode);
  std::int32_t KnobMode() const noexcept { return knobMode_.load(std::memory_order_acquire); }
  // Whether the ReWire engine may be closed now (true: no ReWire device).
  bool CanCloseReWire();

  // Notes off, controllers kept, sound off on every instance before its
  // next block.
  void RequestMidiReset();
  // After an offline render: every working instance is switched off and on
  // again; instruments get a fifth of a second of silence.
  void ResetAll();
  // The audio cycle (one thread at a time): merges a request into the
  // pending one and raises TransportRequested, taking no lock and
  // allocating nothing. When the GUI thread is taking the pending request at
  // that moment, the request waits for RetryTransportRequest.
  void PostTransportRequest(const TransportRequest& incoming) noexcept;
  // The audio cycle, once a cycle: hands over a request that had to wait.
  void RetryTransportRequest() noexcept;
  // The pending request; its bits are cleared.
  TransportRequest TakeTransportRequest();
  // HostedDevice::Idle on every instance, in creation order (GUI thread).
  void IdleAll();
  // Up to ten lines "vendor - product  (file)\n", then "...\n"; the count
  // is the number of failed instances.
  void ListFailedInstances(std::wstring& text, std::int32_t& count);

  // For the render core and tests: the instances in creation order. Hold
  // the library lock (shared at least) while reading.
  ProjectLock& Lock() noexcept { return lock_; }
  const std::vector<std::unique_ptr<HostedDevice>>& Instances() const noexcept { return instances_; }

  DeferredSignal TransportRequested;
  // Listens to the Failed signal of every instance the library holds.
  Signal InstanceFailed;

 private:
  static void IdleThunk(void* owner) { static_cast<InstanceLibrary*>(owner)->IdleAll(); }

  // Loads and opens a VST instance outside any lock; null on failure
  // (InstanceFailed is emitted when the plug-in faulted on the way).
  std::unique_ptr<HostedDevice> LoadInstance(const InstanceRequest& request, std::int32_t key);
  // Appends, connects the failed signal and registers the module; the
  // caller holds the library lock exclusively. Returns the instance.
  HostedDevice* Adopt(std::unique_ptr<HostedDevice> instance);
  void ResetOne(HostedDevice& instance);
  // The last use of a ReWire device went: its host device is closed and
  // its slot cleared. The caller holds the library lock exclusively.
  void CloseReWireSlotOf(const HostedDevice& instance);

  std::vector<std::unique_ptr<HostedDevice>> instances_;
  // One entry per device of the ReWire host, made by the first ReWire
  // acquisition: the device made for it, or null.
  std::unique_ptr<HostedDevice*[]> reWireSlots_;
  std::int32_t reWireSlotCount_ = 0;
  ProjectLock lock_;
  std::atomic<std::int32_t> knobMode_{0};
  // Guards the pending request; the audio cycle only tries it.
  TryLockFlag transportLock_;
  TransportRequest pendingTransport_;
  // The audio cycle's own: requests not handed over yet.
  TransportRequest waitingTransport_;
  Timer idleTimer_{Timer::kOwnThread | Timer::kPeriodic};
  SignalCallback idleListener_{this, &IdleThunk};
};

// The file-name part of a path: the text after the last slash, backslash
// or colon.
std::wstring_view FileNamePart(std::wstring_view path) noexcept;
