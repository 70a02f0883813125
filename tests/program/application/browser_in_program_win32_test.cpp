// Tarvik.exe's Browser page as a user meets it (run by run_browser.sh in a
// fresh Wine prefix with a private PulseAudio server, which records the
// null sink's monitor): the setup names the null sink as the audio
// interface and the browser's folder, which holds a folder and a sound made
// by sox; the program starts with a project given on its command line. F7
// opens the Browser page with the focus in its file list, Down moves the
// caret onto the sound and Enter auditions it; the script hears it. The
// path bar of the file browser's header takes the pointer and clicks.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/setup/ini_file.h"
#include "core/text/utf8.h"
#include "tests/program/application/dialog_clicker_win32.h"
#include "tests/program/application/preferences_pages_win32.h"
#include "tests/program/application/program_process_win32.h"
#include "tests/program/application/program_shots_win32.h"
#include "tests/program/application/tone_project_win32.h"
#include "tests/gui/windows/xdotool_win32.h"

namespace {

using namespace tarvik_test;

// The Preferences dialog's Appearance page and its button roundness, and
// the Browser page's rows of buttons: its header row and the file
// browser's header with the menu button, above the list's focus frame.
constexpr int kAppearanceTab = 6;
constexpr int kButtonRoundness = 2462;
constexpr Rect kButtonRows{0, 44, 460, 68};

// The Browser page at the frame's left, at its stored width of 450 pixels,
// from the menu bar down.
constexpr Rect kBrowserArea{0, 0, 460, 360};
// The object browser's row of the project's arrangement, on its icon.
constexpr LONG kArrangementRowX = 45;
constexpr LONG kArrangementRowY = 126;

// The file browser's path bar, its header's middle: "C:\Browse\Drums" from
// x = 51, "C:\" about 20 pixels wide, "C:\Browse" about 65.
constexpr int kPathBarY = 98;
constexpr int kOnBrowse = 90;
constexpr int kBesideTheAncestors = 300;

// The object browser's header with the folder "Song" after its icon and
// its stickie-note mark, and the splitter right of the object browser.
constexpr POINT kSongNoteMark{78, kPathBarY};
constexpr POINT kSplitter{207, 200};

// The first folder of the floating Browser window's file list, right of
// its object browser.
constexpr POINT kFloatingFirstFolder{320, 78};
constexpr int kFloatingRowsBottom = 126;
// Its object browser's header, which names the project shown.
constexpr Rect kFloatingObjectHeader{0, 36, 205, 28};

// The editor in the centre of the main window, and the help sidebar's
// place at its right.
constexpr Rect kCentreArea{480, 120, 500, 400};
constexpr Rect kRightArea{1100, 120, 300, 400};

void WriteBrowserSetup(const std::wstring& audioOutput, const std::wstring& folder, bool objectBrowser = false) {
  IniFile setup(ProgramSetupFile());
  setup.SetValue("AppWindowBrowser", "ShowObjectBrowser", objectBrowser ? "1" : "0");
  setup.SetValue("AppWindowBrowser", "StickieNotes", "0");
  setup.SetValue("AppWindowBrowser", "AuditionOnFocusTrack", "1");
  setup.SetValue("Interfaces", "AudioInterfaceCount", "1");
  setup.SetValue("Interfaces", "AudioInterface1", "\"" + ToUtf8(audioOutput) + "\"");
  setup.SetValue("AppWindowBrowser", "PageOpen", "0");
  setup.SetValue("AppWindowBrowser", "FilePath", ToUtf8(folder));
  // Each run starts with the built button roundness, whatever an earlier
  // run of the prefix chose in the Preferences dialog.
  setup.SetValue("Appearance", "ButtonRoundness", "20");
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
  void StartWithProject(const wchar_t* name, bool automationLane = false) {
    const std::wstring projectPath = WriteToneProjectNamed(name, false, {}, automationLane);
    ASSERT_FALSE(projectPath.empty());
    ASSERT_TRUE(StartProgram({projectPath}, process));
    window = WaitForMainWindow(process.dwProcessId);
    ASSERT_NE(window, nullptr);
    Sleep(4000);  // the project's page, the editor and its first paint
    ASSERT_TRUE(WaitUntilSteady(window, kBrowserArea, 30000)) << "the main window settles";
  }
  // F7 opens the Browser page; its picture once it settled.
  void OpenBrowserPage(std::vector<std::uint8_t>& page) {
    const std::vector<std::uint8_t> closed = CaptureRect(window, kBrowserArea);
    ASSERT_TRUE(PressKeys(window, L"F7"));
    ASSERT_TRUE(WaitForChange(closed, kBrowserArea, "f7")) << "F7 opens the Browser page";
    ASSERT_TRUE(WaitUntilSteady(window, kBrowserArea, 20000));
    page = CaptureRect(window, kBrowserArea);
  }
  // The page opens with the focus in its file list, whose rows are
  // "Drums", then the sound; Down moves the caret onto the sound.
  void OpenTheBrowserOnTheSound() {
    std::vector<std::uint8_t> open;
    ASSERT_NO_FATAL_FAILURE(OpenBrowserPage(open));
    ASSERT_TRUE(PressKeys(window, L"Down"));
    ASSERT_TRUE(WaitForChange(open, kBrowserArea, "down")) << "Down moves the caret onto the sound";
  }
  // Enter auditions the caret's sound while the script records the null
  // sink; Esc stops it.
  void AuditionTheCaretsSound() {
    ASSERT_TRUE(PressKeys(window, L"Return"));
    Sleep(4000);
    ASSERT_TRUE(PressKeys(window, L"Escape"));
    Sleep(500);
  }
  // The area after the keys, once it settled.
  std::vector<std::uint8_t> AfterKeys(const wchar_t* keys, const Rect& area) {
    EXPECT_TRUE(PressKeys(window, keys)) << keys;
    Sleep(1500);
    EXPECT_TRUE(WaitUntilSteady(window, area, 20000)) << keys;
    return CaptureRect(window, area);
  }
  // Waits until the area differs from the picture before; false (with the
  // last picture kept when asked for) when it never does.
  bool WaitForChange(const std::vector<std::uint8_t>& before, const Rect& area, const char* what,
                     DWORD timeoutMs = 30000) {
    return WaitForChange(window, before, area, what, timeoutMs);
  }
  // The same in another of the program's windows.
  static bool WaitForChange(HWND in, const std::vector<std::uint8_t>& before, const Rect& area, const char* what,
                            DWORD timeoutMs = 30000) {
    for (const ULONGLONG end = GetTickCount64() + timeoutMs; GetTickCount64() < end; Sleep(250))
      if (CaptureRect(in, area) != before) return true;
    if (const char* failed = std::getenv("TARVIK_FAILED_SHOTS"))
      WriteShotBmp(std::string(failed) + "\\unchanged_" + what + ".bmp", {area.width, area.height},
                   CaptureRect(in, area));
    return false;
  }
  // The titles of the program's shown windows other than the main window.
  std::wstring OtherWindowTitles() const {
    std::wstring titles;
    for (HWND w = GetTopWindow(nullptr); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
      DWORD owner = 0;
      GetWindowThreadProcessId(w, &owner);
      wchar_t title[128]{};
      if (owner == process.dwProcessId && w != window && IsWindowVisible(w) && GetWindowTextW(w, title, 128) > 0)
        titles += std::wstring(L"\"") + title + L"\" ";
    }
    return titles;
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
  StartWithProject(L"Browser Song");
  if (HasFatalFailure()) return;
  OpenTheBrowserOnTheSound();
  if (HasFatalFailure()) return;
  ExpectShotMatches(window, kBrowserArea, "browser_page");
  AuditionTheCaretsSound();
  if (HasFatalFailure()) return;

  // The folder menu's Organize Favorites... (32849) opens the Setup menu's
  // Favorite Folders dialog.
  PostMessageW(window, WM_COMMAND, 32849, 0);
  HWND favorites = WaitForProcessWindowTitled(process.dwProcessId, L"Favorite Folders", 20000);
  ASSERT_NE(favorites, nullptr) << "Organize Favorites... opens the dialog";
  PostMessageW(favorites, WM_COMMAND, IDCANCEL, 0);
  for (int i = 0; i < 100 && FindProcessWindow(process.dwProcessId, nullptr, L"Favorite Folders") != nullptr; ++i)
    Sleep(100);
}

// A sound copied into the shown folder while the page is closed is listed
// when F7 opens the page again; once deleted, it is gone at the next
// opening.
TEST_F(BrowserInProgram, ThePageOpenedAgainListsASoundCopiedInMeanwhile) {
  StartWithProject(L"Browser Copy Song");
  if (HasFatalFailure()) return;
  std::vector<std::uint8_t> before;
  ASSERT_NO_FATAL_FAILURE(OpenBrowserPage(before));
  ASSERT_TRUE(PressKeys(window, L"F7"));
  ASSERT_TRUE(WaitForChange(before, kBrowserArea, "f7_closes")) << "F7 closes the page";
  const std::wstring folder = FromUtf8(std::getenv("TARVIK_BROWSER_FOLDER"));
  const std::wstring copy = folder + L"\\Beep Copy.wav";
  ASSERT_TRUE(CopyFileW((folder + L"\\Beep.wav").c_str(), copy.c_str(), TRUE));
  std::vector<std::uint8_t> again;
  ASSERT_NO_FATAL_FAILURE(OpenBrowserPage(again));
  const bool listed = again != before;
  DeleteFileW(copy.c_str());
  EXPECT_TRUE(listed) << "the copied sound is a row more";
  ASSERT_TRUE(PressKeys(window, L"F7"));
  ASSERT_TRUE(WaitForChange(again, kBrowserArea, "f7_closes_again"));
  std::vector<std::uint8_t> last;
  ASSERT_NO_FATAL_FAILURE(OpenBrowserPage(last));
  EXPECT_EQ(last, before) << "the deleted copy is gone";
}

// With "Audition on Focus Track" off in the setup, Enter on the sound
// auditions it through the project's first automation lane, "Synth Lane"
// (run_browser.sh records this test on its own); the setting is written
// back as it was read. Tab and Shift+Tab then go out to the editor and back.
TEST_F(BrowserInProgram, OffTheFocusTrackEnterAuditionsTheSoundOnTheFirstAutomationLane) {
  {
    IniFile setup(ProgramSetupFile());
    setup.SetValue("AppWindowBrowser", "AuditionOnFocusTrack", "0");
    ASSERT_TRUE(setup.Save());
  }
  StartWithProject(L"Lane Song", true);
  if (HasFatalFailure()) return;
  OpenTheBrowserOnTheSound();
  if (HasFatalFailure()) return;
  AuditionTheCaretsSound();
  if (HasFatalFailure()) return;

  // Tab leaves the page for the editor's first region that takes the
  // focus (the file list loses its focus frame); Shift+Tab from there
  // comes back to the file list.
  ASSERT_TRUE(WaitUntilSteady(window, kBrowserArea, 20000));
  const std::vector<std::uint8_t> focused = CaptureRect(window, kBrowserArea);
  ASSERT_TRUE(PressKeys(window, L"Tab"));
  ASSERT_TRUE(WaitForChange(focused, kBrowserArea, "tab")) << "Tab takes the focus out of the file list";
  ASSERT_TRUE(PressKeys(window, L"shift+Tab"));
  bool back = false;
  for (const ULONGLONG end = GetTickCount64() + 20000; !back && GetTickCount64() < end; Sleep(250))
    back = CaptureRect(window, kBrowserArea) == focused;
  EXPECT_TRUE(back) << "Shift+Tab brings the focus back to the file list";

  DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  window = nullptr;
  IniFile setup(ProgramSetupFile());
  EXPECT_EQ(setup.GetValue("AppWindowBrowser", "AuditionOnFocusTrack").value_or(""), "0");
  setup.DiscardChanges();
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
  const std::vector<std::uint8_t> closed = CaptureRect(window, kBrowserArea);
  ASSERT_TRUE(PressKeys(window, L"F7"));
  Sleep(1500);
  ASSERT_TRUE(WaitForChange(closed, kBrowserArea, "f7")) << "F7 opens the Browser page";
  ASSERT_TRUE(WaitUntilSteady(window, kBrowserArea, 20000));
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

// A right click on the arrangement's row selects it and opens the row
// menu; Insert New Object > New Arrangement, named in its properties, puts
// the new arrangement after the selected one at the project's top level,
// not inside it.
TEST_F(BrowserInProgram, TheObjectBrowsersNewArrangementGoesBesideTheSelectedOne) {
  StartWithProject(L"Objects Song");
  const std::vector<std::uint8_t> closed = CaptureRect(window, kBrowserArea);
  ASSERT_TRUE(PressKeys(window, L"F7"));
  Sleep(1500);
  ASSERT_TRUE(WaitForChange(closed, kBrowserArea, "f7")) << "F7 opens the Browser page";
  ASSERT_TRUE(WaitUntilSteady(window, kBrowserArea, 20000));
  POINT row{kArrangementRowX, kArrangementRowY};
  ClientToScreen(window, &row);
  ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(row) + L" sleep 0.3 click 3"));
  Sleep(1000);
  // Go To Folder, Open Editor in Window, Insert New Object; in it New
  // Folder, then New Arrangement.
  ASSERT_TRUE(Xdotool(L"key --delay 300 Down Down Down Right Down Return"));
  HWND dialog = WaitForProcessWindowTitled(process.dwProcessId, L"New Arrangement", 20000);
  ASSERT_NE(dialog, nullptr) << "the new arrangement's properties; shown: " << ToUtf8(OtherWindowTitles());
  ASSERT_TRUE(ClickInWindow(dialog, CentreIn(dialog, GetDlgItem(dialog, IDOK))));
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, 20000)) << "OK closes it";
  ASSERT_TRUE(WaitUntilSteady(window, kBrowserArea, 20000));
  ExpectShotMatches(window, kBrowserArea, "browser_page_new_arrangement");
}

