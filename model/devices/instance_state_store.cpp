#include "model/devices/instance_state_store.h"

#include <atomic>

namespace {
std::atomic<InstanceStateStore*> installed{nullptr};
}  // namespace

InstanceStateStore* InstanceStateStore::Instance() noexcept { return installed.load(std::memory_order_acquire); }

void InstanceStateStore::SetInstance(InstanceStateStore* store) noexcept {
  installed.store(store, std::memory_order_release);
}

void StoreInstanceState(LockToken& token, Track& track) {
  if (InstanceStateStore* store = InstanceStateStore::Instance()) store->StoreTrackState(token, track);
}

void StoreChangedStates(LockToken& token, Arrangement& arrangement) {
  if (InstanceStateStore* store = InstanceStateStore::Instance()) store->StoreChangedStates(token, arrangement);
}
