// A plug-in editor window in Tarvik.exe (run by run_content_panel.sh in a
// fresh prefix): a project whose track plays the test plug-in with its
// editor open is opened, the program loads the plug-in and opens its own
// editor in a window titled after the plug-in and the track; the window,
// moved, keeps its place in the track, saved when the program closes.
// A plug-in file the plug-in database does not list loads only after the
// user's Yes in the question about it. A plug-in whose editor overflows its
// stack in its idle call fails alone: the program tells so and goes on.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/setup/ini_file.h"
#include "core/text/utf8.h"
#include "plugins/vst2/vst2.h"
#include "tests/program/application/dialog_clicker_win32.h"
#include "tests/program/application/plugin_track_project_win32.h"
#include "tests/program/application/probe_run_win32.h"
#include "tests/program/application/program_message_win32.h"
#include "tests/program/application/program_process_win32.h"
#include "tests/devices/hosting/vst/plugins/test_plugin_probe.h"
#include "tests/gui/images/screen_shots_win32.h"

namespace {

using namespace tarvik_test;

constexpr wchar_t kProjectFile[] = L"C:\\Projects\\Synth\\Synth.tvk";

std::wstring EditorPlugin() { return BuildTreeWindowsPath(EDITOR_DLL); }

// Arrangement "Song" with the track "Synth" on an insert of the test
// plug-in that has an editor, the editor marked open.
bool WriteEditorProject() {
  return WritePluginTrackProject({kProjectFile, L"Test Effect", EditorPlugin(),
                                  VstFourCharCode('T', 's', 't', '0' + kTestEditor), L"Synth"});
}

// The project reopened at the next start, with its arrangement "Song" in
// the editor.
bool ReopenAtStart(const std::wstring& project) {
  IniFile setup(ProgramSetupFile());
  return setup.SetValue("OpenProjects", "File1", ToUtf8(project)) && setup.SetValue("OpenProjects", "Editor1", "Song") &&
         setup.SetValue("OpenProjects", "CurrentFile", ToUtf8(project)) && setup.Save();
}

std::wstring ProbePath() {
  const char* probe = std::getenv("TARVIK_PROBE");
  return probe != nullptr ? std::wstring(probe, probe + std::strlen(probe)) : std::wstring();
}

}  // namespace

