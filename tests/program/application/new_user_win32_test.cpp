// Tarvik.exe as a new user meets it (run by run_new_user.sh in a fresh Wine
// prefix whose Documents folder is empty): the first-run question, the main
// window at its first placement, a screenshot, WM_CLOSE and a clean exit
// with the setup file written; then three restarts on that setup file.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/setup/default_setup_text.h"
#include "core/setup/ini_file.h"
#include "core/setup/setup_value_forms.h"
#include "gui/bitmap/bitmap.h"
#include "tests/program/application/dialog_clicker_win32.h"
#include "tests/program/application/program_process_win32.h"
#include "tests/program/application/program_shots_win32.h"
#include "tests/gui/images/screen_shots_win32.h"
#include "tests/gui/windows/xdotool_win32.h"

namespace {

using namespace tarvik_test;

// A 24-bit BMP of the screen capture (rows bottom-up, padded to 4 bytes).
void WriteScreenshot(Bitmap& screen, const char* path) {
  const PixelSize size = screen.Size();
  const int rowBytes = (size.width * 3 + 3) & ~3;
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = size.width;
  info.biHeight = size.height;
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biSizeImage = DWORD(rowBytes * size.height);
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + info.biSizeImage;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(&info), sizeof info);
  const std::string padding(std::size_t(rowBytes - size.width * 3), '\0');
  for (int y = size.height - 1; y >= 0; --y) {
    out.write(reinterpret_cast<const char*>(screen.GetRows()[y]), size.width * 3);
    out.write(padding.data(), std::streamsize(padding.size()));
  }
}

// The keys of the project window frame's five sections in the default
// setup; the window layout's own keys of [AppWindow] left out.
std::vector<IniFile::KeyValue> DefaultFrameKeys(const std::wstring& scratch) {
  {
    std::ofstream(std::filesystem::path(scratch), std::ios::binary) << DefaultSetupText();
  }
  IniFile defaults(scratch);
  std::vector<IniFile::KeyValue> keys;
  for (IniFile::KeyValue& entry : defaults.AllEntries()) {
    if (entry.section.rfind("AppWindow", 0) != 0) continue;
    if (entry.key == "WindowListIndex" || entry.key == "WindowFrame" || entry.key == "WindowPos") continue;
    keys.push_back(std::move(entry));
  }
  return keys;
}

// WM_CLOSE to the main window, then a clean exit.
void CloseTarvik(PROCESS_INFORMATION& process, HWND window) {
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExitCode(process), 0);
  EXPECT_FALSE(ProcessNamedRuns(L"Tarvik.exe"));
}

