#pragma once
// The device set-up of a new project: its audio, MIDI and ReWire mappings
// from the current interface settings, the Send and Return mappings of the
// first buses when it got audio outputs, and its plug-in set-up from the
// plug-in database as the new-project options ask (loaded, or built or
// updated first), keeping the stereo or surround variants of the project's
// kind. GUI thread; takes the project lock itself (never while the
// database scan runs).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/plugins/plugin_database.h"
#include "devices/audio/device_set_builder.h"

class AudioManager;
class Project;
class ReWireHost;
struct InterfaceSettings;
struct NewProjectSettings;

struct NewProjectDeviceSources {
  std::vector<ConfiguredAudioInterface> interfaces;
  const InterfaceSettings* settings = nullptr;
  AudioManager* audio = nullptr;
  ReWireHost* reWire = nullptr;  // may be null
  std::wstring databasePath;
  ProjectTreeFiles files = ProjectTreeFiles::Standard();
  // UpdatePluginDatabase as the program runs it (rebuild or update); false
  // when it failed or was cancelled.
  std::function<bool(bool rebuild)> updateDatabase;
};

// An audio interface of the interface settings as the audio manager knows
// it: looked up among the ASIO drivers, then the MME devices, with the
// settings' channel masks cut to its channels. Interfaces found in neither
// are left out.
struct FoundAudioInterface {
  ConfiguredAudioInterface configured;
  std::wstring plainName;
  std::int32_t enabledInputs = 0;
  std::int32_t enabledOutputs = 0;
};
std::vector<FoundAudioInterface> FindConfiguredAudioInterfaces(const InterfaceSettings& settings,
                                                              const AudioManager& audio);

// The buses a new project with audio outputs gets.
inline constexpr std::int32_t kNewProjectBusCount = 4;

enum class NewProjectDatabaseStep { kNone, kBuild, kUpdate };
// What the plug-in option asks of the database before the set-up: "Load"
// builds it only when there is no database file yet.
NewProjectDatabaseStep PlanNewProjectDatabaseStep(std::int32_t pluginOption, bool databaseExists);

struct NewProjectDevicesResult {
  bool done = false;           // false: the database step failed, nothing made
  bool databaseBuilt = false;  // the database was built or updated
};

NewProjectDevicesResult SetUpNewProjectDevices(Project& project, const NewProjectSettings& options,
                                               const NewProjectDeviceSources& sources);
