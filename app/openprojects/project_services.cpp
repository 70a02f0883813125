/*
 * Keeps the registered table as a pointer it does not own, so the table must outlive its
 * registration; the release store and acquire load let a reader see the fields filled in before
 * it.
 */
#include "app/openprojects/project_services.h"

#include <atomic>

namespace {
const ProjectServices kNoServices;
std::atomic<const ProjectServices*> registered{nullptr};
}  // namespace

const ProjectServices& CurrentProjectServices() {
  const ProjectServices* services = registered.load(std::memory_order_acquire);
  return services != nullptr ? *services : kNoServices;
}

void SetCurrentProjectServices(const ProjectServices* services) {
  registered.store(services, std::memory_order_release);
}
