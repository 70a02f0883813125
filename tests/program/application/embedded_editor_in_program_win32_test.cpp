// Tarvik.exe's Embedded Editor pane as a user meets it (run by
// run_embedded_editor.sh in a fresh Wine prefix): the editor demo opens in
// the Tracks profile, the View menu switches the editor to the Editor
// profile, whose Embedded Editor pane below the tracks stays empty
// ("Editor") until a click on the first "Melody" box makes it the focus
// event: the pane then shows the sequence's notes over the event's bars.
// The pencil of the pane's toolbar draws a note there, and the saved
// project's Melody holds it. The pane's View menu switches it to the
// shared time axis, where an Alt click on a ghost note of the second
// Melody event edits that event. A right click on the pane's keyboard
// opens the track's Note Map dialog, whose name is saved with the track; a
// double click on the title bar minimises the pane.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>

#include "tests/program/application/dialog_clicker_win32.h"
#include "tests/program/application/editor_demo_points_win32.h"
#include "tests/program/application/popup_menus_win32.h"
#include "tests/program/application/probe_run_win32.h"
#include "tests/program/application/program_process_win32.h"
#include "tests/program/application/program_shots_win32.h"
#include "tests/program/application/save_all_win32.h"
#include "tests/program/application/tone_project_win32.h"
#include "tests/gui/images/screen_shots_win32.h"
#include "tests/gui/windows/xdotool_win32.h"
#include "tests/support/wait_until.h"

namespace embedded_editor_in_program {

using namespace tarvik_test;

// From no selection Down walks the View menu's greyed "Editor Profile:"
// caption and Tracks to Editor.
constexpr wchar_t kEditorProfile[] = L"Down Down Down Return";
// In the main window's client area at 1600 x 1000 (B = 21): the pane
// below the tracks, from its title bar down to the transport bar; its
// title bar; the pencil of its toolbar; an empty place of its note area
// between the first two notes, and a key of its keyboard.
constexpr Rect kPane{0, 465, 1140, 465};
constexpr Rect kPaneTop{0, 465, 1140, 50};
constexpr POINT kTitle{200, 473};
constexpr POINT kPencilTool{305, 498};
constexpr POINT kEmptyPlace{415, 645};
constexpr POINT kKey{196, 700};
// The minimised pane's title bar above the transport bar, the tracks
// taking the room above it (no picture shows the Voice take's waveform,
// which comes from an overview made in the background).
constexpr Rect kMinimizedPane{0, 880, 1140, 60};
// With the shared time axis: the first ghost note of the second Melody
// event, on an empty place of the note area.
constexpr POINT kGhostNote{613, 758};
// The Voice track's take in the Tracks pane.
constexpr POINT kVoiceTake{700, 400};
constexpr POINT kPaneViewButton{135, 498};
// The pane's View menu lists the note profiles without a Play button
// under its greyed caption: Timeline, then Shared Timeline.
constexpr wchar_t kSharedTimelineProfile[] = L"Down Down Down Return";

bool OpenViewMenu(DWORD processId, HWND window) {
  SetForegroundWindow(window);
  if (!Xdotool(L"keydown alt sleep 0.2 key v sleep 0.2 keyup alt")) return false;
  return WaitUntil([&] { return ShownPopupMenu(processId) != nullptr; }, 10000);
}

bool ClickAt(HWND window, POINT at, const wchar_t* button = L"1") {
  ClientToScreen(window, &at);
  return Xdotool(L"mousemove " + XdotoolPoint(at) + L" sleep 0.4 click " + button);
}

TEST(EmbeddedEditorInProgram, TheFocusSequenceIsEditedInThePaneBelowTheTracks) {
  const char* demo = std::getenv("TARVIK_EMBEDDED_EDITOR_DEMO");
  const char* probeVariable = std::getenv("TARVIK_PROBE");
  if (demo == nullptr || probeVariable == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_embedded_editor.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  const std::wstring probe(probeVariable, probeVariable + std::strlen(probeVariable));
  const std::wstring project(demo, demo + std::strlen(demo));
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";

  PROCESS_INFORMATION process{};
  HWND window = StartProgramWithProject(process, project);
  ASSERT_NE(window, nullptr) << "the program opens the editor demo";
  const DWORD id = process.dwProcessId;
  ASSERT_TRUE(OpenViewMenu(id, window)) << "Alt+V opens the View menu";
  Sleep(500);
  ASSERT_TRUE(Xdotool(std::wstring(L"key --delay 150 ") + kEditorProfile));
  ASSERT_TRUE(WaitUntil([&] { return ShownPopupMenu(id) == nullptr; }, 10000));
  Sleep(3000);
  ExpectShotMatches(window, kPane, "embedded_editor_empty", 20000);

  ASSERT_TRUE(ClickAt(window, kMelodyBox));
  Sleep(3000);
  ASSERT_TRUE(ClickAt(window, kPencilTool));
  Sleep(800);
  ASSERT_TRUE(ClickAt(window, kEmptyPlace));
  Sleep(1500);
  ExpectShotMatches(window, kPane, "embedded_editor_pencilled", 20000);
  ASSERT_TRUE(SaveAll(window, project));
  EXPECT_EQ(MelodyEvents(probe, project), 5) << "the demo's four notes and the pencilled one";

  // The pane's own View menu switches it to the note profile without a
  // time ruler: it shows the host's bars, with the notes of the second
  // Melody event as ghost notes.
  ASSERT_TRUE(ClickAt(window, kPaneViewButton));
  ASSERT_TRUE(WaitUntil([&] { return ShownPopupMenu(id) != nullptr; }, 10000));
  Sleep(500);
  ASSERT_TRUE(Xdotool(std::wstring(L"key --delay 150 ") + kSharedTimelineProfile));
  ASSERT_TRUE(WaitUntil([&] { return ShownPopupMenu(id) == nullptr; }, 10000));
  Sleep(2000);
  ExpectShotMatches(window, kPane, "embedded_editor_shared", 20000);

  // An Alt click on empty note area over the second event's first ghost
  // note makes that event the focus event: the Tracks pane selects it and
  // the pane edits it, the first event's notes now the ghosts.
  POINT ghost = kGhostNote;
  ClientToScreen(window, &ghost);
  ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(ghost) + L" sleep 0.4 keydown alt sleep 0.2 click 1 sleep 0.2 keyup alt"));
  Sleep(1500);
  ExpectShotMatches(window, kPane, "embedded_editor_switched", 20000);

