// The editor's keys in Tarvik.exe (run by run_editor_keys.sh in a fresh
// Wine prefix): Open Project shows an arrangement in its editor, and keys
// pressed on the X display act on it: Ctrl+A selects every event, Delete
// removes them, Ctrl+S saves the project (read back with the probe tool),
// Ctrl+Z brings the events back and a second Ctrl+S saves that; K switches
// recording into the arrangement on and off and U its metronome, as the
// transport toolbar's Record and Metronome buttons show.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/app/application/dialog_clicker_win32.h"
#include "tests/app/application/probe_run_win32.h"
#include "tests/app/application/program_shots_win32.h"
#include "tests/app/application/program_process_win32.h"
#include "tests/app/application/tone_project_win32.h"
#include "tests/gui/windows/xdotool_win32.h"

namespace {

using namespace tarvik_test;

// The transport toolbar is the lowest pane of the arrangement profile, its
// buttons centred in the editor: at 1600 pixels the Record and Metronome
// buttons lie in this part of it.
constexpr int kToolbarHeight = 42;
constexpr int kSwitchesLeft = 575, kSwitchesWidth = 110;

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

TEST(EditorKeysInProgram, KSwitchesRecordingAndUTheMetronomeOfTheArrangement) {
  if (std::getenv("TARVIK_PROBE") == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_editor_keys.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  const std::wstring projectPath = WriteToneProjectNamed(L"Record Keys Song");
  ASSERT_FALSE(projectPath.empty());
  PROCESS_INFORMATION process{};
  HWND window = StartWithProjectOpen(process, projectPath, "editor_keys_window");
  ASSERT_NE(window, nullptr) << "the program started and opened the project";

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

  {
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }
}

}  // namespace
