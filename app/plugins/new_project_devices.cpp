/*
 * Sets up the devices of a new project and works out which configured audio interfaces exist on
 * this machine. The set-up first runs the database step that the plug-in option calls for, while
 * no lock is held, because UpdatePluginDatabase takes the project lock itself. It then holds the
 * lock exclusively to the end, makes the interface mappings and loads the plug-in set-up last,
 * which merges the mappings already made into the loaded tree.
 */
#include "app/plugins/new_project_devices.h"

#include "app/setup/new_project_settings.h"
#include "core/files/path_utils.h"
#include "devices/audio/audio_manager.h"
#include "devices/audio/mme_device_list.h"
#include "devices/rewire/rewire_mappings.h"
#include "engine/settings/interface_settings.h"
#include "model/project/project.h"

namespace {

// Only a full path names the database: a relative one would depend on the
// current folder.
bool DatabaseFileExists(const std::wstring& path) { return IsAbsolutePath(path) && FileExists(path); }

// The settings' mask cut to the first count channels.
ChannelMask FirstOf(const ChannelMaskBytes& bytes, std::int32_t count, std::int32_t& enabled) {
  ChannelMask all;
  all.bytes = bytes;
  ChannelMask mask;
  enabled = 0;
  // Both bounds are needed: count may exceed the mask's capacity. With channels 0, 1 and 5 set and
  // a count of 4, the mask keeps 0 and 1 and enabled becomes 2.
  for (std::int32_t c = 0; c < count && c < kMaxDeviceChannels; ++c) {
    if (!all.Test(c)) continue;
    mask.Set(c);
    ++enabled;
  }
  return mask;
}

}  // namespace

std::vector<FoundAudioInterface> FindConfiguredAudioInterfaces(const InterfaceSettings& settings,
                                                              const AudioManager& audio) {
  std::vector<FoundAudioInterface> found;
  for (const std::wstring& name : settings.audioInterfaces) {
    if (name.empty()) continue;
    std::int32_t inputs = 0, outputs = 0;
    std::wstring plain;
    const AudioInterfaceList* asio = audio.AsioDrivers();
    // -1 stands both for no ASIO list and for a name it lacks, so either case goes on to the MME
    // lookup.
    const std::int32_t asioEntry = asio != nullptr ? asio->Find(name) : -1;
    if (asioEntry >= 0) {
      inputs = asio->Inputs(asioEntry);
      outputs = asio->Outputs(asioEntry);
      // An ASIO name is used unchanged, whereas the MME lookup fills in plain itself.
      plain = name;
    } else if (const MmeDeviceList* mme = audio.MmeDevices();
               mme == nullptr || mme->FindDevice(name, &plain, &inputs, &outputs) < 0) {
      continue;
    }
    FoundAudioInterface entry;
    entry.configured.name = name;
    entry.plainName = plain;
    entry.configured.inputMask = FirstOf(settings.inputChannelMask, inputs, entry.enabledInputs);
    entry.configured.outputMask = FirstOf(settings.outputChannelMask, outputs, entry.enabledOutputs);
    found.push_back(std::move(entry));
  }
  return found;
}

NewProjectDatabaseStep PlanNewProjectDatabaseStep(std::int32_t pluginOption, bool databaseExists) {
  switch (pluginOption) {
    case kNewProjectLoadPlugins: return databaseExists ? NewProjectDatabaseStep::kNone : NewProjectDatabaseStep::kBuild;
    case kNewProjectBuildPlugins: return NewProjectDatabaseStep::kBuild;
    case kNewProjectUpdatePlugins: return NewProjectDatabaseStep::kUpdate;
    // An option without a case of its own, such as kNewProjectNoPlugins, leaves the database
    // alone.
    default: return NewProjectDatabaseStep::kNone;
  }
}

NewProjectDevicesResult SetUpNewProjectDevices(Project& project, const NewProjectSettings& options,
                                               const NewProjectDeviceSources& sources) {
  NewProjectDevicesResult result;
  const NewProjectDatabaseStep step =
      PlanNewProjectDatabaseStep(options.plugin, DatabaseFileExists(sources.databasePath));
  if (step != NewProjectDatabaseStep::kNone) {
    // A build that fails or is cancelled ends the set-up: nothing is made.
    if (!sources.updateDatabase || !sources.updateDatabase(step == NewProjectDatabaseStep::kBuild)) return result;
    result.databaseBuilt = true;
  }
  // Set before any mapping is made: from here on, a missing audio manager or an unreadable
  // database no longer changes the result.
  result.done = true;

  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  // Stays false without an audio manager, and then no bus instances are made either.
  bool outputs = false;
  if (sources.audio != nullptr) {
    DeviceSetBuilder::UpdateAudioInputMappings(project, hold, sources.interfaces, options.surround, *sources.audio);
    outputs =
        DeviceSetBuilder::UpdateAudioOutputMappings(project, hold, sources.interfaces, options.surround, *sources.audio);
  }
  if (sources.settings != nullptr) {
    DeviceSetBuilder::UpdateMidiInputMappings(project, hold, *sources.settings);
    DeviceSetBuilder::UpdateMidiOutputMappings(project, hold, *sources.settings);
  }
  if (outputs)
    for (std::int32_t bus = 0; bus < kNewProjectBusCount; ++bus) DeviceSetBuilder::AddBusInstance(project, hold, bus);
  DeviceSetBuilder::UpdateReWireMappings(project, hold, sources.reWire, nullptr);
  // The file is looked up again because the step above may have just created it, or may have
  // finished its scan and failed to save. With neither stereo nor surround chosen, the stereo
  // variants are kept, so at least one kind is always asked for.
  if (options.plugin != kNewProjectNoPlugins && DatabaseFileExists(sources.databasePath))
    LoadPluginSetup(hold, project, sources.databasePath, options.stereo || !options.surround, options.surround,
                    sources.files);
  return result;
}
