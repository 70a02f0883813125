#include "core/threads/mm_scheduler.h"

#include <mutex>

namespace {

std::mutex entryPointLock;
MmSchedulerEntryPoints entryPoints;

}  // namespace

void SetMmSchedulerEntryPoints(const MmSchedulerEntryPoints& given) noexcept {
  const std::lock_guard<std::mutex> hold(entryPointLock);
  entryPoints = given.Available() ? given : MmSchedulerEntryPoints{};
}

MmSchedulerEntryPoints CurrentMmSchedulerEntryPoints() noexcept {
  const std::lock_guard<std::mutex> hold(entryPointLock);
  return entryPoints;
}