std::string FileText(const std::wstring& path) {
  std::ifstream file(std::filesystem::path(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The first line of b that differs from its line in a; empty when the two
// are the same.
std::string FirstDifferentLine(const std::string& a, const std::string& b) {
  if (a == b) return {};
  std::size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  const std::size_t begin = b.rfind('\n', at == 0 ? 0 : at - 1);
  const std::size_t first = begin == std::string::npos ? 0 : begin + 1;
  return "line: " + b.substr(first, b.find('\n', first) - first);
}

TEST(NewUser, StartsAsksShowsItsWindowAndClosesCleanly) {
  const char* screenshot = std::getenv("TARVIK_NEW_USER_BMP");
  if (screenshot == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_new_user.sh)";
  const std::wstring program = ProgramPath();
  ASSERT_NE(GetFileAttributesW(program.c_str()), INVALID_FILE_ATTRIBUTES);
  const std::wstring setupFile = ProgramSetupFile();
  ASSERT_EQ(GetFileAttributesW(setupFile.c_str()), INVALID_FILE_ATTRIBUTES) << "not a fresh prefix";

  PROCESS_INFORMATION process{};
  ASSERT_TRUE(StartProgram({}, process));
  ASSERT_TRUE(CreateDocumentsFolderWhenAsked(process.dwProcessId));
  HWND window = WaitForMainWindow(process.dwProcessId);
  ASSERT_NE(window, nullptr);
  Sleep(1000);  // the first paint
  // Its first placement is the default one, fitted to the screen the
  // program measured (Wine may still enlarge a window that fills its
  // desktop); it comes back from the setup file after the close.
  RECT frame{};
  GetWindowRect(window, &frame);
  EXPECT_GT(frame.right - frame.left, 600);
  EXPECT_GT(frame.bottom - frame.top, 400);
  Bitmap screen;
  ASSERT_TRUE(screen.CaptureScreen());
  WriteScreenshot(screen, screenshot);

  // New Project Window, as the Window menu sends it.
  PostMessageW(window, WM_COMMAND, 32790, 0);
  EXPECT_NE(WaitForProcessWindowTitled(process.dwProcessId, L"Tarvik - Window #1"), nullptr);

  CloseTarvik(process, window);

  IniFile setup(setupFile);
  EXPECT_EQ(setup.GetValue("Identity", "ApplicationName"), "Tarvik");
  EXPECT_TRUE(setup.GetValue("Identity", "ApplicationVersion").has_value());  // written by the close
  EXPECT_TRUE(setup.GetValue("AppWindow", "WindowPos").has_value());
  EXPECT_EQ(setup.GetValue("Window1", "WindowType"), "Project");
  const std::string placement = setup.GetValue("AppWindow", "Screen1WindowPos").value_or("");
  EXPECT_EQ(std::count(placement.begin(), placement.end(), ','), 3) << placement;
  for (const IniFile::KeyValue& key : DefaultFrameKeys(setupFile + L".defaults"))
    EXPECT_TRUE(setup.GetValue(key.section, key.key).has_value()) << key.section << " " << key.key;
  std::filesystem::remove(std::filesystem::path(setupFile + L".defaults"));
}

// Restarts on the setup file the first start left: a start and a close
// change nothing of what the previous close wrote (the setup upgrade once
// took every file for an old one and grew the editor profiles at every
// start).
TEST(NewUser, RestartsLeaveTheSetupFileAsTheyFoundIt) {
  if (std::getenv("TARVIK_NEW_USER_BMP") == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_new_user.sh)";
  const std::wstring setupFile = ProgramSetupFile();
  ASSERT_NE(GetFileAttributesW(setupFile.c_str()), INVALID_FILE_ATTRIBUTES) << "runs after the first start";
  std::vector<std::string> texts;
  for (int start = 1; start <= 3; ++start) {
    SCOPED_TRACE(start);
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(StartProgram({}, process));
    HWND window = WaitForMainWindow(process.dwProcessId);
    ASSERT_NE(window, nullptr);
    Sleep(500);
    CloseTarvik(process, window);
    texts.push_back(FileText(setupFile));
  }
  ASSERT_FALSE(texts[1].empty());
  EXPECT_EQ(FirstDifferentLine(texts[1], texts[2]), "") << "the third start's file differs from the second's";
}

}  // namespace

// A client y inside the editor's Tracks pane, and one in the middle of the
// sound box once the rows are scrolled by a wheel notch, and one on its
// top row.
constexpr int kTracksPaneY = 505;
constexpr int kVoiceBoxY = 315;
constexpr int kVoiceVolumeY = 287;

namespace {

// The toolbar reads out the time under the pointer: the pictures of the
// opened editor are taken with it resting on an empty lane.
void RestPointerOnAnEmptyLane(HWND window) {
  if (!XdotoolInstalled()) return;
  POINT rest{400, kTracksPaneY};
  ClientToScreen(window, &rest);
  Xdotool(L"mousemove " + XdotoolPoint(rest));
  Sleep(1000);
}

}  // namespace

// Open Project on a project of one arrangement: the file dialog answered
// with the project's path, the arrangement's editor fills the centre of the
// main window's frame (region kinds without a pane yet are blank panes).
TEST(NewUser, OpenProjectShowsTheOnlyArrangementInAnEditor) {
  const char* project = std::getenv("TARVIK_NEW_USER_PROJECT");
  if (project == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_new_user.sh)";
  PROCESS_INFORMATION process{};
  HWND window = StartProgramWithProject(process, std::wstring(project, project + std::strlen(project)));
  ASSERT_NE(window, nullptr);
  // The first start's project window comes back in front of the main
  // window; closed, it stays away at the next starts too.
  EXPECT_TRUE(CloseShownWindowTitled(process.dwProcessId, window, L"Tarvik - Window #1"));

  // The tab row with the page's tab, named after the arrangement, and the
  // editor below it with its tracks and their events.
  const Rect area{0, 20, 800, 560};
  const auto Shoot = [&](const char* name) { return ExpectShotMatches(window, area, name); };
  RestPointerOnAnEmptyLane(window);
  const std::vector<std::uint8_t> opened = Shoot("open_project_editor");

  // Two wheel notches toward the user over the Tracks pane scroll its rows
  // down, a sixteenth of its height each; Ctrl+Alt with the wheel away from
  // the user zooms the time axis in; a middle click locates.
  if (XdotoolInstalled()) {
    POINT over{400, kTracksPaneY};
    ClientToScreen(window, &over);
    ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(over) + L" sleep 0.3 click --repeat 2 --delay 200 5"));
    Sleep(1500);
    const std::vector<std::uint8_t> scrolled = Shoot("open_project_editor_scrolled");
    EXPECT_NE(scrolled, opened);
    // The pointer over the sound box outlines it with its handles; on its
    // volume line (its top at 0 dB) the box reads out its gain; back over
    // an empty lane it is plain again.
    const auto pointTo = [&](POINT point) {
      ClientToScreen(window, &point);
      const bool moved = Xdotool(L"mousemove " + XdotoolPoint(point));
      Sleep(1000);
      return moved;
    };
    ASSERT_TRUE(pointTo({600, kVoiceBoxY}));
    const std::vector<std::uint8_t> hovered = Shoot("open_project_editor_hover");
    EXPECT_NE(hovered, scrolled);
    ASSERT_TRUE(pointTo({600, kVoiceVolumeY}));
    EXPECT_NE(Shoot("open_project_editor_readout"), hovered);
    ASSERT_TRUE(pointTo({400, kTracksPaneY}));
    ASSERT_TRUE(Xdotool(L"keydown ctrl keydown alt sleep 0.2 click 4 sleep 0.2 keyup alt keyup ctrl"));
    Sleep(1500);
    const std::vector<std::uint8_t> zoomed = Shoot("open_project_editor_zoomed");
    EXPECT_NE(zoomed, scrolled);
    // A middle click in the time area puts the play position there.
    POINT at{600, kTracksPaneY};
    ClientToScreen(window, &at);
    ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(at) + L" sleep 0.3 click 2"));
    Sleep(1500);
    EXPECT_NE(Shoot("open_project_editor_located"), zoomed);
  }
  CloseTarvik(process, window);
}

