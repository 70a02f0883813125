// probe project sound-demo OUT SOUND [PLUGIN]
//
// Saves a project that plays the sound file SOUND twice, for the render
// tests: an arrangement "Render" counted in the sound's frames, a group
// track "Out" playing into the audio interface's first two channels, and
// inside it
// - "Insert" (through the plug-in file PLUGIN when given): the sound from
//   frame 500 for 20,000 frames at frame 1,000, fading in over 2,000 and
//   out over 3,000 frames, at -6 dB (-600) and pan 50;
// - "Dry": the sound from frame 0 for 10,000 frames at frame 15,000,
//   fading out over 1,000 frames, at 0 dB and pan -50.
// The arrangement ends at frame 30,000.

#include <cstdio>

#include "core/files/file_status.h"
#include "core/project_lock.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_map.h"
#include "model/events/event_edit_scope.h"
#include "model/project/project.h"
#include "model/sounds/sound.h"
#include "samples/sample_block_cache.h"
#include "storage/projectfile/project_save.h"
#include "storage/soundfiles/standard_sound_formats.h"
#include "tests/tools/probe/probe_command.h"

namespace {

struct DemoEvent {
  std::int64_t position, offset, length, fadeIn, fadeOut;
  std::int16_t gain;
  std::int8_t pan;
};

constexpr DemoEvent kInsertEvent{1000, 500, 20000, 2000, 3000, -600, 50};
constexpr DemoEvent kDryEvent{15000, 0, 10000, 0, 1000, 0, -50};
constexpr std::int64_t kDemoEnd = 30000;

Track* AddTrack(LockToken& token, Arrangement& arrangement, const wchar_t* name, int level, DeviceMap* map) {
  auto* track = new Track(token);
  track->SetName(token, name);
  track->SetLevel(token, level);
  track->SetFaderControls(token, true, true, 0, kMinLevel, 0);
  if (map != nullptr) track->SetDeviceMap(token, map);
  arrangement.AddTrack(token, track, nullptr);
  return track;
}

void Place(LockToken& token, Arrangement& arrangement, Track& track, Sound& sound, const DemoEvent& d) {
  auto* event = CreateEventOf<SoundEvent>();
  event->InitFromSampleLength(d.position, d.length, &sound, &track);
  event->sourceOffset = d.offset;
  event->fadeIn = d.fadeIn;
  event->fadeOut = d.fadeOut;
  event->gain = d.gain;
  event->pan = d.pan;
  EventEditScope scope(token, arrangement);
  scope.Begin();
  scope.Insert(event, nullptr);
  scope.Commit();
}

}  // namespace

int SaveSoundDemo(const std::wstring& path, const std::wstring& soundPath, const std::wstring& pluginPath) {
  SampleBlockCache cache;
  cache.StartUp(L"", false);
  InstallStandardSoundFormats();
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  auto* project = new Project();
  project->SetFilePath(token, path);
  auto* arrangement = new Arrangement(token);
  arrangement->AttachChild(token, *project, nullptr);
  arrangement->SetName(token, L"Render");
  auto* sound = new Sound(token);
  sound->SetFilePath(token, soundPath);
  FileStatus status = sound->LoadFile(token);
  sound->AttachChild(token, *arrangement, nullptr);
  if (!Succeeded(status)) {
    project->Delete(token);
    std::printf("status %d\n", status);
    return 1;
  }
  arrangement->SetTickBased(token, false);
  arrangement->SetSampleRate(token, sound->GetSampleRate());

  auto* output = new DeviceMap();
  output->AttachChild(token, *project, nullptr);
  output->EnableAudio(token);
  output->SetAudioOutputChannels(token, 0x2000003, 0);
  Track* group = AddTrack(token, *arrangement, L"Out", 0, output);
  group->SetGroupTrack(token, true);
  DeviceMap* insert = nullptr;
  if (!pluginPath.empty()) {
    insert = new DeviceMap();
    insert->AttachChild(token, *project, nullptr);
    insert->SetPluginFile(token, pluginPath, 0, 0);
    insert->SetAudioOutputChannels(token, 0x2000003, 0);
    insert->SetAudioInputChannels(token, 0x2000003, 0);
  }
  Place(token, *arrangement, *AddTrack(token, *arrangement, L"Insert", 1, insert), *sound, kInsertEvent);
  Place(token, *arrangement, *AddTrack(token, *arrangement, L"Dry", 1, nullptr), *sound, kDryEvent);
  arrangement->SetEndPosition(token, kDemoEnd);
  status = SaveProjectFile(token, *project, path);
  project->Delete(token);
  std::printf("status %d\n", status);
  return Succeeded(status) ? 0 : 1;
}
