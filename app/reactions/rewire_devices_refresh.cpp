#include "app/reactions/rewire_devices_refresh.h"

#include "core/project_lock.h"
#include "devices/rewire/rewire_host.h"
#include "devices/rewire/rewire_mappings.h"
#include "model/project/open_project_list.h"
#include "model/project/project.h"

void RefreshReWireDevices(OpenProjectList& projects, ReWireHost* host) {
  if (host == nullptr || host->DeviceCount() == 0) return;
  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  for (Project* project : projects.Projects()) {
    DeviceSetBuilder::UpdateReWireMappings(*project, hold, host, nullptr);
    DeviceSetBuilder::UpdateReWireMidiMappings(*project, hold, host);
  }
}
