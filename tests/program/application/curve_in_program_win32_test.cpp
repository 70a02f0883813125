// Tarvik.exe's Curve pane as a user meets it (run by run_curve.sh in a
// fresh Wine prefix): Open Project shows the editor demo's arrangement; the
// pencil on an empty place of the "Volume" parameter track makes a new
// curve event, a double click on it opens its curve sequence in a curve
// editor window, edited under the event: the pane shows the Volume
// track's value scale over the Voice take's waveform. The pencil's X
// pointer stroke across the Curve pane draws points, Save All keeps them
// in the project file, and one click on the editor's Undo and another
// save take the whole stroke back; after another stroke taken back so,
// Ctrl+A and Delete delete every point. With a second
// point inserted and all selected, dragging one shows the move's darkened
// frame with both points marked where they would go; a right press takes
// the move back. The "Volume"
// track is a lane of "Voice": in the main window's Editor profile a click on
// the new curve event shows its curve in the Embedded Editor pane over the
// Voice take's waveform.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>

#include "core/text/utf8.h"
#include "tests/program/application/dialog_clicker_win32.h"
#include "tests/program/application/popup_menus_win32.h"
#include "tests/program/application/probe_run_win32.h"
#include "tests/program/application/program_process_win32.h"
#include "tests/program/application/program_shots_win32.h"
#include "tests/program/application/save_all_win32.h"
#include "tests/program/application/tone_project_win32.h"
#include "tests/gui/images/screen_shots_win32.h"
#include "tests/gui/windows/xdotool_win32.h"
#include "tests/support/wait_until.h"

