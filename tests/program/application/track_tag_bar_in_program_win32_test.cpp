// The track tag bar of the arrangement editor in Tarvik.exe (run by
// run_track_tag_bar.sh in a fresh Wine prefix): Open Project shows an
// arrangement with the tags "Drums" and "Keys" (one group) and "Vocals",
// whose track toolbar ends with the Tags button and a button per tag. A
// click on "Keys" makes it the active tag: only "Piano" shows. A right
// click on "Drums" and "Solo Tagged Tracks" solo "Kick" and "Snare", as the
// saved project tells (its menu pictured). The assign button of "Keys"
// gives that tag to the focus track "Kick", which shows again; the Tags
// button opens Track Tags.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "model/arrangement/arrangement.h"
#include "model/project/project.h"
#include "model/tracks/track.h"
#include "storage/projectfile/project_save.h"
#include "tests/program/application/dialog_clicker_win32.h"
#include "tests/program/application/popup_menus_win32.h"
#include "tests/program/application/probe_run_win32.h"
#include "tests/program/application/program_process_win32.h"
#include "tests/program/application/program_shots_win32.h"
#include "tests/program/application/save_all_win32.h"
#include "tests/program/application/tone_project_win32.h"
#include "tests/gui/windows/xdotool_win32.h"
#include "tests/support/wait_until.h"

namespace {

using namespace tarvik_test;

// The track toolbar above the track list (main window client area,
// 1600 x 1000) with the tag bar, its buttons, and the track list below.
constexpr Rect kTagBar{125, 212, 290, 28};
constexpr POINT kTagsButton{150, 225};
constexpr POINT kDrumsButton{230, 225};
constexpr POINT kKeysButton{300, 225};
constexpr POINT kKeysAssignButton{274, 225};
constexpr Rect kTrackList{0, 245, 250, 360};

struct TaggedTrack {
  const wchar_t* name;
  std::uint32_t tags;
};

// "Tagged": four tracks, "Drums" and "Keys" one group, "Vocals" another.
bool WriteTaggedProject(const std::wstring& path) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  auto* project = new Project();
  project->SetFilePath(token, path);
  auto* arrangement = new Arrangement(token);
  arrangement->AttachChild(token, *project, nullptr);
  arrangement->SetName(token, L"Tagged");
  arrangement->SetTagCount(token, 3);
  arrangement->SetTagDefinition(token, 0, TagDefinition{L"Drums", true});
  arrangement->SetTagDefinition(token, 1, TagDefinition{L"Keys", false});
  arrangement->SetTagDefinition(token, 2, TagDefinition{L"Vocals", true});
  for (const TaggedTrack& row : {TaggedTrack{L"Kick", 1}, TaggedTrack{L"Snare", 1}, TaggedTrack{L"Piano", 2},
                                 TaggedTrack{L"Singer", 4}}) {
    auto* track = new Track(token);
    track->SetName(token, row.name);
    arrangement->AddTrack(token, track, nullptr);
    track->SetTags(token, row.tags);
  }
  arrangement->SetEndPosition(token, 16 * 65536);
  const bool made = Succeeded(SaveProjectFile(token, *project, path));
  project->Delete(token);
  return made;
}

TEST(TrackTagBarInProgram, ATagShowsItsTracksSolosThemAndTheTagsButtonOpensTrackTags) {
  const char* probeVariable = std::getenv("TARVIK_PROBE");
  if (probeVariable == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_track_tag_bar.sh)";
  const std::wstring probe(probeVariable, probeVariable + std::strlen(probeVariable));
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  const std::wstring folder = UserDocumentsFolder() + L"\\Tagged";
  CreateDirectoryW(folder.c_str(), nullptr);
  const std::wstring projectPath = folder + L"\\Tagged.tvk";
  ASSERT_TRUE(WriteTaggedProject(projectPath));
  PROCESS_INFORMATION process{};
  HWND window = StartWithProjectOpen(process, projectPath, "track_tag_bar_window");
  ASSERT_NE(window, nullptr) << "the program opens the project";
  const std::vector<std::uint8_t> idle = ExpectShotMatches(window, kTagBar, "track_tag_bar", 10000);

  ASSERT_TRUE(ClickInWindow(window, kKeysButton));
  EXPECT_TRUE(WaitUntil([&] { return CaptureRect(window, kTagBar) != idle; }, 10000));
  Sleep(500);
  ExpectShotMatches(window, kTagBar, "track_tag_bar_keys", 10000);
  ExpectShotMatches(window, kTrackList, "track_tag_bar_keys_tracks", 10000);

  POINT at = kDrumsButton;
  ClientToScreen(window, &at);
  ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(at) + L" sleep 0.5 click 3"));
  ASSERT_TRUE(WaitUntil([&] { return ShownPopupMenu(process.dwProcessId) != nullptr; }, 10000))
      << "the tag's menu opens";
  Sleep(500);
  ExpectMenuShot(process.dwProcessId, "track_tag_menu");
  // The two assign items, then Solo, Mute and Record Arm.
  ASSERT_TRUE(Xdotool(L"key --delay 200 Down Down Down Return"));
  EXPECT_TRUE(WaitUntil([&] { return ShownPopupMenu(process.dwProcessId) == nullptr; }, 10000));
  Sleep(500);
  ASSERT_TRUE(SaveAll(window, projectPath));
  const std::string tracks = ProbeTracks(probe, projectPath);
  EXPECT_NE(tracks.find("\"Kick\" solo"), std::string::npos) << tracks;
  EXPECT_NE(tracks.find("\"Snare\" solo"), std::string::npos) << tracks;
  EXPECT_EQ(tracks.find("\"Piano\" solo"), std::string::npos) << tracks;

  // The focus track "Kick" gets "Keys" from the tag's assign button, and
  // shows again among the tracks with the active tag.
  const std::vector<std::uint8_t> keysOnly = CaptureRect(window, kTrackList);
  ASSERT_TRUE(ClickInWindow(window, kKeysAssignButton));
  EXPECT_TRUE(WaitUntil([&] { return CaptureRect(window, kTrackList) != keysOnly; }, 10000));
  Sleep(500);
  ExpectShotMatches(window, kTagBar, "track_tag_bar_kick_keys", 10000);
  ExpectShotMatches(window, kTrackList, "track_tag_bar_kick_keys_tracks", 10000);

  ASSERT_TRUE(ClickInWindow(window, kTagsButton));
  HWND dialog = WaitForProcessWindowTitled(process.dwProcessId, L"Track Tags: Tagged");
  ASSERT_NE(dialog, nullptr) << "the Tags button opens Track Tags";
  PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }, 10000));

  DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExitCode(process, 60000), 0);
}

}  // namespace
