// Tarvik.exe under openbox with its windows managed, as a user runs it
// (run by run_managed_windows.sh in a fresh prefix, on the editor demo
// project): the main window fills the screen, which has Wine clip the
// pointer to it. Alt+letters that a dialog's controls do not take, then
// Escape, leave the menu bar answering clicks; the editor window a double
// click opens moves, closes and minimises by its window manager's title bar
// and closes by its own File menu; the equaliser's plug-in window (which
// has no minimise box) moves and closes by its title bar. Before,
// Wine's pointer clip took every click, the window manager's frames got
// none.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/setup/ini_file.h"
#include "model/devices/own_effect_parameters.h"
#include "tests/program/application/dialog_clicker_win32.h"
#include "tests/program/application/menu_bar_clicks_win32.h"
#include "tests/program/application/plugin_track_project_win32.h"
#include "tests/program/application/program_process_win32.h"
#include "tests/program/application/tone_project_win32.h"
#include "tests/gui/windows/xdotool_win32.h"
#include "tests/support/wait_until.h"

// Named, so that a unity batch's neighbours keep their own names.
namespace managed_windows_in_program {

using namespace tarvik_test;

// The "Melody" event on the demo's first track, in the arrangement editor
// of the main window.
constexpr POINT kMelodyEvent{345, 271};
// Its editor window's title, and that title as the pattern xdotool
// searches window names with (one argument: any character for the spaces
// and the backslash).
constexpr wchar_t kEditorTitle[] = L"Tracks Demo \\ Melody";
constexpr wchar_t kEditorTitlePattern[] = L"^Tracks.Demo...Melody$";
// The title bar openbox draws above a window's client area: its middle row,
// and the centres of the iconify and close buttons from the right edge.
constexpr int kTitleRow = -11;
constexpr int kIconifyFromRight = 42;
constexpr int kCloseFromRight = 10;
// The editor window's File button, in its client area.
constexpr POINT kEditorFileButton{28, 14};
// The equaliser in the prefix's plug-in scan folder and its window's title.
constexpr wchar_t kFenwa[] = L"C:\\Program Files\\Common Files\\VST2\\Fenwa.dll";
constexpr wchar_t kPluginWindowTitle[] = L"Fenwa - Equalised";

// The program on the demo project, the first start's question answered by
// a start of its own; the main window.
HWND StartOnTheDemo(PROCESS_INFORMATION& process) {
  if (GetFileAttributesW(ProgramSetupFile().c_str()) == INVALID_FILE_ATTRIBUTES && !FirstStartWritesTheSetup())
    return nullptr;
  const char* project = std::getenv("TARVIK_MANAGED_PROJECT");
  if (project == nullptr || !StartProgram({std::wstring(project, project + std::strlen(project))}, process))
    return nullptr;
  HWND window = WaitForMainWindow(process.dwProcessId);
  Sleep(3000);  // the project's page and the editor's first paint
  return window;
}

// xdotool's pointer at a point of the X window of the shown window whose
// title matches the pattern (a regular expression without spaces), relative
// to its client area (negative rows: the frame above), then the further
// commands.
bool PointerInWindowNamed(const std::wstring& pattern, int x, int y, const std::wstring& then) {
  return Xdotool(L"search --onlyvisible --name " + pattern + L" mousemove --window %1 " + std::to_wstring(x) + L" " +
                 std::to_wstring(y) + L" sleep 0.4 " + then);
}

int ClientWidth(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return int(client.right);
}

// A drag of the window's title bar by (120, 80); true once the window moved.
bool DragByTitleBar(HWND window, const std::wstring& pattern) {
  RECT before{};
  GetWindowRect(window, &before);
  if (!PointerInWindowNamed(pattern, 200, kTitleRow,
                            L"mousedown 1 sleep 0.3 mousemove_relative 60 40 sleep 0.3 mousemove_relative 60 40 "
                            L"sleep 0.4 mouseup 1"))
    return false;
  return WaitUntil([&] {
    RECT now{};
    GetWindowRect(window, &now);
    return now.left >= before.left + 80 && now.top >= before.top + 50;
  }, 10000);
}

// Openbox minimises a window together with the window it belongs to, and
// the main window's minimising hides the windows it owns.
bool MinimisedWithOrWithoutItsOwner(HWND window, HWND owner) {
  return WaitUntil([&] { return IsIconic(window) != FALSE || (IsIconic(owner) != FALSE && !IsWindowVisible(window)); },
                   10000);
}

bool ClickMenuBarAndCancel(DWORD processId, HWND window) {
  HWND menu = MenuOpenedByClickAt(processId, WindowMenuButton(window));
  if (menu == nullptr) return false;
  PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
  return WaitUntil([&] { return ShownMenu(processId) == nullptr; }, 3000);
}

struct DialogKeys {
  const char* name;
  int command;
  const wchar_t* title;  // none: the system's file dialog
  const wchar_t* keys;
};

TEST(ManagedWindowsInProgram, AltKeysNoControlTakesLeaveTheMenuBarAnsweringClicks) {
  if (std::getenv("TARVIK_MANAGED_WINDOWS") == nullptr) GTEST_SKIP() << "runs under openbox (run_managed_windows.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  PROCESS_INFORMATION process{};
  HWND window = StartOnTheDemo(process);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return ClickMenuBarAndCancel(process.dwProcessId, window); }, 30000))
      << "the menu bar answers a click before any dialog";
  ASSERT_TRUE(PressKeys(window, L"ctrl+a"));  // Adjust Timing works on the selected events
  Sleep(800);

  const DialogKeys cases[] = {
      {"Interfaces", 32777, L"Interfaces", L"alt+g"},
      {"Preferences", 32778, L"Preferences", L"alt+g"},
      {"Colors", 32779, L"Colors", L"alt+g"},
      {"Open Project", 32911, nullptr, L"alt+g"},
      {"Arrangement Properties", 32944, L"Arrangement Properties", L"alt+u alt+l"},
      {"Adjust Timing", 33218, L"Adjust Timing", L"alt+Return"},
  };
  for (const DialogKeys& c : cases) {
    SCOPED_TRACE(c.name);
    PostMessageW(window, WM_COMMAND, c.command, 0);
    HWND dialog = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (dialog = FindProcessWindow(process.dwProcessId, L"#32770", c.title)) != nullptr; },
                          20000))
        << "the dialog opens; the process shows:" << ShownWindowTitles(process.dwProcessId);
    // The keys go to the dialog once the window manager has made it the
    // active window: keys typed before then reach another window.
    EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == dialog; }, 10000)) << "the dialog is active";
    Sleep(800);
    ASSERT_TRUE(Xdotool(L"key --delay 300 " + std::wstring(c.keys) + L" Escape"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, 15000))
        << "Escape closes the dialog";
    Sleep(500);
    EXPECT_TRUE(ClickMenuBarAndCancel(process.dwProcessId, window)) << "the Window menu opens under a click";
  }

  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExitCode(process), 0);
}

