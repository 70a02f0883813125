// Tarvik.exe's track headers as a user meets them (run by
// run_track_header.sh in a fresh Wine prefix): Open Project shows an
// arrangement with the group "Out" holding "Tone", each header with its
// name, its buttons and, for Tone, which has a peak meter, the meter
// column at its right end. X pointer clicks on Tone's Mute and then Solo
// buttons light them and mute, then solo the track, as the pictures and the
// project saved after each show.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/app/application/dialog_clicker_win32.h"
#include "tests/app/application/program_process_win32.h"
#include "tests/app/application/program_shots_win32.h"
#include "tests/app/application/save_all_win32.h"
#include "tests/app/application/tone_project_win32.h"
#include "tests/gui/windows/xdotool_win32.h"

namespace {

using namespace tarvik_test;

// Tone's header in the main window's client area (B = 21, 1600 x 1000):
// the second row of the Tracks pane, its top band at y 309 to 329, the
// buttons ending 8 pixels (the meter column) and a margin short of its
// right end; the lane beside it is left out (its waveform is drawn once
// the sound is profiled).
constexpr Rect kToneHeader{0, 299, 250, 120};
constexpr POINT kToneSolo{155, 319};
constexpr POINT kToneMute{177, 319};

TEST(TrackHeaderInProgram, TheHeadersButtonsLightAndMuteOrSoloTheirTrack) {
  const char* probe = std::getenv("TARVIK_PROBE");
  if (probe == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_track_header.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  const std::wstring projectPath = WriteToneProjectNamed(L"Header Song");
  ASSERT_FALSE(projectPath.empty());
  const std::wstring probeProgram(probe, probe + std::strlen(probe));

  PROCESS_INFORMATION process{};
  HWND window = StartWithProjectOpen(process, projectPath, "track_header_window");
  ASSERT_NE(window, nullptr) << "the program opens the project";
  ExpectShotMatches(window, kToneHeader, "track_header_tone");

  ASSERT_TRUE(ClickInWindow(window, kToneMute));
  Sleep(1000);
  ExpectShotMatches(window, kToneHeader, "track_header_tone_muted");
  ASSERT_TRUE(SaveAll(window, projectPath));
  std::string tracks = ProbeTracks(probeProgram, projectPath);
  EXPECT_NE(tracks.find("track 1 level 1 \"Tone\" mute\n"), std::string::npos) << tracks;

  ASSERT_TRUE(ClickInWindow(window, kToneSolo));
  Sleep(1000);
  ExpectShotMatches(window, kToneHeader, "track_header_tone_soloed");
  ASSERT_TRUE(SaveAll(window, projectPath));
  tracks = ProbeTracks(probeProgram, projectPath);
  EXPECT_NE(tracks.find("track 1 level 1 \"Tone\" solo\n"), std::string::npos) << tracks;

  {
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }
}

}  // namespace
