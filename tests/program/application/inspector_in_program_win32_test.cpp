// Tarvik.exe's track inspector as a user meets it (run by run_inspector.sh
// in a fresh Wine prefix): Open Project on the probe's demo project shows
// its arrangement, a click on a track header makes that track the focus
// track, a click on the Inspector tab opens the page with the track's
// colour picker above its rack, and a drag across the colour field with the
// X pointer colours the track; F3 opens the Device section; Save Project
// writes the colour, and one undo step takes it back. In the Device
// section Alt+Enter and the row's menu open the mapping's properties, and
// the Inspector window shows the same focus track. The Preset section
// names the programs of a loaded plug-in as the plug-in does. A key the
// inspector leaves (M) goes to the editor's Tracks pane, which mutes the
// focus track.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/setup/ini_file.h"
#include "core/text/utf8.h"
#include "plugins/vst2/vst2.h"
#include "tests/program/application/main_window_points_win32.h"
#include "tests/program/application/dialog_clicker_win32.h"
#include "tests/program/application/dialog_fields_win32.h"
#include "tests/program/application/plugin_track_project_win32.h"
#include "tests/program/application/popup_menus_win32.h"
#include "tests/program/application/probe_run_win32.h"
#include "tests/program/application/program_process_win32.h"
#include "tests/program/application/program_shots_win32.h"
#include "tests/program/application/save_all_win32.h"
#include "tests/program/application/tone_project_win32.h"
#include "tests/devices/hosting/vst/plugins/test_plugin_probe.h"
#include "tests/gui/windows/xdotool_win32.h"

namespace {

using namespace tarvik_test;

constexpr int kInspectorSaveProject = 32921;
constexpr int kInspectorWindowCommand = 32792;
// At B = 21, 1600 x 1000: the Inspector tab left of the page tabs; the
// second track's header (Drums) in the Tracks pane; with the page open, the
// colour field 300 pixels wide below the page's top bar.
constexpr POINT kDrumsHeader{100, 357};
constexpr POINT kFieldFrom{40, 100};
constexpr POINT kFieldTo{200, 120};
constexpr Rect kInspectorPage{0, 48, 300, 900};
// Drums's mute button in its header, the inspector page open.
constexpr Rect kDrumsMuteButton{472, 350, 18, 14};
// With the Device section open: Drums's mapping, the list's second row.
constexpr POINT kDrumsMappingRow{100, 353};
// With the page open: Drums's sequence event in the arrangement.
constexpr POINT kDrumsEvent{950, 400};
// The property dialog's name field.
constexpr int kMappingNameField = 2228;

// The color probe prints for the track marked as the focus track.
std::string FocusColor(const std::string& colors) {
  const std::size_t focus = colors.find(" focus");
  if (focus == std::string::npos) return {};
  const std::size_t line = colors.rfind('\n', focus);
  const std::size_t color = colors.find(" color ", line);
  return color < focus ? colors.substr(color + 7, focus - color - 7) : std::string();
}

// The titles of the process's shown windows, for a failed wait.
std::string ShownWindowTitles(DWORD processId) {
  std::string titles;
  for (HWND w = GetTopWindow(nullptr); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    char title[128]{};
    if (owner == processId && IsWindowVisible(w) && GetWindowTextA(w, title, sizeof title) > 0)
      titles += std::string("\"") + title + "\" ";
  }
  return titles;
}

// The probe's demo project in a folder of its own under the documents
// folder; empty when the probe failed.
std::wstring MakeDemoProject(const std::wstring& probeProgram, const std::wstring& name) {
  const std::wstring folder = UserDocumentsFolder() + L"\\" + name;
  CreateDirectoryW(folder.c_str(), nullptr);
  const std::wstring projectPath = folder + L"\\" + name + L".tvk";
  const std::string made = RunProbe(probeProgram, L"project demo \"" + projectPath + L"\"");
  EXPECT_NE(made.find("status 0"), std::string::npos) << made;
  return made.find("status 0") != std::string::npos ? projectPath : std::wstring();
}

// The next start shows the Inspector page closed, whatever an earlier run
// in the prefix left open; false when the setup could not be written.
bool StartWithTheInspectorPageClosed() {
  IniFile setup(ProgramSetupFile());
  return setup.SetValue("AppWindowInspector", "PageOpen", "0") && setup.Save();
}

// Opens the project, makes Drums the focus track and opens the Inspector
// page; none when the program did not open the project.
HWND OpenOnTheInspectorPage(PROCESS_INFORMATION& process, const std::wstring& projectPath, const char* windowShot) {
  HWND window = StartWithProjectOpen(process, projectPath, windowShot);
  if (window == nullptr) return nullptr;
  EXPECT_TRUE(ClickInWindow(window, kDrumsHeader));
  Sleep(800);
  EXPECT_TRUE(ClickInWindow(window, kInspectorTab));
  Sleep(1500);
  return window;
}

TEST(InspectorInProgram, ADragInTheColourFieldColoursTheFocusTrack) {
  const char* probe = std::getenv("TARVIK_PROBE");
  if (probe == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_inspector.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  const std::wstring probeProgram(probe, probe + std::strlen(probe));
  const std::wstring projectPath = MakeDemoProject(probeProgram, L"Inspector Demo");
  ASSERT_FALSE(projectPath.empty());

  PROCESS_INFORMATION process{};
  HWND window = OpenOnTheInspectorPage(process, projectPath, "inspector_window");
  ASSERT_NE(window, nullptr) << "the program opens the project";
  ExpectShotMatches(window, kInspectorPage, "inspector_page");

  // A short drag: a long one may be cut by the window's cancel-mode
  // message (a hint window showing), which ends every widget drag.
  POINT from = kFieldFrom;
  POINT to = kFieldTo;
  ClientToScreen(window, &from);
  ClientToScreen(window, &to);
  ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(from) + L" sleep 0.2 mousedown 1 sleep 0.05 mousemove " +
                      XdotoolPoint({(from.x + to.x) / 2, (from.y + to.y) / 2}) + L" sleep 0.05 mousemove " +
                      XdotoolPoint(to) + L" sleep 0.1 mouseup 1"));
  Sleep(1000);
  ExpectShotMatches(window, kInspectorPage, "inspector_page_coloured");
  // F3 opens the Device section with the project's mappings, the focus
  // track's one marked.
  ASSERT_TRUE(Xdotool(L"key F3"));
  Sleep(1200);
  ExpectShotMatches(window, kInspectorPage, "inspector_page_device");
  // F3 again, with the Device section open and the inspector focused,
  // closes the page; the editor has the focus again and takes the save.
  ASSERT_TRUE(Xdotool(L"key F3"));
  Sleep(800);
  const std::uint64_t before = FileWriteTime(projectPath);
  PostMessageW(window, WM_COMMAND, kInspectorSaveProject, 0);
  EXPECT_TRUE(WaitUntil([&] { return FileWriteTime(projectPath) != before; }, 30000)) << "the project saved";
  Sleep(1000);
  std::string colors = RunProbe(probeProgram, L"project colors \"" + projectPath + L"\"");
  EXPECT_NE(colors.find("status 0"), std::string::npos) << colors;
  // Drums, the second track, is the focus track, and only it is coloured.
  EXPECT_NE(colors.find("track 0 color off\n"), std::string::npos) << colors;
  EXPECT_EQ(colors.find("track 1 color off"), std::string::npos) << colors;
  const std::string colored = FocusColor(colors);
  EXPECT_FALSE(colored.empty()) << colors;
  EXPECT_NE(colored, "off") << colors;

