#pragma once
// A project of one arrangement "Song" whose one track plays a plug-in on
// an insert (stereo in and out), its plug-in window marked open unless
// asked otherwise, and its mapping with a device definition when asked
// (with parameter names, the definition's "VST Parameters" folder holds
// them as the plug-in's parameters 0, 1, ...); for the program tests of
// plug-in windows and the track menu's plug-in items. The plug-in database
// lists the plug-in too unless asked otherwise. With bank programs the
// definition holds the plug-in's own bank of those programs, the track
// plays the one asked for and is the arrangement's focus track.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/project_lock.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/devices/preset.h"
#include "model/objects/folder.h"
#include "model/project/project.h"
#include "model/tracks/track.h"
#include "storage/projectfile/project_save.h"
#include "tests/program/application/program_process_win32.h"

namespace tarvik_test {

struct PluginTrackProject {
  std::wstring path;
  std::wstring mapName;
  std::wstring pluginFile;
  std::int32_t pluginId = 0;
  std::wstring trackName;
  bool editorOpen = true;
  // A device definition of the mapping's name for the mapping (always
  // made when there are parameter names).
  bool definition = false;
  std::vector<std::wstring> parameters;
  bool listedInDatabase = true;
  // The programs of the plug-in's own bank, as stored (numbers 0, 1, ...),
  // and the one the track plays.
  std::vector<std::wstring> bankPrograms;
  std::size_t playedProgram = 0;
};

inline bool WritePluginTrackProject(const PluginTrackProject& p) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  auto* project = new Project();
  project->SetFilePath(token, p.path);
  auto* arrangement = new Arrangement(token);
  arrangement->AttachChild(token, *project, nullptr);
  arrangement->SetName(token, L"Song");
  auto* map = new DeviceMap();
  map->AttachChild(token, *project, nullptr);
  map->SetName(token, p.mapName);
  map->SetPluginFile(token, p.pluginFile, p.pluginId, -1);
  map->SetAudioInputChannels(token, 0x2000003, 0);
  map->SetAudioOutputChannels(token, 0x2000003, 0);
  Preset* played = nullptr;
  if (p.definition || !p.parameters.empty() || !p.bankPrograms.empty()) {
    auto* definition = new DeviceDefinition();
    definition->SetName(token, p.mapName);
    definition->AttachChild(token, *project, nullptr);
    map->SetDeviceDefinition(token, definition);
    DatabaseObject* folder = nullptr;
    for (std::size_t i = 0; i < p.parameters.size(); ++i) {
      if (folder == nullptr) {
        folder = new Folder();
        folder->SetName(token, L"VST Parameters");
        folder->AttachChild(token, *definition, nullptr);
      }
      auto* parameter = new Parameter();
      parameter->SetKind(token, parameter_kind::kPlugin);
      parameter->SetPluginParameterIndex(token, static_cast<std::int32_t>(i));
      parameter->SetName(token, p.parameters[i]);
      parameter->AttachChild(token, *folder, nullptr);
    }
    if (!p.bankPrograms.empty()) {
      auto* bank = new Preset();
      bank->SetName(token, L"Own bank");
      bank->SetKind(token, preset_kind::kLocalBank);
      bank->AttachChild(token, *definition, nullptr);
      for (std::size_t i = 0; i < p.bankPrograms.size(); ++i) {
        auto* program = new Preset();
        program->SetName(token, p.bankPrograms[i]);
        program->SetKind(token, preset_kind::kPluginProgram);
        program->SetProgramNumber(token, static_cast<std::int32_t>(i));
        program->AttachChild(token, *bank, nullptr);
        if (i == p.playedProgram) played = program;
      }
    }
  }
  auto* track = new Track(token);
  track->SetName(token, p.trackName);
  track->SetDeviceMap(token, map);
  track->SetEditorOpen(p.editorOpen);
  arrangement->AddTrack(token, track, nullptr);
  if (played != nullptr) {
    track->SetPreset(token, played);
    arrangement->SetFocusTrack(token, track);
  }
  bool saved = Succeeded(SaveProjectFile(token, *project, p.path));
  // The same mapping in the plug-in database, as a scan would list it, so
  // that the program loads the plug-in without asking (once the first
  // start made the folder of the setup).
  const std::wstring setupFolder = UserDocumentsFolder() + L"\\Morbrix Tarvik";
  if (p.listedInDatabase && GetFileAttributesW(setupFolder.c_str()) != INVALID_FILE_ATTRIBUTES)
    saved = Succeeded(SaveProjectFile(token, *project, setupFolder + L"\\PluginDatabase_x64.tvk")) && saved;
  project->Delete(token);
  return saved;
}

}  // namespace tarvik_test
