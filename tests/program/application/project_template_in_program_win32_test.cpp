// A project template made in Tarvik.exe and a new project made from it
// (run by run_project_template.sh in a fresh prefix with a private
// PulseAudio server, whose null sink's monitor the script records): Save
// Project as Template writes the open tone project into the template
// folder, and the template keeps the path of the project's tone; "Create
// project" on the New project panel, with that template chosen in the
// setup, saves a new project under the project root whose sound is the
// tone, and the new project, opened again, plays it (the script hears it).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/setup/ini_file.h"
#include "core/text/utf8.h"
#include "tests/program/application/dialog_clicker_win32.h"
#include "tests/program/application/probe_run_win32.h"
#include "tests/program/application/program_process_win32.h"
#include "tests/program/application/tone_project_win32.h"
#include "tests/program/application/transport_toolbar_shots_win32.h"
#include "tests/gui/images/screen_shots_win32.h"
#include "tests/gui/windows/xdotool_win32.h"

// A namespace of its own: the program tests are compiled in unity batches.
namespace template_run {

using namespace tarvik_test;

constexpr int kNewProjectCommand = 32910;
constexpr int kSaveProjectAsTemplateCommand = 32923;
// "Create project" in the client area of the main window (1600 x 1000): a
// project from a template has no plug-in line above it.
constexpr LONG kCreateX = 814;
constexpr LONG kCreateY = 500;
constexpr wchar_t kTemplateRoot[] = L"C:\\Templates";
constexpr wchar_t kProjectRoot[] = L"C:\\Projects";

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The program closed, whatever it asks about unsaved changes answered No.
void CloseWithoutSaving(PROCESS_INFORMATION& process, HWND window) {
  DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExitCode(process, 60000), 0);
}

// When renewing the pictures, the whole window is written as `name`, to
// see where things went.
void WriteWindowWhenRenewing(HWND window, const char* name) {
  if (ShotsCaptureFolder() == nullptr) return;
  RECT client{};
  GetClientRect(window, &client);
  const Rect all{0, 0, int(client.right), int(client.bottom)};
  CheckReferenceShot(CaptureRect(window, all), {all.width, all.height}, name);
}

// The setup without the projects the program reopens at its start.
void ForgetOpenProjects() {
  IniFile setup(ProgramSetupFile());
  std::vector<IniFile::KeyValue> entries = setup.AllEntries();
  setup.Clear();
  for (const IniFile::KeyValue& entry : entries)
    if (entry.section != "OpenProjects") setup.SetValue(entry.section, entry.key, entry.value);
  ASSERT_TRUE(setup.Save());
}

// The project file, read as the program reads it, has its sound at the
// path of the tone, found.
void ExpectTheTone(const std::wstring& probe, const std::wstring& project, const std::wstring& tone) {
  const std::string sounds = RunProbe(probe, L"project sounds \"" + project + L"\"");
  EXPECT_NE(sounds.find("path \"" + ToUtf8(tone) + "\""), std::string::npos) << sounds;
  EXPECT_EQ(sounds.find(" missing"), std::string::npos) << sounds;
  EXPECT_EQ(sounds.find(" length 0 "), std::string::npos) << sounds;
}

}  // namespace template_run

TEST(ProjectTemplateInProgram, ANewProjectFromATemplatePlaysTheTemplatesSounds) {
  using namespace template_run;
  const char* probeVariable = std::getenv("TARVIK_PROBE");
  if (probeVariable == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_project_template.sh)";
  const std::wstring probe(probeVariable, probeVariable + std::strlen(probeVariable));
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  const std::wstring output = NullSinkOutput();
  ASSERT_FALSE(output.empty()) << "the PulseAudio null sink as an MME output";
  WriteNullSinkAudioSetup(output);
  CreateDirectoryW(kTemplateRoot, nullptr);
  CreateDirectoryW(kProjectRoot, nullptr);
  {
    IniFile setup(ProgramSetupFile());
    setup.SetValue("Folders", "ProjectTemplateRootPath", ToUtf8(kTemplateRoot));
    setup.SetValue("Folders", "ProjectTemplateBrowsePath", ToUtf8(kTemplateRoot));
    setup.SetValue("Folders", "ProjectRootPath", ToUtf8(kProjectRoot));
    ASSERT_TRUE(setup.Save());
  }

  // The tone project, its tone in its own folder, saved as a template.
  const std::wstring songPath = WriteToneProjectNamed(L"Template Song");
  ASSERT_FALSE(songPath.empty());
  const std::wstring tone = UserDocumentsFolder() + L"\\Template Song\\Tone.wav";
  PROCESS_INFORMATION process{};
  HWND window = StartProgramWithProject(process, songPath);
  ASSERT_NE(window, nullptr);
  const std::wstring templatePath = std::wstring(kTemplateRoot) + L"\\Tone Template.tvk";
  ASSERT_TRUE(AnswerFileDialogOfCommand(process.dwProcessId, window, kSaveProjectAsTemplateCommand, templatePath))
      << "the template's file dialog";
  EXPECT_TRUE(WaitUntil([&] { return Exists(templatePath); }, 30000)) << ToUtf8(templatePath);
  Sleep(1000);
  CloseWithoutSaving(process, window);
  // Opened as it is, the template finds the project's tone.
  ExpectTheTone(probe, templatePath, tone);

  // A new project from the template: neither stereo nor surround.
  {
    IniFile setup(ProgramSetupFile());
    setup.SetValue("NewProject", "Stereo", "0");
    setup.SetValue("NewProject", "Surround", "0");
    setup.SetValue("NewProject", "TemplateFile", ToUtf8(templatePath));
    ASSERT_TRUE(setup.Save());
  }
  ASSERT_TRUE(StartProgram({}, process));
  window = WaitForMainWindow(process.dwProcessId);
  ASSERT_NE(window, nullptr);
  Sleep(1000);
  PostMessageW(window, WM_COMMAND, kNewProjectCommand, 0);
  Sleep(2000);  // the page, its panel and their first paint
  WriteWindowWhenRenewing(window, "project_template_new_page");
  POINT create{kCreateX, kCreateY};
  ClientToScreen(window, &create);
  ASSERT_TRUE(ClickAt(create));
  const std::wstring newProject = std::wstring(kProjectRoot) + L"\\New project\\New project.tvk";
  EXPECT_TRUE(WaitUntil([&] { return Exists(newProject); }, 30000)) << ToUtf8(newProject);
  Sleep(2000);
  CloseWithoutSaving(process, window);
  ExpectTheTone(probe, newProject, tone);

  // The new project opened again on its own, as after a start with no open
  // project, shows its arrangement in the editor and plays the tone.
  ForgetOpenProjects();
  window = StartWithProjectOpen(process, newProject, "project_template_window");
  ASSERT_NE(window, nullptr);
  int toolbarX = -1;
  WaitUntil([&] { return (toolbarX = FindTransportToolbar(window, "transport_toolbar")) >= 0; }, 15000,
            [] { Sleep(500); });
  ASSERT_GE(toolbarX, 0) << "the editor's transport toolbar";
  const int toolbarY = TransportToolbarBand(window).y + kTransportToolbarHeight / 2;
  ASSERT_TRUE(ClickInWindow(window, {toolbarX + kTransportPlayCentre, toolbarY}));
  Sleep(4000);  // the arrangement plays
  ASSERT_TRUE(ClickInWindow(window, {toolbarX + kTransportStopCentre, toolbarY}));
  Sleep(1000);
  CloseWithoutSaving(process, window);
}
