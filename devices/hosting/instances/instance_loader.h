#pragma once
// Keeps the hosted devices of one arrangement (the one the engine plays) in
// step with its tracks: a track whose mapping is a plug-in or ReWire device
// gets an instance from the instance library; the instance is released
// when the track no longer needs it or needs another one, after its state
// was captured into the project; after loading, the track's stored state
// and program are applied and editors that were open are opened again.
//
// The loader thread decides under the project lock, captures states and
// waits: loading, releasing, applying pending state and editors are handed
// to the GUI thread (a priority-0 signal plus a wake-up of the main
// window), which works through each hand-over in slices of at most 50 ms.
// A reload request during a pass sets the restart flag: every phase stops
// at its next check, the slots still in the work list go back to the slot
// map, and a new pass starts at once.
//
// The loader lock guards the requests, the progress text and the
// arrangement link; it is never held together with the project lock.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/platform/waitable_event.h"
#include "core/refs/object_ref.h"
#include "core/signals/signal.h"
#include "core/threads/thread.h"
#include "devices/hosting/instances/instance_slot.h"
#include "devices/hosting/instances/loader_services.h"
#include "model/devices/instance_state_store.h"

class Arrangement;
class DatabaseObject;
class DeviceMap;
class PluginState;
class HostedDevice;

class InstanceLoader : public InstanceStateStore, private Thread {
 public:
  static constexpr std::uint32_t kSliceMs = 50;
  static constexpr std::uint32_t kDialogDelayMs = 100;
  // The largest state a capture asks for.
  static constexpr std::int64_t kMaxCaptureBytes = std::int64_t(0x10000000);

  // Starts the thread; installs itself as the process's loader and as the
  // object model's state store.
  explicit InstanceLoader(InstanceLoaderServices& services);
  // Stops the thread. Does not release instances: the application clears
  // the arrangement first, and the library deletes what is left.
  ~InstanceLoader() override;

  static InstanceLoader* Current() noexcept;
  InstanceLoaderServices& Services() noexcept { return services_; }

  // Points the loader at the arrangement the engine plays (null: none) and
  // requests a reload.
  void SetArrangement(LockToken& token, Arrangement* arrangement);
  // The close request: drops the arrangement link and requests a reload,
  // so that every instance is released.
  void ClearForExit();
  // Requests a reload at once (the track menu after plug-in commands);
  // plug-ins that failed to load are tried again.
  void PostReload();
  // A program or state was requested of an instance (any thread): once the
  // GUI thread delivers the request, a pass applies what is pending.
  void PostStateRequest() { stateListener_.Post(); }

  // The instance of the track, or null; null also while a reload is
  // pending for a slot that no longer matches the track.
  HostedDevice* FindInstance(LockToken& token, const Track& track);
  // The slot of the track under the same rule (views read its marks).
  InstanceSlot* FindSlot(LockToken& token, const Track& track);
  // Opens or closes the editor of the track's instance.
  void ShowEditor(LockToken& token, Track& track, bool show);

  // State capture (caller holds the project lock exclusively).
  void StoreInstanceState(LockToken& token, Track& track, HostedDevice* instance);
  void StoreTrackState(LockToken& token, Track& track) override;
  void StoreChangedStates(LockToken& token, Arrangement& arrangement) override;
  // The name to show for a preset or parameter object used by the track.
  std::wstring GetObjectDisplayName(LockToken& token, Track& track, DatabaseObject* object);

  // GUI thread: one delivery of the hand-over, the heartbeat while busy,
  // and the loading dialog.
  void RunOnGuiThread();
  void OnTick();
  void ShowDialog();

  bool IsBusy() const noexcept { return busy_.load(std::memory_order_acquire); }
  bool RestartPending() const noexcept { return restart_.load(std::memory_order_acquire); }
  // Set while no pass is under way.
  WaitableEvent& IdleEvent() noexcept { return idleEvent_; }
  std::wstring ProgressText();
  LoadProgressWindow* LoadDialog() const noexcept { return dialog_.get(); }

  Signal ProgressChanged;
  Signal Finished;
  // Emitted on the GUI thread after a slot's instance was loaded or
  // released.
  Signal InstancesChanged;

