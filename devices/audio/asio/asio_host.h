#pragma once
// The process's one loaded ASIO driver. Drivers keep process-wide state and
// the program works with a single one: while a driver is loaded no other
// can be, and only the loader can let it go.

#include <cstdint>
#include <mutex>
#include <string>

class AsioDriver;
class AsioDriverRegistry;

class AsioHost {
 public:
  explicit AsioHost(AsioDriverRegistry& registry) : registry_(registry) {}
  AsioHost(const AsioHost&) = delete;
  AsioHost& operator=(const AsioHost&) = delete;

  AsioDriverRegistry& Registry() const noexcept { return registry_; }

  // Creates the named driver; null when a driver is loaded already or the
  // registry cannot create it. The caller owns the driver until Unload.
  AsioDriver* Load(const std::string& name);
  // Releases the driver when it is the loaded one; false (and nothing
  // done) for any other.
  bool Unload(AsioDriver* driver);
  bool HasLoadedDriver() const;
  // Opens the loaded driver's control panel (GUI thread): the driver's
  // answer, -1000 when no driver is loaded.
  std::int32_t ControlPanel();

 private:
  AsioDriverRegistry& registry_;
  mutable std::mutex lock_;
  AsioDriver* loaded_ = nullptr;
};

// The host over the system's driver registry.
AsioHost& TheAsioHost();