// The same project named on the command line opens as Open Project opens
// it; the close records its page's editor and the front project, and the
// next start without arguments brings both back.
TEST(NewUser, AProjectNamedOnTheCommandLineOpensInItsPageAndComesBackNextTime) {
  const char* project = std::getenv("TARVIK_NEW_USER_PROJECT");
  if (project == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_new_user.sh)";
  const std::wstring path(project, project + std::strlen(project));
  const Rect area{0, 20, 800, 560};  // as the Open Project test takes it
  for (const bool named : {true, false}) {
    SCOPED_TRACE(named ? "named on the command line" : "reopened from the setup file");
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(StartProgram(named ? std::vector<std::wstring>{path} : std::vector<std::wstring>{}, process));
    HWND window = WaitForMainWindow(process.dwProcessId);
    ASSERT_NE(window, nullptr);
    Sleep(3000);  // the page, the editor and its first paint
    RestPointerOnAnEmptyLane(window);
    const ShotComparison shot =
        CheckReferenceShot(CaptureRect(window, area), {area.width, area.height}, "open_project_editor");
    EXPECT_TRUE(shot.referenceMatchesSize);
    EXPECT_EQ(shot.differingPixels, 0) << "first at " << shot.firstDifference.x << "," << shot.firstDifference.y;
    CloseTarvik(process, window);

    IniFile setup(ProgramSetupFile());
    const std::string utf8(project);
    EXPECT_EQ(setup.GetValue("OpenProjects", "File1"), utf8);
    EXPECT_EQ(setup.GetValue("OpenProjects", "Editor1"), "Tracks Demo");
    EXPECT_EQ(setup.GetValue("OpenProjects", "CurrentFile"), utf8);
  }
}

// F1 reaches the main window's frame, which no widget took: it closes the
// Help page the default setup opens, and the close records it; a second
// start and F1 open it again.
TEST(NewUser, F1ClosesAndOpensTheHelpPage) {
  if (std::getenv("TARVIK_NEW_USER_BMP") == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_new_user.sh)";
  for (const char* expected : {"0", "1"}) {
    SCOPED_TRACE(expected);
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(StartProgram({}, process));
    HWND window = WaitForMainWindow(process.dwProcessId);
    ASSERT_NE(window, nullptr);
    Sleep(1000);
    constexpr LPARAM kF1Press = 0x003B0001;  // one press, scan code 0x3B
    PostMessageW(window, WM_KEYDOWN, VK_F1, kF1Press);
    PostMessageW(window, WM_KEYUP, VK_F1, kF1Press | 0xC0000000);
    Sleep(500);
    CloseTarvik(process, window);
    IniFile setup(ProgramSetupFile());
    EXPECT_EQ(setup.GetValue("AppWindowHelp", "PageOpen"), expected);
  }
}

