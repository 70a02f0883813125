// The navigator in Tarvik.exe (run by run_time_ruler.sh in a fresh Wine
// prefix) on the editor demo: the arrangement editor's navigator shows the
// tracks' sequence and sound boxes in miniature, and a Shift drag across it
// zooms the editor to the dragged bars; the Melody sequence's editor window
// shows its notes there, and the Voice sound's editor window its two
// channels' waveforms. The add button's menu beside it stores a zoom-only
// snapshot 1 and a click on it the whole view as snapshot 2; hovering 2
// previews its range, clicking it after a zoom brings its view back, and
// the saved project holds both (probe).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>

#include "tests/program/application/editor_demo_points_win32.h"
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

// In the main window's client area (1600 x 1000), left of the help
// sidebar: the navigator, the navigator with the rulers below it, the
// first "Melody" box and the Voice take's box.
constexpr Rect kNavigatorArea{0, 76, 1130, 54};
constexpr Rect kNavigatorAndRulersArea{0, 76, 1130, 110};
constexpr POINT kVoiceBox{600, 390};
// A Shift drag across the navigator, left to right.
constexpr LONG kNavigatorY = 100;
constexpr LONG kZoomFromX = 700;
constexpr LONG kZoomToX = 1000;
// The navigator's add button and, once a zoom-only snapshot 1 and a whole
// snapshot 2 stand, snapshot button 2, which the add button joins (left
// pane 250 wide, buttons 21 high and 24 wide, a pixel between joined ones).
constexpr POINT kAddButton{233, 102};
constexpr POINT kLeftPane{60, 102};
constexpr POINT kSnapshotWhole{208, 102};
// "New Timeline Zoom Snapshot" is the add menu's second item.
constexpr wchar_t kToNewZoomSnapshot[] = L"Down Down Return";
// In an object's own editor window: its navigator.
constexpr Rect kWindowNavigatorArea{0, 26, 1000, 34};

// The navigator of the editor window titled `title` once it shows.
void ExpectEditorWindowNavigator(DWORD processId, HWND mainWindow, const wchar_t* title, const char* shot) {
  HWND editor = nullptr;
  EXPECT_TRUE(WaitUntil([&] { return (editor = ShownWindowTitled(processId, mainWindow, title)) != nullptr; }, 15000))
      << "the editor window opens";
  if (editor == nullptr) {
    std::wstring titles;
    for (HWND w = GetTopWindow(nullptr); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
      DWORD owner = 0;
      GetWindowThreadProcessId(w, &owner);
      wchar_t text[64]{};
      if (owner == processId && IsWindowVisible(w) && GetWindowTextW(w, text, 64) > 0) titles += std::wstring(text) + L"|";
    }
    ADD_FAILURE() << std::string(titles.begin(), titles.end());
  }
  if (editor == nullptr) return;
  SetForegroundWindow(editor);
  Sleep(2500);
  RECT client{};
  GetClientRect(editor, &client);
  Rect area = kWindowNavigatorArea;
  area.width = std::min<int>(area.width, client.right);
  ExpectShotMatches(editor, area, shot);
  PostMessageW(editor, WM_CLOSE, 0, 0);
  EXPECT_TRUE(WaitUntil([&] { return ShownWindowTitled(processId, mainWindow, title) == nullptr; }, 15000));
}

TEST(NavigatorInProgram, TheNavigatorShowsTracksNotesAndSoundAndAShiftDragZooms) {
  const char* demo = std::getenv("TARVIK_NAVIGATOR_DEMO");
  if (demo == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_time_ruler.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  PROCESS_INFORMATION process{};
  HWND window = StartProgramWithProject(process, std::wstring(demo, demo + std::strlen(demo)));
  ASSERT_NE(window, nullptr) << "the program opens the editor demo";
  Sleep(1500);
  ExpectShotMatches(window, kNavigatorArea, "navigator_arrangement");

  POINT voice = kVoiceBox;
  ClientToScreen(window, &voice);
  ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(voice) + L" sleep 0.5 click --repeat 2 --delay 120 1"));
  ExpectEditorWindowNavigator(process.dwProcessId, window, L"Tracks Demo \\ tarvik-navigator-voice", "navigator_sound");

  POINT melody = kMelodyBox;
  ClientToScreen(window, &melody);
  SetForegroundWindow(window);
  ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(melody) + L" sleep 0.5 click --repeat 2 --delay 120 1"));
  ExpectEditorWindowNavigator(process.dwProcessId, window, kMelodyEditorTitle, "navigator_notes");

  SetForegroundWindow(window);
  POINT from{kZoomFromX, kNavigatorY};
  POINT to{kZoomToX, kNavigatorY};
  ClientToScreen(window, &from);
  ClientToScreen(window, &to);
  ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(from) + L" sleep 0.3 keydown shift mousedown 1 sleep 0.3 mousemove " +
                      XdotoolPoint({(from.x + to.x) / 2, to.y}) + L" sleep 0.2 mousemove " + XdotoolPoint(to) +
                      L" sleep 0.3 mouseup 1 keyup shift sleep 0.3 mousemove " + XdotoolPoint({to.x, to.y + 500})));
  Sleep(1500);
  ExpectShotMatches(window, kNavigatorAndRulersArea, "navigator_range_zoomed");
  {
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }
}

}  // namespace

