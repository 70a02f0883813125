#pragma once
// The device set-up of a new project: its audio, MIDI and ReWire mappings
// from the current interface settings, and its plug-in set-up from the
// plug-in database as the new-project options ask (loaded, or built or
// updated first), keeping the stereo or surround variants of the project's
// kind. GUI thread; takes the project lock itself (never while the
// database scan runs).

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
  // UpdatePluginDatabase as the program runs it (rebuild or update).
  std::function<bool(bool rebuild)> updateDatabase;
};

void SetUpNewProjectDevices(Project& project, const NewProjectSettings& options, const NewProjectDeviceSources& sources);
