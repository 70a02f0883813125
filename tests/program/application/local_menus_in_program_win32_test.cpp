// The editor's own menus in Tarvik.exe (run by run_local_menus.sh in a
// fresh Wine prefix): Open Project shows an arrangement in its editor,
// whose top toolbar starts with the File, Track, Edit and View buttons.
// Alt+V opens the View menu under its button; its Follow Play Cursor
// switches the profile's following on (the Tarvik.ini written at exit
// keeps it), its Customize Region sub-menu opens the Navigator pane's
// properties, and Alt+F, Alt+E and Alt+T open the other three menus.
// Customize Region on the top toolbar opens its properties, where
// removing the first element (the local menu bar) and OK leave the
// profile's toolbar without it. Before that, Customize Editor Profile
// opens the profile's properties, where a copy of the top toolbar is made
// and deleted again (the editor shows each at once: the deleted copy is the
// toolbar whose menu opened the dialog) and OK stores a new name. The main
// window's Editor Profiles command opens the list of profiles, where
// Insert new adds a profile the Tarvik.ini written at exit keeps.
// In the Editor profile the same sub-menu opens the Embedded Editor's
// properties, whose limits and title bar choice the Tarvik.ini written at
// exit keeps.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/setup/ini_file.h"
#include "tests/program/application/dialog_clicker_win32.h"
#include "tests/program/application/popup_menus_win32.h"
#include "tests/program/application/program_process_win32.h"
#include "tests/program/application/tone_project_win32.h"
#include "tests/gui/images/screen_shots_win32.h"
#include "tests/gui/windows/xdotool_win32.h"
#include "tests/support/wait_until.h"

