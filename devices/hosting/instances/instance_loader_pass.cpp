// The loader thread's pass: decide under the project lock, capture states,
// hand loading, releasing, settling and editors over to the GUI thread.
#include <algorithm>

#include "devices/hosting/hosted_device.h"
#include "devices/hosting/instances/instance_loader.h"
#include "devices/hosting/instances/track_settings_request.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_object_casts.h"
#include "model/tracks/track.h"

namespace {

constexpr wchar_t kProgressOpeningEditors[] = L"Opening editors";
constexpr wchar_t kProgressLoadingPresets[] = L"Loading presets";

template <class Mark>
bool AnyMarked(const std::vector<InstanceSlot*>& work, Mark mark) {
  return std::any_of(work.begin(), work.end(), [&](const InstanceSlot* slot) { return slot->*mark; });
}

void EmitTrackSignals(Track& track) {
  track.Changed.Emit();
  track.InstanceChanged.Emit();
  if (Arrangement* arrangement = track.GetArrangement()) arrangement->TrackLayoutChanged.Emit();
}

}  // namespace

void InstanceLoader::Run() {
  while (!StopRequested()) {
    if (Wait(&requestEvent_, WaitableEvent::kInfinite) != &requestEvent_) return;
    {
      // A request made since the wait returned belongs to this pass, which
      // reads the project only from here on: its wake-up goes too, or a
      // second pass nobody asked for would start after this one reported
      // the loader idle (and could wait for the project lock of a caller
      // that, trusting that, now stops the loader).
      std::lock_guard<std::recursive_mutex> hold(loaderLock_);
      restart_.store(false, std::memory_order_release);
      settleRequested_ = false;
      requestEvent_.Reset();
    }
    RunPass();
    if (StopRequested()) return;
    std::lock_guard<std::recursive_mutex> hold(loaderLock_);
    if (!RestartPending() && !settleRequested_) {
      busy_.store(false, std::memory_order_release);
      ProgressChanged.Emit();
      Finished.Emit();
      idleEvent_.Set();
    }
  }
}

void InstanceLoader::RunPass() {
  if (NeedsSync()) {
    SlotList work = CollectWork();
    StoreMarked(work);
    if (AnyMarked(work, &InstanceSlot::release)) ReleaseMarked(work);
    if (!RestartPending()) {
      if (AnyMarked(work, &InstanceSlot::load)) {
        dialogListener_.Post();
        LoadMarked(work);
        if (!RestartPending()) ApplyTrackSettings(work);
      }
      if (!RestartPending()) {
        // What is left belongs to tracks that are gone or play elsewhere.
        for (InstanceSlot* slot : work) {
          if (slot->instance == nullptr) continue;
          slot->storeState = slot->load = false;
          slot->release = true;
        }
        ReleaseMarked(work);
      }
      if (!RestartPending()) {
        for (InstanceSlot* slot : work) finished_.emplace_back(slot);
        work.clear();
        while (!finished_.empty() && !RestartPending() && !StopRequested()) HandOver();
      }
    }
    if (RestartPending()) ReturnToMap(work);
    for (InstanceSlot* slot : work) delete slot;
    if (RestartPending() && !finished_.empty()) {
      // The GUI thread deletes finished slots only while no restart is
      // pending; the loader is the only other user, so it may do it here.
      finished_.clear();
    }
  }
  if (RestartPending()) return;
  OpenWaitingEditors();
  if (RestartPending()) return;
  SettlePending();
  if (RestartPending()) return;
  done_.store(true, std::memory_order_release);
  while (done_.load(std::memory_order_acquire) && !RestartPending() && !StopRequested()) HandOver();
}

bool InstanceLoader::NeedsSync() {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  Arrangement* arrangement = CurrentArrangement();
  if (arrangement == nullptr) return !slots_.empty();
  const bool retry = retryFailed_.load(std::memory_order_acquire);
  for (Track* track = arrangement->Tracks().First(); track != nullptr; track = arrangement->Tracks().Next(track)) {
    InstanceSlot* slot = LookUp(*track);
    if (slot != nullptr ? IsSlotStale(*slot, *track, retry) : TrackNeedsInstance(*track)) return true;
  }
  for (auto& [id, slot] : slots_) {
    Track* track = slot->GetTrack();
    if (track == nullptr || track->GetArrangement() != arrangement) return true;
  }
  return false;
}

InstanceLoader::SlotList InstanceLoader::CollectWork() {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  SlotList work;
  Arrangement* arrangement = CurrentArrangement();
  retryNow_ = retryFailed_.exchange(false, std::memory_order_acq_rel);
  for (auto it = slots_.begin(); it != slots_.end();) {
    Track* track = it->second->GetTrack();
    if (arrangement != nullptr && track != nullptr && track->GetArrangement() == arrangement) {
      ++it;
      continue;
    }
    it->second->storeState = true;
    work.push_back(it->second.release());
    it = slots_.erase(it);
  }
  if (arrangement == nullptr) return work;
  for (Track* track = arrangement->Tracks().First(); track != nullptr; track = arrangement->Tracks().Next(track))
    PrepareSlot(token, *track, work);
  return work;
}