  // The drag was one step: one undo in the editor takes the colour away
  // again (the page is closed, so the header is back at the left).
  ASSERT_TRUE(ClickInWindow(window, kDrumsHeader));
  Sleep(500);
  ASSERT_TRUE(Xdotool(L"key ctrl+z"));
  Sleep(800);
  ASSERT_TRUE(SaveAll(window, projectPath));
  colors = RunProbe(probeProgram, L"project colors \"" + projectPath + L"\"");
  EXPECT_EQ(FocusColor(colors), "off") << colors;

  {
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }
}

// The Device section's list: Alt+Enter and the row's menu open the
// mapping's properties, where a new name is saved with the project.
TEST(InspectorInProgram, TheDeviceListOpensTheMappingsProperties) {
  const char* probe = std::getenv("TARVIK_PROBE");
  if (probe == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_inspector.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  const std::wstring probeProgram(probe, probe + std::strlen(probe));
  const std::wstring projectPath = MakeDemoProject(probeProgram, L"Inspector Mapping");
  ASSERT_FALSE(projectPath.empty());

  PROCESS_INFORMATION process{};
  HWND window = OpenOnTheInspectorPage(process, projectPath, "inspector_mapping_window");
  ASSERT_NE(window, nullptr) << "the program opens the project";
  ASSERT_TRUE(Xdotool(L"key F3"));
  Sleep(1200);

  // Alt+Enter in the list: the marked mapping's properties; Escape leaves
  // it as it was.
  ASSERT_TRUE(Xdotool(L"key alt+Return"));
  HWND dialog = WaitForProcessWindowTitled(process.dwProcessId, L"Device Mapping Properties", 30000);
  ASSERT_NE(dialog, nullptr) << "Alt+Enter opens the mapping's properties";
  EXPECT_TRUE(FieldShows(dialog, kMappingNameField, L"New device mapping"));
  ASSERT_TRUE(Xdotool(L"key Escape"));
  EXPECT_TRUE(WaitUntil([&] { return IsWindow(dialog) == FALSE; }, 10000)) << "Escape closes the dialog";
  Sleep(800);

  // The row's menu ends with Properties... (Up picks the last item).
  POINT row = kDrumsMappingRow;
  ClientToScreen(window, &row);
  ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(row) + L" sleep 0.5 click 3"));
  ASSERT_TRUE(WaitUntil([&] { return ShownPopupMenu(process.dwProcessId) != nullptr; }, 15000))
      << "the mapping's menu opens";
  Sleep(500);
  ASSERT_TRUE(Xdotool(L"key --delay 200 Up Return"));
  dialog = WaitForProcessWindowTitled(process.dwProcessId, L"Device Mapping Properties", 30000);
  ASSERT_NE(dialog, nullptr) << "the menu's Properties... opens the mapping's properties";
  EXPECT_TRUE(FieldShows(dialog, kMappingNameField, L"New device mapping"));
  EXPECT_TRUE(Xdotool(L"type --delay 100 Lead"));
  EXPECT_TRUE(FieldShows(dialog, kMappingNameField, L"Lead")) << "typing replaces the name";
  ASSERT_TRUE(Xdotool(L"key Return"));
  EXPECT_TRUE(WaitUntil([&] { return IsWindow(dialog) == FALSE; }, 10000)) << "Enter closes the dialog";
  Sleep(800);

  // Save All: the list keeps the focus, whose commands are the inspector's.
  EXPECT_TRUE(SaveAll(window, projectPath)) << "the project saved";
  const std::string dump = ProbeDump(probeProgram, projectPath);
  EXPECT_NE(dump.find("\"Lead\""), std::string::npos) << "the mapping renamed\n" << dump;
  EXPECT_NE(dump.find("\"New device mapping\""), std::string::npos) << "the other mapping kept\n" << dump;

  // The Inspector window: a second inspector, linked to the editor the
  // main window shows, with its focus track.
  PostMessageW(window, WM_COMMAND, kInspectorWindowCommand, 0);
  HWND floating = WaitForProcessWindowTitled(process.dwProcessId, L"Inspector", 30000);
  ASSERT_NE(floating, nullptr) << "Inspector Window opens the floating inspector; shown: "
                               << ShownWindowTitles(process.dwProcessId);
  RECT client{};
  GetClientRect(floating, &client);
  const Rect all{0, 0, int(client.right), int(client.bottom)};
  EXPECT_TRUE(WaitUntilSteady(floating, all, 15000)) << "the floating inspector settles";
  ExpectShotMatches(floating, all, "inspector_window_floating");
  PostMessageW(floating, WM_CLOSE, 0, 0);
  EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(floating) == FALSE; }, 30000)) << "the Inspector window closes";

  {
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }
}

