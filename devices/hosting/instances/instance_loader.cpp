#include "devices/hosting/instances/instance_loader.h"

#include <utility>

#include "devices/hosting/hosted_device.h"
#include "model/arrangement/arrangement.h"
#include "model/tracks/track.h"

namespace {

std::atomic<InstanceLoader*> currentLoader{nullptr};

constexpr wchar_t kProgressInitializing[] = L"Initializing";

}  // namespace

InstanceLoader::InstanceLoader(InstanceLoaderServices& services) : services_(services) {
  reloadListener_.SetPriority(Signal::kImmediate);
  guiRunner_.SetPriority(0);
  delayListener_.SetPriority(2);
  dialogListener_.SetPriority(1);
  currentLoader.store(this, std::memory_order_release);
  InstanceStateStore::SetInstance(this);
  Start();
}

InstanceLoader::~InstanceLoader() {
  Stop();
  InstanceLoader* self = this;
  currentLoader.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
  if (InstanceStateStore::Instance() == this) InstanceStateStore::SetInstance(nullptr);
  reloadListener_.DisconnectFromAll();
  stateListener_.CancelPending();
  arrangement_.Reset();
  delayListener_.DisconnectFromAll();
  delayListener_.CancelPending();
  dialogListener_.CancelPending();
  guiRunner_.CancelPending();
  dialog_.reset();
}

InstanceLoader* InstanceLoader::Current() noexcept { return currentLoader.load(std::memory_order_acquire); }

Arrangement* InstanceLoader::CurrentArrangement() const noexcept {
  return static_cast<Arrangement*>(static_cast<DatabaseObject*>(arrangement_.Get()));
}

void InstanceLoader::SetArrangement(LockToken& /*token*/, Arrangement* arrangement) {
  if (arrangement == CurrentArrangement()) return;
  std::lock_guard<std::recursive_mutex> hold(loaderLock_);
  reloadListener_.DisconnectFromAll();
  arrangement_.Set(arrangement, &reloadListener_);
  if (arrangement != nullptr) reloadListener_.ConnectTo(arrangement->StructureChanged);
  RequestReload();
}

void InstanceLoader::ClearForExit() {
  std::lock_guard<std::recursive_mutex> hold(loaderLock_);
  reloadListener_.DisconnectFromAll();
  arrangement_.Reset();
  RequestReload();
}

void InstanceLoader::PostReload() {
  retryFailed_.store(true, std::memory_order_release);
  reloadListener_.Post();
}

void InstanceLoader::OnArrangementChanged() {
  std::lock_guard<std::recursive_mutex> hold(loaderLock_);
  RequestReload();
}

void InstanceLoader::OnStateRequested() {
  std::lock_guard<std::recursive_mutex> hold(loaderLock_);
  MarkBusy();
  settleRequested_ = true;
  requestEvent_.Set();
}

void InstanceLoader::MarkBusy() {
  if (busy_.exchange(true, std::memory_order_acq_rel)) return;
  idleEvent_.Reset();
  busySince_ = services_.Milliseconds();
  progress_ = kProgressInitializing;
}

void InstanceLoader::RequestReload() {
  restart_.store(true, std::memory_order_release);
  requestEvent_.Set();
  MarkBusy();
  if (CurrentArrangement() != nullptr && !delayConnected_) {
    if (Signal* tick = services_.TickSignal()) {
      delayListener_.ConnectTo(*tick);
      delayConnected_ = true;
    }
  }
}

InstanceSlot* InstanceLoader::LookUp(const Track& track) const {
  auto it = slots_.find(static_cast<std::int32_t>(track.GetId()));
  return it == slots_.end() ? nullptr : it->second.get();
}

InstanceSlot* InstanceLoader::FindSlot(LockToken& /*token*/, const Track& track) {
  InstanceSlot* slot = LookUp(track);
  if (slot == nullptr) return nullptr;
  return !RestartPending() || !IsSlotStale(*slot, track, false) ? slot : nullptr;
}

HostedDevice* InstanceLoader::FindInstance(LockToken& token, const Track& track) {
  InstanceSlot* slot = FindSlot(token, track);
  return slot != nullptr ? slot->instance : nullptr;
}

void InstanceLoader::ShowEditor(LockToken& token, Track& track, bool show) {
  HostedDevice* instance = FindInstance(token, track);
  if (instance == nullptr || instance->IsFailed()) return;
  if (instance->Kind() == kHostedReWireDevice) {
    if (show)
      instance->OpenEditor();
    else
      instance->CloseEditor();
    return;
  }
  services_.ShowEditor(token, track, *instance, show);
}

void InstanceLoader::SetProgress(const std::wstring& text) {
  {
    std::lock_guard<std::recursive_mutex> hold(loaderLock_);
    progress_ = text;
  }
  ProgressChanged.Emit();
}

std::wstring InstanceLoader::ProgressText() {
  std::lock_guard<std::recursive_mutex> hold(loaderLock_);
  return progress_;
}

void InstanceLoader::OnTick() {
  std::lock_guard<std::recursive_mutex> hold(loaderLock_);
  if (services_.Milliseconds() - busySince_ <= kDialogDelayMs) return;
  delayListener_.DisconnectFromAll();
  delayListener_.CancelPending();
  delayConnected_ = false;
  dialogListener_.Post();
}

void InstanceLoader::ShowDialog() {
  if (dialog_ == nullptr) dialog_ = services_.CreateLoadDialog(*this);
  if (dialog_ != nullptr && !dialog_->IsVisible()) dialog_->Show();
}