// Named, so that a unity batch's neighbours keep their own names.
namespace curve_in_program {

using namespace tarvik_test;

constexpr int kSelectToolCommand = 0x8256;
constexpr int kPencilToolCommand = 0x8258;
constexpr int kEraserToolCommand = 0x8259;
constexpr int kSelectAllCommand = 0x8193;
constexpr int kDeselectAllCommand = 0x8196;
// In the editor demo's arrangement, an empty place of the "Volume" row
// between its two values.
constexpr POINT kVolumeGap{450, 463};
// The editor window's Undo button, right of the File, Edit and View menus.
constexpr POINT kUndoButton{192, 15};
// From no selection Down walks the View menu's greyed "Editor Profile:"
// caption and Tracks to Editor; then the new curve event on the Volume
// row above the Embedded Editor pane, and that pane below its title,
// toolbar and ruler (whose focus and readouts follow the pointer).
constexpr wchar_t kEditorProfile[] = L"Down Down Down Return";
constexpr POINT kNewCurveEvent{450, 450};
constexpr Rect kEmbeddedCurve{0, 575, 1140, 355};

// The number of points of the sequences named "Volume" in the saved project.
int VolumePoints(const std::wstring& probe, const std::wstring& project) {
  const std::string listed = RunProbe(probe, L"project sequences \"" + project + L"\"");
  int points = 0;
  bool inVolume = false;
  std::size_t at = 0;
  while (at < listed.size()) {
    const std::size_t end = listed.find('\n', at);
    const std::string line = listed.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (line.rfind("sequence ", 0) == 0) inVolume = line == "sequence \"Volume\"";
    if (inVolume && line.find("point ") != std::string::npos) ++points;
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return points;
}

TEST(CurveInProgram, APenStrokeInANewCurvesEditorIsOneUndoStep) {
  const char* project = std::getenv("TARVIK_CURVE_PROJECT");
  const char* probeVariable = std::getenv("TARVIK_PROBE");
  if (project == nullptr || probeVariable == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_curve.sh)";
  const std::wstring probe(probeVariable, probeVariable + std::strlen(probeVariable));
  const std::wstring projectPath = FromUtf8(project);
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder and the setup";

  PROCESS_INFORMATION process{};
  HWND window = StartProgramWithProject(process, projectPath);
  ASSERT_NE(window, nullptr) << "the program opens the editor demo";
  if (ShotsCaptureFolder() != nullptr) {
    RECT client{};
    GetClientRect(window, &client);
    const Rect all{0, 0, int(client.right), int(client.bottom)};
    CheckReferenceShot(CaptureRect(window, all), {all.width, all.height}, "curve_arrangement");
  }
  PostMessageW(window, WM_COMMAND, kPencilToolCommand, 0);
  Sleep(500);
  POINT at = kVolumeGap;
  ClientToScreen(window, &at);
  ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(at) + L" sleep 0.4 click 1"));
  Sleep(1000);
  PostMessageW(window, WM_COMMAND, kSelectToolCommand, 0);
  Sleep(500);
  ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(at) + L" sleep 0.5 click --repeat 2 --delay 120 1"));
  HWND editor = WaitForProcessWindowTitled(process.dwProcessId, L"Tracks Demo \\ Volume", 15000);
  ASSERT_NE(editor, nullptr) << "the new curve's editor window opens";
  SetForegroundWindow(editor);
  Sleep(2500);
  RECT client{};
  GetClientRect(editor, &client);
  if (ShotsCaptureFolder() != nullptr) {
    const Rect all{0, 0, int(client.right), int(client.bottom)};
    CheckReferenceShot(CaptureRect(editor, all), {all.width, all.height}, "curve_editor");
  }
  ASSERT_TRUE(SaveAll(window, projectPath));
  const int before = VolumePoints(probe, projectPath);

  // A level stroke across the pane, which fills the editor below its
  // rulers: the line mode keeps only the points that shape it, so the
  // picture does not hang on how the pointer's moves came.
  PostMessageW(editor, WM_COMMAND, kPencilToolCommand, 0);
  Sleep(500);
  const int level = int(client.bottom) * 2 / 3;
  POINT from{260, level}, to{int(client.right) - 80, level};
  ASSERT_TRUE(StrokeInWindow(editor, from, to));
  Sleep(2000);
  const Rect pane{0, int(client.bottom) / 3, int(client.right), int(client.bottom) - int(client.bottom) / 3};
  ExpectShotMatches(editor, pane, "curve_drawn");

  ASSERT_TRUE(SaveAll(window, projectPath));
  const int drawn = VolumePoints(probe, projectPath);
  EXPECT_GT(drawn, before) << "the stroke drew points";

  POINT undo = kUndoButton;
  ClientToScreen(editor, &undo);
  ASSERT_TRUE(ClickAt(undo));
  Sleep(1500);
  ASSERT_TRUE(SaveAll(window, projectPath));
  EXPECT_EQ(VolumePoints(probe, projectPath), before) << "one undo takes the whole stroke back";

  // A double click of the select tool on an empty place inserts a point
  // there and a drag of it moves it; the eraser's stroke across the pane
  // wipes the points it passes.
  PostMessageW(editor, WM_COMMAND, kSelectToolCommand, 0);
  Sleep(500);
  POINT spot{int(client.right) / 2, level};
  ClientToScreen(editor, &spot);
  ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(spot) + L" sleep 0.5 click --repeat 2 --delay 120 1"));
  Sleep(1500);
  ExpectShotMatches(editor, pane, "curve_point_inserted");
  ASSERT_TRUE(SaveAll(window, projectPath));
  const int inserted = VolumePoints(probe, projectPath);
  EXPECT_EQ(inserted, before + 1) << "the double click inserted one point";
  POINT second{int(client.right) / 2 - 120, level - 40};
  ClientToScreen(editor, &second);
  ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(second) + L" sleep 0.5 click --repeat 2 --delay 120 1"));
  Sleep(1000);
  PostMessageW(editor, WM_COMMAND, kSelectAllCommand, 0);
  Sleep(800);
  POINT moved{spot.x + 60, spot.y - 30}, halfway{spot.x + 30, spot.y - 15};
  ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(spot) + L" sleep 0.5 mousedown 1 sleep 0.3 mousemove " +
                      XdotoolPoint(halfway) + L" sleep 0.3 mousemove " + XdotoolPoint(moved)));
  Sleep(1200);
  ExpectShotMatches(editor, pane, "curve_move_preview");
  ASSERT_TRUE(Xdotool(L"click 3 sleep 0.3 mouseup 1"));
  Sleep(1000);
  PostMessageW(editor, WM_COMMAND, kDeselectAllCommand, 0);
  Sleep(500);
  PostMessageW(editor, WM_COMMAND, kEraserToolCommand, 0);
  Sleep(500);
  ASSERT_TRUE(StrokeInWindow(editor, {from.x, level - 60}, {to.x, level - 60}));
  Sleep(1500);
  ASSERT_TRUE(SaveAll(window, projectPath));
  const int erased = VolumePoints(probe, projectPath);
  EXPECT_LT(erased, inserted) << "the eraser's stroke wiped the points it passed";

  // Another stroke, taken back with Undo: Ctrl+A and Delete then delete
  // every point (the history frees the undone stroke's points on the way).
  PostMessageW(editor, WM_COMMAND, kPencilToolCommand, 0);
  Sleep(500);
  ASSERT_TRUE(StrokeInWindow(editor, {from.x, level + 40}, {to.x, level + 40}));
  Sleep(1500);
  ASSERT_TRUE(ClickAt(undo));
  Sleep(1500);
  ASSERT_TRUE(SaveAll(window, projectPath));
  EXPECT_EQ(VolumePoints(probe, projectPath), erased) << "Undo took the stroke back";
  // A click of the select tool on empty ground above the curve gives the
  // pane the keys.
  PostMessageW(editor, WM_COMMAND, kSelectToolCommand, 0);
  Sleep(500);
  ASSERT_TRUE(ClickInWindow(editor, {int(client.right) / 2, int(client.bottom) / 3 + 30}));
  Sleep(500);
  ASSERT_TRUE(PressKeys(editor, L"ctrl+a Delete"));
  Sleep(1500);
  ASSERT_TRUE(SaveAll(window, projectPath));
  EXPECT_EQ(VolumePoints(probe, projectPath), 0) << "Ctrl+A and Delete deleted every point";

  PostMessageW(editor, WM_CLOSE, 0, 0);
  Sleep(1000);
  SetForegroundWindow(window);
  ASSERT_TRUE(Xdotool(L"keydown alt sleep 0.2 key v sleep 0.2 keyup alt"));
  ASSERT_TRUE(WaitUntil([&] { return ShownPopupMenu(process.dwProcessId) != nullptr; }, 10000)) << "Alt+V opens View";
  Sleep(500);
  ASSERT_TRUE(Xdotool(std::wstring(L"key --delay 150 ") + kEditorProfile));
  ASSERT_TRUE(WaitUntil([&] { return ShownPopupMenu(process.dwProcessId) == nullptr; }, 10000));
  Sleep(2000);
  POINT curveEvent = kNewCurveEvent;
  ClientToScreen(window, &curveEvent);
  ASSERT_TRUE(ClickAt(curveEvent));
  Sleep(3000);
  ExpectShotMatches(window, kEmbeddedCurve, "curve_over_parent_waveform", 20000, 60);

  {
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }
}

}  // namespace curve_in_program
