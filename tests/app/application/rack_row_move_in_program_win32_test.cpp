// Moving an effect in the Inspector page's rack as a user does it (run by
// run_inspector.sh in a fresh prefix of its own): a project whose output
// track "Out" hosts the effects "A" and "B" above the source "S" shows the
// four rows in the rack; an X pointer drag from A's selector down below
// B's row moves A after B, as the insertion mark on the way, the rack
// after the release and the saved project's track order show.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/project_lock.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_map.h"
#include "model/project/project.h"
#include "model/tracks/track.h"
#include "storage/projectfile/project_save.h"
#include "tests/app/application/main_window_points_win32.h"
#include "tests/app/application/program_process_win32.h"
#include "tests/app/application/program_shots_win32.h"
#include "tests/app/application/save_all_win32.h"
#include "tests/app/application/tone_project_win32.h"
#include "tests/gui/windows/xdotool_win32.h"

namespace {

using namespace tarvik_test;

// "Out" on the speakers, hosting "A", which hosts "B", which hosts "S".
bool WriteChainProject(const std::wstring& path) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  auto* project = new Project();
  project->SetFilePath(token, path);
  auto* arrangement = new Arrangement(token);
  arrangement->AttachChild(token, *project, nullptr);
  arrangement->SetName(token, L"Song");
  auto* output = new DeviceMap();
  output->AttachChild(token, *project, nullptr);
  output->EnableAudio(token);
  output->SetAudioOutputChannels(token, 0x2000003, 0);
  // The effects play mappings of their own names.
  const wchar_t* names[] = {L"Out", L"A", L"B", L"S"};
  for (int level = 0; level < 4; ++level) {
    auto* track = new Track(token);
    track->SetName(token, names[level]);
    track->SetLevel(token, level);
    if (level == 0) track->SetDeviceMap(token, output);
    if (level == 1 || level == 2) {
      auto* effect = new DeviceMap();
      effect->AttachChild(token, *project, nullptr);
      effect->SetName(token, names[level]);
      effect->EnableAudio(token);
      effect->SetAudioInputChannels(token, 0x2000003, 0);
      effect->SetAudioOutputChannels(token, 0x2000003, 0);
      track->SetDeviceMap(token, effect);
    }
    arrangement->AddTrack(token, track, nullptr);
  }
  const bool saved = Succeeded(SaveProjectFile(token, *project, path));
  project->Delete(token);
  return saved;
}

std::wstring Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::wstring(value, value + std::strlen(value)) : std::wstring();
}

// At B = 21, 1600 x 1000: the rack's part of the Inspector page; in it,
// A's selector and a point in B's row below B's selector's top.
constexpr Rect kRackArea{0, 48, 300, 300};
constexpr POINT kASelector{100, 249};
constexpr POINT kInBsRow{100, 275};

}  // namespace

TEST(RackRowMoveInProgram, ADragFromAnEffectsSelectorMovesTheEffectBelowTheNextRow) {
  const std::wstring probe = Env("TARVIK_PROBE");
  if (probe.empty()) GTEST_SKIP() << "runs in a fresh prefix (run_inspector.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  const std::wstring folder = UserDocumentsFolder() + L"\\Chain";
  CreateDirectoryW(folder.c_str(), nullptr);
  const std::wstring project = folder + L"\\Chain.tvk";
  ASSERT_TRUE(WriteChainProject(project));

  PROCESS_INFORMATION process{};
  HWND window = StartWithProjectOpen(process, project, "rack_row_move_window");
  ASSERT_NE(window, nullptr) << "the program opens the project";
  ASSERT_TRUE(ClickInWindow(window, kInspectorTab));
  Sleep(1500);
  ExpectShotMatches(window, kRackArea, "rack_row_move_before", 10000);

  // Pressed on A's selector and dragged down in small steps: the move
  // starts once the pointer leaves the selector's drag rectangle, and the
  // insertion mark shows below B while the button is held.
  POINT from = kASelector, to = kInBsRow;
  ClientToScreen(window, &from);
  ClientToScreen(window, &to);
  std::wstring drag = L"mousemove " + XdotoolPoint(from) + L" sleep 0.4 mousedown 1 sleep 0.3";
  for (int step = 1; step <= 6; ++step)
    drag += L" mousemove " + XdotoolPoint({from.x, from.y + (to.y - from.y) * step / 6}) + L" sleep 0.1";
  ASSERT_TRUE(Xdotool(drag));
  Sleep(3000);  // xdotool runs on its own for about 1.5 s
  ExpectShotMatches(window, kRackArea, "rack_row_move_mark", 10000);
  ASSERT_TRUE(Xdotool(L"mouseup 1"));
  Sleep(1500);
  ExpectShotMatches(window, kRackArea, "rack_row_move_after", 10000);

  // The saved project has A below B, one level deeper.
  ASSERT_TRUE(SaveAll(window, project));
  const std::string tracks = ProbeTracks(probe, project);
  EXPECT_NE(tracks.find("track 1 level 1 \"B\" map \"B\""), std::string::npos) << tracks;
  EXPECT_NE(tracks.find("track 2 level 2 \"A\" map \"A\""), std::string::npos) << tracks;
  EXPECT_NE(tracks.find("track 3 level 3 \"S\""), std::string::npos) << tracks;
  {
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }
}
