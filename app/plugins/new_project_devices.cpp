#include "app/plugins/new_project_devices.h"

#include "app/setup/new_project_settings.h"
#include "core/files/path_utils.h"
#include "devices/rewire/rewire_mappings.h"
#include "model/project/project.h"

void SetUpNewProjectDevices(Project& project, const NewProjectSettings& options, const NewProjectDeviceSources& sources) {
  const bool build = options.plugin == kNewProjectBuildPlugins;
  if ((build || options.plugin == kNewProjectUpdatePlugins) && sources.updateDatabase) sources.updateDatabase(build);

  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  if (sources.audio != nullptr) {
    DeviceSetBuilder::UpdateAudioInputMappings(project, hold, sources.interfaces, options.surround, *sources.audio);
    DeviceSetBuilder::UpdateAudioOutputMappings(project, hold, sources.interfaces, options.surround, *sources.audio);
  }
  if (sources.settings != nullptr) {
    DeviceSetBuilder::UpdateMidiInputMappings(project, hold, *sources.settings);
    DeviceSetBuilder::UpdateMidiOutputMappings(project, hold, *sources.settings);
  }
  DeviceSetBuilder::UpdateReWireMappings(project, hold, sources.reWire, nullptr);
  if (options.plugin != kNewProjectNoPlugins && !sources.databasePath.empty() && FileExists(sources.databasePath))
    LoadPluginSetup(hold, project, sources.databasePath, options.stereo, options.surround, sources.files);
}
