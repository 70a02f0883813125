// A saved project's page in Tarvik.exe (run by run_content_panel.sh in a
// fresh prefix): the project made by the probe is reopened from the setup's
// open projects, a click on its tab shows its page with the content and
// device lists and the info panels of their first rows, the info panel's
// note button opens the note window on the arrangement, and the Delete key
// on the content list, answered Yes, deletes the arrangement; Alt+Enter on
// the arrangement's row opens its Arrangement Properties, where a new name
// typed and Enter rename it; a device mapping's New Copy... adds the copy
// edited in its Device Mapping Properties, and Enter on the mapping's row
// opens them, which rename it the same way. Ctrl+Enter on the arrangement
// opens it in an editor window; the Content menu's New Sound... names a
// new sound in its properties and adds it; the Device menu's Update Audio
// and MIDI Mappings asks first. The context menu's three New Arrangement
// copies, each named in the copy's Arrangement Properties, are saved after
// the arrangement: the unique copy with its own copy of the melody inside
// it, the phantom copy playing the arrangement's melody, the track copy
// with the tracks and no events. The Device menu's Import Plugins from
// Folder... scans the folder picked (the browse path) into the project.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/setup/ini_file.h"
#include "core/text/utf8.h"
#include "tests/program/application/dialog_fields_win32.h"
#include "tests/program/application/dialog_clicker_win32.h"
#include "tests/program/application/probe_run_win32.h"
#include "tests/program/application/popup_menus_win32.h"
#include "tests/program/application/program_process_win32.h"
#include "tests/program/application/program_shots_win32.h"
#include "tests/gui/images/screen_shots_win32.h"
#include "tests/gui/windows/xdotool_win32.h"

namespace {

using namespace tarvik_test;

constexpr int kSaveProjectCommand = 32921;
// The first project tab, right of the Start tab, and the list's first row
// (B = 21, 1600 x 1000).
constexpr POINT kProjectTab{281, 36};
constexpr POINT kFirstRow{400, 139};
// The note button of the content panel's info panel.
constexpr POINT kContentNoteButton{552, 832};
constexpr wchar_t kProjectRoot[] = L"C:\\Projects";
constexpr wchar_t kProjectFile[] = L"C:\\Projects\\Demo\\Demo.tvk";
constexpr int kArrangementNameField = 2255;
constexpr wchar_t kRenamedFile[] = L"C:\\Projects\\Renamed\\Renamed.tvk";
// The device list's first row and the mapping dialog's name field.
constexpr POINT kFirstDeviceRow{700, 139};
constexpr int kMappingNameField = 2228;
constexpr wchar_t kMappedFile[] = L"C:\\Projects\\Mapped\\Mapped.tvk";
// The Content and Device menu buttons above the lists, and the sound
// dialog's name field.
constexpr POINT kContentMenuButton{318, 109};
constexpr POINT kDeviceMenuButton{826, 109};
constexpr int kSoundNameField = 2289;
constexpr wchar_t kWindowedFile[] = L"C:\\Projects\\Windowed\\Windowed.tvk";
constexpr wchar_t kCopiedFile[] = L"C:\\Projects\\Copied\\Copied.tvk";
constexpr wchar_t kImportedFile[] = L"C:\\Projects\\Imported\\Imported.tvk";
constexpr wchar_t kPluginFolder[] = L"C:\\Scanned Plugins";

std::wstring ProbePath() {
  const char* probe = std::getenv("TARVIK_PROBE");
  return probe != nullptr ? std::wstring(probe, probe + std::strlen(probe)) : std::wstring();
}

FILETIME WriteTime(const wchar_t* path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  GetFileAttributesExW(path, GetFileExInfoStandard, &data);
  return data.ftLastWriteTime;
}

// Makes the probe's demo project in its own folder and has the setup
// reopen it at the next start.
void MakeDemoProjectReopened(const std::wstring& probe, const std::wstring& folder, const wchar_t* file,
                             const wchar_t* variant = L"") {
  CreateDirectoryW(kProjectRoot, nullptr);
  CreateDirectoryW(folder.c_str(), nullptr);
  const std::string made = RunProbe(probe, L"project demo \"" + std::wstring(file) + L"\"" + variant);
  ASSERT_NE(made.find("status 0"), std::string::npos) << made;
  IniFile setup(ProgramSetupFile());
  setup.SetValue("Folders", "ProjectRootPath", ToUtf8(kProjectRoot));
  setup.SetValue("OpenProjects", "File1", ToUtf8(file));
  ASSERT_TRUE(setup.Save());
}

// Starts the program and shows the reopened project's page.
HWND StartOnProjectPage(PROCESS_INFORMATION& process) {
  if (!StartProgram({}, process)) return nullptr;
  HWND window = WaitForMainWindow(process.dwProcessId);
  if (window == nullptr) return nullptr;
  Sleep(1500);
  if (!ClickInWindow(window, kProjectTab)) return nullptr;
  Sleep(1500);
  return window;
}

// Posts "Save Project" and waits until the file was written.
void SaveProjectAndWait(HWND window, const wchar_t* file) {
  const FILETIME before = WriteTime(file);
  PostMessageW(window, WM_COMMAND, kSaveProjectCommand, 0);
  EXPECT_TRUE(WaitUntil(
      [&] {
        const FILETIME now = WriteTime(file);
        return CompareFileTime(&before, &now) != 0;
      },
      20000))
      << "the project saved";
}

// Types a new name over the selected one in the dialog's name field and
// presses Enter, then saves the project, closes the program and gives the
// probe's dump of the saved file.
std::string RenameSaveAndDump(const std::wstring& probe, PROCESS_INFORMATION& process, HWND window, HWND dialog,
                              int field, const wchar_t* name, const wchar_t* file) {
  EXPECT_TRUE(Xdotool(L"type --delay 100 " + std::wstring(name)));
  EXPECT_TRUE(FieldShows(dialog, field, name)) << "typing replaces the name";
  EXPECT_TRUE(Xdotool(L"key Return"));
  EXPECT_TRUE(WaitUntil([&] { return IsWindow(dialog) == FALSE; }, 5000)) << "Enter closes the dialog";
  SaveProjectAndWait(window, file);
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExitCode(process), 0);
  const std::string dump = ProbeDump(probe, file);
  EXPECT_NE(dump.find("status 0"), std::string::npos) << dump;
  return dump;
}

}  // namespace

