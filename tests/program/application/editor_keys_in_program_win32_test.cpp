// The editor's keys in Tarvik.exe (run by run_editor_keys.sh in a fresh
// Wine prefix): Open Project shows an arrangement in its editor, and keys
// pressed on the X display act on it: Ctrl+A selects every event, Delete
// removes them, Ctrl+S saves the project (read back with the probe tool),
// Ctrl+Z brings the events back and a second Ctrl+S saves that; K switches
// recording into the arrangement on and off and U its metronome, as the
// transport toolbar's Record and Metronome buttons show; Tab in the Tracks
// pane passes the focus on to the open Inspector page.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/program/application/main_window_points_win32.h"
#include "tests/program/application/dialog_clicker_win32.h"
#include "tests/program/application/probe_run_win32.h"
#include "tests/program/application/program_shots_win32.h"
#include "tests/program/application/program_process_win32.h"
#include "tests/program/application/tone_project_win32.h"
#include "tests/gui/windows/xdotool_win32.h"

namespace {

using namespace tarvik_test;

// The transport toolbar is the lowest pane of the arrangement profile, its
// buttons centred in the editor: at 1600 pixels the Record and Metronome
// buttons lie in this part of it.
constexpr int kToolbarHeight = 42;
constexpr int kSwitchesLeft = 411, kSwitchesWidth = 110;

Rect RecordAndMetronomeButtons(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return {kSwitchesLeft, int(client.bottom) - kToolbarHeight, kSwitchesWidth, kToolbarHeight};
}

TEST(EditorKeysInProgram, SelectAllDeleteUndoAndSaveActOnTheArrangement) {
  const char* probeVariable = std::getenv("TARVIK_PROBE");
  if (probeVariable == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_editor_keys.sh)";
  const std::wstring probe(probeVariable, probeVariable + std::strlen(probeVariable));
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  const std::wstring projectPath = WriteToneProjectNamed(L"Keys Song");
  ASSERT_FALSE(projectPath.empty());
  const int written = SongEvents(ProbeDump(probe, projectPath));
  ASSERT_GT(written, 0) << ProbeDump(probe, projectPath);

  PROCESS_INFORMATION process{};
  HWND window = StartProgramWithProject(process, projectPath);
  ASSERT_NE(window, nullptr) << "the program started and opened the project";

  ASSERT_TRUE(PressKeys(window, L"ctrl+a Delete ctrl+s"));
  Sleep(3000);
  EXPECT_EQ(SongEvents(ProbeDump(probe, projectPath)), 0) << "Ctrl+A and Delete removed every event";

  ASSERT_TRUE(PressKeys(window, L"ctrl+z ctrl+s"));
  Sleep(3000);
  EXPECT_EQ(SongEvents(ProbeDump(probe, projectPath)), written) << "Ctrl+Z brought the events back";

  {
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }
}

// The program on a tone project of its own, closed without keeping its
// changes when the test ends.
class EditorSwitchKeysInProgram : public ::testing::Test {
 protected:
  void Open(const wchar_t* name, const char* windowShot) {
    ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
    ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
    const std::wstring projectPath = WriteToneProjectNamed(name);
    ASSERT_FALSE(projectPath.empty());
    window = StartWithProjectOpen(process, projectPath, windowShot);
    ASSERT_NE(window, nullptr) << "the program started and opened the project";
  }
  void TearDown() override {
    if (window == nullptr) return;
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }

  PROCESS_INFORMATION process{};
  HWND window = nullptr;
};

TEST_F(EditorSwitchKeysInProgram, KSwitchesRecordingAndUTheMetronomeOfTheArrangement) {
  if (std::getenv("TARVIK_PROBE") == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_editor_keys.sh)";
  ASSERT_NO_FATAL_FAILURE(Open(L"Record Keys Song", "editor_keys_window"));

  // Each key switches one of them; the buttons show what the engine then
  // holds.
  const Rect buttons = RecordAndMetronomeButtons(window);
  if (ShotsCaptureFolder() != nullptr) Sleep(2000);
  ExpectShotMatches(window, buttons, "editor_keys_switches_off");
  const struct {
    const wchar_t* key;
    const char* shot;
  } steps[] = {{L"k", "editor_keys_record_on"},
               {L"u", "editor_keys_record_and_metronome_on"},
               {L"k", "editor_keys_metronome_on"},
               {L"u", "editor_keys_switches_off"}};
  for (const auto& step : steps) {
    ASSERT_TRUE(PressKeys(window, step.key));
    // A picture being renewed is taken once: after the engine's turn.
    if (ShotsCaptureFolder() != nullptr) Sleep(2000);
    ExpectShotMatches(window, buttons, step.shot);
  }
}

// With the Inspector page open the editor lies further right: Tone's event
// box in the Tracks pane, and the part of the pane around it.
constexpr POINT kToneBoxBesideInspector{1005, 399};
constexpr Rect kToneRowBesideInspector{560, 340, 560, 120};

TEST_F(EditorSwitchKeysInProgram, TabPassesTheFocusFromTheTracksPaneToTheOpenInspector) {
  if (std::getenv("TARVIK_PROBE") == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_editor_keys.sh)";
  ASSERT_NO_FATAL_FAILURE(Open(L"Tab Keys Song", "editor_keys_tab_window"));
  ASSERT_TRUE(ClickInWindow(window, kInspectorTab));
  Sleep(1500);
  // A click on the box selects it and gives the Tracks pane the keyboard:
  // the box shows the focused pane's selection colour.
  ASSERT_TRUE(ClickInWindow(window, kToneBoxBesideInspector));
  if (ShotsCaptureFolder() != nullptr) Sleep(2000);
  ExpectShotMatches(window, kToneRowBesideInspector, "editor_keys_tab_pane_focused");
  ASSERT_TRUE(PressKeys(window, L"Tab"));
  if (ShotsCaptureFolder() != nullptr) Sleep(2000);
  ExpectShotMatches(window, kToneRowBesideInspector, "editor_keys_tab_inspector_focused");
  if (ShotsCaptureFolder() != nullptr) {
    RECT client{};
    GetClientRect(window, &client);
    CheckReferenceShot(CaptureRect(window, {0, 0, int(client.right), int(client.bottom)}),
                       {int(client.right), int(client.bottom)}, "editor_keys_tab_window_after");
  }
}

}  // namespace
