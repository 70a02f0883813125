// Tarvik.exe takes a sound file dropped from the shell (run by
// run_drop_file.sh in a fresh Wine prefix): with a project open, this
// process drags Kick.wav as the shell does (a CF_HDROP data object through
// OLE's drag loop) over the empty space below the arrangement's tracks
// and drops it there. The saved project holds a new track "Kick" playing
// the new sound, and the pane shows it as the reference picture does. A
// right click on the new event's fade-in handle offers the fade-in curves,
// and the one chosen is saved with the event; Ctrl+Z undoes the curve, a
// second one takes track, event and sound away again.

#include <windows.h>
#include <ole2.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>

#include "tests/program/application/dialog_clicker_win32.h"
#include "tests/program/application/new_track_gestures_win32.h"
#include "tests/program/application/popup_menus_win32.h"
#include "tests/program/application/probe_run_win32.h"
#include "tests/program/application/program_shots_win32.h"
#include "tests/program/application/program_process_win32.h"
#include "tests/program/application/tone_project_win32.h"
#include "tests/gui/windows/xdotool_win32.h"

namespace {

using namespace tarvik_test;

// Below the two tracks of the tone project, in the Tracks pane's lanes
// (main window client area, 1600 x 1000).
constexpr LONG kBelowTracksX = 700;
constexpr LONG kBelowTracksY = 600;
// The Tracks pane's header column and lanes around the three tracks.
constexpr Rect kTracksArea{0, 329, 1000, 300};
// Kick's fade-in handle: the top left corner of the new event's box.
constexpr LONG kKickFadeInX = 703;
constexpr LONG kKickFadeInY = 458;
// In the fade-in menu, from no selection: "-3 dB (Equal Power)".
constexpr wchar_t kToEqualPower[] = L"Down Down Down Return";

TEST(DropInProgram, ASoundFileDroppedBelowTheTracksBecomesATrackAndAnEventInOneStep) {
  const char* probeVariable = std::getenv("TARVIK_PROBE");
  if (probeVariable == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_drop_file.sh)";
  const std::wstring probe(probeVariable, probeVariable + std::strlen(probeVariable));
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  const std::wstring projectPath = WriteToneProjectNamed(L"Drop Song");
  ASSERT_FALSE(projectPath.empty());
  const std::wstring kick = UserDocumentsFolder() + L"\\Kick.wav";
  WriteToneWave(kick);
  const int written = SongEvents(ProbeDump(probe, projectPath));
  ASSERT_EQ(written, 1) << ProbeDump(probe, projectPath);

  PROCESS_INFORMATION process{};
  HWND window = StartProgramWithProject(process, projectPath);
  ASSERT_NE(window, nullptr) << "the program started and opened the project";

  DWORD effect = DROPEFFECT_NONE;
  EXPECT_EQ(DropFileFromTheShell(window, {kBelowTracksX, kBelowTracksY}, kick, effect), DRAGDROP_S_DROP);
  EXPECT_EQ(effect, DWORD(DROPEFFECT_LINK)) << "a file dropped without Ctrl is linked";

  Sleep(1500);
  // The new box shows its waveform once the background pass has read the
  // file's overview.
  ExpectShotMatches(window, kTracksArea, "drop_file_kick", 20000);
  ASSERT_TRUE(PressKeys(window, L"ctrl+s"));
  Sleep(3000);
  const std::string dropped = ProbeDump(probe, projectPath);
  EXPECT_EQ(SongEvents(dropped), written + 1) << dropped;
  EXPECT_NE(dropped.find("4 \"Kick\""), std::string::npos) << dropped;
  const std::string tracks = RunProbe(probe, L"project tracks \"" + projectPath + L"\"");
  EXPECT_NE(tracks.find("\"Kick\""), std::string::npos) << tracks;

  // A right click on Kick's fade-in handle offers the fade-in curves; the
  // equal-power one is written into the event.
  POINT handle{kKickFadeInX, kKickFadeInY};
  ClientToScreen(window, &handle);
  ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(handle) + L" sleep 0.5 click 3"));
  ASSERT_TRUE(WaitUntil([&] { return ShownPopupMenu(process.dwProcessId) != nullptr; }, 10000))
      << "the fade-in menu opens";
  Sleep(500);
  if (HWND menu = ShownPopupMenu(process.dwProcessId)) {
    RECT shown{};
    GetWindowRect(menu, &shown);
    const Rect area{int(shown.left), int(shown.top), int(shown.right - shown.left), int(shown.bottom - shown.top)};
    ExpectShotMatches(GetDesktopWindow(), area, "drop_file_fade_in_menu");
  }
  ASSERT_TRUE(Xdotool(std::wstring(L"key --delay 150 ") + kToEqualPower));
  EXPECT_TRUE(WaitUntil([&] { return ShownPopupMenu(process.dwProcessId) == nullptr; }, 10000));
  Sleep(500);
  ASSERT_TRUE(PressKeys(window, L"ctrl+s"));
  Sleep(3000);
  const std::string events = RunProbe(probe, L"project events \"" + projectPath + L"\"");
  static const std::regex kickCurves("\"Kick\" track \\d+ curves 0 47 0 0");
  EXPECT_TRUE(std::regex_search(events, kickCurves)) << events;

  ASSERT_TRUE(PressKeys(window, L"ctrl+z ctrl+z ctrl+s"));
  Sleep(3000);
  const std::string undone = ProbeDump(probe, projectPath);
  EXPECT_EQ(SongEvents(undone), written) << undone;
  EXPECT_EQ(undone.find("4 \"Kick\""), std::string::npos) << undone;
  const std::string tracksUndone = RunProbe(probe, L"project tracks \"" + projectPath + L"\"");
  EXPECT_EQ(tracksUndone.find("\"Kick\""), std::string::npos) << tracksUndone;

  {
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }
}

}  // namespace
