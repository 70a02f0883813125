// Mouse editing in Tarvik.exe's arrangement editor (run by
// run_tracks_mouse.sh in a fresh Wine prefix): Open Project shows the tone
// project, whose "Tone" track plays one sound event from the start; the X
// pointer presses on the event's box, drags it to the right and lets go.
// The saved project holds the event later on the same track, and one
// Ctrl+Z puts it back at the start: the drag was one undo step. A double
// click on the box opens its sound in an editor window, edited under the
// event ("Song \ Tone"). In the editor demo a double click on a sequence's
// box opens its notes so, and a drag up from the knob of a "Volume" label
// turns the value as one step.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "tests/program/application/editor_demo_points_win32.h"
#include "tests/program/application/dialog_clicker_win32.h"
#include "tests/program/application/probe_run_win32.h"
#include "tests/program/application/program_process_win32.h"
#include "tests/program/application/program_shots_win32.h"
#include "tests/program/application/save_all_win32.h"
#include "tests/program/application/tone_project_win32.h"
#include "tests/gui/windows/xdotool_win32.h"

namespace {

using namespace tarvik_test;

// In the main window's client area (1600 x 1000): the middle of Tone's
// row in the Tracks pane, inside the event's box, and the drag's length.
constexpr LONG kBoxX = 700;
constexpr LONG kBoxY = 399;
constexpr LONG kDragPixels = 240;
// The editor below the tab row.
constexpr Rect kEditorArea{0, 20, 1600, 600};

// The position of the first sound event on track 1 that `probe project
// events` prints; -1 without one.
long long TonePosition(const std::wstring& probe, const std::wstring& project) {
  const std::vector<long long> positions = SoundEventPositions(probe, project);
  return positions.empty() ? -1 : positions.front();
}

TEST(TracksMouseInProgram, ADraggedEventMovesAndOneUndoPutsItBack) {
  const char* probeVariable = std::getenv("TARVIK_PROBE");
  if (probeVariable == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_tracks_mouse.sh)";
  const std::wstring probe(probeVariable, probeVariable + std::strlen(probeVariable));
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  const std::wstring projectPath = WriteToneProjectNamed(L"Drag Song");
  ASSERT_FALSE(projectPath.empty());
  ASSERT_EQ(TonePosition(probe, projectPath), 0) << RunProbe(probe, L"project events \"" + projectPath + L"\"");

  PROCESS_INFORMATION process{};
  HWND window = StartWithProjectOpen(process, projectPath, "tracks_mouse_window");
  ASSERT_NE(window, nullptr) << "the program opens the project";
  POINT from{kBoxX, kBoxY};
  ClientToScreen(window, &from);
  ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(from)));
  Sleep(1000);
  const std::vector<std::uint8_t> before = ExpectShotMatches(window, kEditorArea, "tracks_mouse_before");

  // Pressed, moved past the drag box in steps, released further right.
  std::wstring drag = L"mousedown 1 sleep 0.3";
  for (LONG step = 20; step <= kDragPixels; step += 20)
    drag += L" mousemove " + XdotoolPoint({from.x + step, from.y}) + L" sleep 0.1";
  ASSERT_TRUE(Xdotool(drag + L" sleep 0.5 mouseup 1"));
  Sleep(3000);
  EXPECT_NE(ExpectShotMatches(window, kEditorArea, "tracks_mouse_after"), before);

  ASSERT_TRUE(SaveAll(window, projectPath));
  const long long moved = TonePosition(probe, projectPath);
  EXPECT_GT(moved, 0) << RunProbe(probe, L"project events \"" + projectPath + L"\"");

  SetForegroundWindow(window);
  ASSERT_TRUE(Xdotool(L"key ctrl+z"));
  Sleep(1500);
  ASSERT_TRUE(SaveAll(window, projectPath));
  EXPECT_EQ(TonePosition(probe, projectPath), 0) << "one undo step takes the whole drag back";

  const auto toneWindow = [&] { return ShownWindowTitled(process.dwProcessId, window, kToneEditorTitle); };
  ASSERT_EQ(toneWindow(), nullptr);
  ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(from) + L" sleep 0.5 click --repeat 2 --delay 120 1"));
  EXPECT_TRUE(WaitUntil([&] { return toneWindow() != nullptr; }, 15000)) << "the sound's editor window opens";
  Sleep(1500);
  if (HWND editor = toneWindow()) {
    RECT client{};
    GetClientRect(editor, &client);
    ExpectShotMatches(editor, {0, 0, int(client.right), int(client.bottom)}, "tracks_mouse_sound_editor");
  }
  // Closed, so that the next start does not bring it back over the tracks.
  EXPECT_TRUE(CloseShownWindowTitled(process.dwProcessId, window, kToneEditorTitle));

  {
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }
}