TEST(ContentPanelInProgram, TheProjectPageListsTheArrangementAndDeleteRemovesIt) {
  const std::wstring probe = ProbePath();
  if (probe.empty()) GTEST_SKIP() << "runs in a fresh prefix (run_content_panel.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(FirstStartWritesTheSetup());
  MakeDemoProjectReopened(probe, L"C:\\Projects\\Demo", kProjectFile);
  if (HasFatalFailure()) return;

  PROCESS_INFORMATION process{};
  HWND window = StartOnProjectPage(process);
  ASSERT_NE(window, nullptr);
  // The content panel at the left of the page, its button and the list with
  // the arrangement (the Devices folder, holding no mapping, not listed);
  // the device panel at the right with the project's two mappings.
  const Rect area{0, 20, 1140, 400};
  const ShotComparison page = CheckReferenceShot(CaptureRect(window, area), {area.width, area.height}, "content_panel_page");
  EXPECT_TRUE(page.referenceMatchesSize);
  EXPECT_EQ(page.differingPixels, 0) << "first at " << page.firstDifference.x << "," << page.firstDifference.y;

  // The info panels below the lists: the arrangement's length, rate and
  // track count, and the first mapping's type and channels.
  const Rect info{60, 812, 1030, 150};
  const ShotComparison infoShot = CheckReferenceShot(CaptureRect(window, info), {info.width, info.height}, "content_panel_info");
  EXPECT_TRUE(infoShot.referenceMatchesSize);
  EXPECT_EQ(infoShot.differingPixels, 0) << "first at " << infoShot.firstDifference.x << "," << infoShot.firstDifference.y;

  // The note button of the content panel's info panel opens the note window
  // on the arrangement.
  ASSERT_TRUE(ClickInWindow(window, kContentNoteButton));
  HWND note = WaitForProcessWindowTitled(process.dwProcessId, L"Demo");
  EXPECT_NE(note, nullptr) << "the note window on the arrangement";
  if (note != nullptr) PostMessageW(note, WM_CLOSE, 0, 0);
  Sleep(800);

  // Delete on the arrangement's row, Yes in the question, then Save.
  ASSERT_TRUE(ClickInWindow(window, kFirstRow));
  Sleep(800);
  ASSERT_TRUE(Xdotool(L"key Delete"));
  HWND question = WaitForProcessWindowTitled(process.dwProcessId, L"Delete 'Demo'");
  EXPECT_NE(question, nullptr) << "the question before deleting";
  if (question != nullptr) {
    SetForegroundWindow(question);
    PostMessageW(question, WM_COMMAND, IDYES, 0);
  }
  Sleep(1500);
  // The content list without the arrangement; the mappings stay.
  const ShotComparison deleted =
      CheckReferenceShot(CaptureRect(window, area), {area.width, area.height}, "content_panel_deleted");
  EXPECT_TRUE(deleted.referenceMatchesSize);
  EXPECT_EQ(deleted.differingPixels, 0) << "first at " << deleted.firstDifference.x << "," << deleted.firstDifference.y;
  SaveProjectAndWait(window, kProjectFile);
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExitCode(process), 0);

  const std::string dump = ProbeDump(probe, kProjectFile);
  EXPECT_NE(dump.find("status 0"), std::string::npos) << dump;
  EXPECT_EQ(dump.find("\n  3 "), std::string::npos) << "no arrangement left\n" << dump;
  EXPECT_NE(dump.find("\"Devices\""), std::string::npos) << dump;
}

