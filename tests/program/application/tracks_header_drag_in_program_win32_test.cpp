// New tracks, track drags and the Zoom Y tool in Tarvik.exe (run by
// run_tracks_mouse.sh in a fresh Wine prefix): a double click below the
// tone project's rows adds a track (the program shows no properties dialog
// for new tracks yet, so it joins as made); dragged by its header into the
// upper half of Tone's row, a marker on Tone's top shows that it would go
// before Tone. The saved project shows each state. The Zoom Y tool dragged up
// over a header makes the rows taller.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>

#include "tests/program/application/dialog_clicker_win32.h"
#include "tests/program/application/new_track_gestures_win32.h"
#include "tests/program/application/probe_run_win32.h"
#include "tests/program/application/program_process_win32.h"
#include "tests/program/application/program_shots_win32.h"
#include "tests/program/application/save_all_win32.h"
#include "tests/program/application/tone_project_win32.h"
#include "tests/gui/windows/xdotool_win32.h"

namespace tracks_header_drag_run {

using namespace tarvik_test;

// In the main window's client area (1600 x 1000): a free spot in the middle
// of Tone's header.
constexpr POINT kToneHeader{70, 361};
// The Tracks pane alone (the toolbar above shows what earlier starts in the
// prefix left in the setup).
constexpr Rect kTracksPaneArea{0, 215, 1130, 470};

// Below the tone project's two rows in the header column, the middle of
// the third row's name band (below it the rack) and the upper half of
// Tone's row.
constexpr POINT kBelowTheRows{70, 529};
constexpr POINT kNewTrackHeader{70, 460};
constexpr POINT kToneUpperHalf{70, 369};

// The name of the second track `probe project tracks` lists.
std::string SecondTrackName(const std::wstring& probe, const std::wstring& project) {
  const std::string tracks = ProbeTracks(probe, project);
  static const std::regex named("level \\d+ \"([^\"]*)\"");
  auto it = std::sregex_iterator(tracks.begin(), tracks.end(), named);
  if (it == std::sregex_iterator() || ++it == std::sregex_iterator()) return {};
  return (*it)[1].str();
}

TEST(TracksHeaderDragInProgram, ADoubleClickBelowTheRowsAddsATrackAndItsHeaderDragMarksTheRowAbove) {
  const char* probeVariable = std::getenv("TARVIK_PROBE");
  if (probeVariable == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_tracks_mouse.sh)";
  const std::wstring probe(probeVariable, probeVariable + std::strlen(probeVariable));
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  const std::wstring projectPath = WriteToneProjectNamed(L"Add Track Song");
  ASSERT_FALSE(projectPath.empty());

  PROCESS_INFORMATION process{};
  HWND window = StartWithProjectOpen(process, projectPath, "tracks_add_track_window");
  ASSERT_NE(window, nullptr) << "the program opens the project";
  ASSERT_TRUE(AddTrackWithADoubleClick(process.dwProcessId, window, kBelowTheRows))
      << "a new track is confirmed in its properties first";
  Sleep(500);
  ASSERT_TRUE(SaveAll(window, projectPath));
  EXPECT_EQ(ProbedTrackCount(ProbeTracks(probe, projectPath)), 3) << ProbeTracks(probe, projectPath);
  EXPECT_EQ(SecondTrackName(probe, projectPath), "Tone");

  // The new track (after Tone under Out) dragged by its header into the
  // upper half of Tone's row would go before it.
  POINT from = kNewTrackHeader;
  POINT to = kToneUpperHalf;
  ClientToScreen(window, &from);
  ClientToScreen(window, &to);
  std::wstring drag = L"mousemove " + XdotoolPoint(from) + L" sleep 0.5 mousedown 1 sleep 0.3";
  for (LONG y = from.y - 20; y > to.y; y -= 20) drag += L" mousemove " + XdotoolPoint({to.x, y}) + L" sleep 0.1";
  ASSERT_TRUE(Xdotool(drag + L" mousemove " + XdotoolPoint(to)));
  Sleep(1000);
  ExpectShotMatches(window, kTracksPaneArea, "tracks_header_drag_marker");
  // The drop itself is the pane's tests' (under Wine the release after such
  // a drag did not always reach the pane in these runs).
  ASSERT_TRUE(Xdotool(L"mouseup 1"));
  Sleep(1500);

  {
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }
}

// The Zoom Y tool's command, and the drag's rise in pixels.
constexpr WPARAM kZoomYTool = 33373;
constexpr LONG kZoomRise = 40;

TEST(TracksHeaderDragInProgram, TheZoomYToolDraggedUpOverAHeaderMakesTheRowsTaller) {
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  if (std::getenv("TARVIK_PROBE") == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_tracks_mouse.sh)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  const std::wstring projectPath = WriteToneProjectNamed(L"Zoom Song");
  ASSERT_FALSE(projectPath.empty());

  PROCESS_INFORMATION process{};
  HWND window = StartWithProjectOpen(process, projectPath, "tracks_zoom_window");
  ASSERT_NE(window, nullptr) << "the program opens the project";
  PostMessageW(window, WM_COMMAND, kZoomYTool, 0);
  Sleep(1000);
  POINT from = kToneHeader;
  ClientToScreen(window, &from);
  std::wstring drag = L"mousemove " + XdotoolPoint(from) + L" sleep 0.5 mousedown 1 sleep 0.3";
  for (LONG rise = 8; rise <= kZoomRise; rise += 8)
    drag += L" mousemove " + XdotoolPoint({from.x, from.y - rise}) + L" sleep 0.1";
  ASSERT_TRUE(Xdotool(drag + L" sleep 0.3 mouseup 1"));
  Sleep(1500);
  ExpectShotMatches(window, kTracksPaneArea, "tracks_zoom_y_drag");

  {
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }
}

}  // namespace tracks_header_drag_run