// The file browser's header names the shown folder C:\Browse\Drums:
// pointing at "C:\Browse" lights that part, a click shows C:\Browse (Drums
// closed again), and a double click beside the ancestors' text opens the
// folder dialog.
TEST_F(BrowserInProgram, ThePathBarGoesUpToTheFolderClicked) {
  {
    IniFile setup(ProgramSetupFile());
    setup.SetValue("AppWindowBrowser", "FilePath", std::string(std::getenv("TARVIK_BROWSER_FOLDER")) + "\\Drums");
    ASSERT_TRUE(setup.Save());
  }
  StartWithProject(L"Path Song");
  std::vector<std::uint8_t> before;
  ASSERT_NO_FATAL_FAILURE(OpenBrowserPage(before));

  POINT onBrowse{kOnBrowse, kPathBarY};
  ClientToScreen(window, &onBrowse);
  ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(onBrowse)));
  ASSERT_TRUE(WaitForChange(before, kBrowserArea, "hover")) << "pointing lights \"C:\\Browse\"";
  before = ExpectShotMatches(window, kBrowserArea, "browser_path_bar_hover");

  ASSERT_TRUE(ClickInWindow(window, {kOnBrowse, kPathBarY}));
  ASSERT_TRUE(WaitForChange(before, kBrowserArea, "click")) << "the click shows C:\\Browse";
  before = ExpectShotMatches(window, kBrowserArea, "browser_path_bar_up");

  POINT beside{kBesideTheAncestors, kPathBarY};
  ClientToScreen(window, &beside);
  ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(beside) + L" sleep 0.3 click --repeat 2 --delay 80 1"));
  HWND dialog = nullptr;
  for (const ULONGLONG end = GetTickCount64() + 30000; dialog == nullptr && GetTickCount64() < end; Sleep(200))
    for (HWND w = GetTopWindow(nullptr); w != nullptr && dialog == nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
      DWORD owner = 0;
      GetWindowThreadProcessId(w, &owner);
      if (owner == process.dwProcessId && w != window && IsWindowVisible(w) && GetWindowTextLengthW(w) > 0)
        dialog = w;
    }
  ASSERT_NE(dialog, nullptr) << "the double click opens the folder dialog; shown: " << ToUtf8(OtherWindowTitles());
  PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  for (int i = 0; i < 100 && IsWindow(dialog) && IsWindowVisible(dialog); ++i) Sleep(100);
  EXPECT_FALSE(IsWindow(dialog) && IsWindowVisible(dialog)) << "cancelled";
}

