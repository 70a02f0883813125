// Tarvik.exe's transport toolbar as a user meets it (run by
// run_toolbar_play.sh in a fresh Wine prefix with a private PulseAudio
// server, which records the null sink's monitor): the setup names the null
// sink as the audio interface, Open Project shows an arrangement whose
// track plays a tone, an X pointer click on the editor's Play button plays
// it (the button lights, the script hears the tone, the track header's
// meter shows it) and a click on Stop stops it; with Record on as well the
// Tracks pane paints the recording band over the armed track. A plug-in
// beside the tone that overflows its stack in its second block fails alone,
// and the tone plays.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gui/bitmap/bitmap.h"
#include "plugins/vst2/vst2.h"
#include "tests/program/application/dialog_clicker_win32.h"
#include "tests/program/application/program_message_win32.h"
#include "tests/program/application/program_process_win32.h"
#include "tests/program/application/tone_project_win32.h"
#include "tests/program/application/transport_toolbar_shots_win32.h"
#include "tests/devices/hosting/vst/plugins/test_plugin_probe.h"
#include "tests/gui/images/picture_fixtures.h"
#include "tests/gui/images/screen_shots_win32.h"
#include "tests/gui/windows/xdotool_win32.h"

namespace {

using namespace tarvik_test;

// Record's dot, after Loop and the loop range readout.
constexpr int kRecordCentre = 271;

// Tone's meter column at the right end of its header (the second row of
// the Tracks pane, 100 high).
constexpr Rect kToneMeter{237, 351, 8, 100};

// A band across the middle of the window's lanes, right of the track
// headers (whose meters fall for a while after a stop): the Tracks pane,
// where the play cursor runs down the whole pane.
constexpr int kHeadersWidth = 250;
std::vector<std::uint8_t> TracksPaneBand(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  const int height = int(client.bottom);
  return CaptureRect(window, {kHeadersWidth, height * 2 / 5, int(client.right) - kHeadersWidth, height / 5});
}

// The picture at x along the bottom band against its reference (written
// there when renewing).
ShotComparison ToolbarShot(HWND window, int x, const char* name) {
  const Rect band = TransportToolbarBand(window);
  const Rect area{x, band.y, kTransportShotWidth, kTransportToolbarHeight};
  return CheckReferenceShot(CaptureRect(window, area), {area.width, area.height}, name);
}

// How many pixels of the editor above the toolbar are of the record
// colour (red), as the recording band and the play cursor's sides paint;
// when renewing the pictures the capture is written as `shot`.
int RecordColouredPixels(HWND window, const char* shotName = nullptr) {
  RECT client{};
  GetClientRect(window, &client);
  const Rect area{0, 0, int(client.right), int(client.bottom) - kTransportToolbarHeight};
  const std::vector<std::uint8_t> shot = CaptureRect(window, area);
  const std::int64_t stride = ShotStride(area.width);
  int count = 0;
  for (int y = 0; y < area.height; ++y)
    for (int x = 0; x < area.width; ++x) {
      const std::uint8_t* p = shot.data() + y * stride + x * 3;  // blue, green, red
      if (p[2] > p[1] + 80 && p[2] > p[0] + 80) ++count;
    }
  if (shotName != nullptr && ShotsCaptureFolder() != nullptr) CheckReferenceShot(shot, {area.width, area.height}, shotName);
  return count;
}

// The program on a tone project of its own, with the null sink as its
// audio interface; the toolbar found along the bottom of the editor. The
// program is closed, its changes not kept, when the test ends.
class ToolbarInProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("TARVIK_TOOLBAR_PLAY") == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_toolbar_play.sh)";
    ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
    if (GetFileAttributesW(ProgramSetupFile().c_str()) == INVALID_FILE_ATTRIBUTES)
      ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
    const std::wstring audioOutput = NullSinkOutput();
    ASSERT_FALSE(audioOutput.empty()) << "the PulseAudio null sink as an MME output";
    WriteNullSinkAudioSetup(audioOutput);
  }
  void TearDown() override {
    if (window == nullptr) return;
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }
  // The program on the project, its toolbar found; false when either did
  // not come. Open writes the project `name` first ("Tone" armed when
  // asked).
  bool StartWith(const std::wstring& projectPath, const char* windowShot) {
    window = StartWithProjectOpen(process, projectPath, windowShot);
    if (window == nullptr) return false;
    toolbarX = FindTransportToolbar(window, "transport_toolbar");
    toolbarY = TransportToolbarBand(window).y + kTransportToolbarHeight / 2;
    return toolbarX >= 0;
  }
  bool Open(const wchar_t* name, bool armed, const char* windowShot) {
    const std::wstring projectPath = WriteToneProjectNamed(name, armed);
    return !projectPath.empty() && StartWith(projectPath, windowShot);
  }
  bool Click(int centre) { return ClickInWindow(window, {toolbarX + centre, toolbarY}); }

  PROCESS_INFORMATION process{};
  HWND window = nullptr;
  int toolbarX = -1;
  int toolbarY = 0;
};

