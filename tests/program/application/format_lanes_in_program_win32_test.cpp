// The marker and tempo lanes in Tarvik.exe (run by run_format_lanes.sh in
// a fresh Wine prefix): Open Project shows a tick-based arrangement with
// two markers and two tempo events in the default Tracks profile, whose
// lanes show their labels; the X pointer drags the "Verse" marker to the
// right. The saved project holds it later, on a grid line, and one Ctrl+Z
// puts it back: the drag was one undo step. A double click on Verse's
// label opens its Marker Properties, which rename it. The lanes' menus
// select the tempo events and add a marker at the cursor.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>

#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/project/project.h"
#include "model/tracks/track.h"
#include "storage/projectfile/project_save.h"
#include "tests/program/application/dialog_clicker_win32.h"
#include "tests/program/application/popup_menus_win32.h"
#include "tests/program/application/probe_run_win32.h"
#include "tests/program/application/program_process_win32.h"
#include "tests/program/application/program_shots_win32.h"
#include "tests/program/application/save_all_win32.h"
#include "tests/program/application/tone_project_win32.h"
#include "tests/gui/windows/xdotool_win32.h"

namespace {

using namespace tarvik_test;

constexpr std::int64_t kBar = 65536;
// The two lanes below the editor's toolbars and the time ruler (main
// window client area, 1600 x 1000), and a point on Verse's label strip.
constexpr Rect kLanes{0, 165, 1000, 50};
constexpr LONG kVerseX = 550;
constexpr LONG kVerseY = 171;
constexpr LONG kDragPixels = 120;
// The grid's step in the arrangement's ticks (sixteenths).
constexpr long long kGridStep = 4096;
// Empty time in each lane, and the keys that choose a menu's first or
// third item.
constexpr POINT kTempoLaneSpace{700, 202};
constexpr POINT kMarkerLaneSpace{760, 179};
constexpr wchar_t kFirstItem[] = L"Down Return";
constexpr wchar_t kThirdItem[] = L"Down Down Down Return";

// "Marks": a tick-based arrangement with one track, the markers Verse
// (bar 3) and Chorus (bar 7) and the tempo 120 bpm from the start, 3/4 at
// 100 bpm from bar 5.
bool WriteMarksProject(const std::wstring& path) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  auto* project = new Project();
  project->SetFilePath(token, path);
  auto* arrangement = new Arrangement(token);
  arrangement->AttachChild(token, *project, nullptr);
  arrangement->SetName(token, L"Marks");
  auto* track = new Track(token);
  track->SetName(token, L"Keys");
  arrangement->AddTrack(token, track, nullptr);
  EventEditScope scope(token, *arrangement);
  scope.Begin();
  for (const auto& [bar, name] : {std::pair{2, L"Verse"}, std::pair{6, L"Chorus"}}) {
    auto* marker = CreateEventOf<MarkerEvent>();
    marker->position = bar * kBar;
    marker->SetText(name);
    scope.Insert(marker, nullptr);
  }
  auto* start = CreateEventOf<TempoEvent>();
  start->Set(0, 4, 4, 1200000);
  scope.Insert(start, nullptr);
  auto* change = CreateEventOf<TempoEvent>();
  change->Set(4 * kBar, 3, 4, 1000000);
  scope.Insert(change, nullptr);
  scope.Commit();
  arrangement->SetEndPosition(token, 16 * kBar);
  const bool made = Succeeded(SaveProjectFile(token, *project, path));
  project->Delete(token);
  return made;
}

// Verse's position as `probe project events` prints it; -1 without it.
long long VersePosition(const std::wstring& probe, const std::wstring& project) {
  const std::string events = RunProbe(probe, L"project events \"" + project + L"\"");
  std::smatch match;
  static const std::regex verse("marker (-?\\d+) \"Verse\"");
  return std::regex_search(events, match, verse) ? std::stoll(match[1]) : -1;
}

class FormatLanesInProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* probeVariable = std::getenv("TARVIK_PROBE");
    if (probeVariable == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_format_lanes.sh)";
    probe.assign(probeVariable, probeVariable + std::strlen(probeVariable));
    ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
    ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
    const std::wstring folder = UserDocumentsFolder() + L"\\Marks";
    CreateDirectoryW(folder.c_str(), nullptr);
    projectPath = folder + L"\\Marks.tvk";
    ASSERT_TRUE(WriteMarksProject(projectPath));
    window = StartWithProjectOpen(process, projectPath, "format_lanes_window");
    ASSERT_NE(window, nullptr) << "the program opens the project";
    Sleep(1500);  // the lanes' layout after the first paint
  }
  void TearDown() override {
    if (window == nullptr) return;
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }
  std::string Events() { return RunProbe(probe, L"project events \"" + projectPath + L"\""); }
  // A right click at the client point, the menu's picture, then the keys
  // that choose in it.
  void ChooseInMenu(POINT at, const char* shot, const wchar_t* keys) {
    ClientToScreen(window, &at);
    ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(at) + L" sleep 0.5 click 3"));
    ASSERT_TRUE(WaitUntil([&] { return ShownPopupMenu(process.dwProcessId) != nullptr; }, 10000))
        << "the lane's menu opens";
    Sleep(500);
    if (HWND menu = ShownPopupMenu(process.dwProcessId)) {
      RECT shown{};
      GetWindowRect(menu, &shown);
      const Rect area{int(shown.left), int(shown.top), int(shown.right - shown.left), int(shown.bottom - shown.top)};
      ExpectShotMatches(GetDesktopWindow(), area, shot);
    }
    ASSERT_TRUE(Xdotool(std::wstring(L"key --delay 150 ") + keys));
    EXPECT_TRUE(WaitUntil([&] { return ShownPopupMenu(process.dwProcessId) == nullptr; }, 10000));
    Sleep(1000);
  }

  std::wstring probe;
  std::wstring projectPath;
  PROCESS_INFORMATION process{};
  HWND window = nullptr;
};