namespace {

using namespace tarvik_test;

// From no selection Up selects the View menu's last item (Link Edit Cursor
// to Play Cursor); Follow Play Cursor is above it, Follow Focus Track above
// that and the Customize Region sub-menu above them, whose second item is
// the Navigator (the first is the toolbar).
// The View button of the top toolbar (main window client, 1600 x 1000).
constexpr POINT kViewButton{198, 62};
constexpr wchar_t kFollowPlayCursor[] = L"Up Up Return";
constexpr wchar_t kNavigatorProperties[] = L"Up Up Up Up Right Down Return";
constexpr wchar_t kToolbarProperties[] = L"Up Up Up Up Right Return";
constexpr wchar_t kProfileProperties[] = L"Up Up Up Up Up Return";
// In the Editor profile the Embedded Editor is the eleventh pane of the
// Customize Region sub-menu (toolbar, navigator, four rulers, two format
// lanes, toolbar, tracks).
constexpr wchar_t kEmbeddedEditorProperties[] = L"Up Up Up Up Right Down Down Down Down Down Down Down Down Down Down Return";
// The Embedded Editor Region Properties' fields.
constexpr int kMinimumHeightField = 2326;
constexpr int kMaximumHeightField = 2325;
constexpr int kTitleBarBox = 2327;

// Alt held while the letter goes down and up, as the editor reads it.
bool OpenMenuWithKeys(DWORD processId, HWND window, wchar_t letter) {
  SetForegroundWindow(window);
  if (!Xdotool(std::wstring(L"keydown alt sleep 0.2 key ") + letter + L" sleep 0.2 keyup alt")) return false;
  return WaitUntil([&] { return ShownPopupMenu(processId) != nullptr; }, 10000);
}

bool CloseMenu(DWORD processId) {
  return Xdotool(L"key Escape") && WaitUntil([&] { return ShownPopupMenu(processId) == nullptr; }, 10000);
}

std::string SetupText() {
  std::ifstream in(std::filesystem::path(ProgramSetupFile()), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

// A tone project of that name opened in the program; null when it failed.
HWND OpenToneSong(PROCESS_INFORMATION& process, const wchar_t* song, const char* windowShot) {
  const std::wstring projectPath = WriteToneProjectNamed(song);
  if (projectPath.empty()) return nullptr;
  return StartWithProjectOpen(process, projectPath, windowShot);
}

TEST(LocalMenusInProgram, TheViewMenuSwitchesFollowingAndOpensAPanesProperties) {
  if (std::getenv("TARVIK_LOCAL_MENUS") == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_local_menus.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  const std::size_t followingBefore = Count(SetupText(), "FollowPlayCursor=1");
  PROCESS_INFORMATION process{};
  HWND window = OpenToneSong(process, L"Menus Song", "local_menus_window");
  ASSERT_NE(window, nullptr) << "the program opens the project";
  const DWORD id = process.dwProcessId;

  // Alt+V opens the View menu as soon as the editor shows, and a click on
  // the View button opens it too.
  ASSERT_TRUE(OpenMenuWithKeys(id, window, L'v')) << "Alt+V opens the View menu";
  Sleep(500);
  ExpectMenuShot(id, "local_menus_view");
  ASSERT_TRUE(CloseMenu(id));
  ASSERT_TRUE(ClickInWindow(window, kViewButton));
  ASSERT_TRUE(WaitUntil([&] { return ShownPopupMenu(id) != nullptr; }, 10000)) << "the View button opens its menu";
  Sleep(500);
  ASSERT_TRUE(Xdotool(std::wstring(L"key --delay 150 ") + kFollowPlayCursor));
  EXPECT_TRUE(WaitUntil([&] { return ShownPopupMenu(id) == nullptr; }, 10000));

  ASSERT_TRUE(OpenMenuWithKeys(id, window, L'v'));
  Sleep(500);
  ASSERT_TRUE(Xdotool(std::wstring(L"key --delay 150 ") + kNavigatorProperties));
  HWND dialog = WaitForProcessWindowTitled(id, L"Navigator Region Properties");
  ASSERT_NE(dialog, nullptr) << "Customize Region opens the pane's properties";
  PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }, 10000));

  for (const wchar_t letter : {L'f', L'e', L't'}) {
    EXPECT_TRUE(OpenMenuWithKeys(id, window, letter)) << "Alt opens a menu with " << static_cast<char>(letter);
    Sleep(300);
    EXPECT_TRUE(CloseMenu(id));
  }

  {
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, id);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }
  EXPECT_EQ(Count(SetupText(), "FollowPlayCursor=1"), followingBefore + 1)
      << "the editor's profile follows the play cursor from now on";
}

TEST(LocalMenusInProgram, TheEmbeddedEditorsPropertiesKeepItsHeightsInsideTheLimits) {
  if (std::getenv("TARVIK_LOCAL_MENUS") == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_local_menus.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  std::string profileBefore;
  {
    // The arrangement editor in the Editor profile, which holds the pane.
    IniFile setup(ProgramSetupFile());
    profileBefore = setup.GetValue("AppWindow", "ArrangementProfileNo").value_or("0");
    setup.SetValue("AppWindow", "ArrangementProfileNo", "1");
    ASSERT_TRUE(setup.Save());
  }
  PROCESS_INFORMATION process{};
  HWND window = OpenToneSong(process, L"Embedded Song", "embedded_properties_window");
  ASSERT_NE(window, nullptr) << "the program opens the project";
  const DWORD id = process.dwProcessId;

  ASSERT_TRUE(OpenMenuWithKeys(id, window, L'v'));
  Sleep(500);
  ASSERT_TRUE(Xdotool(std::wstring(L"key --delay 150 ") + kEmbeddedEditorProperties));
  HWND dialog = WaitForProcessWindowTitled(id, L"Embedded Editor Region Properties");
  ASSERT_NE(dialog, nullptr) << "Customize Region opens the pane's properties";
  // The first field has the focus with its text selected.
  ASSERT_TRUE(PressKeys(dialog, L"3 0 0 Tab 2 0 0"));
  ASSERT_TRUE(WaitUntil([&] { return ForeignControlText(GetDlgItem(dialog, kMaximumHeightField)) == L"200"; }, 10000))
      << ForeignControlText(GetDlgItem(dialog, kMinimumHeightField)) << " / "
      << ForeignControlText(GetDlgItem(dialog, kMaximumHeightField));
  EXPECT_EQ(ForeignControlText(GetDlgItem(dialog, kMinimumHeightField)), L"300");
  // Tab on to the title bar box, and Space takes its check away.
  ASSERT_TRUE(PressKeys(dialog, L"Tab space"));
  EXPECT_TRUE(WaitUntil([&] { return SendMessageW(GetDlgItem(dialog, kTitleBarBox), BM_GETCHECK, 0, 0) == BST_UNCHECKED; }, 10000));
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }, 10000));

  {
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, id);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }
  IniFile setup(ProgramSetupFile());
  EXPECT_EQ(setup.GetValue("Editor2Region16", "RegionType").value_or(""), "EmbeddedEditor");
  // The maximum below the minimum became the minimum and the last height
  // lies between them: one fixed height.
  EXPECT_EQ(setup.GetValue("Editor2Region16", "Height").value_or(""), "300");
  EXPECT_EQ(setup.GetValue("Editor2Region16", "TitleBar").value_or(""), "0");
  // The later runs edit the arrangement editor's own profile again.
  setup.SetValue("AppWindow", "ArrangementProfileNo", profileBefore);
  EXPECT_TRUE(setup.Save());
}