// A click on Drums's sequence event in the arrangement selects the event,
// and the track panel's row of it shows selected.
TEST(InspectorInProgram, AnEventSelectedInTheArrangementIsSelectedInTheTrackPanel) {
  const char* probe = std::getenv("TARVIK_PROBE");
  if (probe == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_inspector.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  const std::wstring probeProgram(probe, probe + std::strlen(probe));
  const std::wstring projectPath = MakeDemoProject(probeProgram, L"Inspector Events");
  ASSERT_FALSE(projectPath.empty());
  ASSERT_TRUE(StartWithTheInspectorPageClosed());

  PROCESS_INFORMATION process{};
  HWND window = OpenOnTheInspectorPage(process, projectPath, "inspector_events_window");
  ASSERT_NE(window, nullptr) << "the program opens the project";
  EXPECT_TRUE(WaitUntilSteady(window, kInspectorPage, 30000)) << "the Inspector page settles";
  EXPECT_TRUE(ClickInWindow(window, kDrumsEvent));
  Sleep(1000);
  if (ShotsCaptureFolder() != nullptr) {
    RECT client{};
    GetClientRect(window, &client);
    const Rect all{0, 0, int(client.right), int(client.bottom)};
    CheckReferenceShot(CaptureRect(window, all), {all.width, all.height}, "inspector_events_page_window");
  }
  ExpectShotMatches(window, kInspectorPage, "inspector_page_event_selected", 15000);

  {
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }
}

// The Preset section of a track whose plug-in plays a program of its own
// bank: the project stores the programs as "Program 1" to "Program 3", the
// loaded test plug-in calls them "First", "Second" and "Third", and the
// list and the header show the plug-in's names.
TEST(InspectorInProgram, ThePresetListNamesALoadedPluginsProgramsAsThePluginDoes) {
  const char* probe = std::getenv("TARVIK_PROBE");
  if (probe == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_inspector.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  const std::wstring folder = UserDocumentsFolder() + L"\\Inspector Programs";
  CreateDirectoryW(folder.c_str(), nullptr);
  const std::wstring projectPath = folder + L"\\Inspector Programs.tvk";
  std::wstring plugin = L"Z:" + FromUtf8(GAIN_DLL);
  for (wchar_t& c : plugin)
    if (c == L'/') c = L'\\';
  PluginTrackProject project{projectPath, L"Test Gain", plugin, VstFourCharCode('T', 's', 't', '0' + kTestGain),
                             L"Synth"};
  project.editorOpen = false;
  project.bankPrograms = {L"Program 1", L"Program 2", L"Program 3"};
  project.playedProgram = 1;
  ASSERT_TRUE(WritePluginTrackProject(project));
  ASSERT_TRUE(StartWithTheInspectorPageClosed());

  PROCESS_INFORMATION process{};
  HWND window = StartWithProjectOpen(process, projectPath, "inspector_programs_window");
  ASSERT_NE(window, nullptr) << "the program opens the project";
  EXPECT_TRUE(ClickInWindow(window, kInspectorTab));
  Sleep(1500);
  EXPECT_TRUE(WaitUntilSteady(window, kInspectorPage, 30000)) << "the Inspector page settles";
  // F4 opens the Preset section.
  ASSERT_TRUE(Xdotool(L"key F4"));
  Sleep(1200);
  // The plug-in loads in the background; its names show once it has.
  ExpectShotMatches(window, kInspectorPage, "inspector_page_programs", 60000);

  {
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }
}

// With the inspector focused (F2: the track section), M is not the
// inspector's: the editor's Tracks pane takes it and mutes the focus track.
// In a prefix of its own (tarvik_inspector_keys): it starts with the
// Inspector page closed.
TEST(InspectorKeysInProgram, AKeyTheInspectorLeavesActsOnTheEditor) {
  const char* probe = std::getenv("TARVIK_PROBE");
  if (probe == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_inspector.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  const std::wstring probeProgram(probe, probe + std::strlen(probe));
  const std::wstring projectPath = MakeDemoProject(probeProgram, L"Inspector Keys");
  ASSERT_FALSE(projectPath.empty());

  PROCESS_INFORMATION process{};
  HWND window = OpenOnTheInspectorPage(process, projectPath, "inspector_keys_window");
  ASSERT_NE(window, nullptr) << "the program opens the project";
  ASSERT_TRUE(Xdotool(L"key F2"));
  Sleep(800);
  // The mute button's face turns the mute colour (yellow).
  const auto muteLit = [&] {
    const std::vector<std::uint8_t> pixels = CaptureRect(window, kDrumsMuteButton);
    const std::int64_t stride = ShotStride(kDrumsMuteButton.width);
    int yellow = 0;
    for (int y = 0; y < kDrumsMuteButton.height; ++y)
      for (int x = 0; x < kDrumsMuteButton.width; ++x) {
        const std::uint8_t* bgr = &pixels[static_cast<std::size_t>(y * stride + 3 * x)];
        if (bgr[2] > 180 && bgr[1] > 150 && bgr[0] < 110) ++yellow;
      }
    return yellow > 20;
  };
  ASSERT_FALSE(muteLit()) << "Drums starts unmuted";
  ASSERT_TRUE(Xdotool(L"key m"));
  EXPECT_TRUE(WaitUntil(muteLit, 30000)) << "the Drums header's mute button lights";
  // Save All: the inspector keeps the focus, and its commands stay its own.
  EXPECT_TRUE(SaveAll(window, projectPath)) << "the project saved";
  const std::string tracks = RunProbe(probeProgram, L"project tracks \"" + projectPath + L"\"");
  EXPECT_NE(tracks.find("status 0"), std::string::npos) << tracks;
  // Drums, the focus track, is muted; the first track is not.
  const std::size_t drums = tracks.find("\"Drums\"");
  ASSERT_NE(drums, std::string::npos) << tracks;
  const std::string drumsLine = tracks.substr(drums, tracks.find('\n', drums) - drums);
  EXPECT_NE(drumsLine.find(" mute"), std::string::npos) << tracks;
  EXPECT_EQ(tracks.find(" mute"), tracks.find(" mute", drums)) << "only Drums is muted\n" << tracks;

  {
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }
}

}  // namespace