TEST(ContentPanelInProgram, AltEnterOnTheArrangementRenamesItInItsProperties) {
  const std::wstring probe = ProbePath();
  if (probe.empty()) GTEST_SKIP() << "runs in a fresh prefix (run_content_panel.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  MakeDemoProjectReopened(probe, L"C:\\Projects\\Renamed", kRenamedFile);
  if (HasFatalFailure()) return;

  PROCESS_INFORMATION process{};
  HWND window = StartOnProjectPage(process);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(ClickInWindow(window, kFirstRow));
  Sleep(800);
  ASSERT_TRUE(Xdotool(L"key alt+Return"));
  HWND dialog = WaitForProcessWindowTitled(process.dwProcessId, L"Arrangement Properties");
  ASSERT_NE(dialog, nullptr) << "Alt+Enter opens the arrangement's properties";
  EXPECT_TRUE(FieldShows(dialog, kArrangementNameField, L"Demo")) << "the dialog shows the arrangement's name";
  // The name field has the focus with all of the name selected.
  const std::string dump =
      RenameSaveAndDump(probe, process, window, dialog, kArrangementNameField, L"Chorus", kRenamedFile);
  EXPECT_NE(dump.find("\"Chorus\""), std::string::npos) << "the arrangement renamed\n" << dump;
}

