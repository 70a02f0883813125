// A new project made in Tarvik.exe as a user makes one (run by
// run_new_project.sh in a fresh prefix with a private PulseAudio server, so
// that the setup can enable an MME output): New Project opens the project's
// page with its New project panel, whose header's note button opens the
// project's note window, a click on "Create project" builds the
// plug-in database from the scan folder (the setup's "Load" finds no
// database file yet) and saves the project into a folder of its own under
// the project root with its arrangement, buses and the scanned plug-in, and
// the next start reopens it on its page.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/setup/ini_file.h"
#include "core/text/utf8.h"
#include "tests/program/application/null_sink_output_win32.h"
#include "tests/program/application/probe_run_win32.h"
#include "tests/program/application/program_process_win32.h"
#include "tests/gui/images/screen_shots_win32.h"
#include "tests/gui/windows/xdotool_win32.h"

namespace {

using namespace tarvik_test;

constexpr int kNewProjectCommand = 32910;
// "Create project" in the client area of the main window (B = 21, 1600 x 1000).
constexpr LONG kCreateX = 814;
constexpr LONG kCreateY = 632;
// The note button of the page's header, right of the properties button.
constexpr LONG kNoteX = 106;
constexpr LONG kNoteY = 63;
// The first project tab, right of the Start tab.
constexpr LONG kProjectTabX = 281;
constexpr LONG kProjectTabY = 36;
// The project root the setup names, the same on every machine.
constexpr wchar_t kNewProjectRoot[] = L"C:\\Projects";
// The plug-in scan folder, holding the test effect.
constexpr wchar_t kPluginFolder[] = L"C:\\Plugins";
// How `probe project dump` names the test effect's device definition and
// its stereo mapping (the kept variant drops its layout name).
constexpr char kPluginDefinition[] = "\"Tester - Test Effect\"";
constexpr char kStereoMapping[] = "\"Test Effect\"";

void EnableAudioOutput(const std::wstring& output) {
  IniFile setup(ProgramSetupFile());
  setup.SetValue("Interfaces", "AudioInterfaceCount", "1");
  setup.SetValue("Interfaces", "AudioInterface1", "\"" + ToUtf8(output) + "\"");
  setup.SetValue("Folders", "ProjectRootPath", ToUtf8(kNewProjectRoot));
  setup.SetValue("Folders", "Plugin64ScanPath1", ToUtf8(kPluginFolder));
  // Load the plug-in database, which is built first since there is none.
  setup.SetValue("NewProject", "Plugin", "Load");
  ASSERT_TRUE(setup.Save());
}

// The test effect in the plug-in scan folder (GAIN_DLL is a path of the
// build machine, reached through drive Z:).
bool PlaceTestPlugin() {
  std::wstring dll = L"Z:" + FromUtf8(GAIN_DLL);
  for (wchar_t& c : dll)
    if (c == L'/') c = L'\\';
  CreateDirectoryW(kPluginFolder, nullptr);
  return CopyFileW(dll.c_str(), (std::wstring(kPluginFolder) + L"\\Gain.dll").c_str(), FALSE) != FALSE;
}

// The note window that a click on the header's note button shows for the
// project, or null.
HWND OpenProjectNote(const PROCESS_INFORMATION& process, HWND window) {
  POINT note{kNoteX, kNoteY};
  ClientToScreen(window, &note);
  if (!ClickAt(note)) return nullptr;
  return WaitForProcessWindowTitled(process.dwProcessId, L"New project");
}

std::wstring NoteText(HWND note) {
  HWND field = FindWindowExW(note, nullptr, L"EDIT", nullptr);
  wchar_t text[256] = {};
  // The field's own text (GetWindowText reads only the caption of another
  // process's window).
  if (field != nullptr) SendMessageW(field, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text));
  return text;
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
  CreateDirectoryW(kNewProjectRoot, nullptr);
  ASSERT_TRUE(PlaceTestPlugin());
  const std::wstring database = UserDocumentsFolder() + L"\\Morbrix Tarvik\\PluginDatabase_x64.tvk";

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

  // The project's note: typed, then Escape, which hides the window and
  // keeps the text; the note button shows it again.
  HWND note = OpenProjectNote(process, window);
  ASSERT_NE(note, nullptr) << "the note window";
  EXPECT_EQ(NoteText(note), L"");
  Sleep(700);  // the window takes the keyboard focus
  ASSERT_TRUE(Xdotool(L"type --delay 40 \"Mix on Friday\""));
  EXPECT_TRUE(WaitUntil([&] { return NoteText(note) == L"Mix on Friday"; }, 5000)) << ToUtf8(NoteText(note));
  ASSERT_TRUE(Xdotool(L"key Escape"));
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(note); }, 5000)) << "Escape hides the note";
  ASSERT_EQ(OpenProjectNote(process, window), note);
  EXPECT_EQ(NoteText(note), L"Mix on Friday");
  Sleep(500);
  RECT client{};
  GetClientRect(note, &client);
  const Rect noteArea{0, 0, client.right, client.bottom};
  // The field's caret blinks: the picture (without it) is taken again over
  // more than a blink period until it is caught with the caret off.
  ShotComparison noteShot;
  for (int attempt = 0; attempt < 15; ++attempt) {
    noteShot = CheckReferenceShot(CaptureRect(note, noteArea), {noteArea.width, noteArea.height}, "stickie_note");
    if (noteShot.referenceMatchesSize && noteShot.differingPixels == 0) break;
    Sleep(100);
  }
  EXPECT_TRUE(noteShot.referenceMatchesSize);
  EXPECT_EQ(noteShot.differingPixels, 0) << "first at " << noteShot.firstDifference.x << "," << noteShot.firstDifference.y;
  ASSERT_TRUE(Xdotool(L"key Escape"));
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(note); }, 5000));

  // "Create project", at the foot of the form's right column.
  POINT create{kCreateX, kCreateY};
  ClientToScreen(window, &create);
  ASSERT_TRUE(ClickAt(create));
  const std::wstring folder = std::wstring(kNewProjectRoot) + L"\\New project";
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
  // The scan built the database, and the project took the plug-in from it.
  const std::string built = ProbeDump(std::wstring(probe, probe + std::strlen(probe)), database);
  EXPECT_NE(built.find("status 0"), std::string::npos) << built;
  EXPECT_NE(built.find(kPluginDefinition), std::string::npos) << built;
  EXPECT_NE(dump.find(kPluginDefinition), std::string::npos) << dump;
  EXPECT_NE(dump.find(kStereoMapping), std::string::npos) << dump;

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
