// The toolbar elements of the arrangement editor in Tarvik.exe (run by
// run_toolbar_elements.sh in a fresh Wine prefix): Open Project shows a
// tick-based arrangement without tempo events in the default Tracks
// profile, whose transport toolbar ends with the play cursor (bar 1, unit
// 1), the time signature and tempo (4/4, 120.00) and, with no interface set
// up, idle performance and MIDI indicators. A double click on the tempo
// readout opens Tempo Event Properties for a new event at the start; 90 and
// OK add it: the readout shows 90.00 and the saved project holds it.
// Above the transport toolbar the profile bar shows a button per
// arrangement profile, "Tracks" lit; a click on "Mixer" switches the editor
// to it.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "model/arrangement/arrangement.h"
#include "model/project/project.h"
#include "model/tracks/track.h"
#include "storage/projectfile/project_save.h"
#include "tests/program/application/dialog_clicker_win32.h"
#include "tests/program/application/probe_run_win32.h"
#include "tests/program/application/program_process_win32.h"
#include "tests/program/application/program_shots_win32.h"
#include "tests/program/application/save_all_win32.h"
#include "tests/program/application/tone_project_win32.h"
#include "tests/gui/windows/xdotool_win32.h"
#include "tests/support/wait_until.h"

namespace {

using namespace tarvik_test;

// The right end of the transport toolbar, the lowest pane of the editor
// (main window client area, 1600 x 1000), and the tempo readout in it.
constexpr Rect kTransportReadouts{590, 958, 540, 42};
constexpr POINT kTempoReadout{968, 979};
constexpr int kTempoField = 2297;
// The profile bar's toolbar above it, and the bar's "Mixer" button.
constexpr Rect kProfileBar{300, 927, 560, 31};
constexpr POINT kMixerButton{580, 942};

// "Beats": a tick-based arrangement with one track and no tempo events.
bool WriteBeatsProject(const std::wstring& path) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  auto* project = new Project();
  project->SetFilePath(token, path);
  auto* arrangement = new Arrangement(token);
  arrangement->AttachChild(token, *project, nullptr);
  arrangement->SetName(token, L"Beats");
  auto* track = new Track(token);
  track->SetName(token, L"Drums");
  arrangement->AddTrack(token, track, nullptr);
  arrangement->SetEndPosition(token, 16 * 65536);
  const bool made = Succeeded(SaveProjectFile(token, *project, path));
  project->Delete(token);
  return made;
}

TEST(ToolbarElementsInProgram, TheTempoReadoutAddsATempoEventAndTheProfileBarSwitches) {
  const char* probeVariable = std::getenv("TARVIK_PROBE");
  if (probeVariable == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_toolbar_elements.sh)";
  const std::wstring probe(probeVariable, probeVariable + std::strlen(probeVariable));
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  const std::wstring folder = UserDocumentsFolder() + L"\\Beats";
  CreateDirectoryW(folder.c_str(), nullptr);
  const std::wstring projectPath = folder + L"\\Beats.tvk";
  ASSERT_TRUE(WriteBeatsProject(projectPath));
  PROCESS_INFORMATION process{};
  HWND window = StartWithProjectOpen(process, projectPath, "transport_readouts_window");
  ASSERT_NE(window, nullptr) << "the program opens the project";
  ExpectShotMatches(window, kTransportReadouts, "transport_readouts", 10000);

  POINT at = kTempoReadout;
  ClientToScreen(window, &at);
  ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(at) + L" sleep 0.5 click --repeat 2 --delay 80 1"));
  HWND dialog = WaitForProcessWindowTitled(process.dwProcessId, L"Tempo Event Properties");
  ASSERT_NE(dialog, nullptr) << "the double click opens the tempo event's properties";
  SendMessageW(GetDlgItem(dialog, kTempoField), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"90"));
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }, 10000));
  // The saved project holds the new event before the readout is pictured.
  ASSERT_TRUE(SaveAll(window, projectPath));
  const std::string events = RunProbe(probe, L"project events \"" + projectPath + L"\"");
  EXPECT_NE(events.find("tempo 0 900000 signature 4/2"), std::string::npos) << events;
  ExpectShotMatches(window, kTransportReadouts, "transport_readouts_tempo_90", 10000);

  const std::vector<std::uint8_t> tracks = ExpectShotMatches(window, kProfileBar, "profile_bar_tracks", 10000);
  ASSERT_TRUE(ClickInWindow(window, kMixerButton));
  // The editor switches after the click is handled.
  EXPECT_TRUE(WaitUntil([&] { return CaptureRect(window, kProfileBar) != tracks; }, 10000));
  Sleep(500);
  ExpectShotMatches(window, kProfileBar, "profile_bar_mixer", 10000);

  DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExitCode(process, 60000), 0);
}

}  // namespace
