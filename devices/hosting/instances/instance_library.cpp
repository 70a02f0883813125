#include "devices/hosting/instances/instance_library.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "devices/hosting/hosted_device.h"
#include "devices/hosting/vst_host.h"
#include "devices/hosting/vst_module.h"
#include "devices/hosting/vst_plugin_instance.h"
#include "devices/rewire/rewire_device.h"
#include "devices/rewire/rewire_host.h"

namespace {

// A later request over an earlier one: each part it names replaces the
// earlier part, and a named state clears its opposite (play stops a stop).
void MergeTransportRequest(TransportRequest& pending, const TransportRequest& incoming) noexcept {
  using namespace transport_request;
  const std::uint32_t bits = incoming.bits;
  auto take = [&](std::uint32_t set, std::uint32_t clear) { pending.bits = (pending.bits | set) & ~clear; };
  if (bits & kStop) take(kStop, kPlay);
  if (bits & kPlay) take(kPlay, kStop);
  if (bits & kReposition) {
    take(kReposition, 0);
    pending.position = incoming.position;
  }
  if (bits & kLoopOff) take(kLoopOff, kLoopOn);
  if (bits & kLoopOn) take(kLoopOn, kLoopOff);
  if (bits & kLoopStart) {
    take(kLoopStart, 0);
    pending.loopStart = incoming.loopStart;
  }
  if (bits & kLoopEnd) {
    take(kLoopEnd, 0);
    pending.loopEnd = incoming.loopEnd;
  }
  if (bits & kSignature) {
    take(kSignature, 0);
    pending.numerator = incoming.numerator;
    pending.denominator = incoming.denominator;
  }
  if (bits & kTempo) {
    take(kTempo, 0);
    pending.tempo = incoming.tempo;
  }
  if (bits & kFurther) {
    take(kFurther, 0);
    pending.further[0] = incoming.further[0];
    pending.further[1] = incoming.further[1];
  }
}


std::atomic<InstanceLibrary*> currentLibrary{nullptr};

// A scoped hold of the library lock, shared or exclusive.
class LibraryHold {
 public:
  LibraryHold(ProjectLock& lock, bool exclusive) : lock_(lock), exclusive_(exclusive) {
    if (exclusive_)
      lock_.LockExclusive();
    else
      lock_.LockShared();
  }
  ~LibraryHold() {
    if (exclusive_)
      lock_.ReleaseExclusive();
    else
      lock_.ReleaseShared();
  }
  LibraryHold(const LibraryHold&) = delete;
  LibraryHold& operator=(const LibraryHold&) = delete;

 private:
  ProjectLock& lock_;
  bool exclusive_;
};

}  // namespace

std::wstring_view FileNamePart(std::wstring_view path) noexcept {
  const std::size_t cut = path.find_last_of(L"/\\:");
  return cut == std::wstring_view::npos ? path : path.substr(cut + 1);
}

InstanceLibrary::InstanceLibrary() {
  idleTimer_.Connect(idleListener_);
  idleTimer_.Start(kIdlePeriodMs);
  currentLibrary.store(this, std::memory_order_release);
}

InstanceLibrary::~InstanceLibrary() {
  InstanceLibrary* self = this;
  currentLibrary.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
  idleTimer_.Stop();
  idleListener_.CancelPending();
  for (auto& instance : instances_) InstanceFailed.DisconnectFrom(instance->Failed);
  instances_.clear();
}

InstanceLibrary* InstanceLibrary::Current() noexcept { return currentLibrary.load(std::memory_order_acquire); }

std::unique_ptr<HostedDevice> InstanceLibrary::LoadInstance(const InstanceRequest& request, std::int32_t key) {
  VstHost* host = VstHost::Current();
  if (host == nullptr) return nullptr;
  // Nothing the plug-in does or answers while it loads ends here in more
  // than a refusal.
  try {
    auto module = std::make_unique<VstModule>();
    const bool opened =
        module->Load(*host, request.path, request.shellId) &&
        module->Open(request.sampleRate != 0 ? double(request.sampleRate) : double(kDefaultSampleRate),
                     request.blockSize != 0 ? request.blockSize : kDefaultBlockSize, request.sampleFormat != 0 ? 1 : 0,
                     request.inputLayout, request.outputLayout);
    if (opened) return std::make_unique<VstPluginInstance>(std::move(module), request.path, key, request.sampleFormat);
    // A plug-in that faulted while loading is told like one that fails later.
    if (module->HasFaulted()) InstanceFailed.Emit();
  } catch (...) {
  }
  return nullptr;
}

