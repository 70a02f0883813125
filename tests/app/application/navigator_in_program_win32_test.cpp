// The navigator in Tarvik.exe (run by run_time_ruler.sh in a fresh Wine
// prefix) on the editor demo: the arrangement editor's navigator shows the
// tracks' sequence and sound boxes in miniature, and a Shift drag across it
// zooms the editor to the dragged bars; the Melody sequence's editor window
// shows its notes there, and the Voice sound's editor window its two
// channels' waveforms.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/app/application/editor_demo_points_win32.h"
#include "tests/app/application/dialog_clicker_win32.h"
#include "tests/app/application/program_process_win32.h"
#include "tests/app/application/program_shots_win32.h"
#include "tests/app/application/tone_project_win32.h"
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
  ExpectEditorWindowNavigator(process.dwProcessId, window, L"tarvik-navigator-voice", "navigator_sound");

  POINT melody = kMelodyBox;
  ClientToScreen(window, &melody);
  SetForegroundWindow(window);
  ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(melody) + L" sleep 0.5 click --repeat 2 --delay 120 1"));
  ExpectEditorWindowNavigator(process.dwProcessId, window, L"Melody", "navigator_notes");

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
