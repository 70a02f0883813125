// Tarvik.exe's Velocity pane as a user meets it (run by run_velocity.sh in
// a fresh Wine prefix): Open Project shows the editor demo's arrangement,
// a double click on the first "Melody" box opens the sequence in a note
// editor window, whose Velocity pane lies at the bottom; an X pointer
// stroke across the pane near its top draws every note's velocity, Save
// All keeps it in the project file, and one click on the editor's Undo and
// another save bring the velocities back.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "core/text/utf8.h"
#include "tests/program/application/editor_demo_points_win32.h"
#include "tests/program/application/dialog_clicker_win32.h"
#include "tests/program/application/probe_run_win32.h"
#include "tests/program/application/program_process_win32.h"
#include "tests/program/application/program_shots_win32.h"
#include "tests/program/application/save_all_win32.h"
#include "tests/program/application/tone_project_win32.h"
#include "tests/gui/images/screen_shots_win32.h"
#include "tests/gui/windows/xdotool_win32.h"

// Named, so that a unity batch's neighbours keep their own names.
namespace velocity_in_program {

using namespace tarvik_test;

// The pane's height in the default note profile.
constexpr int kPaneHeight = 80;

// The velocities of the "Melody" notes in the saved project.
std::vector<int> MelodyVelocities(const std::wstring& probe, const std::wstring& project) {
  const std::string notes = RunProbe(probe, L"project sequences \"" + project + L"\"");
  const std::size_t start = notes.find("sequence \"Melody\"");
  std::vector<int> velocities;
  if (start == std::string::npos) return velocities;
  const std::size_t end = notes.find("sequence \"", start + 1);
  const std::string part = notes.substr(start, end == std::string::npos ? std::string::npos : end - start);
  const std::regex velocity("velocity ([0-9]+)");
  for (std::sregex_iterator i(part.begin(), part.end(), velocity), last; i != last; ++i)
    velocities.push_back(std::stoi((*i)[1]));
  return velocities;
}

// The editor window's Undo button, right of the File, Edit and View menus.
constexpr POINT kUndoButton{192, 15};

TEST(VelocityInProgram, AStrokeAcrossThePaneDrawsTheVelocitiesInOneUndoStep) {
  const char* project = std::getenv("TARVIK_VELOCITY_PROJECT");
  const char* probeVariable = std::getenv("TARVIK_PROBE");
  if (project == nullptr || probeVariable == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_velocity.sh)";
  const std::wstring probe(probeVariable, probeVariable + std::strlen(probeVariable));
  const std::wstring projectPath = FromUtf8(project);
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  const std::vector<int> original = MelodyVelocities(probe, projectPath);
  ASSERT_EQ(original, (std::vector<int>{80, 81, 82, 83}));
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder and the setup";

  PROCESS_INFORMATION process{};
  HWND window = StartProgramWithProject(process, projectPath);
  ASSERT_NE(window, nullptr) << "the program opens the editor demo";
  POINT at = kMelodyBox;
  ClientToScreen(window, &at);
  ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(at) + L" sleep 0.5 click --repeat 2 --delay 120 1"));
  HWND editor = WaitForProcessWindowTitled(process.dwProcessId, kMelodyEditorTitle, 15000);
  ASSERT_NE(editor, nullptr) << "the sequence's editor window opens";
  SetForegroundWindow(editor);
  Sleep(2500);
  RECT client{};
  GetClientRect(editor, &client);
  if (ShotsCaptureFolder() != nullptr) {
    const Rect all{0, 0, int(client.right), int(client.bottom)};
    CheckReferenceShot(CaptureRect(editor, all), {all.width, all.height}, "velocity_editor");
  }
  const Rect band{0, int(client.bottom) - kPaneHeight, int(client.right), kPaneHeight};
  ExpectShotMatches(editor, band, "velocity_bars");

  // Near the pane's top, from the header's edge to the right: every note
  // is passed.
  POINT from{band.x + 183, band.y + 8}, to{band.x + band.width - 40, band.y + 8};
  ASSERT_TRUE(StrokeInWindow(editor, from, to));
  Sleep(2000);
  ExpectShotMatches(editor, band, "velocity_bars_drawn");

  ASSERT_TRUE(SaveAll(window, projectPath));
  const std::vector<int> drawn = MelodyVelocities(probe, projectPath);
  ASSERT_EQ(drawn.size(), original.size());
  EXPECT_GE(drawn.front(), 110) << "the stroke near the top drew the notes high";
  EXPECT_EQ(drawn, std::vector<int>(drawn.size(), drawn.front())) << "one level along the stroke";

  POINT undo = kUndoButton;
  ClientToScreen(editor, &undo);
  ASSERT_TRUE(ClickAt(undo));
  Sleep(1500);
  ASSERT_TRUE(SaveAll(window, projectPath));
  EXPECT_EQ(MelodyVelocities(probe, projectPath), original) << "one undo takes the whole stroke back";

  {
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }
}

}  // namespace velocity_in_program
