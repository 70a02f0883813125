#pragma once
// A project that plays a tone, for the program tests that listen to the
// private PulseAudio server's null sink: a 440 Hz tone file, the project
// of one arrangement whose track plays it into the audio interface, and
// the MME name of the null sink; and a start of the program with it open.

#include <windows.h>
#include <mmsystem.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "core/project_lock.h"
#include "core/setup/ini_file.h"
#include "core/text/utf8.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_map.h"
#include "model/events/event_edit_scope.h"
#include "model/project/project.h"
#include "model/sounds/sound.h"
#include "model/tracks/track.h"
#include "samples/sample_block_cache.h"
#include "storage/projectfile/project_save.h"
#include "storage/soundfiles/standard_sound_formats.h"
#include "tests/program/application/null_sink_output_win32.h"
#include "tests/program/application/program_process_win32.h"
#include "tests/gui/images/screen_shots_win32.h"

namespace tarvik_test {

inline constexpr std::int32_t kToneRate = 44100;
inline constexpr std::int32_t kToneSeconds = 30;

// A 440 Hz tone at half of full scale, 16-bit stereo.
inline void WriteToneWave(const std::wstring& path) {
  const std::uint32_t frames = kToneRate * kToneSeconds;
  std::vector<std::uint8_t> bytes;
  auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) bytes.push_back(std::uint8_t(v >> (8 * i))); };
  auto u16 = [&](std::uint16_t v) { for (int i = 0; i < 2; ++i) bytes.push_back(std::uint8_t(v >> (8 * i))); };
  auto tag = [&](const char* text) { bytes.insert(bytes.end(), text, text + 4); };
  tag("RIFF");
  u32(36 + frames * 4);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(2);
  u32(kToneRate);
  u32(kToneRate * 4);
  u16(4);
  u16(16);
  tag("data");
  u32(frames * 4);
  for (std::uint32_t i = 0; i < frames; ++i) {
    const auto sample = std::int16_t(std::lround(16384.0 * std::sin(2.0 * 3.14159265358979 * 440.0 * i / kToneRate)));
    u16(std::uint16_t(sample));
    u16(std::uint16_t(sample));
  }
  FILE* file = _wfopen(path.c_str(), L"wb");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
  std::fclose(file);
}

// The project: arrangement "Song" counted in the tone's frames, a group
// track "Out" playing into the audio interface's first two channels and
// inside it "Tone", with gain control and a peak meter, playing the tone
// from the start; "Tone" record-armed when asked, "Song" with the stickie
// note given. With the automation lane, "Out" also holds "Synth" hosting
// "Fx" and the parameter track "Synth Lane", which lies under "Fx". With a
// plug-in file, "Out" also holds "Deep", which plays that plug-in (stereo
// in and out) and no events. A track named after the group is a second
// top-level track with gain control and a peak meter, playing into the
// same channels.
inline bool WriteToneProject(const std::wstring& path, const std::wstring& tonePath, bool armed = false,
                             const std::wstring& songNote = {}, bool automationLane = false,
                             const wchar_t* trackAfterGroup = nullptr, const std::wstring& pluginTrackFile = {},
                             std::int32_t pluginTrackId = 0) {
  SampleBlockCache cache;
  cache.StartUp(L"", false);
  InstallStandardSoundFormats();
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  auto* project = new Project();
  project->SetFilePath(token, path);
  auto* arrangement = new Arrangement(token);
  arrangement->AttachChild(token, *project, nullptr);
  arrangement->SetName(token, L"Song");
  if (!songNote.empty()) arrangement->SetNote(token, songNote);
  auto* sound = new Sound(token);
  sound->SetFilePath(token, tonePath);
  bool made = Succeeded(sound->LoadFile(token));
  sound->AttachChild(token, *arrangement, nullptr);
  arrangement->SetTickBased(token, false);
  arrangement->SetSampleRate(token, kToneRate);
  auto* output = new DeviceMap();
  output->AttachChild(token, *project, nullptr);
  output->EnableAudio(token);
  output->SetAudioOutputChannels(token, 0x2000003, 0);
  auto* group = new Track(token);
  group->SetName(token, L"Out");
  group->SetGroupTrack(token, true);
  group->SetFaderControls(token, true, true, 0, -4800, 0);
  group->SetDeviceMap(token, output);
  arrangement->AddTrack(token, group, nullptr);
  auto* tone = new Track(token);
  tone->SetName(token, L"Tone");
  tone->SetLevel(token, 1);
  tone->SetFaderControls(token, true, true, 0, -4800, 0);
  tone->SetMeters(token, true, false);
  tone->SetRecordArm(token, armed);
  arrangement->AddTrack(token, tone, nullptr);
  if (automationLane)
    for (const auto& [name, level, parameter] :
         {std::tuple{L"Synth", 1, false}, std::tuple{L"Fx", 2, false}, std::tuple{L"Synth Lane", 2, true}}) {
      auto* track = new Track(token);
      track->SetName(token, name);
      track->SetLevel(token, level);
      track->SetParameterTrack(token, parameter);
      arrangement->AddTrack(token, track, nullptr);
    }
  if (!pluginTrackFile.empty()) {
    auto* map = new DeviceMap();
    map->AttachChild(token, *project, nullptr);
    map->SetName(token, L"Deep Effect");
    map->SetPluginFile(token, pluginTrackFile, pluginTrackId, -1);
    map->SetAudioInputChannels(token, 0x2000003, 0);
    map->SetAudioOutputChannels(token, 0x2000003, 0);
    auto* track = new Track(token);
    track->SetName(token, L"Deep");
    track->SetLevel(token, 1);
    track->SetDeviceMap(token, map);
    arrangement->AddTrack(token, track, nullptr);
  }
  if (trackAfterGroup != nullptr) {
    auto* after = new Track(token);
    after->SetName(token, trackAfterGroup);
    after->SetFaderControls(token, true, true, 0, -4800, 0);
    after->SetMeters(token, true, false);
    after->SetDeviceMap(token, output);
    arrangement->AddTrack(token, after, nullptr);
  }
  auto* event = CreateEventOf<SoundEvent>();
  event->InitFromSampleLength(0, std::int64_t(kToneRate) * kToneSeconds, sound, tone);
  EventEditScope scope(token, *arrangement);
  scope.Begin();
  scope.Insert(event, nullptr);
  scope.Commit();
  arrangement->SetEndPosition(token, std::int64_t(kToneRate) * kToneSeconds);
  made = made && Succeeded(SaveProjectFile(token, *project, path));
  project->Delete(token);
  return made;
}

