// A new user's first project in Tarvik.exe (run by run_first_track.sh in a
// fresh prefix with a private PulseAudio server, which records the null
// sink's monitor): New Project shows the New project panel, whose "Edit
// project name" opens the project's properties; "Create project" makes the
// project with an arrangement that holds its output and master tracks; a
// double click below them adds a track inside the master group, a tone
// dropped on its lane plays through the output when Play is clicked, and
// the track's rack inserts the equaliser after it; Ctrl+Z takes it out
// again, the save keeps that, and the project opens again after an exit.
// run_first_track.sh runs it with Wine's windows to themselves and, for
// tarvik_first_track_managed, under openbox as a user meets it.
#include <windows.h>
#include <ole2.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>

#include "core/setup/ini_file.h"
#include "core/text/utf8.h"
#include "tests/program/application/dialog_clicker_win32.h"
#include "tests/program/application/new_track_gestures_win32.h"
#include "tests/program/application/null_sink_output_win32.h"
#include "tests/program/application/popup_menus_win32.h"
#include "tests/program/application/probe_run_win32.h"
#include "tests/program/application/program_process_win32.h"
#include "tests/program/application/program_shots_win32.h"
#include "tests/program/application/save_all_win32.h"
#include "tests/program/application/tone_project_win32.h"
#include "tests/gui/windows/xdotool_win32.h"

