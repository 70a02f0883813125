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

std::vector<std::uint8_t> InstanceLoader::SerializePluginState(const PluginState&) { return {}; }

std::shared_ptr<PluginState> InstanceLoader::ParsePluginState(const std::uint8_t*, std::size_t) { return nullptr; }

std::vector<std::uint8_t> SerializePluginState(const PluginState& state) {
  if (InstanceLoader* loader = InstanceLoader::Instance()) return loader->SerializePluginState(state);
  return {};
}

std::shared_ptr<PluginState> ParsePluginState(const std::uint8_t* data, std::size_t size) {
  if (InstanceLoader* loader = InstanceLoader::Instance()) return loader->ParsePluginState(data, size);
  return nullptr;
}
