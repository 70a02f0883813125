#include "model/devices/instance_loader.h"

#include <atomic>

namespace {
std::atomic<InstanceLoader*> installed{nullptr};
}  // namespace

InstanceLoader* InstanceLoader::Instance() noexcept { return installed.load(std::memory_order_acquire); }

void InstanceLoader::SetInstance(InstanceLoader* loader) noexcept {
  installed.store(loader, std::memory_order_release);
}

void StoreInstanceState(LockToken& token, Track& track) {
  if (InstanceLoader* loader = InstanceLoader::Instance()) loader->StoreInstanceState(token, track);
}

void StoreChangedStates(LockToken& token, Arrangement& arrangement) {
  if (InstanceLoader* loader = InstanceLoader::Instance()) loader->StoreChangedStates(token, arrangement);
}