namespace {

using namespace tarvik_test;

POINT OnScreen(HWND window, POINT point) {
  ClientToScreen(window, &point);
  return point;
}

TEST(NavigatorInProgram, TheAddButtonStoresTheViewAndItsSnapshotButtonRecallsIt) {
  const char* demo = std::getenv("TARVIK_NAVIGATOR_DEMO");
  const char* probeVariable = std::getenv("TARVIK_PROBE");
  if (demo == nullptr || probeVariable == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_time_ruler.sh)";
  const std::wstring probe(probeVariable, probeVariable + std::strlen(probeVariable));
  const std::wstring project(demo, demo + std::strlen(demo));
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  PROCESS_INFORMATION process{};
  HWND window = StartProgramWithProject(process, project);
  ASSERT_NE(window, nullptr) << "the program opens the editor demo";
  Sleep(1500);
  const POINT away = OnScreen(window, {600, 700});

  // The add button's menu: a snapshot of the timeline zoom only.
  // (A first click in the left pane makes the window the active one.)
  SetForegroundWindow(window);
  ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(OnScreen(window, kLeftPane)) + L" sleep 0.5 click 1 sleep 1 mousemove " +
                      XdotoolPoint(OnScreen(window, kAddButton)) + L" sleep 0.5 click 3"));
  ASSERT_TRUE(WaitUntil([&] { return ShownPopupMenu(process.dwProcessId) != nullptr; }, 10000))
      << "the add button's menu opens";
  Sleep(500);
  if (HWND menu = ShownPopupMenu(process.dwProcessId)) {
    RECT shown{};
    GetWindowRect(menu, &shown);
    const Rect area{int(shown.left), int(shown.top), int(shown.right - shown.left), int(shown.bottom - shown.top)};
    ExpectShotMatches(GetDesktopWindow(), area, "navigator_add_snapshot_menu");
  }
  ASSERT_TRUE(Xdotool(std::wstring(L"key --delay 150 ") + kToNewZoomSnapshot));
  EXPECT_TRUE(WaitUntil([&] { return ShownPopupMenu(process.dwProcessId) == nullptr; }, 10000));
  // A click on the add button: snapshot 2 holds the whole view.
  ASSERT_TRUE(Xdotool(L"sleep 0.5 mousemove " + XdotoolPoint(OnScreen(window, kAddButton)) + L" sleep 0.5 click 1 sleep 0.3"));
  Sleep(2000);
  ExpectShotMatches(window, kNavigatorArea, "navigator_snapshot_added");

  // A Shift drag zooms in; hovering snapshot 2 previews the whole view.
  POINT from = OnScreen(window, {kZoomFromX, kNavigatorY});
  POINT to = OnScreen(window, {kZoomToX, kNavigatorY});
  ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(from) + L" sleep 0.3 keydown shift mousedown 1 sleep 0.3 mousemove " +
                      XdotoolPoint(to) + L" sleep 0.3 mouseup 1 keyup shift sleep 0.3 mousemove " +
                      XdotoolPoint(OnScreen(window, kSnapshotWhole))));
  Sleep(1500);
  ExpectShotMatches(window, kNavigatorArea, "navigator_snapshot_preview");

  // Clicking it brings the stored view back and lights the button.
  ASSERT_TRUE(Xdotool(L"click 1 sleep 0.3 mousemove " + XdotoolPoint(away)));
  Sleep(1500);
  ExpectShotMatches(window, kNavigatorAndRulersArea, "navigator_snapshot_recalled");

  ASSERT_TRUE(SaveAll(window, project));
  const std::string table = RunProbe(probe, L"project snapshots \"" + project + L"\"");
  EXPECT_NE(table.find("snapshots 3"), std::string::npos) << table;
  std::smatch match;
  static const std::regex whole("snapshot 2 flags 15 offset (\\d+) zoom (\\d+)");
  static const std::regex zoomOnly("snapshot 1 flags 2 offset \\d+ zoom (\\d+)");
  ASSERT_TRUE(std::regex_search(table, match, whole)) << table;
  const long long zoom = std::stoll(match[2]);
  EXPECT_GT(zoom, 0) << table;
  const long long offset = std::stoll(match[1]);
  ASSERT_TRUE(std::regex_search(table, match, zoomOnly)) << table;
  EXPECT_EQ(std::stoll(match[1]), zoom) << table;
  // The live entry holds the view the recall brought back.
  static const std::regex live("snapshot 0 flags \\d+ offset (\\d+) zoom (\\d+)");
  ASSERT_TRUE(std::regex_search(table, match, live)) << table;
  EXPECT_EQ(std::stoll(match[1]), offset) << table;
  EXPECT_EQ(std::stoll(match[2]), zoom) << table;
  {
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }
}

}  // namespace