// The setup's one audio interface: the null sink's MME output.
inline void WriteNullSinkAudioSetup(const std::wstring& audioOutput) {
  IniFile setup(ProgramSetupFile());
  setup.SetValue("Interfaces", "AudioInterfaceCount", "1");
  setup.SetValue("Interfaces", "AudioInterface1", "\"" + ToUtf8(audioOutput) + "\"");
  ASSERT_TRUE(setup.Save());
}

// A first start of the program, which makes the documents folder and the
// setup file, and a clean close; false when either failed. Nothing when an
// earlier test of the run made them.
inline bool StartOnceForTheDocumentsFolder() {
  if (GetFileAttributesW(ProgramSetupFile().c_str()) != INVALID_FILE_ATTRIBUTES) return true;
  PROCESS_INFORMATION process{};
  if (!StartProgram({}, process) || !CreateDocumentsFolderWhenAsked(process.dwProcessId)) return false;
  HWND window = WaitForMainWindow(process.dwProcessId);
  if (window == nullptr) return false;
  PostMessageW(window, WM_CLOSE, 0, 0);
  return WaitForExitCode(process) == 0;
}

// The title of the editor window that edits the tone's sound in place
// under its event in the project's arrangement.
inline constexpr wchar_t kToneEditorTitle[] = L"Song \\ Tone";

// The tone and its project "<name>.tvk" in the folder <name> of the
// documents folder; the project's path, empty when it was not written.
inline std::wstring WriteToneProjectNamed(const std::wstring& name, bool armed = false,
                                          const std::wstring& songNote = {}, bool automationLane = false,
                                          const wchar_t* trackAfterGroup = nullptr,
                                          const std::wstring& pluginTrackFile = {}, std::int32_t pluginTrackId = 0) {
  const std::wstring folder = UserDocumentsFolder() + L"\\" + name;
  CreateDirectoryW(folder.c_str(), nullptr);
  const std::wstring projectPath = folder + L"\\" + name + L".tvk";
  WriteToneWave(folder + L"\\Tone.wav");
  return WriteToneProject(projectPath, folder + L"\\Tone.wav", armed, songNote, automationLane, trackAfterGroup,
                          pluginTrackFile, pluginTrackId)
             ? projectPath
             : std::wstring();
}

// Starts the program and opens the project through Open Project; the main
// window once the editor had time for its first paint, none when either
// failed. When renewing the pictures, the whole window is written as
// `windowShot`, to see where things went.
inline HWND StartWithProjectOpen(PROCESS_INFORMATION& process, const std::wstring& projectPath,
                                 const char* windowShot) {
  HWND window = StartProgramWithProject(process, projectPath);
  if (window != nullptr && ShotsCaptureFolder() != nullptr) {
    RECT client{};
    GetClientRect(window, &client);
    const Rect all{0, 0, int(client.right), int(client.bottom)};
    CheckReferenceShot(CaptureRect(window, all), {all.width, all.height}, windowShot);
  }
  return window;
}

}  // namespace tarvik_test
