// Tarvik.exe's Browser page as a user meets it (run by run_browser.sh in a
// fresh Wine prefix with a private PulseAudio server, which records the
// null sink's monitor): the setup names the null sink as the audio
// interface and the browser's folder, which holds a folder and a sound made
// by sox; the program starts with a project given on its command line. F7
// opens the Browser page with the focus in its file list, Down moves the
// caret onto the sound and Enter auditions it; the script hears it.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/setup/ini_file.h"
#include "core/text/utf8.h"
#include "tests/app/application/dialog_clicker_win32.h"
#include "tests/app/application/program_process_win32.h"
#include "tests/app/application/program_shots_win32.h"
#include "tests/app/application/tone_project_win32.h"
#include "tests/gui/windows/xdotool_win32.h"

namespace {

using namespace tarvik_test;

// The Browser page at the frame's left, at its stored width of 450 pixels,
// from the menu bar down.
constexpr Rect kBrowserArea{0, 0, 460, 360};

// The editor in the centre of the main window, and the help sidebar's
// place at its right.
constexpr Rect kCentreArea{480, 120, 500, 400};
constexpr Rect kRightArea{1100, 120, 300, 400};

void WriteBrowserSetup(const std::wstring& audioOutput, const std::wstring& folder, bool objectBrowser = false) {
  IniFile setup(ProgramSetupFile());
  if (objectBrowser) setup.SetValue("AppWindowBrowser", "ShowObjectBrowser", "1");
  setup.SetValue("Interfaces", "AudioInterfaceCount", "1");
  setup.SetValue("Interfaces", "AudioInterface1", "\"" + ToUtf8(audioOutput) + "\"");
  setup.SetValue("AppWindowBrowser", "PageOpen", "0");
  setup.SetValue("AppWindowBrowser", "FilePath", ToUtf8(folder));
  ASSERT_TRUE(setup.Save());
}

class BrowserInProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* folder = std::getenv("TARVIK_BROWSER_FOLDER");
    if (folder == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_browser.sh)";
    ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
    ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
    const std::wstring audioOutput = NullSinkOutput();
    ASSERT_FALSE(audioOutput.empty()) << "the PulseAudio null sink as an MME output";
    WriteBrowserSetup(audioOutput, FromUtf8(folder), WithObjectBrowser());
  }
  static bool WithObjectBrowser() {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    return name.find("ObjectBrowser") != std::string::npos;
  }
  void StartWithProject(const wchar_t* name) {
    const std::wstring projectPath = WriteToneProjectNamed(name);
    ASSERT_FALSE(projectPath.empty());
    ASSERT_TRUE(StartProgram({projectPath}, process));
    window = WaitForMainWindow(process.dwProcessId);
    ASSERT_NE(window, nullptr);
    Sleep(4000);  // the project's page, the editor and its first paint
  }
  // The area after the keys, once it settled.
  std::vector<std::uint8_t> AfterKeys(const wchar_t* keys, const Rect& area) {
    EXPECT_TRUE(PressKeys(window, keys)) << keys;
    Sleep(1500);
    return CaptureRect(window, area);
  }
  void TearDown() override {
    if (window == nullptr) return;
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }

  PROCESS_INFORMATION process{};
  HWND window = nullptr;
};