TEST(PluginEditorInProgram, ThePluginsOwnEditorOpensInItsWindowWhichKeepsItsPlaceInTheTrack) {
  const std::wstring probe = ProbePath();
  if (probe.empty()) GTEST_SKIP() << "runs in a fresh prefix (run_content_panel.sh)";
  CreateDirectoryW(L"C:\\Projects", nullptr);
  CreateDirectoryW(L"C:\\Projects\\Synth", nullptr);
  ASSERT_TRUE(WriteEditorProject());

  // The first start of the prefix makes the documents folder.
  const bool firstStart = GetFileAttributesW(ProgramSetupFile().c_str()) == INVALID_FILE_ATTRIBUTES;
  PROCESS_INFORMATION process{};
  HWND window = StartProgramWithProject(process, kProjectFile, firstStart);
  ASSERT_NE(window, nullptr);
  HWND editor = WaitForProcessWindowTitled(process.dwProcessId, L"Test Effect - Synth", 20000);
  ASSERT_NE(editor, nullptr) << "the plug-in's editor window";
  // The plug-in's own editor fills the window.
  HWND child = FindWindowExW(editor, nullptr, L"STATIC", L"Test editor");
  EXPECT_NE(child, nullptr);
  RECT client{};
  GetClientRect(editor, &client);
  EXPECT_EQ(client.right - client.left, kEditorWidth);
  EXPECT_EQ(client.bottom - client.top, kEditorHeight);
  const Rect area{0, 0, kEditorWidth, kEditorHeight};
  const ShotComparison shot = CheckReferenceShot(CaptureRect(editor, area), {area.width, area.height}, "plugin_editor");
  EXPECT_TRUE(shot.referenceMatchesSize);
  EXPECT_EQ(shot.differingPixels, 0) << "first at " << shot.firstDifference.x << "," << shot.firstDifference.y;

  // Moved, then the program closed: the track keeps the window's place,
  // which makes the project modified, and the question saves it.
  SetWindowPos(editor, nullptr, 310, 220, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  Sleep(500);
  PostMessageW(window, WM_CLOSE, 0, 0);
  HWND question = WaitForProcessWindowTitled(process.dwProcessId, L"Exit Tarvik");
  ASSERT_NE(question, nullptr) << "the question before closing the modified project";
  SetForegroundWindow(question);
  PostMessageW(question, WM_COMMAND, IDYES, 0);
  EXPECT_EQ(WaitForExitCode(process), 0);

  const std::string tracks = RunProbe(probe, L"project tracks \"" + std::wstring(kProjectFile) + L"\"");
  EXPECT_NE(tracks.find("\"Synth\" map \"Test Effect\" editor open at 310,220"), std::string::npos) << tracks;
}

TEST(PluginEditorInProgram, AnUnlistedPluginLoadsOnlyAfterTheQuestionIsAnsweredYes) {
  const std::wstring probe = ProbePath();
  if (probe.empty()) GTEST_SKIP() << "runs in a fresh prefix (run_content_panel.sh)";
  // The plug-in at a place of its own, which the question names; the
  // database lists nothing.
  constexpr wchar_t kPlugin[] = L"C:\\Plugins\\Test Editor.dll";
  CreateDirectoryW(L"C:\\Plugins", nullptr);
  ASSERT_TRUE(CopyFileW(EditorPlugin().c_str(), kPlugin, FALSE));
  CreateDirectoryW(L"C:\\Projects", nullptr);
  CreateDirectoryW(L"C:\\Projects\\Unlisted", nullptr);
  DeleteFileW((UserDocumentsFolder() + L"\\Morbrix Tarvik\\PluginDatabase_x64.tvk").c_str());
  constexpr wchar_t kUnlistedProject[] = L"C:\\Projects\\Unlisted\\Unlisted.tvk";
  PluginTrackProject unlisted{kUnlistedProject, L"Test Effect", kPlugin, VstFourCharCode('T', 's', 't', '0' + kTestEditor),
                              L"Synth"};
  unlisted.listedInDatabase = false;
  ASSERT_TRUE(WritePluginTrackProject(unlisted));

  // Reopened at the start with its arrangement's editor (the run's first
  // test made the setup).
  ASSERT_TRUE(ReopenAtStart(kUnlistedProject));
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(StartProgram({}, process));
  HWND window = WaitForMainWindow(process.dwProcessId);
  ASSERT_NE(window, nullptr);
  HWND question = WaitForProcessWindowTitled(process.dwProcessId, L"Load Plugin", 20000);
  ASSERT_NE(question, nullptr) << "the question about the unlisted plug-in";
  EXPECT_EQ(ShownWindowTitled(process.dwProcessId, window, L"Test Effect - Synth"), nullptr)
      << "nothing loaded before the answer";
  RECT client{};
  GetClientRect(question, &client);
  const Rect all{0, 0, int(client.right), int(client.bottom)};
  Sleep(1000);
  const ShotComparison shot = CheckReferenceShot(CaptureRect(question, all), {all.width, all.height}, "plugin_load_question");
  EXPECT_TRUE(shot.referenceMatchesSize);
  EXPECT_EQ(shot.differingPixels, 0) << "first at " << shot.firstDifference.x << "," << shot.firstDifference.y;
  SetForegroundWindow(question);
  PostMessageW(question, WM_COMMAND, IDYES, 0);
  HWND editor = WaitForProcessWindowTitled(process.dwProcessId, L"Test Effect - Synth", 20000);
  EXPECT_NE(editor, nullptr) << "Yes loads the plug-in, whose editor opens";
  {
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }
}

TEST(PluginEditorInProgram, APluginWhoseEditorOverflowsItsStackFailsAloneAndTheProgramGoesOn) {
  const std::wstring probe = ProbePath();
  if (probe.empty()) GTEST_SKIP() << "runs in a fresh prefix (run_content_panel.sh)";
  CreateDirectoryW(L"C:\\Projects", nullptr);
  CreateDirectoryW(L"C:\\Projects\\Deep", nullptr);
  constexpr wchar_t kDeepProject[] = L"C:\\Projects\\Deep\\Deep.tvk";
  ASSERT_TRUE(WritePluginTrackProject({kDeepProject, L"Deep Effect", BuildTreeWindowsPath(OVERFLOWS_IN_EDITOR_IDLE_DLL),
                                       VstFourCharCode('T', 's', 't', '0' + kTestFaults), L"Deep"}));
  // Reopened at the start with its arrangement's editor (the run's first
  // test made the setup).
  ASSERT_TRUE(ReopenAtStart(kDeepProject));
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(StartProgram({}, process));
  HWND window = WaitForMainWindow(process.dwProcessId);
  ASSERT_NE(window, nullptr);
  // Its editor window opens and idles it, on the GUI thread: the overflow
  // fails the plug-in, which the program tells in its message.
  ASSERT_NE(WaitForProcessWindowTitled(process.dwProcessId, L"Test Effect - Deep", 20000), nullptr)
      << "the plug-in's editor window";
  ASSERT_TRUE(CheckAndCloseMessage(process.dwProcessId, "plugin_overflow_message"))
      << "the message about the failed plug-in";
  // The program goes on: its window answers and it closes as usual.
  Sleep(1000);
  DWORD_PTR answer = 0;
  EXPECT_NE(SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer), 0) << "the window answers";
  {
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }
}