// A list and the buttons of one of the program's dialogs, driven from here.
struct ProgramDialogList {
  ProgramDialogList(HWND window, int listId) : dialog(window), list(GetDlgItem(window, listId)) {}

  LRESULT Rows() const { return SendMessageW(list, LB_GETCOUNT, 0, 0); }
  bool Filled() const { return WaitUntil([&] { return Rows() > 1; }, 10000); }
  std::wstring RowText(int row) const {
    wchar_t text[128] = {};
    if (SendMessageW(list, LB_GETTEXTLEN, row, 0) < 128) SendMessageW(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text));
    return text;
  }
  // Clicks the button and waits until the list holds that many rows.
  bool ClickFor(int button, LRESULT rows) const {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
    return WaitUntil([&] { return Rows() == rows; }, 10000);
  }
  bool Accept() const {
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    return WaitUntil([&] { return !IsWindow(dialog); }, 10000);
  }

  HWND dialog;
  HWND list;
};

// Tarvik.exe showing a new tone project in its editor; null when it does not.
HWND StartWithNewProject(const wchar_t* name, const char* shotName, PROCESS_INFORMATION& process) {
  const std::wstring projectPath = WriteToneProjectNamed(name);
  return projectPath.empty() ? nullptr : StartWithProjectOpen(process, projectPath, shotName);
}

// Closes the program without saving the project; true when it ended well
// (having written its Tarvik.ini).
bool ExitWithoutSaving(PROCESS_INFORMATION& process, HWND window) {
  DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
  PostMessageW(window, WM_CLOSE, 0, 0);
  return WaitForExitCode(process, 60000) == 0;
}

// Opens the View menu with Alt+V and picks an item with the keys.
bool ChooseFromViewMenu(DWORD processId, HWND window, const wchar_t* keys) {
  if (!OpenMenuWithKeys(processId, window, L'v')) return false;
  Sleep(500);
  return Xdotool(std::wstring(L"key --delay 150 ") + keys);
}

