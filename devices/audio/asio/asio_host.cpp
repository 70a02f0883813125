/*
 * Holds one slot for a driver made by the registry, with one mutex over filling it, emptying it,
 * asking about it and calling into it. A second load is refused before the registry is asked, and
 * a failed creation leaves the slot empty for another try.
 */
#include "devices/audio/asio/asio_host.h"

#include "devices/audio/asio/asio_driver_interface.h"
#include "devices/audio/asio/asio_driver_registry.h"

AsioDriver* AsioHost::Load(const std::string& name) {
  std::lock_guard<std::mutex> hold(lock_);
  if (loaded_ != nullptr) return nullptr;
  loaded_ = registry_.Create(name);
  return loaded_;
}

bool AsioHost::Unload(AsioDriver* driver) {
  std::lock_guard<std::mutex> hold(lock_);
  if (driver == nullptr || driver != loaded_) return false;
  // Released under the lock, so that no other driver loads while this one
  // still goes.
  loaded_ = nullptr;
  driver->Release();
  return true;
}

bool AsioHost::HasLoadedDriver() const {
  std::lock_guard<std::mutex> hold(lock_);
  return loaded_ != nullptr;
}

std::int32_t AsioHost::ControlPanel() {
  // The lock stays held while the panel call runs, so the driver cannot be released under it.
  std::lock_guard<std::mutex> hold(lock_);
  return loaded_ != nullptr ? loaded_->ControlPanel() : kAsioNotPresent;
}

AsioHost& TheAsioHost() {
  static AsioHost host(SystemAsioDriverRegistry());
  return host;
}
