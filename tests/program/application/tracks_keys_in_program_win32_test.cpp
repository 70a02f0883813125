// The Tracks pane's editing keys in Tarvik.exe (run by run_tracks_mouse.sh
// in a fresh Wine prefix): a click selects the tone project's sound event
// and gives the pane the keyboard; Insert puts a copy right after it (the
// view scrolls to show it), Left steps back to the original and Return
// opens its sound's editor window; Ctrl+Z takes the copy back in one step.
// The saved project shows each state.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/program/application/dialog_clicker_win32.h"
#include "tests/program/application/probe_run_win32.h"
#include "tests/program/application/program_process_win32.h"
#include "tests/program/application/program_shots_win32.h"
#include "tests/program/application/save_all_win32.h"
#include "tests/program/application/tone_project_win32.h"
#include "tests/gui/windows/xdotool_win32.h"

namespace tracks_keys_run {

using namespace tarvik_test;

// Inside the Tone event's box in the main window (1600 x 1000), and the
// editor below the tab row.
constexpr LONG kToneBoxX = 700;
constexpr LONG kToneBoxY = 399;
constexpr Rect kKeysEditorArea{0, 20, 1600, 600};

std::string Events(const std::wstring& probe, const std::wstring& project) {
  return RunProbe(probe, L"project events \"" + project + L"\"");
}

TEST(TracksKeysInProgram, InsertCopiesTheEventAfterItselfInOneStep) {
  const char* probeVariable = std::getenv("TARVIK_PROBE");
  if (probeVariable == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_tracks_mouse.sh)";
  const std::wstring probe(probeVariable, probeVariable + std::strlen(probeVariable));
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  const std::wstring projectPath = WriteToneProjectNamed(L"Keys Song");
  ASSERT_FALSE(projectPath.empty());

  PROCESS_INFORMATION process{};
  HWND window = StartWithProjectOpen(process, projectPath, "tracks_keys_window");
  ASSERT_NE(window, nullptr) << "the program opens the project";
  POINT box{kToneBoxX, kToneBoxY};
  ClientToScreen(window, &box);
  ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(box) + L" sleep 0.5 click 1"));
  Sleep(1000);
  ASSERT_TRUE(Xdotool(L"key Insert"));
  Sleep(2500);
  // Painted whole: after the insert, the translucent edges of the Tone
  // header's buttons may keep the tint of a header band painted during it
  // until the next full paint.
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
  Sleep(1000);
  ExpectShotMatches(window, kKeysEditorArea, "tracks_keys_insert", 15000);
  ASSERT_TRUE(SaveAll(window, projectPath));
  const std::vector<long long> copied = SoundEventPositions(probe, projectPath);
  ASSERT_EQ(copied.size(), 2u) << Events(probe, projectPath);
  EXPECT_EQ(copied[0], 0) << "the original stays";
  EXPECT_GE(copied[1], kToneRate * kToneSeconds) << "the copy starts at the original's end or later";

  // Left steps from the copy back to the original; Return opens its sound.
  SetForegroundWindow(window);
  ASSERT_TRUE(Xdotool(L"key Left sleep 0.5 key Return"));
  EXPECT_TRUE(WaitUntil([&] { return ShownWindowTitled(process.dwProcessId, window, kToneEditorTitle) != nullptr; }, 15000))
      << "Return opens the focus event's sound in its editor";

  SetForegroundWindow(window);
  ASSERT_TRUE(Xdotool(L"key ctrl+z"));
  Sleep(1500);
  ASSERT_TRUE(SaveAll(window, projectPath));
  EXPECT_EQ(SoundEventPositions(probe, projectPath).size(), 1u) << "one undo step takes the copy back";

  {
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }
}

}  // namespace tracks_keys_run