HostedDevice* InstanceLibrary::Adopt(std::unique_ptr<HostedDevice> instance) {
  HostedDevice* raw = instance.get();
  instances_.push_back(std::move(instance));
  InstanceFailed.ConnectTo(raw->Failed);
  if (raw->IsFailed()) InstanceFailed.Emit();
  if (VstHost* host = VstHost::Current(); host != nullptr && raw->Module() != nullptr) host->AddModule(raw->Module());
  ++raw->UseCount();
  return raw;
}

HostedDevice* InstanceLibrary::AcquireShared(const InstanceRequest& request) {
  LibraryHold hold(lock_, true);
  // A negative key asks for an instance of its own: it matches nothing.
  for (auto& instance : instances_) {
    if (request.key >= 0 && instance->Key() == request.key && instance->Path() == request.path) {
      ++instance->UseCount();
      return instance.get();
    }
  }
  std::unique_ptr<HostedDevice> loaded = LoadInstance(request, request.key);
  if (loaded == nullptr) return nullptr;
  return Adopt(std::move(loaded));
}

HostedDevice* InstanceLibrary::CreateUnshared(const InstanceRequest& request) {
  std::unique_ptr<HostedDevice> loaded = LoadInstance(request, -1);
  if (loaded == nullptr) return nullptr;
  LibraryHold hold(lock_, true);
  return Adopt(std::move(loaded));
}

HostedDevice* InstanceLibrary::AcquireReWire(std::wstring_view name) {
  LibraryHold hold(lock_, true);
  ReWireHost* host = ReWireHost::Current();
  if (host == nullptr) return nullptr;
  for (std::int32_t i = 0; i < host->DeviceCount(); ++i) {
    std::wstring deviceName;
    std::int32_t channels = 0;
    if (!host->GetDeviceInfo(i, deviceName, channels) || deviceName != name) continue;
    if (reWireSlots_ == nullptr) {
      reWireSlotCount_ = host->DeviceCount();
      reWireSlots_ = std::make_unique<HostedDevice*[]>(std::size_t(reWireSlotCount_));
    }
    if (i >= reWireSlotCount_) return nullptr;
    if (HostedDevice* held = reWireSlots_[std::size_t(i)]) {
      ++held->UseCount();
      return held;
    }
    if (!host->OpenDevice(i)) return nullptr;
    HostedDevice* made = Adopt(std::make_unique<ReWireDevice>(*host, i, deviceName, channels));
    reWireSlots_[std::size_t(i)] = made;
    return made;
  }
  return nullptr;
}

void InstanceLibrary::CloseReWireSlotOf(const HostedDevice& instance) {
  ReWireHost* host = ReWireHost::Current();
  if (reWireSlots_ == nullptr || host == nullptr) return;
  for (std::int32_t i = 0; i < reWireSlotCount_; ++i) {
    if (reWireSlots_[std::size_t(i)] != &instance) continue;
    host->CloseDevice(i);
    reWireSlots_[std::size_t(i)] = nullptr;
  }
}

bool InstanceLibrary::CanCloseReWire() {
  ReWireHost* host = ReWireHost::Current();
  if (host == nullptr) return true;
  {
    LibraryHold hold(lock_, false);
    for (std::int32_t i = 0; reWireSlots_ != nullptr && i < reWireSlotCount_; ++i)
      if (reWireSlots_[std::size_t(i)] != nullptr) return false;
  }
  if (!host->IsOpen()) return true;
  for (std::int32_t i = 0; i < host->DeviceCount(); ++i)
    if (host->IsPanelAppLaunched(i) || !host->CloseDevice(i)) return false;
  return host->IsCloseOK();
}