TEST(ContentPanelInProgram, NewCopyAddsAMappingAndEnterRenamesOneInItsProperties) {
  const std::wstring probe = ProbePath();
  if (probe.empty()) GTEST_SKIP() << "runs in a fresh prefix (run_content_panel.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  MakeDemoProjectReopened(probe, L"C:\\Projects\\Mapped", kMappedFile);
  if (HasFatalFailure()) return;

  PROCESS_INFORMATION process{};
  HWND window = StartOnProjectPage(process);
  ASSERT_NE(window, nullptr);
  // New Copy..., the context menu's first item: the copy is edited first.
  POINT row = kFirstDeviceRow;
  ClientToScreen(window, &row);
  ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(row) + L" sleep 0.5 click 3"));
  ASSERT_TRUE(WaitUntil([&] { return ShownPopupMenu(process.dwProcessId) != nullptr; }, 10000))
      << "the mapping's menu opens";
  Sleep(500);
  ASSERT_TRUE(Xdotool(L"key --delay 200 Down Return"));
  HWND copy = WaitForProcessWindowTitled(process.dwProcessId, L"Device Mapping Properties");
  ASSERT_NE(copy, nullptr) << "New Copy... opens the copy's properties";
  EXPECT_TRUE(FieldShows(copy, kMappingNameField, L"New device mapping Copy"));
  ASSERT_TRUE(Xdotool(L"key Return"));
  EXPECT_TRUE(WaitUntil([&] { return IsWindow(copy) == FALSE; }, 5000)) << "OK adds the copy";
  Sleep(800);

  ASSERT_TRUE(ClickInWindow(window, kFirstDeviceRow));
  Sleep(800);
  ASSERT_TRUE(Xdotool(L"key Return"));
  HWND dialog = WaitForProcessWindowTitled(process.dwProcessId, L"Device Mapping Properties");
  ASSERT_NE(dialog, nullptr) << "Enter opens the mapping's properties";
  EXPECT_TRUE(FieldShows(dialog, kMappingNameField, L"New device mapping")) << "the dialog shows the mapping's name";
  // The interface mapping without a definition or ports: the port lists
  // and channel layouts enabled, the plug-in and MIDI options not.
  RECT client{};
  GetClientRect(dialog, &client);
  const Rect all{0, 0, int(client.right), int(client.bottom)};
  WaitUntilSteady(dialog, all, 8000);
  ExpectShotMatches(dialog, all, "device_mapping_in_program");
  const std::string dump = RenameSaveAndDump(probe, process, window, dialog, kMappingNameField, L"Lead", kMappedFile);
  EXPECT_NE(dump.find("\"Lead\""), std::string::npos) << "the mapping renamed\n" << dump;
  EXPECT_NE(dump.find("\"New device mapping Copy\""), std::string::npos) << "the copy added\n" << dump;
}

TEST(ContentPanelInProgram, CtrlEnterOpensAnEditorWindowAndTheMenusAddASoundOrAsk) {
  const std::wstring probe = ProbePath();
  if (probe.empty()) GTEST_SKIP() << "runs in a fresh prefix (run_content_panel.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  MakeDemoProjectReopened(probe, L"C:\\Projects\\Windowed", kWindowedFile);
  if (HasFatalFailure()) return;

  PROCESS_INFORMATION process{};
  HWND window = StartOnProjectPage(process);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(ClickInWindow(window, kFirstRow));
  Sleep(800);
  ASSERT_TRUE(Xdotool(L"key ctrl+Return"));
  EXPECT_TRUE(WaitUntil([&] { return ShownWindowTitled(process.dwProcessId, window, L"Demo") != nullptr; }, 15000))
      << "Ctrl+Enter opens the arrangement in an editor window";
  // Closed, so that the next start does not bring it back.
  EXPECT_TRUE(CloseShownWindowTitled(process.dwProcessId, window, L"Demo"));
  Sleep(800);

  // The Device menu's third item asks before it replaces the mappings; No
  // keeps them.
  ASSERT_TRUE(ClickInWindow(window, kDeviceMenuButton));
  ASSERT_TRUE(WaitUntil([&] { return ShownPopupMenu(process.dwProcessId) != nullptr; }, 10000))
      << "the Device menu opens";
  Sleep(500);
  ASSERT_TRUE(Xdotool(L"key --delay 200 Down Down Down Return"));
  HWND question = WaitForProcessWindowTitled(process.dwProcessId, L"Update Audio and MIDI Mappings");
  EXPECT_NE(question, nullptr) << "the question before the mappings are updated";
  if (question != nullptr) PostMessageW(question, WM_COMMAND, IDNO, 0);
  Sleep(800);

  // New Sound..., the Content menu's third item: named in its properties.
  ASSERT_TRUE(ClickInWindow(window, kContentMenuButton));
  ASSERT_TRUE(WaitUntil([&] { return ShownPopupMenu(process.dwProcessId) != nullptr; }, 10000))
      << "the Content menu opens";
  Sleep(500);
  ASSERT_TRUE(Xdotool(L"key --delay 200 Down Down Down Return"));
  HWND dialog = WaitForProcessWindowTitled(process.dwProcessId, L"Sound Properties");
  ASSERT_NE(dialog, nullptr) << "New Sound... opens the new sound's properties";
  SetDlgItemTextW(dialog, kSoundNameField, L"Hit");
  EXPECT_TRUE(FieldShows(dialog, kSoundNameField, L"Hit"));
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(WaitUntil([&] { return IsWindow(dialog) == FALSE; }, 5000)) << "OK adds the sound";
  Sleep(1500);
  SaveProjectAndWait(window, kWindowedFile);
  {
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }
  const std::string dump = ProbeDump(probe, kWindowedFile);
  EXPECT_NE(dump.find("status 0"), std::string::npos) << dump;
  EXPECT_NE(dump.find("\"Hit\""), std::string::npos) << "the sound added\n" << dump;
  EXPECT_NE(dump.find("\"Demo\""), std::string::npos) << dump;
}

