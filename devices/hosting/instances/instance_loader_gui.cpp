// The GUI thread's side of the instance loader: each delivery works
// through one hand-over vector, loading, releasing and settling in slices
// of at most 50 ms.
#include <fmt/format.h>
#include <fmt/xchar.h>

#include "devices/hosting/hosted_device.h"
#include "devices/hosting/instances/instance_library.h"
#include "devices/hosting/instances/instance_loader.h"
#include "model/arrangement/arrangement.h"
#include "model/tracks/track.h"

template <class Step>
bool InstanceLoader::RunSliced(SlotList& vector, Step&& step) {
  const std::uint32_t start = services_.Milliseconds();
  bool first = true;
  for (InstanceSlot*& entry : vector) {
    if (entry == nullptr) continue;
    if (!first && (RestartPending() || services_.Milliseconds() - start > kSliceMs)) return false;
    step(*entry);
    entry = nullptr;
    first = false;
  }
  vector.clear();
  return true;
}

void InstanceLoader::RunOnGuiThread() {
  if (!editorsToClose_.empty()) {
    for (InstanceSlot* slot : editorsToClose_)
      if (slot->instance != nullptr && slot->instance->EditorWindow() != nullptr)
        services_.DestroyEditorWindow(*slot->instance);
    editorsToClose_.clear();
  } else if (!toReleaseOrLoad_.empty()) {
    RunSliced(toReleaseOrLoad_, [this](InstanceSlot& slot) {
      if (slot.release)
        ReleaseSlot(slot);
      else if (slot.load)
        LoadSlot(slot);
    });
  } else if (!toSettle_.empty()) {
    RunSliced(toSettle_, [](InstanceSlot& slot) {
      if (slot.instance != nullptr) slot.instance->ApplyPendingChanges();
    });
  } else if (!editorsToOpen_.empty()) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    Arrangement* arrangement = CurrentArrangement();
    for (InstanceSlot* slot : editorsToOpen_) {
      slot->openEditor = false;
      if (Track* track = slot->GetTrack(); track != nullptr && track->GetArrangement() == arrangement)
        ShowEditor(token, *track, true);
    }
    editorsToOpen_.clear();
  } else if (!finished_.empty()) {
    finished_.clear();
  } else if (done_.exchange(false, std::memory_order_acq_rel)) {
    {
      std::lock_guard<std::recursive_mutex> hold(loaderLock_);
      if (!RestartPending()) {
        delayListener_.DisconnectFromAll();
        delayListener_.CancelPending();
        delayConnected_ = false;
        dialogListener_.CancelPending();
      }
    }
    if (dialog_ != nullptr) {
      dialog_->Hide();
      dialog_.reset();
    }
  }
  wakeEvent_.Set();
}

void InstanceLoader::ReleaseSlot(InstanceSlot& slot) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  if (slot.instance != nullptr) {
    services_.ForgetPort(token, *slot.instance);
    if (InstanceLibrary* library = InstanceLibrary::Current()) library->Release(slot.instance);
    slot.ForgetInstance();
    InstancesChanged.Emit();
  }
  slot.release = false;
  if (slot.load) return;
  if (Track* track = slot.GetTrack()) {
    track->Changed.Emit();
    track->InstanceChanged.Emit();
    if (Arrangement* arrangement = track->GetArrangement()) arrangement->TrackLayoutChanged.Emit();
  }
}

void InstanceLoader::LoadSlot(InstanceSlot& slot) {
  SetProgress(fmt::format(L"Loading {}", slot.displayName));
  // A file the gate turns away counts as a failed load: the track shows it
  // could not load, and only a changed mapping or a retry asks again.
  if (slot.kind == kSlotVstPlugin && !services_.MayLoadPlugin(slot.file, slot.uniqueId))
    slot.loadFailed = true;
  else
    slot.Load(engineStatus_);
  slot.load = false;
  if (slot.instance != nullptr) InstancesChanged.Emit();
}
