// Tarvik.exe's Sound Event Properties as a user meets it (run by
// run_sound_event_dialog.sh in a fresh Wine prefix): Open Project shows
// the tone project, whose "Tone" track plays one sound event; a click on
// its box selects it and Shift+Return opens the dialog, where the user
// types a name, moves on to the gain with Tab, types a gain and
// presses Return. The saved project holds both on the event, and one
// Ctrl+Z takes them back together.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/program/application/dialog_clicker_win32.h"
#include "tests/program/application/dialog_pointer_win32.h"
#include "tests/program/application/probe_run_win32.h"
#include "tests/program/application/program_process_win32.h"
#include "tests/program/application/save_all_win32.h"
#include "tests/program/application/tone_project_win32.h"
#include "tests/gui/windows/xdotool_win32.h"

namespace {

using namespace tarvik_test;

// In the main window's client area (1600 x 1000): inside Tone's event box.
constexpr LONG kBoxX = 700;
constexpr LONG kBoxY = 399;

std::string ToneEvent(const std::wstring& probe, const std::wstring& project) {
  const std::string events = RunProbe(probe, L"project events \"" + project + L"\"");
  const std::size_t at = events.find("sound 0 ");
  return at == std::string::npos ? events : events.substr(at, events.find('\n', at) - at);
}

TEST(SoundEventDialogInProgram, ShiftReturnOnASoundEventEditsItsNameAndGainAsOneStep) {
  const char* probeVariable = std::getenv("TARVIK_PROBE");
  if (probeVariable == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_sound_event_dialog.sh)";
  const std::wstring probe(probeVariable, probeVariable + std::strlen(probeVariable));
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  const std::wstring projectPath = WriteToneProjectNamed(L"Fade Song");
  ASSERT_FALSE(projectPath.empty());

  PROCESS_INFORMATION process{};
  HWND window = StartWithProjectOpen(process, projectPath, "sound_event_window");
  ASSERT_NE(window, nullptr) << "the program opens the project";
  POINT box{kBoxX, kBoxY};
  ClientToScreen(window, &box);
  ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(box) + L" sleep 0.5 click 1"));
  Sleep(1000);
  ASSERT_TRUE(Xdotool(L"key shift+Return"));
  HWND dialog = WaitForProcessWindowTitled(process.dwProcessId, L"Sound Event Properties");
  ASSERT_NE(dialog, nullptr) << "Shift+Return opens the selected sound event's properties";
  Sleep(500);
  ASSERT_TRUE(Xdotool(L"type --delay 150 Kick"));
  Sleep(300);
  // The gain is typed only once Tab has moved the focus on: under a loaded
  // machine the keys after Tab can reach the name field first.
  const HWND nameField = FocusOfThreadOf(dialog);
  ASSERT_TRUE(Xdotool(L"key --delay 150 Tab"));
  EXPECT_TRUE(WaitUntil([&] { return FocusOfThreadOf(dialog) != nameField; }, 5000)) << "Tab leaves the name field";
  ASSERT_TRUE(Xdotool(L"key --delay 150 minus 6"));
  Sleep(300);
  ASSERT_TRUE(Xdotool(L"key Return"));
  EXPECT_TRUE(WaitUntil(
      [&] { return FindProcessWindow(process.dwProcessId, nullptr, L"Sound Event Properties") == nullptr; }, 10000));
  Sleep(500);
  ASSERT_TRUE(SaveAll(window, projectPath));
  const std::string edited = ToneEvent(probe, projectPath);
  EXPECT_NE(edited.find("named \"Kick\" gain -600"), std::string::npos) << edited;

  SetForegroundWindow(window);
  ASSERT_TRUE(Xdotool(L"key ctrl+z"));
  Sleep(1500);
  ASSERT_TRUE(SaveAll(window, projectPath));
  const std::string undone = ToneEvent(probe, projectPath);
  EXPECT_EQ(undone.find("named"), std::string::npos) << "one undo step takes both back: " << undone;
  EXPECT_EQ(undone.find("gain"), std::string::npos) << undone;

  {
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }
}

}  // namespace