// With the stickie-note marks on, the object browser's header shows the
// mark after the name of a folder that has a note, and a click on it opens
// the note's window. The splitter is lit while it is dragged, and a right
// press during the drag puts the old width back.
TEST_F(BrowserInProgram, TheObjectBrowsersNoteMarkOpensTheNoteAndTheSplitterLightsWhileDragged) {
  {
    IniFile setup(ProgramSetupFile());
    setup.SetValue("AppWindowBrowser", "StickieNotes", "1");
    ASSERT_TRUE(setup.Save());
  }
  const std::wstring projectPath = WriteToneProjectNamed(L"Note Song", false, L"Count in twice");
  ASSERT_FALSE(projectPath.empty());
  ASSERT_TRUE(StartProgram({projectPath}, process));
  window = WaitForMainWindow(process.dwProcessId);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(WaitUntilPainted(window, kBrowserArea, 30000));
  ASSERT_TRUE(WaitUntilSteady(window, kBrowserArea, 30000));
  std::vector<std::uint8_t> before;
  ASSERT_NO_FATAL_FAILURE(OpenBrowserPage(before));
  // The focus is in the object browser: Shift+Enter browses into "Song".
  ASSERT_TRUE(PressKeys(window, L"shift+Return"));
  ASSERT_TRUE(WaitForChange(before, kBrowserArea, "song")) << "the header names the arrangement";
  ASSERT_TRUE(WaitUntilSteady(window, kBrowserArea, 20000));
  before = ExpectShotMatches(window, kBrowserArea, "browser_header_note_mark");

  ASSERT_TRUE(ClickInWindow(window, kSongNoteMark));
  HWND note = nullptr;
  for (const ULONGLONG end = GetTickCount64() + 30000; note == nullptr && GetTickCount64() < end; Sleep(200))
    note = ShownWindowTitled(process.dwProcessId, window, L"Song");
  ASSERT_NE(note, nullptr) << "the mark opens the note's window; shown: " << ToUtf8(OtherWindowTitles());
  EXPECT_TRUE(CloseShownWindowTitled(process.dwProcessId, window, L"Song"));
  ASSERT_TRUE(WaitUntilSteady(window, kBrowserArea, 20000));
  before = CaptureRect(window, kBrowserArea);

  POINT from = kSplitter;
  ClientToScreen(window, &from);
  ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(from) + L" sleep 0.3 mousedown 1 sleep 0.2 mousemove " +
                      std::to_wstring(from.x + 40) + L" " + std::to_wstring(from.y)));
  ASSERT_TRUE(WaitForChange(before, kBrowserArea, "drag")) << "the drag moves the splitter";
  ExpectShotMatches(window, kBrowserArea, "browser_splitter_dragged");
  ASSERT_TRUE(Xdotool(L"click 3 sleep 0.3 mouseup 1"));
  ASSERT_TRUE(WaitUntilSteady(window, kBrowserArea, 20000));
  EXPECT_EQ(CaptureRect(window, kBrowserArea), before) << "the right press put the width back";
}