TEST(TracksMouseInProgram, ADoubleClickOnASequencesBoxOpensItsNotesEditor) {
  const char* demo = std::getenv("TARVIK_TRACKS_MOUSE_DEMO");
  if (demo == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_tracks_mouse.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  PROCESS_INFORMATION process{};
  HWND window = StartProgramWithProject(process, std::wstring(demo, demo + std::strlen(demo)));
  ASSERT_NE(window, nullptr) << "the program opens the editor demo";
  POINT at = kMelodyBox;
  ClientToScreen(window, &at);
  ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(at) + L" sleep 0.5 click --repeat 2 --delay 120 1"));
  EXPECT_TRUE(WaitUntil([&] { return ShownWindowTitled(process.dwProcessId, window, kMelodyEditorTitle) != nullptr; }, 15000))
      << "the sequence's editor window opens";
  if (HWND editor = ShownWindowTitled(process.dwProcessId, window, kMelodyEditorTitle)) {
    SetForegroundWindow(editor);
    Sleep(2500);
    RECT client{};
    GetClientRect(editor, &client);
    ExpectShotMatches(editor, {0, 0, int(client.right), int(client.bottom)}, "tracks_mouse_notes_editor");
  }
  {
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }
}

// The "Volume" value 90 on the demo's first row (Keys), below the label's
// name, and its knob once the rows are zoomed taller.
constexpr POINT kVolumeValue{494, 278};
constexpr POINT kVolumeKnob{494, 282};
// That label with its name, value and knob.
constexpr Rect kVolumeLabelArea{kVolumeValue.x - 30, kVolumeValue.y - 72, 70, 110};

// The value of the first parameter event at the position that `probe
// project events` prints; -1 without one.
long long ParameterValueAt(const std::wstring& probe, const std::wstring& project, long long position) {
  const std::string events = RunProbe(probe, L"project events \"" + project + L"\"");
  const std::string key = "param " + std::to_string(position) + " ";
  const std::size_t at = events.find(key);
  return at == std::string::npos ? -1 : std::atoll(events.c_str() + at + key.size());
}

TEST(TracksKnobInProgram, ADragUpFromAVolumeLabelsKnobTurnsItsValueAsOneStep) {
  const char* demo = std::getenv("TARVIK_TRACKS_MOUSE_DEMO");
  const char* probeVariable = std::getenv("TARVIK_PROBE");
  if (demo == nullptr || probeVariable == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_tracks_mouse.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  const std::wstring probe(probeVariable, probeVariable + std::strlen(probeVariable));
  const std::wstring projectPath(demo, demo + std::strlen(demo));
  constexpr long long kValuePosition = 81920;  // bar 2, beat 2
  ASSERT_EQ(ParameterValueAt(probe, projectPath, kValuePosition), 90)
      << RunProbe(probe, L"project events \"" + projectPath + L"\"");
  PROCESS_INFORMATION process{};
  HWND window = StartWithProjectOpen(process, projectPath, "tracks_mouse_knob_window");
  ASSERT_NE(window, nullptr) << "the program opens the editor demo";
  // The demo's rows are too low for a knob below the value: three notches
  // of Ctrl+Shift+wheel make them taller, the row under the pointer
  // keeping its place.
  POINT label = kVolumeValue;
  ClientToScreen(window, &label);
  ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(label) +
                      L" sleep 0.5 keydown ctrl keydown shift click --repeat 3 --delay 200 4 keyup shift keyup ctrl"));
  Sleep(1500);
  const std::vector<std::uint8_t> before = ExpectShotMatches(window, kVolumeLabelArea, "tracks_knob_label_90");
  POINT from = kVolumeKnob;
  ClientToScreen(window, &from);
  // Half a step a pixel up: 20 pixels raise the value by 10.
  std::wstring drag = L"mousemove " + XdotoolPoint(from) + L" sleep 0.5 mousedown 1 sleep 0.3";
  for (LONG step = 5; step <= 20; step += 5) drag += L" mousemove " + XdotoolPoint({from.x, from.y - step}) + L" sleep 0.1";
  ASSERT_TRUE(Xdotool(drag + L" sleep 0.3 mouseup 1"));
  Sleep(1500);
  ASSERT_TRUE(SaveAll(window, projectPath));
  EXPECT_EQ(ParameterValueAt(probe, projectPath, kValuePosition), 100);
  EXPECT_NE(ExpectShotMatches(window, kVolumeLabelArea, "tracks_knob_label_100"), before) << "the knob turned";

  SetForegroundWindow(window);
  ASSERT_TRUE(Xdotool(L"key ctrl+z"));
  Sleep(1500);
  ASSERT_TRUE(SaveAll(window, projectPath));
  EXPECT_EQ(ParameterValueAt(probe, projectPath, kValuePosition), 90) << "one undo step takes the whole turn back";
  {
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }
}

}  // namespace
