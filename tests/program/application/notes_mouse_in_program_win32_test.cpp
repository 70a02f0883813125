// Note editing in Tarvik.exe's Notes editor (run by run_notes_mouse.sh in
// a fresh Wine prefix): a double click on the editor demo's first
// "Melody" box opens the sequence's Notes editor; the X pointer picks the
// pencil from the toolbar and clicks an empty place of the note area,
// Insert then duplicates the new note after itself, and a click on a key
// of the keyboard enters a note at the play position. The saved project's
// Melody holds its four notes and the three new ones; one Ctrl+Z takes the
// entered note back. Dragging the selected duplicate shows the move's
// darkened frame with the note's box where it would land; a right press
// takes the move back.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>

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

// In the Notes editor's client area: the toolbar's pencil, and an empty
// place of the note area between the demo's second and third notes, two
// rows above the third, and a key of the keyboard below the notes.
constexpr POINT kPencilTool{307, 15};
constexpr POINT kEmptyPlace{420, 240};
constexpr POINT kLowKey{120, 330};
// The middle of the pencilled note's duplicate, and where the pointer takes
// it: two grid steps on and two rows up.
constexpr POINT kDuplicate{476, 236};
constexpr POINT kMovedTo{550, 216};

bool ClickAt(HWND window, POINT at) {
  ClientToScreen(window, &at);
  return Xdotool(L"mousemove " + XdotoolPoint(at) + L" sleep 0.4 click 1");
}

TEST(NotesMouseInProgram, APencilClickAndInsertAddNotesToTheSequence) {
  const char* demo = std::getenv("TARVIK_NOTES_MOUSE_DEMO");
  const char* probeVariable = std::getenv("TARVIK_PROBE");
  if (demo == nullptr || probeVariable == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_notes_mouse.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  const std::wstring probe(probeVariable, probeVariable + std::strlen(probeVariable));
  const std::wstring project(demo, demo + std::strlen(demo));
  ASSERT_EQ(MelodyEvents(probe, project), 4) << RunProbe(probe, L"project dump \"" + project + L"\"");
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";

  PROCESS_INFORMATION process{};
  HWND window = StartProgramWithProject(process, project);
  ASSERT_NE(window, nullptr) << "the program opens the editor demo";
  POINT box = kMelodyBox;
  ClientToScreen(window, &box);
  ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(box) + L" sleep 0.5 click --repeat 2 --delay 120 1"));
  HWND editor = WaitForProcessWindowTitled(process.dwProcessId, kMelodyEditorTitle, 15000);
  ASSERT_NE(editor, nullptr) << "the sequence's editor window opens";
  SetForegroundWindow(editor);
  Sleep(2500);

  ASSERT_TRUE(ClickAt(editor, kPencilTool));
  Sleep(800);
  ASSERT_TRUE(ClickAt(editor, kEmptyPlace));
  Sleep(1200);
  ASSERT_TRUE(Xdotool(L"key Insert"));
  Sleep(1500);
  // The pencil's click on a key enters a note there at the play position.
  ASSERT_TRUE(ClickAt(editor, kLowKey));
  Sleep(1500);
  // Away from the notes, so that no hover light shows in the picture.
  POINT rest{700, 450};
  ClientToScreen(editor, &rest);
  ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(rest)));
  Sleep(1000);
  RECT client{};
  GetClientRect(editor, &client);
  ExpectShotMatches(editor, {0, 0, int(client.right), int(client.bottom)}, "notes_mouse_pencilled");

  ASSERT_TRUE(SaveAll(window, project));
  EXPECT_EQ(MelodyEvents(probe, project), 7) << "the pencilled note, its duplicate and the entered one";
  SetForegroundWindow(editor);
  ASSERT_TRUE(Xdotool(L"key ctrl+z"));
  Sleep(1500);
  ASSERT_TRUE(SaveAll(window, project));
  EXPECT_EQ(MelodyEvents(probe, project), 6) << "one undo takes the entered note back";

  SetForegroundWindow(editor);
  POINT grab = kDuplicate, drop = kMovedTo, halfway{(kDuplicate.x + kMovedTo.x) / 2, (kDuplicate.y + kMovedTo.y) / 2};
  ClientToScreen(editor, &grab);
  ClientToScreen(editor, &drop);
  ClientToScreen(editor, &halfway);
  ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(grab) + L" sleep 0.5 mousedown 1 sleep 0.3 mousemove " +
                      XdotoolPoint(halfway) + L" sleep 0.3 mousemove " + XdotoolPoint(drop)));
  Sleep(1200);
  ExpectShotMatches(editor, {0, 0, int(client.right), int(client.bottom)}, "notes_mouse_move_preview");
  ASSERT_TRUE(Xdotool(L"click 3 sleep 0.3 mouseup 1"));
  Sleep(1000);

  {
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }
}

}  // namespace
