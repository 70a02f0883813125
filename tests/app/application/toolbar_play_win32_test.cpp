// Tarvik.exe's transport toolbar as a user meets it (run by
// run_toolbar_play.sh in a fresh Wine prefix with a private PulseAudio
// server, which records the null sink's monitor): the setup names the null
// sink as the audio interface, Open Project shows an arrangement whose
// track plays a tone, an X pointer click on the editor's Play button plays
// it (the button lights, the script hears the tone) and a click on Stop
// stops it.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/setup/ini_file.h"
#include "core/text/utf8.h"
#include "gui/bitmap/bitmap.h"
#include "tests/app/application/dialog_clicker_win32.h"
#include "tests/app/application/program_process_win32.h"
#include "tests/app/application/tone_project_win32.h"
#include "tests/gui/images/screen_shots_win32.h"
#include "tests/gui/windows/xdotool_win32.h"

namespace {

using namespace tarvik_test;

// The transport toolbar is the lowest pane of the arrangement profile, 42
// pixels high, its buttons centred: Play is the third button.
constexpr int kToolbarHeight = 42;
// The centres of Stop and Play from the toolbar's middle: with s = 5 and
// faces 32 high the centred row is 349 pixels wide, Stop and Play 48 wide
// (four Stretch items each) from 47 and 96 pixels into it.
constexpr int kStopOffset = -99;
constexpr int kPlayOffset = -50;

void WriteAudioSetup(const std::wstring& audioOutput) {
  IniFile setup(ProgramSetupFile());
  setup.SetValue("Interfaces", "AudioInterfaceCount", "1");
  setup.SetValue("Interfaces", "AudioInterface1", "\"" + ToUtf8(audioOutput) + "\"");
  ASSERT_TRUE(setup.Save());
}

// The editor's transport toolbar in client coordinates.
Rect TransportToolbar(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return {0, int(client.bottom) - kToolbarHeight, int(client.right), kToolbarHeight};
}

// Its buttons from Stop on (Power pulses while it is off, so it is left
// out).
ShotComparison ToolbarShot(HWND window, const char* name) {
  const Rect toolbar = TransportToolbar(window);
  const Rect area{toolbar.width / 2 + kStopOffset - 29, toolbar.y, 304, kToolbarHeight};
  return CheckReferenceShot(CaptureRect(window, area), {area.width, area.height}, name);
}

bool ClickAt(HWND window, POINT at) {
  ClientToScreen(window, &at);
  return Xdotool(L"mousemove " + XdotoolPoint(at) + L" sleep 0.3 click 1");
}

TEST(ToolbarInProgram, ThePlayButtonPlaysTheArrangementAndStopStopsIt) {
  if (std::getenv("TARVIK_TOOLBAR_PLAY") == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_toolbar_play.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  const std::wstring audioOutput = NullSinkOutput();
  ASSERT_FALSE(audioOutput.empty()) << "the PulseAudio null sink as an MME output";
  WriteAudioSetup(audioOutput);
  const std::wstring projectPath = WriteToneProjectNamed(L"Toolbar Song");
  ASSERT_FALSE(projectPath.empty());

  PROCESS_INFORMATION process{};
  ASSERT_TRUE(StartProgram({}, process));
  HWND window = WaitForMainWindow(process.dwProcessId);
  ASSERT_NE(window, nullptr);
  Sleep(1000);
  ASSERT_TRUE(OpenProjectThroughTheFileDialog(process.dwProcessId, window, projectPath));
  Sleep(3000);  // the page, the editor and its first paint

  ShotComparison shot = ToolbarShot(window, "transport_toolbar");
  ASSERT_TRUE(shot.referenceMatchesSize);
  EXPECT_EQ(shot.differingPixels, 0) << "first at " << shot.firstDifference.x << "," << shot.firstDifference.y;

  const Rect toolbar = TransportToolbar(window);
  const POINT play{toolbar.width / 2 + kPlayOffset, toolbar.y + kToolbarHeight / 2};
  ASSERT_TRUE(ClickAt(window, play));
  Sleep(4000);  // the arrangement plays
  shot = ToolbarShot(window, "transport_toolbar_playing");
  ASSERT_TRUE(shot.referenceMatchesSize);
  EXPECT_EQ(shot.differingPixels, 0) << "Play lights: first difference at " << shot.firstDifference.x << ","
                                     << shot.firstDifference.y;

  const POINT stop{toolbar.width / 2 + kStopOffset, toolbar.y + kToolbarHeight / 2};
  ASSERT_TRUE(ClickAt(window, stop));
  Sleep(1500);
  shot = ToolbarShot(window, "transport_toolbar");
  EXPECT_EQ(shot.differingPixels, 0) << "Play goes out: first difference at " << shot.firstDifference.x << ","
                                     << shot.firstDifference.y;

  {
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }
}

}  // namespace