// With the Browser page open, the Preferences dialog's Appearance page
// sets the button roundness to 100: after OK the page's buttons are drawn
// round, their rounded ends wider by B × 100 / 700 pixels.
TEST_F(BrowserInProgram, TheButtonRoundnessOfThePreferencesRoundsTheBrowsersButtons) {
  StartWithProject(L"Round Song");
  std::vector<std::uint8_t> before;
  ASSERT_NO_FATAL_FAILURE(OpenBrowserPage(before));

  HWND dialog = OpenPreferencesDialog(window, process.dwProcessId);
  ASSERT_NE(dialog, nullptr) << "Setup > Preferences... opens the dialog";
  std::string why;
  HWND roundness = ShowPreferencesTab(dialog, kAppearanceTab, kButtonRoundness, why);
  ASSERT_NE(roundness, nullptr) << "the Appearance page shows the button roundness: " << why;
  ASSERT_TRUE(TypeIntoField(dialog, roundness, L"100", why)) << why;
  ASSERT_TRUE(ClickInWindow(dialog, CentreIn(dialog, GetDlgItem(dialog, IDOK))));
  for (const ULONGLONG end = GetTickCount64() + 20000;
       FindProcessWindow(process.dwProcessId, nullptr, L"Preferences") != nullptr && GetTickCount64() < end;)
    Sleep(100);
  ASSERT_EQ(FindProcessWindow(process.dwProcessId, nullptr, L"Preferences"), nullptr) << "OK closes the dialog";

  ASSERT_TRUE(WaitForChange(before, kBrowserArea, "roundness")) << "the buttons are drawn anew";
  ASSERT_TRUE(WaitUntilSteady(window, kBrowserArea, 20000));
  ExpectShotMatches(window, kButtonRows, "browser_page_round_buttons");
}

