// probe project sound-demo OUT SOUND [PLUGIN [INDEX=VALUE ...]]
//
// Saves a project that plays the sound file SOUND twice, for the render
// tests: an arrangement "Render" counted in the sound's frames, a group
// track "Out" playing into the audio interface's first two channels, and
// inside it
// - "Insert" (through the plug-in file PLUGIN when given): the sound from
//   frame 500 for 20,000 frames at frame 1,000, fading in over 2,000 and
//   out over 3,000 frames, at -6 dB (-600) and pan 50; with settings, the
//   track keeps the plug-in's bank state with each parameter INDEX set to
//   VALUE, as the program stores it in the track's own bank;
// - "Dry": the sound from frame 0 for 10,000 frames at frame 15,000,
//   fading out over 1,000 frames, at 0 dB and pan -50.
// The arrangement ends at frame 30,000.

#include <cstdio>
#include <cwchar>
#include <memory>
#include <vector>

#include "core/files/file_status.h"
#include "core/project_lock.h"
#include "devices/hosting/state/plugin_state.h"
#include "devices/hosting/vst_host.h"
#include "devices/hosting/vst_module.h"
#include "devices/hosting/vst_plugin_instance.h"
#include "engine/kernels/sample_format.h"
#include "model/devices/device_definition.h"
#include "model/devices/preset.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_map.h"
#include "model/events/event_edit_scope.h"
#include "model/project/project.h"
#include "model/sounds/sound.h"
#include "samples/sample_block_cache.h"
#include "storage/projectfile/project_save.h"
#include "storage/soundfiles/standard_sound_formats.h"
#include "tests/tools/probe/probe_command.h"
#include "tests/tools/probe/probe_demo_project.h"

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

// The bank state of the plug-in with the parameters set ("INDEX=VALUE"),
// captured from a loaded instance; empty when the plug-in does not load or
// a setting does not read.
std::vector<std::uint8_t> PluginBankWith(const std::wstring& pluginPath, std::int32_t rate,
                                         const std::vector<std::wstring>& settings) {
  VstHost host{"Tarvik", "probe"};
  auto module = std::make_unique<VstModule>();
  if (!module->Load(host, pluginPath, 0)) return {};
  module->Open(rate, 512, 0, 0, 0);
  VstModule* raw = module.get();
  host.AddModule(raw);
  std::vector<std::uint8_t> blob;
  {
    VstPluginInstance instance(std::move(module), pluginPath, 0, kFloat32);
    bool read = true;
    for (const std::wstring& setting : settings) {
      wchar_t* end = nullptr;
      const long index = std::wcstol(setting.c_str(), &end, 10);
      read = read && *end == L'=';
      const wchar_t* value = end + (*end == L'=' ? 1 : 0);
      const float v = std::wcstof(value, &end);
      read = read && end != value && *end == 0;
      if (read) instance.SetParameter(std::int32_t(index), v);
    }
    PluginState state;
    std::int64_t size = 0;
    if (read && instance.GetBankState(state, size, PluginState::kMaxStateBytes)) blob = state.Serialize();
  }
  host.RemoveModule(raw);
  return blob;
}

}  // namespace

int SaveSoundDemo(const std::wstring& path, const std::wstring& soundPath, const std::wstring& pluginPath,
                  const std::vector<std::wstring>& settings) {
  SampleBlockCache cache;
  cache.StartUp(L"", false);
  InstallStandardSoundFormats();
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  const DemoProject demo = NewDemoProject(token, path, L"Render");
  Project* project = demo.project;
  Arrangement* arrangement = demo.arrangement;
  Sound* sound = LoadDemoSound(token, *project, *arrangement, soundPath);
  if (sound == nullptr) return 1;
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
  Track* inserted = AddTrack(token, *arrangement, L"Insert", 1, insert);
  if (insert != nullptr && !settings.empty()) {
    const std::vector<std::uint8_t> bank = PluginBankWith(pluginPath, sound->GetSampleRate(), settings);
    if (bank.empty()) {
      project->Delete(token);
      std::printf("status %d\n", kFileFailed);
      return 1;
    }
    auto* definition = new DeviceDefinition();
    definition->AttachChild(token, *project, nullptr);
    insert->SetDeviceDefinition(token, definition);
    auto* own = new Preset();
    own->AttachChild(token, *definition, nullptr);
    own->SetKind(token, preset_kind::kLocalBank);
    inserted->SetPreset(token, own);
    inserted->LoadPluginState(token, bank.data(), bank.size());
  }
  Place(token, *arrangement, *inserted, *sound, kInsertEvent);
  Place(token, *arrangement, *AddTrack(token, *arrangement, L"Dry", 1, nullptr), *sound, kDryEvent);
  arrangement->SetEndPosition(token, kDemoEnd);
  const FileStatus status = SaveProjectFile(token, *project, path);
  project->Delete(token);
  std::printf("status %d\n", status);
  return Succeeded(status) ? 0 : 1;
}
