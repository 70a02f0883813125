// Tarvik.exe's track menu as a user meets it (run by run_track_menu.sh in
// a fresh Wine prefix): Open Project shows an arrangement with the group
// "Out" holding "Tone"; an X pointer right click on Tone's header opens
// the track menu, and its Options sub-menu's Mute and then Solo, chosen
// with the keys, mute the track and then solo it (a track is muted,
// soloed or automatically soloed, one at a time), as the project saved
// after each shows; Insert Track then puts a new track before Tone once
// its Track Properties dialog is confirmed, and the menu's Track
// Properties renames that track and sets its transposition; Move to New
// Group on it then gathers it and Tone into a new group once the group's
// properties are confirmed. In a second run, the Clipboard sub-menu copies
// Tone and inserts the copy, and the Templates sub-menu saves Tone as a
// track template and inserts a new track from it.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/text/utf8.h"
#include "tests/program/application/dialog_clicker_win32.h"
#include "tests/program/application/popup_menus_win32.h"
#include "tests/program/application/probe_run_win32.h"
#include "tests/program/application/program_process_win32.h"
#include "tests/program/application/save_all_win32.h"
#include "tests/program/application/tone_project_win32.h"
#include "tests/gui/images/screen_shots_win32.h"
#include "tests/gui/windows/xdotool_win32.h"