TEST_F(BrowserInProgram, F7OpensTheBrowserAndEnterAuditionsTheSoundUnderTheCaret) {
  const std::wstring projectPath = WriteToneProjectNamed(L"Browser Song");
  ASSERT_FALSE(projectPath.empty());
  ASSERT_TRUE(StartProgram({projectPath}, process));
  window = WaitForMainWindow(process.dwProcessId);
  ASSERT_NE(window, nullptr);
  Sleep(4000);  // the project's page, the editor and its first paint
  const std::vector<std::uint8_t> closed = CaptureRect(window, kBrowserArea);

  ASSERT_TRUE(PressKeys(window, L"F7"));
  Sleep(1000);
  EXPECT_NE(CaptureRect(window, kBrowserArea), closed) << "F7 opens the Browser page";
  // The folder's rows: "Drums" first, then the sound.
  ASSERT_TRUE(PressKeys(window, L"Down"));
  Sleep(1000);
  ExpectShotMatches(window, kBrowserArea, "browser_page");

  ASSERT_TRUE(PressKeys(window, L"Return"));
  Sleep(4000);  // the script records the null sink meanwhile
  ASSERT_TRUE(PressKeys(window, L"Escape"));
  Sleep(500);

  // The folder menu's Organize Favorites... (32849) opens the Setup menu's
  // Favorite Folders dialog.
  PostMessageW(window, WM_COMMAND, 32849, 0);
  HWND favorites = WaitForProcessWindowTitled(process.dwProcessId, L"Favorite Folders", 20000);
  ASSERT_NE(favorites, nullptr) << "Organize Favorites... opens the dialog";
  PostMessageW(favorites, WM_COMMAND, IDCANCEL, 0);
  for (int i = 0; i < 100 && FindProcessWindow(process.dwProcessId, nullptr, L"Favorite Folders") != nullptr; ++i)
    Sleep(100);
}

// The frame's keys on the main window: a digit picks the editor's n-th
// arrangement profile, Backspace goes back from the editor to the project's
// panels and on to the Start page, F1 opens or closes the help sidebar.
TEST_F(BrowserInProgram, FrameKeysPickProfilesGoBackAndToggleTheHelp) {
  StartWithProject(L"Keys Song");
  const std::vector<std::uint8_t> tracks = CaptureRect(window, kCentreArea);
  const std::vector<std::uint8_t> mixer = AfterKeys(L"3", kCentreArea);
  EXPECT_NE(mixer, tracks) << "3 picks the third arrangement profile (Mixer)";
  EXPECT_NE(AfterKeys(L"1", kCentreArea), mixer) << "1 picks the first again";
  const std::vector<std::uint8_t> editor = CaptureRect(window, kCentreArea);
  const std::vector<std::uint8_t> panels = AfterKeys(L"BackSpace", kCentreArea);
  EXPECT_NE(panels, editor) << "Backspace shows the project's panels";
  EXPECT_NE(AfterKeys(L"BackSpace", kCentreArea), panels) << "Backspace again shows the Start page";
  const std::vector<std::uint8_t> help = CaptureRect(window, kRightArea);
  EXPECT_NE(AfterKeys(L"F1", kRightArea), help) << "F1 toggles the help sidebar";
}

// With the object browser on, the Browser page lists the project's top
// level beside the files, and its keys browse into an object and back.
TEST_F(BrowserInProgram, TheObjectBrowserListsTheProjectBesideTheFiles) {
  StartWithProject(L"Objects Song");
  ASSERT_TRUE(PressKeys(window, L"F7"));
  Sleep(1500);
  const std::vector<std::uint8_t> project = ExpectShotMatches(window, kBrowserArea, "browser_page_objects");
  // F7 put the focus in the object browser: Shift+Enter browses into the
  // arrangement's row, Shift+Backspace comes back up.
  EXPECT_NE(AfterKeys(L"shift+Return", kBrowserArea), project) << "the header names the arrangement";
  EXPECT_EQ(AfterKeys(L"shift+BackSpace", kBrowserArea), project) << "back at the project's top level";
  // Ctrl+Enter opens the arrangement in an editor window of its own; it is
  // closed again so that the next start does not bring it back.
  ASSERT_TRUE(PressKeys(window, L"ctrl+Return"));
  HWND editor = nullptr;
  for (int i = 0; i < 50 && editor == nullptr; ++i, Sleep(100))
    editor = ShownWindowTitled(process.dwProcessId, window, L"Song");
  EXPECT_NE(editor, nullptr) << "an editor window titled with the arrangement's name";
  EXPECT_TRUE(CloseShownWindowTitled(process.dwProcessId, window, L"Song"));
}

}  // namespace