void InstanceLoader::PrepareSlot(LockToken& /*token*/, Track& track, SlotList& work) {
  const auto id = static_cast<std::int32_t>(track.GetId());
  auto it = slots_.find(id);
  InstanceSlot* slot = nullptr;
  if (TrackNeedsInstance(track)) {
    if (it != slots_.end()) {
      if (!IsSlotStale(*it->second, track, retryNow_)) return;
      slot = it->second.release();
      slots_.erase(it);
      if (slot->instance != nullptr) slot->release = true;
    } else {
      slot = new InstanceSlot(&track, id);
    }
    slot->load = true;
    slot->FillFromDeviceMap(*AsDeviceMap(track.GetDeviceMap()));
    work.push_back(slot);
    return;
  }
  if (it == slots_.end()) return;
  slot = it->second.release();
  slots_.erase(it);
  slot->release = true;
  if (slot->instance != nullptr) slot->storeState = true;
  work.push_back(slot);
}

void InstanceLoader::StoreMarked(SlotList& work) {
  for (InstanceSlot* slot : work) {
    if (RestartPending()) return;
    if (!slot->storeState) continue;
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    if (Track* track = slot->GetTrack(); track != nullptr && slot->instance != nullptr)
      StoreInstanceState(token, *track, slot->instance);
    slot->storeState = false;
  }
}

void InstanceLoader::ReleaseMarked(SlotList& work) {
  for (InstanceSlot* slot : work)
    if (slot->release && slot->instance != nullptr && slot->instance->EditorWindow() != nullptr)
      editorsToClose_.push_back(slot);
  if (!editorsToClose_.empty()) HandOverUntilEmpty(editorsToClose_);
  for (InstanceSlot* slot : work)
    if (slot->release) toReleaseOrLoad_.push_back(slot);
  HandOverUntilEmpty(toReleaseOrLoad_);
}

void InstanceLoader::LoadMarked(SlotList& work) {
  engineStatus_ = services_.EngineStatus();
  for (InstanceSlot* slot : work)
    if (slot->load) toReleaseOrLoad_.push_back(slot);
  HandOverUntilEmpty(toReleaseOrLoad_);
}

void InstanceLoader::ApplyTrackSettings(SlotList& work) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Arrangement* arrangement = CurrentArrangement();
  for (auto it = work.begin(); it != work.end();) {
    InstanceSlot* slot = *it;
    Track* track = slot->GetTrack();
    if (arrangement == nullptr || track == nullptr || track->GetArrangement() != arrangement ||
        !TrackNeedsInstance(*track)) {
      ++it;
      continue;
    }
    TakeLoadResult(token, *track, *slot);
    slots_[slot->trackId].reset(slot);
    it = work.erase(it);
  }
}

void InstanceLoader::TakeLoadResult(LockToken& token, Track& track, InstanceSlot& slot) {
  const DeviceMap* map = AsDeviceMap(track.GetDeviceMap());
  slot.missing = map->IsMissing() || slot.instance == nullptr;
  slot.failed = slot.instance != nullptr && slot.instance->IsFailed();
  if (slot.instance != nullptr) ApplyToInstance(token, track, slot);
  EmitTrackSignals(track);
}

void InstanceLoader::ApplyToInstance(LockToken& /*token*/, Track& track, InstanceSlot& slot) {
  HostedDevice& instance = *slot.instance;
  track.InstanceSignal.ConnectTo(instance.EditorChanged);
  if (track.Properties().editorOpen && !instance.IsEditorOpen()) slot.openEditor = true;
  RequestTrackSettings(track, instance);
}

void InstanceLoader::ReturnToMap(SlotList& work) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  // A slot loaded in this pass whose result was not taken yet gets its
  // marks and settings now, or the next pass (which leaves a matching slot
  // alone, also one whose load failed) would never mark a failed load
  // missing nor give the plug-in its stored state and program.
  Arrangement* arrangement = CurrentArrangement();
  SlotList loaded;
  for (InstanceSlot* slot : work) {
    Track* track = slot->GetTrack();
    if (!slot->load && !slot->release && track != nullptr && track->GetArrangement() == arrangement &&
        TrackNeedsInstance(*track))
      loaded.push_back(slot);
  }
  for (InstanceSlot* slot : loaded) TakeLoadResult(token, *slot->GetTrack(), *slot);
  // A loaded slot keeps its waiting editor: the next pass opens it.
  for (InstanceSlot* slot : work) {
    slot->storeState = slot->release = slot->load = false;
    slots_[slot->trackId].reset(slot);
  }
  work.clear();
}

void InstanceLoader::OpenWaitingEditors() {
  {
    // A slot's editor waits until the GUI thread showed it: a pass cut short
    // by a restart (before or during this hand-over) leaves it waiting for
    // the next pass, which may find nothing else to do.
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    for (auto& [id, slot] : slots_)
      if (slot->openEditor && slot->instance != nullptr) editorsToOpen_.push_back(slot.get());
  }
  if (editorsToOpen_.empty()) return;
  SetProgress(kProgressOpeningEditors);
  HandOverUntilEmpty(editorsToOpen_);
}

void InstanceLoader::SettlePending() {
  SetProgress(kProgressLoadingPresets);
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    for (auto& [id, slot] : slots_) {
      HostedDevice* instance = slot->instance;
      if (instance == nullptr || instance->Kind() != kHostedVstPlugin) continue;
      HostedDeviceLock hold(*instance);
      if (instance->PendingState() != nullptr || instance->PendingProgram() >= 0) toSettle_.push_back(slot.get());
    }
  }
  HandOverUntilEmpty(toSettle_);
}

void InstanceLoader::HandOverUntilEmpty(SlotList& vector) {
  while (!vector.empty()) {
    if (RestartPending() || StopRequested()) {
      vector.clear();
      return;
    }
    HandOver();
  }
}

void InstanceLoader::HandOver() {
  wakeEvent_.Reset();
  guiRunner_.Post();
  services_.WakeGuiThread();
  if (!StopRequested()) Wait(&wakeEvent_, WaitableEvent::kInfinite);
}