// Link Project Windows switched off and on again (its Window menu item
// twice): a project window that came up after the main window showed the
// demo's arrangement catches up and shows it too: its page's tab, named
// after the arrangement, and the editor's top (the narrow frame shows the
// side tabs as icons).
TEST(NewUser, ALinkedProjectWindowCatchesUpWhenLinkingIsSwitchedOn) {
  if (std::getenv("TARVIK_NEW_USER_PROJECT") == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_new_user.sh)";
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(StartProgram({}, process));  // the demo comes back in the main window
  HWND window = WaitForMainWindow(process.dwProcessId);
  ASSERT_NE(window, nullptr);
  Sleep(1000);
  PostMessageW(window, WM_COMMAND, 32790, 0);
  // The new project window comes up in front.
  HWND projectWindow = nullptr;
  ASSERT_TRUE(WaitUntil([&] {
    projectWindow = GetForegroundWindow();
    wchar_t title[64] = {};
    GetWindowTextW(projectWindow, title, 64);
    return std::wstring(title).rfind(L"Tarvik - Window #", 0) == 0;
  }, 10000));
  Sleep(1000);
  PostMessageW(window, WM_COMMAND, 32791, 0);
  PostMessageW(window, WM_COMMAND, 32791, 0);
  Sleep(2000);
  const Rect area{0, 20, 400, 100};
  const ShotComparison shot =
      CheckReferenceShot(CaptureRect(projectWindow, area), {area.width, area.height}, "linked_project_window");
  EXPECT_TRUE(shot.referenceMatchesSize);
  EXPECT_EQ(shot.differingPixels, 0) << "first at " << shot.firstDifference.x << "," << shot.firstDifference.y;
  CloseTarvik(process, window);
  EXPECT_EQ(IniFile(ProgramSetupFile()).GetValue("Settings", "LinkProjectWindows"), "1");
}

// Save Color Theme (the Setup menu's item) asks for a file in the shared
// file dialog and writes the theme there: the program's name and its colours.
TEST(NewUser, SaveColorThemeWritesTheChosenFile) {
  if (std::getenv("TARVIK_NEW_USER_BMP") == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_new_user.sh)";
  const std::wstring theme = UserDocumentsFolder() + L"\\Saved Theme.ini";
  DeleteFileW(theme.c_str());
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(StartProgram({}, process));
  HWND window = WaitForMainWindow(process.dwProcessId);
  ASSERT_NE(window, nullptr);
  Sleep(1000);
  ASSERT_TRUE(AnswerFileDialogOfCommand(process.dwProcessId, window, 32786, theme));
  EXPECT_TRUE(WaitUntil([&] { return GetFileAttributesW(theme.c_str()) != INVALID_FILE_ATTRIBUTES; }, 10000));
  CloseTarvik(process, window);
  IniFile written(theme);
  EXPECT_EQ(written.GetValue("Identity", "ApplicationName"), "Tarvik");
  EXPECT_TRUE(written.GetValue("Colors", "ColorTrack").has_value());
  for (const IniFile::KeyValue& entry : written.AllEntries())
    EXPECT_TRUE(entry.section == "Identity" || entry.section == "Colors") << entry.section;
}

// Last of the run, since it gives the setup its defaults again: Restore
// Default Editor Profiles brings back only the profiles, Restore Default
// Setup every setting; each asks first.
TEST(NewUser, TheSetupMenuRestoresTheDefaultProfilesAndThenTheDefaultSetup) {
  if (std::getenv("TARVIK_NEW_USER_BMP") == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_new_user.sh)";
  {
    IniFile setup(ProgramSetupFile());
    setup.SetValue("Editor1", "Name", "Renamed");
    setup.SetValue("NewProject", "Arrangement", "Dialog");
    ASSERT_TRUE(setup.Save());
  }
  const auto runRestore = [](int command) {
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(StartProgram({}, process));
    HWND window = WaitForMainWindow(process.dwProcessId);
    ASSERT_NE(window, nullptr);
    Sleep(1000);
    {
      DialogClicker confirm(L"Tarvik", L"&Yes", L"#32770", process.dwProcessId);
      PostMessageW(window, WM_COMMAND, command, 0);
      EXPECT_TRUE(WaitUntil([&] { return confirm.Found(); }, 10000)) << "the confirmation of " << command;
    }
    Sleep(1000);
    CloseTarvik(process, window);
  };

  runRestore(32784);
  IniFile profilesRestored(ProgramSetupFile());
  EXPECT_EQ(ReadSetupText(profilesRestored, "Editor1", "Name").value_or(L""), L"Tracks");
  EXPECT_EQ(profilesRestored.GetValue("NewProject", "Arrangement").value_or(""), "Dialog") << "kept";

  runRestore(32783);
  IniFile setupRestored(ProgramSetupFile());
  EXPECT_EQ(setupRestored.GetValue("NewProject", "Arrangement").value_or(""), "Default");
  EXPECT_EQ(ReadSetupText(setupRestored, "Editor1", "Name").value_or(L""), L"Tracks");
}
