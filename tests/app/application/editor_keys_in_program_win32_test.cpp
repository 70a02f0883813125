// The editor's keys in Tarvik.exe (run by run_editor_keys.sh in a fresh
// Wine prefix): Open Project shows an arrangement in its editor, and keys
// pressed on the X display act on it: Ctrl+A selects every event, Delete
// removes them, Ctrl+S saves the project (read back with the probe tool),
// Ctrl+Z brings the events back and a second Ctrl+S saves that.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/app/application/dialog_clicker_win32.h"
#include "tests/app/application/probe_run_win32.h"
#include "tests/app/application/program_process_win32.h"
#include "tests/app/application/tone_project_win32.h"
#include "tests/gui/windows/xdotool_win32.h"

namespace {

using namespace tarvik_test;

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

}  // namespace
