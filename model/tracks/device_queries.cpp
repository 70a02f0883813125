#include "model/tracks/device_queries.h"

#include <atomic>

#include "model/database_object.h"

namespace {
const DeviceQueries baseQueries;
std::atomic<const DeviceQueries*> installed{nullptr};
}  // namespace

std::wstring DeviceQueries::DisplayName(const Track&, const DatabaseObject& object) const {
  return object.GetName();
}

const DeviceQueries& Devices() noexcept {
  const DeviceQueries* q = installed.load(std::memory_order_acquire);
  return q != nullptr ? *q : baseQueries;
}

void SetDeviceQueries(const DeviceQueries* queries) noexcept { installed.store(queries, std::memory_order_release); }
