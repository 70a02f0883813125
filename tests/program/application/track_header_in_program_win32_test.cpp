// Tarvik.exe's track headers as a user meets them (run by
// run_track_header.sh in a fresh Wine prefix): Open Project shows an
// arrangement with the group "Out" holding "Tone", each header with its
// name, its buttons, for Tone, which has a peak meter, the meter column at
// its right end, and below the buttons the rack with the gain slider and
// the source and input selectors. X pointer clicks on Tone's Mute and then
// Solo buttons light them and mute, then solo the track; the gain slider
// shows its value while hovered, a drag of its knob raises the gain and a
// Ctrl+click on it resets the gain, as the pictures and the project saved
// after each show. Out's Collapse button then leaves Tone a 4-pixel row
// whose header shows its solo and mute as status indicators.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/program/application/dialog_clicker_win32.h"
#include "tests/program/application/program_process_win32.h"
#include "tests/program/application/program_shots_win32.h"
#include "tests/program/application/save_all_win32.h"
#include "tests/program/application/tone_project_win32.h"
#include "tests/gui/windows/xdotool_win32.h"

namespace {

using namespace tarvik_test;

// Tone's header in the main window's client area (B = 21, 1600 x 1000):
// the second row of the Tracks pane, its top band at y 309 to 329, the
// buttons ending 8 pixels (the meter column) and a margin short of its
// right end; the lane beside it is left out (its waveform is drawn once
// the sound is profiled).
constexpr Rect kToneHeader{0, 341, 250, 120};
// The same with room above for the value bubble of the rack's gain slider.
constexpr Rect kToneHeaderAndHint{0, 315, 250, 146};
constexpr POINT kToneSolo{155, 361};
constexpr POINT kToneMute{177, 361};
// The knob of Tone's gain slider at 0 dB, in the rack's first line.
constexpr POINT kToneGainKnob{128, 384};
// The Collapse button on Out's group bracket, and the header column from
// Out's row down past Tone's row, which a collapsed group leaves 4 pixels
// high with its status indicators in place of the strip.
constexpr POINT kOutCollapse{10, 253};
constexpr Rect kCollapsedRows{0, 236, 250, 120};

// The gain of the saved project's "Tone".
int ToneGain(const std::string& tracks) { return ProbedTrackGain(tracks, "Tone"); }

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

  // The rack's gain slider: hovered, it shows its value in a bubble; a
  // drag to the right raises the gain.
  POINT knob = kToneGainKnob;
  ClientToScreen(window, &knob);
  ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(knob)));
  Sleep(1000);
  ExpectShotMatches(window, kToneHeaderAndHint, "track_header_tone_hint");
  std::wstring drag = L"mousemove " + XdotoolPoint(knob) + L" sleep 0.4 mousedown 1 sleep 0.3";
  for (LONG step = 4; step <= 20; step += 4) drag += L" mousemove " + XdotoolPoint({knob.x + step, knob.y}) + L" sleep 0.1";
  ASSERT_TRUE(Xdotool(drag + L" sleep 0.3 mouseup 1"));
  Sleep(1000);
  ASSERT_TRUE(SaveAll(window, projectPath));
  tracks = ProbeTracks(probeProgram, projectPath);
  EXPECT_GT(ToneGain(tracks), 0) << tracks;

  // Ctrl+click on the slider resets it to 0 dB.
  ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(knob) + L" sleep 0.4 keydown ctrl click 1 keyup ctrl"));
  Sleep(1000);
  ASSERT_TRUE(SaveAll(window, projectPath));
  tracks = ProbeTracks(probeProgram, projectPath);
  EXPECT_EQ(ToneGain(tracks), 0) << tracks;

  // Collapsed into Out, Tone's row is too low for its strip: the row shows
  // Tone's solo and mute as lit indicators.
  ASSERT_TRUE(ClickInWindow(window, kOutCollapse));
  Sleep(1000);
  ExpectShotMatches(window, kCollapsedRows, "track_header_collapsed");

  {
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }
}

}  // namespace