bool InstanceLibrary::Release(HostedDevice* instance) {
  if (instance == nullptr) return true;
  bool failed = instance->IsFailed();
  std::unique_ptr<HostedDevice> removed;
  {
    LibraryHold hold(lock_, true);
    if (instance->UseCount() > 0) --instance->UseCount();
    if (instance->UseCount() == 0) {
      auto it = std::find_if(instances_.begin(), instances_.end(),
                             [&](const std::unique_ptr<HostedDevice>& held) { return held.get() == instance; });
      if (it != instances_.end()) {
        removed = std::move(*it);
        instances_.erase(it);
        if (removed->Kind() == kHostedReWireDevice) CloseReWireSlotOf(*removed);
      }
    }
  }
  if (removed != nullptr) {
    removed->Unload();
    failed = removed->IsFailed();
    InstanceFailed.DisconnectFrom(removed->Failed);
    removed.reset();
  }
  return !failed;
}

void InstanceLibrary::SetKnobMode(std::int32_t mode) {
  if (knobMode_.exchange(mode, std::memory_order_acq_rel) == mode) return;
  if (VstHost* host = VstHost::Current()) host->SetEditKnobMode(mode);
  if (mode == 0) return;
  LibraryHold hold(lock_, false);
  for (auto& instance : instances_) {
    if (instance->Kind() != kHostedVstPlugin || instance->Module() == nullptr || !instance->IsEditorOpen()) continue;
    static_cast<VstPluginInstance&>(*instance).SendEditKnobMode(mode - 1);
  }
}

void InstanceLibrary::RequestMidiReset() {
  LibraryHold hold(lock_, false);
  for (auto& instance : instances_) {
    instance->notesOffRequest.store(true, std::memory_order_release);
    instance->controllersResetRequest.store(false, std::memory_order_release);
    instance->soundOffRequest.store(true, std::memory_order_release);
  }
}

void InstanceLibrary::ResetOne(HostedDevice& instance) {
  HostedDeviceLock hold(instance);
  VstModule& module = *instance.Module();
  const bool wasProcessing = module.IsProcessing();
  if (wasProcessing) instance.SetProcessing(false);
  instance.SetResumed(false);
  instance.SetResumed(true);
  const std::int32_t block = instance.BlockSize();
  if (!instance.IsFailed() && instance.WantsMidi() && block > 0) {
    hold.Unlock();
    const std::int32_t rounds = std::max(1, instance.SampleRate() / (5 * block));
    AudioBlock silence;
    silence.frames = block;
    silence.silent = 1;
    for (std::int32_t i = 0; i < rounds; ++i) {
      std::lock_guard<std::recursive_mutex> buffers(instance.BufferLock());
      instance.Process(silence);
    }
    hold.Lock();
  }
  if (wasProcessing) instance.SetProcessing(true);
}

void InstanceLibrary::ResetAll() {
  LibraryHold hold(lock_, false);
  for (auto& instance : instances_) {
    if (instance->IsFailed() || instance->Module() == nullptr) continue;
    ResetOne(*instance);
  }
}

void InstanceLibrary::PostTransportRequest(const TransportRequest& incoming) noexcept {
  MergeTransportRequest(waitingTransport_, incoming);
  RetryTransportRequest();
}

void InstanceLibrary::RetryTransportRequest() noexcept {
  if (waitingTransport_.bits == 0 || !transportLock_.TryLock()) return;
  MergeTransportRequest(pendingTransport_, waitingTransport_);
  transportLock_.Unlock();
  waitingTransport_ = TransportRequest{};
  TransportRequested.Raise();
}

TransportRequest InstanceLibrary::TakeTransportRequest() {
  transportLock_.Lock();
  TransportRequest copy = pendingTransport_;
  pendingTransport_.bits = 0;
  transportLock_.Unlock();
  return copy;
}

void InstanceLibrary::IdleAll() {
  LibraryHold hold(lock_, false);
  for (auto& instance : instances_) instance->Idle();
}

void InstanceLibrary::ListFailedInstances(std::wstring& text, std::int32_t& count) {
  text.clear();
  count = 0;
  LibraryHold hold(lock_, false);
  for (auto& instance : instances_) {
    if (!instance->IsFailed()) continue;
    if (count < kMaxFailedLines) {
      const std::wstring vendor = instance->GetVendorName();
      text += vendor;
      if (!vendor.empty()) text += L" - ";
      text += instance->GetProductName();
      text += L"  (";
      text += FileNamePart(instance->Path());
      text += L")\n";
    } else if (count == kMaxFailedLines) {
      text += L"...\n";
    }
    ++count;
  }
}
