// probe project many-sounds OUT FOLDER [EVENTS]
//
// Saves a project of one arrangement "Sounds" with a track for each WAVE
// file of FOLDER (in name order), named after the file and playing the
// whole sound EVENTS times (1 unless given) one after the other from the
// start: the large project that the open benchmark
// (bench/app/large_open_bench.py) opens in the program.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/files/file_status.h"
#include "core/project_lock.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/project/project.h"
#include "model/sounds/sound.h"
#include "model/tracks/track.h"
#include "samples/sample_block_cache.h"
#include "storage/projectfile/project_save.h"
#include "storage/soundfiles/standard_sound_formats.h"
#include "tests/tools/probe/probe_command.h"
#include "tests/tools/probe/probe_demo_project.h"

int SaveManySounds(const std::wstring& path, const std::wstring& folder, long events) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.path().extension() == L".wav") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  SampleBlockCache cache;
  cache.StartUp(L"", false);
  InstallStandardSoundFormats();
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  const DemoProject demo = NewDemoProject(token, path, L"Sounds");
  demo.arrangement->SetTickBased(token, false);
  for (const std::filesystem::path& file : files) {
    Sound* sound = LoadDemoSound(token, *demo.project, *demo.project, file.wstring());
    if (sound == nullptr) return 1;
    demo.arrangement->SetSampleRate(token, sound->GetSampleRate());
    auto* track = new Track(token);
    track->SetName(token, file.stem().wstring());
    demo.arrangement->AddTrack(token, track, nullptr);
    EventEditScope scope(token, *demo.arrangement);
    scope.Begin();
    for (long i = 0; i < events; ++i) {
      auto* event = CreateEventOf<SoundEvent>();
      event->InitFromSampleLength(i * sound->GetLength(), sound->GetLength(), sound, track);
      scope.Insert(event, nullptr);
    }
    scope.Commit();
  }
  const FileStatus status = SaveProjectFile(token, *demo.project, path);
  demo.project->Delete(token);
  std::printf("status %d\n", status);
  return Succeeded(status) ? 0 : 1;
}
