// Tarvik.exe driven by a Mackie-protocol surface (run by
// run_surface_link.sh in a fresh Wine prefix with the loopback MIDI driver
// and a private PulseAudio server): after a first start has made the
// documents folder, the setup names the loopback cables for the engine's
// MIDI ports and for a surface, and the audio output; the program opens a
// project of one arrangement with a track that plays a tone. The device
// connects, powers the arrangement on, presses Play and moves the track's
// fader; the program shows the arrangement, the track, the running time
// and the track's meter, the fader's gain is in the project saved on
// closing, and the surface says goodbye as the program closes its ports.

#include <windows.h>
#include <mmsystem.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <vector>
#include <optional>

#include "core/project_lock.h"
#include "core/setup/ini_file.h"
#include "core/text/utf8.h"
#include "devices/audio/audio_manager.h"
#include "devices/surfaces/mackie_fader_curve.h"
#include "devices/surfaces/surface_button_table.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_map.h"
#include "model/events/event_edit_scope.h"
#include "model/project/project.h"
#include "model/sounds/sound.h"
#include "model/tracks/track.h"
#include "samples/sample_block_cache.h"
#include "storage/projectfile/project_save.h"
#include "storage/soundfiles/standard_sound_formats.h"
#include "tests/program/application/dialog_clicker_win32.h"
#include "tests/program/application/mackie_device_win32.h"
#include "tests/program/application/null_sink_output_win32.h"
#include "tests/program/application/program_process_win32.h"
#include "tests/program/application/tone_project_win32.h"