TEST(ContentPanelInProgram, TheNewArrangementCopiesAreNamedInTheirPropertiesAndSavedAfterTheArrangement) {
  const std::wstring probe = ProbePath();
  if (probe.empty()) GTEST_SKIP() << "runs in a fresh prefix (run_content_panel.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  // Run alone, the first start writes the setup first.
  if (GetFileAttributesW(ProgramSetupFile().c_str()) == INVALID_FILE_ATTRIBUTES) ASSERT_TRUE(FirstStartWritesTheSetup());
  MakeDemoProjectReopened(probe, L"C:\\Projects\\Copied", kCopiedFile, L" inner");
  if (HasFatalFailure()) return;

  PROCESS_INFORMATION process{};
  HWND window = StartOnProjectPage(process);
  ASSERT_NE(window, nullptr);
  // The copies are the context menu's third to fifth items; each lands
  // directly after the arrangement, which stays the first row.
  struct Copy {
    const wchar_t* keys;
    const wchar_t* name;
  };
  for (const Copy& copy : {Copy{L"Down Down Down", L"Unique"}, Copy{L"Down Down Down Down", L"Phantom"},
                           Copy{L"Down Down Down Down Down", L"Tracks"}}) {
    SCOPED_TRACE(ToUtf8(copy.name));
    POINT row = kFirstRow;
    ClientToScreen(window, &row);
    ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(row) + L" sleep 0.5 click 3"));
    ASSERT_TRUE(WaitUntil([&] { return ShownPopupMenu(process.dwProcessId) != nullptr; }, 10000))
        << "the arrangement's menu opens";
    Sleep(500);
    ASSERT_TRUE(Xdotool(L"key --delay 200 " + std::wstring(copy.keys) + L" Return"));
    HWND dialog = WaitForProcessWindowTitled(process.dwProcessId, L"Arrangement Properties");
    ASSERT_NE(dialog, nullptr) << "the copy is named in its properties first";
    EXPECT_TRUE(FieldShows(dialog, kArrangementNameField, L"Demo Copy"));
    ASSERT_TRUE(Xdotool(L"type --delay 100 " + std::wstring(copy.name)));
    EXPECT_TRUE(FieldShows(dialog, kArrangementNameField, copy.name)) << "typing replaces the name";
    ASSERT_TRUE(Xdotool(L"key Return"));
    EXPECT_TRUE(WaitUntil([&] { return IsWindow(dialog) == FALSE; }, 5000)) << "OK adds the copy";
    Sleep(800);
  }
  SaveProjectAndWait(window, kCopiedFile);
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExitCode(process), 0);

  const std::string dump = ProbeDump(probe, kCopiedFile);
  EXPECT_NE(dump.find("status 0"), std::string::npos) << dump;
  const std::size_t demo = dump.find("\"Demo\"");
  const std::size_t tracks = dump.find("\"Tracks\"");
  const std::size_t phantom = dump.find("\"Phantom\"");
  const std::size_t unique = dump.find("\"Unique\"");
  ASSERT_NE(unique, std::string::npos) << dump;
  EXPECT_TRUE(demo < tracks && tracks < phantom && phantom < unique) << "each copy right after the arrangement\n" << dump;
  EXPECT_NE(dump.find("\"Melody.1\"", unique), std::string::npos) << "the unique copy's own melody\n" << dump;
  // Each arrangement's tracks and events, as the probe lists them.
  const std::string events = RunProbe(probe, L"project events \"" + std::wstring(kCopiedFile) + L"\"");
  const auto section = [&events](const char* name) {
    const std::size_t from = events.find(std::string("arrangement \"") + name + "\"");
    if (from == std::string::npos) return std::string();
    const std::size_t to = events.find("arrangement \"", from + 1);
    return events.substr(from, to == std::string::npos ? std::string::npos : to - from);
  };
  EXPECT_NE(section("Phantom").find("seq 0 length 65536 \"Melody\" track 0"), std::string::npos) << events;
  EXPECT_NE(section("Unique").find("seq 0 length 65536 \"Melody.1\" track 0"), std::string::npos) << events;
  EXPECT_NE(section("Unique").find("seq 65536 length 65536 \"New sequence\""), std::string::npos)
      << "a sequence outside the arrangement stays shared\n" << events;
  const std::string tracksOnly = section("Tracks");
  EXPECT_NE(tracksOnly.find("track 1 level 0 \"Drums\""), std::string::npos) << events;
  EXPECT_EQ(tracksOnly.find("seq "), std::string::npos) << "the track copy has no events\n" << events;
  EXPECT_EQ(tracksOnly.find("param "), std::string::npos) << events;
}