TEST_F(FormatLanesInProgram, TheLanesShowTheLabelsAndADraggedMarkerLandsOnTheGrid) {
  ASSERT_EQ(VersePosition(probe, projectPath), 2 * kBar) << Events();
  ExpectShotMatches(window, kLanes, "format_lanes_program");

  POINT from{kVerseX, kVerseY};
  ClientToScreen(window, &from);
  std::wstring drag = L"mousemove " + XdotoolPoint(from) + L" sleep 0.5 mousedown 1 sleep 0.3";
  for (LONG step = 20; step <= kDragPixels; step += 20)
    drag += L" mousemove " + XdotoolPoint({from.x + step, from.y}) + L" sleep 0.1";
  ASSERT_TRUE(Xdotool(drag + L" sleep 0.5 mouseup 1"));
  Sleep(3000);
  // The pointer rests over the lane: its time line shows there.
  ExpectShotMatches(window, kLanes, "format_lanes_dragged");

  ASSERT_TRUE(SaveAll(window, projectPath));
  const long long moved = VersePosition(probe, projectPath);
  EXPECT_GT(moved, 2 * kBar) << Events();
  EXPECT_EQ(moved % kGridStep, 0) << "snapped to the grid: " << moved;

  SetForegroundWindow(window);
  ASSERT_TRUE(Xdotool(L"key ctrl+z"));
  Sleep(1500);
  ASSERT_TRUE(SaveAll(window, projectPath));
  EXPECT_EQ(VersePosition(probe, projectPath), 2 * kBar) << "one undo step takes the whole drag back";
}

// A double click on Verse's label opens the program's Marker Properties on
// it; a new name and OK rename the marker as one step.
constexpr int kMarkerNameField = 2244;
TEST_F(FormatLanesInProgram, ADoubleClickOnAMarkerRenamesItInItsProperties) {
  POINT at{kVerseX, kVerseY};
  ClientToScreen(window, &at);
  ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(at) + L" sleep 0.5 click --repeat 2 --delay 120 1"));
  HWND dialog = WaitForProcessWindowTitled(process.dwProcessId, L"Marker Properties");
  ASSERT_NE(dialog, nullptr) << "the label's double click opens its properties";
  Sleep(500);
  wchar_t shown[64]{};
  GetDlgItemTextW(dialog, kMarkerNameField, shown, 64);
  EXPECT_STREQ(shown, L"Verse") << "the dialog shows the marker's name";
  // The name field has the focus with its text selected: typing replaces it.
  ASSERT_TRUE(Xdotool(L"type --delay 100 Intro"));
  Sleep(300);
  ASSERT_TRUE(Xdotool(L"key Return"));
  EXPECT_TRUE(
      WaitUntil([&] { return FindProcessWindow(process.dwProcessId, nullptr, L"Marker Properties") == nullptr; }, 10000));
  Sleep(500);
  ASSERT_TRUE(SaveAll(window, projectPath));
  static const std::regex renamed("marker " + std::to_string(2 * kBar) + " \"Intro\"");
  const std::string events = Events();
  EXPECT_TRUE(std::regex_search(events, renamed)) << "Verse renamed in place: " << events;
}

// The tempo lane's menu, with the alignment greyed while the cursor
// stands on a bar line, selects all tempo events; the marker lane's adds a
// marker at the cursor.
TEST_F(FormatLanesInProgram, TheLaneMenusSelectTheTempoEventsAndAddAMarkerAtTheCursor) {
  ChooseInMenu(kTempoLaneSpace, "format_lanes_tempo_menu", kFirstItem);
  ChooseInMenu(kMarkerLaneSpace, "format_lanes_marker_menu", kThirdItem);
  ExpectShotMatches(window, kLanes, "format_lanes_after_menus");
  ASSERT_TRUE(SaveAll(window, projectPath));
  static const std::regex atCursor("marker 0 \"1\\|1\"");
  const std::string events = Events();
  EXPECT_TRUE(std::regex_search(events, atCursor)) << "a marker at the cursor, named by its place: " << events;
}

}  // namespace