// The Window menu's Browser (32793) opens the floating Browser window at
// the Documents folder, whose first folder holds the project and its sound.
// Without a frame of its own the window works with the main window's: its
// object browser lists the project, its file browser marks the project's
// sound as used, and Enter auditions the sound through the project (the
// script records this test on its own). Closed with the program, the
// window's section keeps the page's keys, and the next start brings the
// window back following the project again (run last: every later start in
// this prefix would bring the window back).
TEST_F(BrowserInProgram, TheWindowMenusBrowserWindowWorksWithTheMainWindowsProject) {
  StartWithProject(L"A Floating Song");
  if (HasFatalFailure()) return;
  PostMessageW(window, WM_COMMAND, 32793, 0);
  HWND browser = WaitForProcessWindowTitled(process.dwProcessId, L"Browser", 30000);
  ASSERT_NE(browser, nullptr) << "32793 opens the Browser window";
  RECT client{};
  GetClientRect(browser, &client);
  const Rect area{0, 0, int(client.right), int(client.bottom)};
  ASSERT_TRUE(WaitUntilPainted(browser, area, 30000));
  ASSERT_TRUE(WaitUntilSteady(browser, area, 30000)) << "the Browser window settles";
  // A click on the file list's first folder puts the focus there; Right
  // opens it and Down twice passes the project file to its sound.
  const std::vector<std::uint8_t> opened = CaptureRect(browser, area);
  ASSERT_TRUE(ClickInWindow(browser, kFloatingFirstFolder));
  ASSERT_TRUE(WaitForChange(browser, opened, area, "browser_window_click")) << "the click picks the folder";
  ASSERT_TRUE(WaitUntilSteady(browser, area, 20000));
  const std::vector<std::uint8_t> picked = CaptureRect(browser, area);
  ASSERT_TRUE(PressKeys(browser, L"Right Down Down"));
  ASSERT_TRUE(WaitForChange(browser, picked, area, "browser_window_keys")) << "the keys reach the file list";
  ASSERT_TRUE(WaitUntilSteady(browser, area, 20000));
  // The header and the rows down to the sound: the folders after the
  // first are those of the run's other tests.
  const std::vector<std::uint8_t> header = CaptureRect(browser, kFloatingObjectHeader);
  ExpectShotMatches(browser, {0, 0, area.width, kFloatingRowsBottom}, "browser_window");
  ASSERT_TRUE(PressKeys(browser, L"Return"));
  Sleep(4000);
  ASSERT_TRUE(PressKeys(browser, L"Escape"));
  Sleep(500);

  DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  window = nullptr;
  IniFile setup(ProgramSetupFile());
  std::string section;
  for (int n = 1; n < 20 && section.empty(); ++n)
    if (setup.GetValue("Window" + std::to_string(n), "WindowType").value_or("") == "Browser")
      section = "Window" + std::to_string(n);
  ASSERT_FALSE(section.empty()) << "the layout keeps the Browser window";
  EXPECT_TRUE(setup.GetValue(section, "FilePath").has_value()) << "the page's folder in the window's section";
  EXPECT_EQ(setup.GetValue(section, "ShowObjectBrowser").value_or(""), "1");
  setup.DiscardChanges();

  // The next start brings the window back, and its object browser finds
  // the project of the main window's frame again.
  StartWithProject(L"A Floating Song");
  if (HasFatalFailure()) return;
  browser = WaitForProcessWindowTitled(process.dwProcessId, L"Browser", 30000);
  ASSERT_NE(browser, nullptr) << "the layout brings the Browser window back";
  bool same = false;
  for (const ULONGLONG end = GetTickCount64() + 30000; !same && GetTickCount64() < end; Sleep(250))
    same = CaptureRect(browser, kFloatingObjectHeader) == header;
  if (!same)
    if (const char* failed = std::getenv("TARVIK_FAILED_SHOTS"))
      WriteShotBmp(std::string(failed) + "\\restored_browser_window.bmp", {area.width, area.height},
                   CaptureRect(browser, area));
  EXPECT_TRUE(same) << "the restored window's object browser names the project";
}

}  // namespace