TEST(LocalMenusInProgram, CustomizeEditorProfileEditsTheRegionsAndTheName) {
  if (std::getenv("TARVIK_LOCAL_MENUS") == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_local_menus.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  ASSERT_EQ(Count(SetupText(), "Name=Renamed Tracks"), 0u);
  PROCESS_INFORMATION process{};
  HWND window = StartWithNewProject(L"Profile Song", "local_menus_profile_window", process);
  ASSERT_NE(window, nullptr) << "the program opens the project";

  ASSERT_TRUE(ChooseFromViewMenu(process.dwProcessId, window, kProfileProperties));
  HWND dialog = WaitForProcessWindowTitled(process.dwProcessId, L"Editor Profile Properties");
  ASSERT_NE(dialog, nullptr) << "Customize Editor Profile opens the profile's properties";
  const ProgramDialogList regions(dialog, 2611);
  ASSERT_TRUE(regions.Filled());
  const LRESULT rows = regions.Rows();
  EXPECT_EQ(regions.RowText(0).rfind(L"Toolbar", 0), 0u) << "the top region is a toolbar";
  EXPECT_TRUE(regions.ClickFor(2608, rows + 1)) << "Copy puts a copy of the toolbar above it";
  Sleep(500);
  EXPECT_TRUE(regions.ClickFor(2609, rows)) << "Delete takes the copy, the editor's top toolbar, out again";
  SendMessageW(GetDlgItem(dialog, 2614), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Renamed Tracks"));
  EXPECT_TRUE(regions.Accept());

  EXPECT_TRUE(ExitWithoutSaving(process, window));
  EXPECT_EQ(Count(SetupText(), "Name=Renamed Tracks"), 1u) << "OK renames the editor's profile";
}

TEST(LocalMenusInProgram, TheTopToolbarsPropertiesRemoveItsFirstElement) {
  if (std::getenv("TARVIK_LOCAL_MENUS") == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_local_menus.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  const std::size_t menuBarsBefore = Count(SetupText(), "Element1=LocalMenuBar");
  ASSERT_GT(menuBarsBefore, 0u);
  PROCESS_INFORMATION process{};
  HWND window = StartWithNewProject(L"Toolbar Song", "local_menus_toolbar_window", process);
  ASSERT_NE(window, nullptr) << "the program opens the project";

  ASSERT_TRUE(ChooseFromViewMenu(process.dwProcessId, window, kToolbarProperties));
  HWND dialog = WaitForProcessWindowTitled(process.dwProcessId, L"Toolbar Region Properties");
  ASSERT_NE(dialog, nullptr) << "Customize Region opens the toolbar's properties";
  const ProgramDialogList layout(dialog, 2817);
  ASSERT_TRUE(layout.Filled());
  EXPECT_GT(SendMessageW(layout.list, LB_GETSEL, 0, 0), 0) << "the first element is selected";
  EXPECT_TRUE(layout.ClickFor(2815, layout.Rows() - 1)) << "Remove takes the selected element out";
  EXPECT_TRUE(layout.Accept());

  EXPECT_TRUE(ExitWithoutSaving(process, window));
  EXPECT_EQ(Count(SetupText(), "Element1=LocalMenuBar"), menuBarsBefore - 1)
      << "the profile's top toolbar starts without the local menu bar";
}

TEST(LocalMenusInProgram, TheEditorProfilesCommandAddsAProfile) {
  if (std::getenv("TARVIK_LOCAL_MENUS") == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_local_menus.sh)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  const std::size_t newBefore = Count(SetupText(), "Name=New profile");
  PROCESS_INFORMATION process{};
  HWND window = StartWithNewProject(L"Profiles Song", "local_menus_profiles_window", process);
  ASSERT_NE(window, nullptr) << "the program opens the project";

  constexpr int kEditorProfilesCommand = 32781;
  PostMessageW(window, WM_COMMAND, kEditorProfilesCommand, 0);
  HWND dialog = WaitForProcessWindowTitled(process.dwProcessId, L"Editor Profiles");
  ASSERT_NE(dialog, nullptr) << "Setup > Editor Profiles opens the list of profiles";
  const ProgramDialogList profiles(dialog, 2573);
  ASSERT_TRUE(profiles.Filled());
  EXPECT_TRUE(profiles.ClickFor(2572, profiles.Rows() + 1)) << "Insert new adds a row";
  EXPECT_TRUE(profiles.Accept());

  EXPECT_TRUE(ExitWithoutSaving(process, window));
  EXPECT_EQ(Count(SetupText(), "Name=New profile"), newBefore + 1) << "the new profile is kept";
}

}  // namespace