TEST(ManagedWindowsInProgram, TheEditorWindowMovesClosesAndMinimisesByItsTitleBarAndClosesByItsFileMenu) {
  if (std::getenv("TARVIK_MANAGED_WINDOWS") == nullptr) GTEST_SKIP() << "runs under openbox (run_managed_windows.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  PROCESS_INFORMATION process{};
  HWND window = StartOnTheDemo(process);
  ASSERT_NE(window, nullptr);
  const auto openEditor = [&] {
    POINT at = kMelodyEvent;
    ClientToScreen(window, &at);
    HWND editor = nullptr;
    if (Xdotool(L"mousemove " + XdotoolPoint(at) + L" sleep 0.4 click --repeat 2 --delay 80 1"))
      WaitUntil([&] { return (editor = ShownWindowTitled(process.dwProcessId, window, kEditorTitle)) != nullptr; },
                15000);
    Sleep(1500);  // placed and activated by the window manager
    return editor;
  };

  const std::wstring pattern = kEditorTitlePattern;
  HWND editor = openEditor();
  ASSERT_NE(editor, nullptr) << "a double click on the event opens its editor window";
  EXPECT_TRUE(DragByTitleBar(editor, pattern)) << "a drag of the title bar moves the window";
  Sleep(800);

  ASSERT_TRUE(PointerInWindowNamed(pattern, ClientWidth(editor) - kCloseFromRight, kTitleRow, L"click 1"));
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(editor); }, 10000)) << "the title bar's close button hides it";

  editor = openEditor();
  ASSERT_NE(editor, nullptr) << "the editor window comes back";
  ASSERT_TRUE(PointerInWindowNamed(pattern, kEditorFileButton.x, kEditorFileButton.y, L"click 1"));
  HWND menu = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (menu = ShownMenu(process.dwProcessId)) != nullptr; }, 5000))
      << "the editor's File menu opens";
  Sleep(500);
  RECT items{};
  GetWindowRect(menu, &items);
  ASSERT_TRUE(ClickAt({items.left + 60, items.bottom - 12}));  // "Close Sequence Editor", the last item
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(editor); }, 10000)) << "File > Close hides the window";

  editor = openEditor();
  ASSERT_NE(editor, nullptr) << "the editor window comes back again";
  ASSERT_TRUE(PointerInWindowNamed(pattern, ClientWidth(editor) - kIconifyFromRight, kTitleRow, L"click 1"));
  EXPECT_TRUE(MinimisedWithOrWithoutItsOwner(editor, window)) << "the iconify button minimises it";

  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExitCode(process), 0);
}

TEST(ManagedWindowsInProgram, ThePluginWindowMovesAndClosesByItsTitleBar) {
  if (std::getenv("TARVIK_MANAGED_WINDOWS") == nullptr) GTEST_SKIP() << "runs under openbox (run_managed_windows.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_NE(GetFileAttributesW(kFenwa), INVALID_FILE_ATTRIBUTES) << "the scan folder holds the equaliser";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder());
  const std::wstring folder = UserDocumentsFolder() + L"\\Equalised";
  CreateDirectoryW(folder.c_str(), nullptr);
  const std::wstring project = folder + L"\\Equalised.tvk";
  // The track "Equalised" on an insert of the equaliser, its window open.
  ASSERT_TRUE(WritePluginTrackProject({project, L"Fenwa", kFenwa, kOwnEqualizerId, L"Equalised"}));
  {
    // No project of the tests before comes back.
    IniFile setup(ProgramSetupFile());
    ASSERT_TRUE(setup.SetValue("OpenProjects", "File1", ""));
  }

  PROCESS_INFORMATION process{};
  HWND window = StartProgramWithProject(process, project);
  ASSERT_NE(window, nullptr) << "the program opens the project";
  HWND plugin = WaitForProcessWindowTitled(process.dwProcessId, kPluginWindowTitle, 90000);
  ASSERT_NE(plugin, nullptr) << "the equaliser's window";
  Sleep(2000);
  const std::wstring pattern = L"^Fenwa.-.Equalised$";
  EXPECT_TRUE(DragByTitleBar(plugin, pattern)) << "a drag of the title bar moves the window";
  Sleep(800);

  ASSERT_TRUE(PointerInWindowNamed(pattern, ClientWidth(plugin) - kCloseFromRight, kTitleRow, L"click 1"));
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(plugin); }, 10000)) << "the title bar's close button hides it";
  {
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }
}

}  // namespace managed_windows_in_program