namespace {

using namespace tarvik_test;

// Tone's header in the main window's client area (B = 21, 1600 x 1000):
// the second row of the Tracks pane, in the name band left of the header's
// buttons (the rack below it has a menu of its own).
constexpr LONG kToneHeaderX = 60;
constexpr LONG kToneHeaderY = 361;
// From no selection, Options is the third item from the foot of Tone's
// menu (above Track Properties and Track Stickie Note); inside it, from
// Group Track, Solo is two items down and Mute four.
constexpr wchar_t kToOptions[] = L"Up Up Up Right";
constexpr wchar_t kToSolo[] = L"Down Down Return";
constexpr wchar_t kToMute[] = L"Down Down Down Down Return";
// Insert Track is the twelfth item from the foot, Track Properties the
// second.
constexpr wchar_t kInsertTrack[] = L"Up Up Up Up Up Up Up Up Up Up Up Up Return";
// Move is the tenth item from the foot; Move to New Group the last item
// of its sub-menu, and the last track the last of that one's (a sub-menu opened
// with Right has its first item selected, and Up wraps to the last).
constexpr wchar_t kMoveToNewGroup[] = L"Up Up Up Up Up Up Up Up Up Up Right Up Right Up Return";
// Clipboard is the ninth item from the foot: Copy Track its second item,
// Insert Track its last once the clipboard holds a track.
constexpr wchar_t kCopyTrack[] = L"Up Up Up Up Up Up Up Up Up Right Down Return";
constexpr wchar_t kInsertCopiedTrack[] = L"Up Up Up Up Up Up Up Up Up Right Up Return";
// Templates is the eighth: Save Track Template... its third item, after
// the Insert New Track and Insert Effect Chain lists; the first template
// is the first item of Insert New Track.
constexpr wchar_t kSaveTrackTemplate[] = L"Up Up Up Up Up Up Up Up Right Down Down Return";
constexpr wchar_t kInsertTrackFromTemplate[] = L"Up Up Up Up Up Up Up Up Right Right Return";
constexpr wchar_t kTrackProperties[] = L"Up Up Return";

// Tone's source selector in the rack below its header's buttons.
constexpr LONG kToneSourceY = 399;

// A right click on Tone's header (or at y in its row); true once the track
// menu shows.
bool OpenToneMenu(DWORD processId, HWND window, LONG y = kToneHeaderY) {
  POINT at{kToneHeaderX, y};
  ClientToScreen(window, &at);
  if (!Xdotool(L"mousemove " + XdotoolPoint(at) + L" sleep 0.3 click 3")) return false;
  return WaitUntil([&] { return ShownPopupMenu(processId) != nullptr; }, 10000);
}

TEST(TrackMenuInProgram, ARightClickOnAHeaderOpensTheTrackMenuWhoseMuteAndSoloAct) {
  const char* probe = std::getenv("TARVIK_PROBE");
  if (probe == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_track_menu.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  const std::wstring projectPath = WriteToneProjectNamed(L"Menu Song");
  ASSERT_FALSE(projectPath.empty());

  PROCESS_INFORMATION process{};
  HWND window = StartWithProjectOpen(process, projectPath, "track_menu_window");
  ASSERT_NE(window, nullptr) << "the program opens the project";

  // The rack's source selector opens the rack's shorter track menu.
  ASSERT_TRUE(OpenToneMenu(process.dwProcessId, window, kToneSourceY)) << "the rack menu opens on Tone's selector";
  Sleep(500);
  ExpectMenuShot(process.dwProcessId, "track_menu_tone_rack");
  ASSERT_TRUE(Xdotool(L"key Escape"));
  EXPECT_TRUE(WaitUntil([&] { return ShownPopupMenu(process.dwProcessId) == nullptr; }, 10000));

  ASSERT_TRUE(OpenToneMenu(process.dwProcessId, window)) << "the track menu opens on Tone's header";
  Sleep(500);
  ExpectMenuShot(process.dwProcessId, "track_menu_tone");
  const std::wstring probeProgram(probe, probe + std::strlen(probe));
  ASSERT_TRUE(Xdotool(std::wstring(L"key --delay 150 ") + kToOptions + L" " + kToMute));
  EXPECT_TRUE(WaitUntil([&] { return ShownPopupMenu(process.dwProcessId) == nullptr; }, 10000));
  Sleep(500);
  ASSERT_TRUE(SaveAll(window, projectPath));
  std::string tracks = ProbeTracks(probeProgram, projectPath);
  EXPECT_NE(tracks.find("track 1 level 1 \"Tone\" mute\n"), std::string::npos) << tracks;

  ASSERT_TRUE(OpenToneMenu(process.dwProcessId, window));
  Sleep(500);
  ASSERT_TRUE(Xdotool(std::wstring(L"key --delay 150 ") + kToOptions + L" " + kToSolo));
  EXPECT_TRUE(WaitUntil([&] { return ShownPopupMenu(process.dwProcessId) == nullptr; }, 10000));
  Sleep(500);
  ASSERT_TRUE(SaveAll(window, projectPath));
  tracks = ProbeTracks(probeProgram, projectPath);
  EXPECT_NE(tracks.find("track 1 level 1 \"Tone\" solo\n"), std::string::npos) << tracks;
  EXPECT_NE(tracks.find("track 0 level 0 \"Out\" group map"), std::string::npos) << tracks;

  // A menu item of Tone's menu that makes a track, which is confirmed in
  // its Track Properties first; the saved project's tracks after it.
  const auto runConfirmedMenuItem = [&](const wchar_t* keys, const char* what) {
    EXPECT_TRUE(OpenToneMenu(process.dwProcessId, window));
    Sleep(500);
    EXPECT_TRUE(Xdotool(std::wstring(L"key --delay 150 ") + keys));
    EXPECT_NE(WaitForProcessWindowTitled(process.dwProcessId, L"Track Properties"), nullptr) << what;
    Sleep(500);
    EXPECT_TRUE(Xdotool(L"key Return"));
    EXPECT_TRUE(WaitUntil(
        [&] { return FindProcessWindow(process.dwProcessId, nullptr, L"Track Properties") == nullptr; }, 10000));
    Sleep(500);
    EXPECT_TRUE(SaveAll(window, projectPath));
    return ProbeTracks(probeProgram, projectPath);
  };

  // Insert Track puts a new track before Tone, inside Out.
  tracks = runConfirmedMenuItem(kInsertTrack, "a new track is confirmed in its properties first");
  EXPECT_NE(tracks.find("track 2 level 1 \"Tone\" solo\n"), std::string::npos) << tracks;
  EXPECT_NE(tracks.find("track 1 level 1 "), std::string::npos) << tracks;

  // Track Properties on the new track, which now has the second row: the
  // name field has the focus with its text selected; Alt+T switches the
  // transposition on and Tab moves into its field.
  ASSERT_TRUE(OpenToneMenu(process.dwProcessId, window));
  Sleep(500);
  ASSERT_TRUE(Xdotool(std::wstring(L"key --delay 150 ") + kTrackProperties));
  ASSERT_NE(WaitForProcessWindowTitled(process.dwProcessId, L"Track Properties"), nullptr);
  Sleep(500);
  ASSERT_TRUE(Xdotool(L"type --delay 150 Lead"));
  Sleep(500);
  ASSERT_TRUE(Xdotool(L"key --delay 150 alt+t Tab 7 Return"));
  EXPECT_TRUE(WaitUntil([&] { return FindProcessWindow(process.dwProcessId, nullptr, L"Track Properties") == nullptr; },
                        10000));
  Sleep(500);
  ASSERT_TRUE(SaveAll(window, projectPath));
  tracks = ProbeTracks(probeProgram, projectPath);
  EXPECT_NE(tracks.find("track 1 level 1 \"Lead\" transpose 7\n"), std::string::npos) << tracks;
  EXPECT_NE(tracks.find("track 2 level 1 \"Tone\" solo\n"), std::string::npos) << tracks;

  // Move to New Group on Lead, with Tone as the last track: both go into
  // a new group ("Group": their names share nothing) once its properties
  // are confirmed.
  tracks = runConfirmedMenuItem(kMoveToNewGroup, "the new group is confirmed in its properties first");
  EXPECT_NE(tracks.find("track 1 level 1 \"Group\" group"), std::string::npos) << tracks;
  EXPECT_NE(tracks.find("track 2 level 2 \"Lead\" transpose 7\n"), std::string::npos) << tracks;
  EXPECT_NE(tracks.find("track 3 level 2 \"Tone\" solo\n"), std::string::npos) << tracks;

  {
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }
}

// How often the saved project names a track "Tone".
int ToneTracks(const std::string& tracks) {
  int count = 0;
  for (std::size_t at = tracks.find("\"Tone\""); at != std::string::npos; at = tracks.find("\"Tone\"", at + 1)) ++count;
  return count;
}

TEST(TrackMenuInProgram, TheClipboardAndTemplatesSubMenusCopyInsertAndSaveTracks) {
  const char* probe = std::getenv("TARVIK_PROBE");
  if (probe == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_track_menu.sh)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  const std::wstring projectPath = WriteToneProjectNamed(L"Clipboard Song");
  ASSERT_FALSE(projectPath.empty());
  const std::wstring probeProgram(probe, probe + std::strlen(probe));
  PROCESS_INFORMATION process{};
  HWND window = StartWithProjectOpen(process, projectPath, "track_menu_clipboard_window");
  ASSERT_NE(window, nullptr) << "the program opens the project";

  const auto chooseInToneMenu = [&](const wchar_t* keys) {
    EXPECT_TRUE(OpenToneMenu(process.dwProcessId, window));
    Sleep(500);
    EXPECT_TRUE(Xdotool(std::wstring(L"key --delay 150 ") + keys));
    EXPECT_TRUE(WaitUntil([&] { return ShownPopupMenu(process.dwProcessId) == nullptr; }, 10000));
    Sleep(500);
  };
  chooseInToneMenu(kCopyTrack);
  chooseInToneMenu(kInsertCopiedTrack);
  ASSERT_TRUE(SaveAll(window, projectPath));
  std::string tracks = ProbeTracks(probeProgram, projectPath);
  EXPECT_EQ(ToneTracks(tracks), 2) << "the copy joins the arrangement\n" << tracks;

  // Save Track Template asks for the file in the templates folder; the
  // new template is listed at once.
  const std::wstring templatePath = UserDocumentsFolder() + L"\\Morbrix Tarvik\\Library\\Track Templates\\Tone Take.tvk";
  chooseInToneMenu(kSaveTrackTemplate);
  HWND dialog = nullptr;
  ASSERT_TRUE(WaitUntil([&] {
    dialog = FindProcessWindow(process.dwProcessId, L"#32770", nullptr);
    return dialog != nullptr && IsWindowVisible(dialog);
  }, 30000)) << "the template's file dialog";
  Sleep(500);
  for (int box : {1148, 1152}) SetDlgItemTextW(dialog, box, templatePath.c_str());
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_TRUE(WaitUntil([&] { return GetFileAttributesW(templatePath.c_str()) != INVALID_FILE_ATTRIBUTES; }, 10000))
      << ToUtf8(templatePath);
  Sleep(1000);
  chooseInToneMenu(kInsertTrackFromTemplate);
  ASSERT_TRUE(SaveAll(window, projectPath));
  tracks = ProbeTracks(probeProgram, projectPath);
  EXPECT_EQ(ToneTracks(tracks), 3) << "a new track from the template\n" << tracks;

  {
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }
}

}  // namespace