  // A right click on the pane's keyboard opens the track's note map with
  // the key's note selected and its name field focused; the name typed
  // there is the note's once OK is pressed, and the saved project keeps it.
  ASSERT_TRUE(ClickAt(window, kKey, L"3"));
  HWND noteMap = WaitForProcessWindowTitled(id, L"Note Map for Track: Keys", 15000);
  ASSERT_NE(noteMap, nullptr) << "the keyboard's right click opens the Note Map dialog";
  SetForegroundWindow(noteMap);
  Sleep(500);
  ASSERT_TRUE(Xdotool(L"type --delay 120 Lead"));
  Sleep(500);
  PostMessageW(noteMap, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(noteMap); }, 10000));
  ASSERT_TRUE(SaveAll(window, project));
  const std::string names = RunProbe(probe, L"project notenames \"" + project + L"\"");
  EXPECT_NE(names.find("\"Lead\""), std::string::npos) << names;

  // A click on the Voice take shows its sound in the pane: its title and
  // the sound profile's toolbar (the waveform below is drawn from an
  // overview made in the background).
  ASSERT_TRUE(ClickAt(window, kVoiceTake));
  Sleep(2000);
  ExpectShotMatches(window, kPaneTop, "embedded_editor_sound", 20000);

  // A double click on the title bar minimises the pane to it, the tracks
  // taking the room.
  POINT title = kTitle;
  ClientToScreen(window, &title);
  ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(title) + L" sleep 0.4 click --repeat 2 --delay 120 1"));
  Sleep(1500);
  ExpectShotMatches(window, kMinimizedPane, "embedded_editor_minimized", 20000);

  {
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, id);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }
}

}  // namespace embedded_editor_in_program
