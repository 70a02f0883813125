// What Tarvik.exe's Tracks pane draws over a track's lane (run by
// run_tracks_paint.sh in a fresh Wine prefix): Open Project shows the
// editor demo whose "Volume" parameter track plays the curve sequence
// "Swell" from the middle of bar 3 to the end of bar 4; the curve's box
// shows the curve in small, and the lane on either side of the box shows
// the track's curve going on before and after it. The hidden bounce track
// "Bounce" plays back its bounce: the row of "Echo", the track below it in
// its chain, shows the bounced sound. The project's timeline picture of
// grey stripes, tinted in the timeline colour, lies behind the lanes. The
// sound box of "Voice" draws its fade envelope, both fades curved, at its
// gain of -6 dB; with the pointer on the box the envelope is the hover's.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/gui/windows/xdotool_win32.h"
#include "tests/program/application/program_process_win32.h"
#include "tests/program/application/program_shots_win32.h"
#include "tests/program/application/tone_project_win32.h"

namespace tracks_paint_run {

using namespace tarvik_test;

// In the main window's client area (1600 x 1000): the Volume and Echo
// rows of the Tracks pane with their headers and time area.
constexpr Rect kLanesArea{0, 425, 1140, 115};
// The Voice row, and a point in the middle of its sound box.
constexpr Rect kVoiceArea{0, 362, 1140, 68};
constexpr POINT kOnVoiceBox{600, 400};

TEST(TracksPaintInProgram, LanesShowTheTracksCurveTheBouncedSoundAboveThemAndTheProjectsPicture) {
  const char* demo = std::getenv("TARVIK_TRACKS_PAINT_DEMO");
  if (demo == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_tracks_paint.sh)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  const std::wstring projectPath(demo, demo + std::strlen(demo));
  PROCESS_INFORMATION process{};
  HWND window = StartWithProjectOpen(process, projectPath, "tracks_paint_window");
  ASSERT_NE(window, nullptr) << "the program opens the editor demo";
  Sleep(1000);
  ExpectShotMatches(window, kLanesArea, "tracks_paint_lanes");
  ExpectShotMatches(window, kVoiceArea, "tracks_paint_fades");
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  POINT on = kOnVoiceBox;
  ClientToScreen(window, &on);
  ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(on)));
  Sleep(1000);
  ExpectShotMatches(window, kVoiceArea, "tracks_paint_fades_hover");
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExitCode(process, 60000), 0) << "an unchanged project closes without a question";
}

}  // namespace tracks_paint_run
