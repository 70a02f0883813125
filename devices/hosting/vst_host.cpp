#include "devices/hosting/vst_host.h"

#include <algorithm>
#include <cstring>

#include "core/signals/signal.h"
#include "core/signals/signal_queue.h"
#include "devices/hosting/vst_host_answers.h"
#include "devices/hosting/vst_module.h"

namespace {

std::atomic<VstHost*> currentHost{nullptr};

}  // namespace

VstHost::VstHost(std::string vendor, std::string product) : vendor_(std::move(vendor)), product_(std::move(product)) {
  currentHost.store(this, std::memory_order_release);
}

VstHost::~VstHost() {
  VstHost* expected = this;
  currentHost.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
}

VstHost* VstHost::Current() noexcept { return currentHost.load(std::memory_order_acquire); }

void VstHost::SetBridge(std::wstring path, bool enabled) {
  bridgePath_ = std::move(path);
  bridgeEnabled_ = enabled;
}

void VstHost::SetGuiThread(std::thread::id thread, Signal* tickSignal) noexcept {
  guiThread_.store(thread, std::memory_order_release);
  tickSignal_.store(tickSignal, std::memory_order_release);
}

void VstHost::AddModule(VstModule* module) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  if (std::find(modules_.begin(), modules_.end(), module) == modules_.end()) modules_.push_back(module);
}

void VstHost::RemoveModule(VstModule* module) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  modules_.erase(std::remove(modules_.begin(), modules_.end(), module), modules_.end());
}

bool VstHost::HasModule(const VstModule* module) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  return std::find(modules_.begin(), modules_.end(), module) != modules_.end();
}

VstIntPtr VstHost::IdleModules(VstModule* caller) {
  // Editors, signals and the program's refresh belong to the GUI thread; a
  // plug-in that asks for idle from another thread gets its answer at once.
  if (std::this_thread::get_id() != guiThread_.load(std::memory_order_acquire)) return 0;
  if (idleRunning_.exchange(true, std::memory_order_acq_rel)) return 0;
  try {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    for (VstModule* module : modules_)
      if (module != caller) module->Idle();
  } catch (...) {
    idleRunning_.store(false, std::memory_order_release);
    return 0;
  }
  try {
    if (Signal* tick = tickSignal_.load(std::memory_order_acquire)) tick->Emit();
    SignalQueue::DeliverPending();
  } catch (...) {
  }
  idleRunning_.store(false, std::memory_order_release);
  return 0;
}

VstIntPtr VSTCALLBACK VstHostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                      float opt) {
  VstHost* host = VstHost::Current();
  if (host == nullptr) return 0;
  VstModule* module = effect != nullptr ? reinterpret_cast<VstModule*>(effect->resvd1) : nullptr;
  if (module != nullptr && module->Effect() != effect) module = nullptr;
  return AnswerHostRequest(*host, module, effect, opcode, index, value, ptr, opt);
}
