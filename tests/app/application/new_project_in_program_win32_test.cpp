// A new project made in Tarvik.exe as a user makes one (run by
// run_new_project.sh in a fresh prefix with a private PulseAudio server, so
// that the setup can enable an MME output): New Project opens the project's
// page with its New project panel, a click on "Create project" saves it
// into a folder of its own under the project root with its arrangement and
// buses, and the next start reopens it on its page.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/setup/ini_file.h"
#include "core/text/utf8.h"
#include "tests/app/application/null_sink_output_win32.h"
#include "tests/app/application/probe_dump_win32.h"
#include "tests/app/application/program_process_win32.h"
#include "tests/gui/images/screen_shots_win32.h"
#include "tests/gui/windows/xdotool_win32.h"

namespace {

using namespace tarvik_test;

constexpr int kNewProjectCommand = 32910;
// "Create project" in the client area of the main window (B = 21, 1600 x 1000).
constexpr LONG kCreateX = 814;
constexpr LONG kCreateY = 588;
// The first project tab, right of the Start tab.
constexpr LONG kProjectTabX = 281;
constexpr LONG kProjectTabY = 36;
// The project root the setup names, the same on every machine.
constexpr wchar_t kProjectRoot[] = L"C:\\Projects";

void EnableAudioOutput(const std::wstring& output) {
  IniFile setup(ProgramSetupFile());
  setup.SetValue("Interfaces", "AudioInterfaceCount", "1");
  setup.SetValue("Interfaces", "AudioInterface1", "\"" + ToUtf8(output) + "\"");
  setup.SetValue("Folders", "ProjectRootPath", ToUtf8(kProjectRoot));
  // No plug-in database scan for this project.
  setup.SetValue("NewProject", "Plugin", "0");
  ASSERT_TRUE(setup.Save());
}

void Close(PROCESS_INFORMATION& process, HWND window) {
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExitCode(process), 0);
}

}  // namespace

TEST(NewProjectInProgram, CreateProjectSavesItWithItsArrangementAndBuses) {
  const char* probe = std::getenv("TARVIK_PROBE");
  if (probe == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_new_project.sh)";
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(StartProgram({}, process));
  ASSERT_TRUE(CreateDocumentsFolderWhenAsked(process.dwProcessId));
  HWND window = WaitForMainWindow(process.dwProcessId);
  ASSERT_NE(window, nullptr);
  Close(process, window);

  const std::wstring output = NullSinkOutput();
  ASSERT_FALSE(output.empty()) << "the PulseAudio null sink as an MME output";
  EnableAudioOutput(output);
  CreateDirectoryW(kProjectRoot, nullptr);

  ASSERT_TRUE(StartProgram({}, process));
  window = WaitForMainWindow(process.dwProcessId);
  ASSERT_NE(window, nullptr);
  Sleep(1000);
  PostMessageW(window, WM_COMMAND, kNewProjectCommand, 0);
  Sleep(2000);  // the page, its panel and their first paint

  // The page with its New project panel, at the top of the centre; the
  // right column without "Edit project name", whose face pulses.
  const Rect area{0, 20, 720, 640};
  const ShotComparison panel = CheckReferenceShot(CaptureRect(window, area), {area.width, area.height}, "new_project_page");
  EXPECT_TRUE(panel.referenceMatchesSize);
  EXPECT_EQ(panel.differingPixels, 0) << "first at " << panel.firstDifference.x << "," << panel.firstDifference.y;
  const Rect column{720, 270, 180, 390};
  const ShotComparison buttons =
      CheckReferenceShot(CaptureRect(window, column), {column.width, column.height}, "new_project_buttons");
  EXPECT_TRUE(buttons.referenceMatchesSize);
  EXPECT_EQ(buttons.differingPixels, 0) << "first at " << buttons.firstDifference.x << "," << buttons.firstDifference.y;

  // "Create project", at the foot of the form's right column.
  POINT create{kCreateX, kCreateY};
  ClientToScreen(window, &create);
  ASSERT_TRUE(ClickAt(create));
  const std::wstring folder = std::wstring(kProjectRoot) + L"\\New project";
  const std::wstring file = folder + L"\\New project.tvk";
  EXPECT_TRUE(WaitUntil([&] { return GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES; }, 30000))
      << ToUtf8(file);
  Sleep(2000);  // the arrangement's editor
  Close(process, window);

  const std::string dump = ProbeDump(std::wstring(probe, probe + std::strlen(probe)), file);
  EXPECT_NE(dump.find("status 0"), std::string::npos) << dump;
  EXPECT_NE(dump.find("\"New arrangement\""), std::string::npos) << dump;
  for (const char* bus : {"\"Send 1\"", "\"Return 1\"", "\"Send 4\"", "\"Return 4\"", "\"Busses\""})
    EXPECT_NE(dump.find(bus), std::string::npos) << bus << "\n" << dump;

  // Started again, the program reopens the project; a click on its tab
  // shows its page, now without the New project panel.
  ASSERT_TRUE(StartProgram({}, process));
  window = WaitForMainWindow(process.dwProcessId);
  ASSERT_NE(window, nullptr);
  Sleep(1500);
  POINT tab{kProjectTabX, kProjectTabY};
  ClientToScreen(window, &tab);
  ASSERT_TRUE(ClickAt(tab));
  Sleep(1500);
  const Rect tabs{0, 20, 640, 240};
  const ShotComparison reopened = CheckReferenceShot(CaptureRect(window, tabs), {tabs.width, tabs.height}, "new_project_reopened");
  EXPECT_TRUE(reopened.referenceMatchesSize);
  EXPECT_EQ(reopened.differingPixels, 0) << "first at " << reopened.firstDifference.x << "," << reopened.firstDifference.y;
  Close(process, window);
}