namespace first_track_run {

using namespace tarvik_test;

constexpr int kNewProjectCommand = 32910;
// In the main window's client area (B = 21, 1600 x 1000): the New project
// panel's right column.
constexpr POINT kEditProjectName{814, 194};
constexpr POINT kCreateProject{814, 632};
// In the new arrangement's editor: below the two tracks in the header
// column, the new track's lane and its rack's selector.
constexpr POINT kBelowTheTracks{80, 500};
constexpr POINT kNewTrackLane{690, 397};
constexpr POINT kNewTrackSelector{127, 395};
constexpr Rect kNewTrackHeader{0, 345, 250, 102};
// The transport toolbar's Stop and Play along the foot of the editor.
constexpr POINT kStop{114, 978};
constexpr POINT kPlay{164, 978};
constexpr wchar_t kProjectRoot[] = L"C:\\Projects";
constexpr wchar_t kPluginFolder[] = L"C:\\Plugins";

void WriteFirstSetup(const std::wstring& output) {
  IniFile setup(ProgramSetupFile());
  setup.SetValue("Interfaces", "AudioInterfaceCount", "1");
  setup.SetValue("Interfaces", "AudioInterface1", "\"" + ToUtf8(output) + "\"");
  setup.SetValue("Folders", "ProjectRootPath", ToUtf8(kProjectRoot));
  setup.SetValue("Folders", "Plugin64ScanPath1", ToUtf8(kPluginFolder));
  ASSERT_TRUE(setup.Save());
}

// The whole client area as `name` when renewing the pictures, to see
// where things went.
void Snapshot(HWND window, const char* name) {
  if (ShotsCaptureFolder() == nullptr) return;
  RECT client{};
  GetClientRect(window, &client);
  const Rect all{0, 0, int(client.right), int(client.bottom)};
  CheckReferenceShot(CaptureRect(window, all), {all.width, all.height}, name);
}

TEST(FirstTrackInProgram, TheFirstArrangementsNewTrackPlaysThroughTheOutputAndTakesTheEqualiser) {
  const char* probeVariable = std::getenv("TARVIK_PROBE");
  if (probeVariable == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_first_track.sh)";
  const std::wstring probe(probeVariable, probeVariable + std::strlen(probeVariable));
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  const std::wstring output = NullSinkOutput();
  ASSERT_FALSE(output.empty()) << "the PulseAudio null sink as an MME output";
  WriteFirstSetup(output);
  CreateDirectoryW(kProjectRoot, nullptr);
  const std::wstring tone = UserDocumentsFolder() + L"\\Tone.wav";
  WriteToneWave(tone);

  PROCESS_INFORMATION process{};
  ASSERT_TRUE(StartProgram({}, process));
  HWND window = WaitForMainWindow(process.dwProcessId);
  ASSERT_NE(window, nullptr);
  Sleep(1000);
  PostMessageW(window, WM_COMMAND, kNewProjectCommand, 0);
  Sleep(2000);
  Snapshot(window, "first_track_panel");

  // "Edit project name" opens the project's properties.
  ASSERT_TRUE(ClickInWindow(window, kEditProjectName));
  HWND properties = WaitForProcessWindowTitled(process.dwProcessId, L"Project Properties", 10000);
  EXPECT_NE(properties, nullptr) << "Edit project name opens the project's properties: "
                                 << ToUtf8(ShownWindowTitles(process.dwProcessId));
  if (properties != nullptr) {
    PostMessageW(properties, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(properties); }, 10000));
  }
  Sleep(500);

  ASSERT_TRUE(ClickInWindow(window, kCreateProject));
  const std::wstring file = std::wstring(kProjectRoot) + L"\\New project\\New project.tvk";
  ASSERT_TRUE(WaitUntil([&] { return GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES; }, 60000))
      << ToUtf8(file);
  Sleep(3000);  // the arrangement's editor
  std::string tracks = ProbeTracks(probe, file);
  // The output track shows its mapping's name, and the master group below
  // it; the new arrangement's content is not empty.
  EXPECT_TRUE(std::regex_search(tracks, std::regex("track 0 level 0 \"[^\"]+\" .*map \""))) << tracks;
  EXPECT_NE(tracks.find("track 1 level 1 \"Master\" group"), std::string::npos) << tracks;

  // A double click below the tracks adds one, confirmed in its properties.
  ASSERT_TRUE(AddTrackWithADoubleClick(process.dwProcessId, window, kBelowTheTracks))
      << "a new track is confirmed in its properties first";
  Sleep(1000);
  ASSERT_TRUE(SaveAll(window, file));
  tracks = ProbeTracks(probe, file);
  EXPECT_NE(tracks.find("track 2 level 2 \"Track 1\"\n"), std::string::npos) << "inside the master group\n" << tracks;

  // The tone dropped on the new track's lane plays through the output.
  DWORD effect = DROPEFFECT_NONE;
  ASSERT_EQ(DropFileFromTheShell(window, kNewTrackLane, tone, effect), DRAGDROP_S_DROP);
  Sleep(2000);
  Snapshot(window, "first_track_dropped");
  ASSERT_TRUE(ClickInWindow(window, kPlay));
  Sleep(4000);
  ASSERT_TRUE(ClickInWindow(window, kStop));
  Sleep(1000);

  // The rack's menu on the new track's selector.
  POINT selector = kNewTrackSelector;
  ClientToScreen(window, &selector);
  ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(selector) + L" sleep 0.3 click 3"));
  ASSERT_TRUE(WaitUntil([&] { return ShownPopupMenu(process.dwProcessId) != nullptr; }, 10000));
  Sleep(500);
  ExpectMenuShot(process.dwProcessId, "first_track_rack_menu");
  ASSERT_TRUE(Xdotool(L"key --delay 150 Down Down Down Right"));
  Sleep(800);
  ASSERT_TRUE(Xdotool(L"key --delay 150 Down Down Return"));
  EXPECT_TRUE(WaitUntil([&] { return ShownPopupMenu(process.dwProcessId) == nullptr; }, 10000));
  Sleep(3000);
  // The header shows the row it stands for (the equaliser's lane is
  // hidden) in the header's colour.
  ExpectShotMatches(window, kNewTrackHeader, "first_track_equalised_header");
  ASSERT_TRUE(SaveAll(window, file));
  tracks = ProbeTracks(probe, file);
  EXPECT_NE(tracks.find("track 2 level 2 \"Fenwa\" hidden map \"Fenwa\""), std::string::npos) << tracks;
  EXPECT_NE(tracks.find("track 3 level 3 \"Track 1\"\n"), std::string::npos) << tracks;

  // Ctrl+Z takes the equaliser out again, and the save keeps that.
  ASSERT_TRUE(PressKeys(window, L"ctrl+z"));
  Sleep(1500);
  ASSERT_TRUE(SaveAll(window, file));
  tracks = ProbeTracks(probe, file);
  EXPECT_EQ(tracks.find("\"Fenwa\""), std::string::npos) << "the insert is undone\n" << tracks;
  EXPECT_NE(tracks.find("track 2 level 2 \"Track 1\"\n"), std::string::npos) << tracks;
  {
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }

  // The saved project opens again with its track.
  PROCESS_INFORMATION again{};
  ASSERT_TRUE(StartProgram({file}, again));
  window = WaitForMainWindow(again.dwProcessId);
  ASSERT_NE(window, nullptr);
  Sleep(5000);  // the project's editor
  Snapshot(window, "first_track_reopened");
  // The new track's header as saved: its own row, without the equaliser.
  ExpectShotMatches(window, kNewTrackHeader, "first_track_reopened_header");
  DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, again.dwProcessId);
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExitCode(again, 60000), 0);
}

}  // namespace first_track_run