TEST(ContentPanelInProgram, ImportPluginsFromFolderScansThePickedFolderIntoTheProject) {
  const std::wstring probe = ProbePath();
  if (probe.empty()) GTEST_SKIP() << "runs in a fresh prefix (run_content_panel.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  if (GetFileAttributesW(ProgramSetupFile().c_str()) == INVALID_FILE_ATTRIBUTES) ASSERT_TRUE(FirstStartWritesTheSetup());
  MakeDemoProjectReopened(probe, L"C:\\Projects\\Imported", kImportedFile);
  if (HasFatalFailure()) return;
  // The folder picker starts at the plug-in browse path, which holds the
  // test plug-in.
  CreateDirectoryW(kPluginFolder, nullptr);
  std::wstring gain = L"Z:" + FromUtf8(GAIN_DLL);
  for (wchar_t& c : gain)
    if (c == L'/') c = L'\\';
  ASSERT_TRUE(CopyFileW(gain.c_str(), (std::wstring(kPluginFolder) + L"\\Gain.dll").c_str(), FALSE));
  {
    IniFile setup(ProgramSetupFile());
    setup.SetValue("Folders", "PluginBrowsePath", ToUtf8(kPluginFolder));
    ASSERT_TRUE(setup.Save());
  }

  PROCESS_INFORMATION process{};
  HWND window = StartOnProjectPage(process);
  ASSERT_NE(window, nullptr);
  // The Device menu's tenth item (greyed items count, separators do not).
  ASSERT_TRUE(ClickInWindow(window, kDeviceMenuButton));
  ASSERT_TRUE(WaitUntil([&] { return ShownPopupMenu(process.dwProcessId) != nullptr; }, 10000))
      << "the Device menu opens";
  Sleep(500);
  ASSERT_TRUE(Xdotool(L"key --delay 200 Down Down Down Down Down Down Down Down Down Down Return"));
  HWND picker = WaitForProcessWindowTitled(process.dwProcessId, L"Browse for Folder");
  ASSERT_NE(picker, nullptr) << "the folder picker opens";
  Sleep(1500);
  PostMessageW(picker, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(WaitUntil([&] { return IsWindow(picker) == FALSE; }, 10000)) << "OK takes the browse path";
  // The scan dialog comes and closes itself once the walk is done.
  HWND scan = WaitForProcessWindowTitled(process.dwProcessId, L"Scanning & Importing Plugins", 20000);
  EXPECT_NE(scan, nullptr) << "the scan dialog opens";
  EXPECT_TRUE(WaitUntil([&] { return IsWindow(scan) == FALSE || IsWindowVisible(scan) == FALSE; }, 60000))
      << "the scan ends";
  Sleep(1500);
  SaveProjectAndWait(window, kImportedFile);
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExitCode(process), 0);

  // The plug-in's definition and its stereo and mono mappings beside the
  // project's own mappings.
  const std::string dump = ProbeDump(probe, kImportedFile);
  EXPECT_NE(dump.find("\n  6 \"Tester - Test Effect\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("\n  5 \"Test Effect\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("\n  5 \"Test Effect | Mono\""), std::string::npos) << dump;
  IniFile setup(ProgramSetupFile());
  EXPECT_EQ(setup.GetValue("Folders", "PluginBrowsePath"), ToUtf8(kPluginFolder));
}