TEST_F(ToolbarInProgram, ThePlayButtonPlaysTheArrangementAndStopStopsIt) {
  ASSERT_TRUE(Open(L"Toolbar Song", false, "toolbar_play_window"))
      << "the program opens the project and shows the transport toolbar along the bottom of the editor";
  const std::vector<std::uint8_t> silentMeter = CaptureRect(window, kToneMeter);
  ASSERT_TRUE(Click(kTransportPlayCentre));
  Sleep(4000);  // the arrangement plays
  EXPECT_NE(CaptureRect(window, kToneMeter), silentMeter) << "Tone's header meter shows the tone";
  ShotComparison shot = ToolbarShot(window, toolbarX, "transport_toolbar_playing");
  ASSERT_TRUE(shot.referenceMatchesSize);
  EXPECT_EQ(shot.differingPixels, 0) << "Play lights: first difference at " << shot.firstDifference.x << ","
                                     << shot.firstDifference.y;

  const std::vector<std::uint8_t> before = TracksPaneBand(window);
  Sleep(1000);
  EXPECT_NE(TracksPaneBand(window), before) << "the play cursor moves over the tracks";

  ASSERT_TRUE(Click(kTransportStopCentre));
  Sleep(1500);
  const std::vector<std::uint8_t> stopped = TracksPaneBand(window);
  Sleep(1000);
  EXPECT_EQ(TracksPaneBand(window), stopped) << "the play cursor stands still once stopped";
  // The meter falls on the heartbeat, which a loaded machine slows.
  EXPECT_TRUE(WaitUntil([&] { return CaptureRect(window, kToneMeter) == silentMeter; }, 10000))
      << "the meter falls back once stopped";
  shot = ToolbarShot(window, toolbarX, "transport_toolbar");
  EXPECT_EQ(shot.differingPixels, 0) << "Play goes out: first difference at " << shot.firstDifference.x << ","
                                     << shot.firstDifference.y;
}

TEST_F(ToolbarInProgram, RecordingPaintsTheRecordingBandOverTheArmedTrack) {
  ASSERT_TRUE(Open(L"Record Song", true, "recording_window"))
      << "the program opens the project and shows the transport toolbar along the bottom of the editor";
  // Playing alone: only the play cursor's sides are red.
  ASSERT_TRUE(Click(kTransportPlayCentre));
  Sleep(3000);
  const int playing = RecordColouredPixels(window);
  ASSERT_TRUE(Click(kTransportStopCentre));
  Sleep(1500);
  // Record, then Play: the band grows over the armed track from where
  // recording began to the play cursor.
  ASSERT_TRUE(Click(kRecordCentre));
  Sleep(500);
  ASSERT_TRUE(Click(kTransportPlayCentre));
  // The pass may start late on a busy machine: the most red seen while it
  // runs counts.
  int recording = 0;
  WaitUntil(
      [&] {
        recording = std::max(recording, RecordColouredPixels(window));
        return recording > playing + 1000;
      },
      10000, [] { Sleep(200); });
  RecordColouredPixels(window, "recording_band_window");
  std::printf("NOTE: %d red pixels while recording, %d while only playing\n", recording, playing);
  EXPECT_GT(recording, playing + 1000) << "the recording band: " << recording << " red pixels against " << playing
                                       << " while only playing";
  ASSERT_TRUE(Click(kTransportStopCentre));
  // Once stopped only the lit record buttons and the cursor's sides stay red.
  int stopped = recording;
  EXPECT_TRUE(WaitUntil([&] { return (stopped = RecordColouredPixels(window)) <= playing + 200; }, 5000,
                        [] { Sleep(200); }))
      << "the band goes once stopped: " << stopped << " red pixels against " << playing << " while only playing";
}

// The engine's threads run the plug-in from the moment it is loaded: its
// overflow there fails it alone, the program tells so in its message and
// goes on, and the tone beside it plays.
TEST_F(ToolbarInProgram, APluginThatOverflowsItsStackOnTheEnginesThreadsFailsAlone) {
  const std::wstring projectPath =
      WriteToneProjectNamed(L"Deep Song", false, {}, false, nullptr,
                            BuildTreeWindowsPath(OVERFLOWS_IN_SECOND_BLOCK_DLL),
                            VstFourCharCode('T', 's', 't', '0' + kTestFaults));
  ASSERT_FALSE(projectPath.empty());
  ASSERT_TRUE(StartWith(projectPath, "deep_song_window")) << "the program opens the project with its toolbar";
  HWND question = WaitForProcessWindowTitled(process.dwProcessId, L"Load Plugin", 20000);
  ASSERT_NE(question, nullptr) << "the question about the plug-in the database does not list";
  SetForegroundWindow(question);
  PostMessageW(question, WM_COMMAND, IDYES, 0);
  ASSERT_TRUE(CheckAndCloseMessage(process.dwProcessId, "plugin_overflow_engine_message"))
      << "the message about the failed plug-in";
  Sleep(1000);
  const std::vector<std::uint8_t> silentMeter = CaptureRect(window, kToneMeter);
  ASSERT_TRUE(Click(kTransportPlayCentre));
  Sleep(4000);
  EXPECT_NE(CaptureRect(window, kToneMeter), silentMeter) << "Tone's header meter shows the tone";
  ASSERT_TRUE(Click(kTransportStopCentre));
}

}  // namespace