 private:
  using SlotList = std::vector<InstanceSlot*>;

  static void ReloadThunk(void* owner) { static_cast<InstanceLoader*>(owner)->OnArrangementChanged(); }
  static void GuiThunk(void* owner) { static_cast<InstanceLoader*>(owner)->RunOnGuiThread(); }
  static void TickThunk(void* owner) { static_cast<InstanceLoader*>(owner)->OnTick(); }
  static void DialogThunk(void* owner) { static_cast<InstanceLoader*>(owner)->ShowDialog(); }
  static void StateThunk(void* owner) { static_cast<InstanceLoader*>(owner)->OnStateRequested(); }

  void Run() override;
  void OnArrangementChanged();
  // Wakes the thread for a pass without restarting one under way.
  void OnStateRequested();
  // The caller holds the loader lock.
  void RequestReload();
  void MarkBusy();
  Arrangement* CurrentArrangement() const noexcept;
  InstanceSlot* LookUp(const Track& track) const;
  void SetProgress(const std::wstring& text);

  // The pass (loader thread).
  void RunPass();
  bool NeedsSync();
  SlotList CollectWork();
  void PrepareSlot(LockToken& token, Track& track, SlotList& work);
  void StoreMarked(SlotList& work);
  void ReleaseMarked(SlotList& work);
  void LoadMarked(SlotList& work);
  void ApplyTrackSettings(SlotList& work);
  // The missing and failed marks of a slot just loaded, its track's
  // settings applied to the instance, and the track's signals.
  void TakeLoadResult(LockToken& token, Track& track, InstanceSlot& slot);
  void ApplyToInstance(LockToken& token, Track& track, InstanceSlot& slot);
  // Program or bank state into `state` under the instance lock; a refused
  // capture with a reported size queues the size-limit message.
  bool CaptureState(const DeviceMap& map, HostedDevice& instance, bool bank, PluginState& state);
  // Hands the slots whose editors wait to the GUI thread, which opens them.
  void OpenWaitingEditors();
  void SettlePending();
  void ReturnToMap(SlotList& work);
  // Hands the filled vector over to the GUI thread until it is empty;
  // on a restart empties it and gives up.
  void HandOverUntilEmpty(SlotList& vector);
  void HandOver();

  // The GUI side.
  void ReleaseSlot(InstanceSlot& slot);
  void LoadSlot(InstanceSlot& slot);
  // Runs `step` on each entry of the vector in slices; true when done.
  template <class Step>
  bool RunSliced(SlotList& vector, Step&& step);

  InstanceLoaderServices& services_;
  ObjectRef arrangement_;
  SignalCallback reloadListener_{this, &ReloadThunk};
  SignalCallback stateListener_{this, &StateThunk};
  std::unordered_map<std::int32_t, std::unique_ptr<InstanceSlot>> slots_;
  LoaderEngineStatus engineStatus_;
  SlotList editorsToClose_;
  SlotList toReleaseOrLoad_;
  SlotList editorsToOpen_;
  SlotList toSettle_;
  std::vector<std::unique_ptr<InstanceSlot>> finished_;
  std::atomic<bool> done_{false};
  SignalCallback guiRunner_{this, &GuiThunk};
  WaitableEvent wakeEvent_{WaitableEvent::ResetMode::Auto};
  std::recursive_mutex loaderLock_;  // immediate listeners of the signals emitted under it may read the progress
  WaitableEvent requestEvent_{WaitableEvent::ResetMode::Auto};
  std::atomic<bool> restart_{false};
  // Set by a state request: the loader stays busy for the pass it asked for.
  bool settleRequested_ = false;  // loader lock
  // Set by PostReload: the next collection loads failed slots again.
  std::atomic<bool> retryFailed_{false};
  bool retryNow_ = false;  // loader thread
  std::atomic<bool> busy_{false};
  std::uint32_t busySince_ = 0;
  std::wstring progress_;
  SignalCallback delayListener_{this, &TickThunk};
  bool delayConnected_ = false;
  SignalCallback dialogListener_{this, &DialogThunk};
  std::unique_ptr<LoadProgressWindow> dialog_;
  WaitableEvent idleEvent_{WaitableEvent::ResetMode::Manual, true};
};
