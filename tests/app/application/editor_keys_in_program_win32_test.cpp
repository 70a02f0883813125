// The editor's keys in Tarvik.exe (run by run_editor_keys.sh in a fresh
// Wine prefix): Open Project shows an arrangement in its editor, and keys
// pressed on the X display act on it: Ctrl+A selects every event, Delete
// removes them, Ctrl+S saves the project (read back with the probe tool),
// Ctrl+Z brings the events back and a second Ctrl+S saves that; K switches
// recording into the arrangement on and off and U its metronome, which the
// transport toolbar's Record and Metronome buttons show.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/app/application/dialog_clicker_win32.h"
#include "tests/app/application/probe_run_win32.h"
#include "tests/app/application/program_process_win32.h"
#include "tests/app/application/tone_project_win32.h"
#include "tests/gui/images/screen_shots_win32.h"
#include "tests/gui/windows/xdotool_win32.h"
#include "tests/support/wait_until.h"

namespace {

using namespace tarvik_test;

// The transport toolbar is the lowest pane of the arrangement profile.
constexpr int kToolbarHeight = 42;

// The pixels of the window's bottom rows that are of the record colour
// (red), as a lit Record button paints.
Rect TransportToolbarBand(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return {0, int(client.bottom) - kToolbarHeight, int(client.right), kToolbarHeight};
}

int RedInTransportToolbar(HWND window) {
  const Rect band = TransportToolbarBand(window);
  const std::vector<std::uint8_t> shot = CaptureRect(window, band);
  const std::int64_t stride = ShotStride(band.width);
  int count = 0;
  for (int y = 0; y < band.height; ++y)
    for (int x = 0; x < band.width; ++x) {
      const std::uint8_t* p = shot.data() + y * stride + x * 3;  // blue, green, red
      if (p[2] > p[1] + 80 && p[2] > p[0] + 80) ++count;
    }
  return count;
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

TEST(EditorKeysInProgram, KSwitchesRecordingIntoTheArrangementOnAndOff) {
  if (std::getenv("TARVIK_PROBE") == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_editor_keys.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  const std::wstring projectPath = WriteToneProjectNamed(L"Record Keys Song");
  ASSERT_FALSE(projectPath.empty());
  PROCESS_INFORMATION process{};
  HWND window = StartWithProjectOpen(process, projectPath, "editor_keys_window");
  ASSERT_NE(window, nullptr) << "the program started and opened the project";

  const auto sleep = [] { Sleep(200); };
  const int off = RedInTransportToolbar(window);
  int red = off;
  ASSERT_TRUE(PressKeys(window, L"k"));
  EXPECT_TRUE(WaitUntil([&] { return (red = RedInTransportToolbar(window)) > off + 30; }, 5000, sleep))
      << "K lights Record: " << red << " red pixels against " << off;
  CheckReferenceShot(CaptureRect(window, TransportToolbarBand(window)), {1600, kToolbarHeight},
                     "editor_keys_record_band");
  ASSERT_TRUE(PressKeys(window, L"u"));
  Sleep(1500);
  CheckReferenceShot(CaptureRect(window, TransportToolbarBand(window)), {1600, kToolbarHeight},
                     "editor_keys_metronome_band");
  ASSERT_TRUE(PressKeys(window, L"k"));
  EXPECT_TRUE(WaitUntil([&] { return (red = RedInTransportToolbar(window)) <= off; }, 5000, sleep))
      << "a second K puts Record out: " << red << " red pixels against " << off;

  {
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }
}

}  // namespace