namespace {

using namespace tarvik_test;
namespace note = surface_note;

// The gain of the track named `name` in the saved project, or none.
std::optional<int> SavedGain(const std::wstring& path, const std::wstring& name) {
  SampleBlockCache cache;
  cache.StartUp(L"", false);
  InstallStandardSoundFormats();
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  DatabaseObject* root = nullptr;
  ProjectLoadReport report;
  if (!Succeeded(LoadProjectFile(token, path, nullptr, &root, &report)) || root == nullptr) return std::nullopt;
  std::optional<int> gain;
  for (DatabaseObject* o = root->FindFirst(ObjectType::Arrangement); o != nullptr && !gain;
       o = DatabaseObject::FindNext(root, o))
    for (Track* t = static_cast<Arrangement*>(o)->FirstListedTrack(); t != nullptr;
         t = static_cast<Arrangement*>(o)->TrackAfter(t))
      if (t->GetName() == name) gain = t->GetGain();
  root->Delete(token);
  return gain;
}

// The engine's MIDI ports on the loopback cables, a surface on them, and
// the audio output.
void WriteSurfaceSetup(const std::wstring& audioOutput) {
  IniFile setup(ProgramSetupFile());
  auto quoted = [](const std::wstring& text) { return "\"" + ToUtf8(text) + "\""; };
  setup.SetValue("Interfaces", "MIDIInputInterfaceCount", "1");
  setup.SetValue("Interfaces", "MIDIInput1Interface", quoted(L"Tarvik Loopback 1"));
  setup.SetValue("Interfaces", "MIDIOutputInterfaceCount", "1");
  setup.SetValue("Interfaces", "MIDIOutput1Interface", quoted(L"Tarvik Loopback 2"));
  setup.SetValue("Interfaces", "AudioInterfaceCount", "1");
  setup.SetValue("Interfaces", "AudioInterface1", quoted(audioOutput));
  setup.SetValue("ControlSurface1", "InputInterfaceID", quoted(L"Tarvik Loopback 1"));
  setup.SetValue("ControlSurface1", "OutputInterfaceID", quoted(L"Tarvik Loopback 2"));
  setup.SetValue("ControlSurface1", "ChannelOffset", "0");
  ASSERT_TRUE(setup.Save());
}

TEST(SurfaceInProgram, PlayFaderAndMetersFromALoopbackSurface) {
  if (std::getenv("TARVIK_SURFACE_RUN") == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_surface_link.sh)";
  AudioManager manager;
  SetTheAudioManager(&manager);

  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  const std::wstring audioOutput = NullSinkOutput();
  ASSERT_FALSE(audioOutput.empty()) << "the PulseAudio null sink as an MME output";
  WriteSurfaceSetup(audioOutput);
  const std::wstring projectPath = WriteToneProjectNamed(L"Surface Song");
  ASSERT_FALSE(projectPath.empty());

  MackieDevice device;
  ASSERT_TRUE(device.Open());
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(StartProgram({projectPath}, process));
  HWND window = WaitForMainWindow(process.dwProcessId);
  ASSERT_NE(window, nullptr);

  ASSERT_TRUE(device.WaitFor([&] { return device.queries > 0; }, 60000)) << "the surface asks for its device";
  ASSERT_TRUE(device.Connect()) << "the surface answers the device";
  // The project named on the command line opens its arrangement in the main
  // window's editor, whose toolbar powers it on (AutoPower): the surface
  // shows its mixer without being asked. Where it is not on, the surface
  // offers it in its arrangement list and Power turns it on.
  ASSERT_TRUE(device.WaitFor([&] {
    return device.StripShowing("Tone") >= 0 || (device.LcdShows("Select arrangement:") && device.LcdShows("Song"));
  })) << "the surface shows the arrangement or offers it: " << device.lcd;
  device.WaitFor([] { return false; }, 2000);  // the editor's first steps
  if (device.StripShowing("Tone") < 0) {
    EXPECT_TRUE(device.LcdShows("Select arrangement:") && device.LcdShows("Song"))
        << "the arrangement list offers the project's arrangement: " << device.lcd;
    device.Press(note::kPower);
  }
  ASSERT_TRUE(device.WaitFor([&] { return device.StripShowing("Tone") >= 0; }))
      << "the mixer shows the track: " << device.lcd;
  const int strip = device.StripShowing("Tone");
  device.WaitFor([] { return false; }, 300);  // whatever the power-on sends
  std::string shown = device.Display();

  device.Press(note::kPlay);
  EXPECT_TRUE(device.WaitFor([&] { return device.leds[note::kPlay] == 0x7F; })) << "Play lights";
  for (int change = 0; change < 2; ++change) {
    EXPECT_TRUE(device.WaitFor([&] { return device.Display() != shown; })) << "the time display runs: " << shown;
    shown = device.Display();
  }
  EXPECT_TRUE(device.WaitFor([&] { return device.meterPeaks[std::size_t(strip)] > 0; }))
      << "the track's meter rises";
  EXPECT_EQ(device.meterPeaks[std::size_t(strip == 0 ? 1 : 0)], 0) << "another strip's stays down";

  // One fader gesture: touched, moved three times, let go.
  constexpr int kFinalPosition = 700;
  device.Send({0x90, std::uint8_t(note::kFaderTouch + strip), 0x7F});
  for (const int position : {300, 500, kFinalPosition}) {
    device.MoveFader(strip, position);
    device.WaitFor([] { return false; }, 100);
  }
  device.Send({0x90, std::uint8_t(note::kFaderTouch + strip), 0x00});
  const int gain = GainFromFaderPosition(kFinalPosition);
  EXPECT_TRUE(device.WaitFor([&] { return device.faders[std::size_t(strip)] == FaderPositionFromGain(gain); }))
      << "the motor fader settles at the gain";

  device.Press(note::kStop);
  EXPECT_TRUE(device.WaitFor([&] { return device.leds[note::kPlay] == 0; })) << "Play goes out";

  {
    DialogClicker save(L"Exit Tarvik", L"&Yes", nullptr, process.dwProcessId);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }
  EXPECT_TRUE(device.WaitFor([&] { return device.goodbyes > 0; }, 2000)) << "the surface goes offline as it closes";
  EXPECT_EQ(SavedGain(projectPath, L"Tone"), gain) << "the fader's gain is saved";
  SetTheAudioManager(nullptr);
}

}  // namespace
