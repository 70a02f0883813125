#pragma once
// A project of one arrangement "Song" whose one track plays a plug-in on
// an insert (stereo in and out), its plug-in window marked open unless
// asked otherwise; for the
// program tests of plug-in windows. The plug-in database lists it too.

#include <windows.h>

#include <cstdint>
#include <string>

#include "core/project_lock.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_map.h"
#include "model/project/project.h"
#include "model/tracks/track.h"
#include "storage/projectfile/project_save.h"
#include "tests/app/application/program_process_win32.h"

namespace tarvik_test {

struct PluginTrackProject {
  std::wstring path;
  std::wstring mapName;
  std::wstring pluginFile;
  std::int32_t pluginId = 0;
  std::wstring trackName;
  bool editorOpen = true;
  bool listedInDatabase = true;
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
  auto* track = new Track(token);
  track->SetName(token, p.trackName);
  track->SetDeviceMap(token, map);
  track->SetEditorOpen(p.editorOpen);
  arrangement->AddTrack(token, track, nullptr);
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
