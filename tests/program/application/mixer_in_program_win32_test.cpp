// Tarvik.exe's Mixer pane as a user meets it (run by run_mixer.sh in a
// fresh Wine prefix): Open Project shows a tone project in the Tracks
// profile; the View menu switches the editor to the Mixer profile, whose
// Mixer pane under the tracks shows a strip per track with its fader,
// meter and buttons. An X pointer drag of Tone's gain fader raises the
// track's gain, as the saved project shows, and one Ctrl+Z takes the whole
// drag back. A drag of Out's pan knob pans it right, its value in a bubble
// over the slider, and Ctrl+click centres it again. The options button's menu hides the strips' effect chains and
// the "Fx" toggle shows them again. Wheel notches over the zoom slider
// narrow the strips, Ctrl+Alt+wheel over the strips widens them, and a
// double click on the pane's title bar minimizes it. On a selected strip B
// gives the track's chain a bounce track and the menu key, or a right
// click on the strip or its header, opens its track menu; its M button
// mutes it; right of the strips a right click offers the add-track menu
// and a double click adds a track. An eight-track project's strips lie
// where the pane's layout code puts them, and a click on one strip's M
// button mutes that track alone. With a null sink as the audio output,
// the toolbar's Play button plays the half-scale tone, whose strip holds
// -6.02 dB.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "tests/program/application/dialog_clicker_win32.h"
#include "tests/program/application/mixer_layout_project_win32.h"
#include "tests/program/application/mixer_profile_win32.h"
#include "tests/program/application/popup_menus_win32.h"
#include "tests/program/application/program_process_win32.h"
#include "tests/program/application/program_shots_win32.h"
#include "tests/program/application/save_all_win32.h"
#include "tests/program/application/tone_project_win32.h"
#include "tests/program/application/transport_toolbar_shots_win32.h"
#include "tests/gui/images/screen_shots_win32.h"
#include "tests/gui/windows/xdotool_win32.h"
#include "tests/support/wait_until.h"

namespace mixer_in_program {

using namespace tarvik_test;

// In the main window's client area (1600 x 1000, B = 21): the Mixer pane's title and its first strips (Out and Tone), under the
// Tracks pane.
constexpr Rect kMixerStrips{0, 465, 400, 465};
// The Mixer pane's title bar, and where it lies once minimized (above the
// transport bar, the Tracks pane taking the room).
constexpr POINT kMixerTitle{200, 473};
// In the pane's left column: the options button, the "Fx" toggle, and the
// knob of the strip zoom slider at 1.0.
constexpr POINT kOptionsButton{15, 496};
constexpr POINT kChainToggle{15, 549};
constexpr POINT kZoomKnob{15, 730};
// From no selection Up walks the View menu to its Customize Region
// sub-menu, where the Mixer profile's Mixer is the eleventh pane (toolbar,
// navigator, four rulers, two format lanes, toolbar, tracks).
constexpr wchar_t kMixerProperties[] =
    L"Up Up Up Up Right Down Down Down Down Down Down Down Down Down Down Return";
// The dialog's master chain dock box.
constexpr int kMasterDockBox = 2390;
// From no selection Down walks the options menu to its second section,
// "Show Effect Chain".
constexpr wchar_t kEffectChainOption[] = L"Down Down Return";
constexpr Rect kMinimizedMixer{0, 880, 400, 60};
// The cap of Tone's gain fader at 0 dB, and the knobs of Out's and Tone's
// pan sliders when centred (Tone pans into Out's stereo output).
constexpr POINT kToneGainCap{200, 678};
constexpr POINT kOutPanKnob{99, 606};
constexpr POINT kTonePanKnob{235, 618};

// The gain of the saved project's "Tone".
int ToneGain(const std::string& tracks) { return ProbedTrackGain(tracks, "Tone"); }

// Waits (up to 20 s, the program being slow under load) until the area
// shows the reference picture, then compares it.
void ExpectShotWithin(HWND window, const Rect& area, const char* name) {
  // Taking a new reference: the program first finishes what it shows.
  if (ShotsCaptureFolder() != nullptr) Sleep(3000);
  if (ShotsCaptureFolder() == nullptr)
    WaitUntil([&] {
      const std::vector<std::uint8_t> pixels = CaptureRect(window, area);
      return CheckReferenceShot(pixels, {area.width, area.height}, name).differingPixels == 0;
    }, 20000);
  ExpectShotMatches(window, area, name);
}

TEST(MixerInProgram, TheMixerProfileShowsTheStripsAndAGainDragIsOneUndoStep) {
  const char* probe = std::getenv("TARVIK_PROBE");
  if (probe == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_mixer.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  const std::wstring projectPath = WriteToneProjectNamed(L"Mixer Song");
  ASSERT_FALSE(projectPath.empty());
  const std::wstring probeProgram(probe, probe + std::strlen(probe));

  PROCESS_INFORMATION process{};
  HWND window = StartWithProjectOpen(process, projectPath, "mixer_window");
  ASSERT_NE(window, nullptr) << "the program opens the project";
  const DWORD id = process.dwProcessId;

  ASSERT_TRUE(SwitchToMixerProfile(id, window)) << "the View menu switches the editor to the Mixer profile";
  Sleep(2000);
  ExpectShotWithin(window, kMixerStrips, "mixer_strips");

  // The options menu hides the effect chains; the "Fx" toggle shows them.
  ASSERT_TRUE(ClickInWindow(window, kOptionsButton));
  ASSERT_TRUE(WaitUntil([&] { return ShownPopupMenu(id) != nullptr; }, 10000)) << "the options menu opens";
  Sleep(500);
  ExpectMenuShot(id, "mixer_options_menu");
  ASSERT_TRUE(Xdotool(std::wstring(L"key --delay 150 ") + kEffectChainOption));
  ASSERT_TRUE(WaitUntil([&] { return ShownPopupMenu(id) == nullptr; }, 10000));
  ExpectShotWithin(window, kMixerStrips, "mixer_strips_without_chains");
  ASSERT_TRUE(ClickInWindow(window, kChainToggle));
  ExpectShotWithin(window, kMixerStrips, "mixer_strips_with_chains");

  // The cap dragged up raises Tone's gain in one step of the history.
  POINT cap = kToneGainCap;
  ClientToScreen(window, &cap);
  std::wstring drag = L"mousemove " + XdotoolPoint(cap) + L" sleep 0.4 mousedown 1 sleep 0.3";
  for (LONG rise = 5; rise <= 30; rise += 5) drag += L" mousemove " + XdotoolPoint({cap.x, cap.y - rise}) + L" sleep 0.1";
  ASSERT_TRUE(Xdotool(drag + L" sleep 0.3 mouseup 1 mousemove " + XdotoolPoint({cap.x + 150, cap.y + 150})));
  Sleep(2000);
  ExpectShotWithin(window, kMixerStrips, "mixer_strips_raised");
  ASSERT_TRUE(SaveAll(window, projectPath));
  std::string tracks = ProbeTracks(probeProgram, projectPath);
  const int raised = ToneGain(tracks);
  EXPECT_GT(raised, 0) << tracks;

  // One Ctrl+Z takes the whole drag back.
  ASSERT_TRUE(PressKeys(window, L"ctrl+z"));
  Sleep(1000);
  ASSERT_TRUE(SaveAll(window, projectPath));
  tracks = ProbeTracks(probeProgram, projectPath);
  EXPECT_EQ(ToneGain(tracks), 0) << tracks;

  // A drag of a pan knob to the right pans its track right in one step;
  // Ctrl+click centres it again.
  for (const auto& [track, knob] : {std::pair{"Out", kOutPanKnob}, std::pair{"Tone", kTonePanKnob}}) {
    SCOPED_TRACE(track);
    POINT pan = knob;
    ClientToScreen(window, &pan);
    std::wstring panDrag = L"mousemove " + XdotoolPoint(pan) + L" sleep 0.4 mousedown 1 sleep 0.3";
    for (LONG right = 5; right <= 30; right += 5)
      panDrag += L" mousemove " + XdotoolPoint({pan.x + right, pan.y}) + L" sleep 0.1";
    ASSERT_TRUE(Xdotool(panDrag + L" sleep 0.3 mouseup 1"));
    Sleep(1500);
    if (std::string(track) == "Out") ExpectShotWithin(window, kMixerStrips, "mixer_strips_panned");
    ASSERT_TRUE(SaveAll(window, projectPath));
    tracks = ProbeTracks(probeProgram, projectPath);
    EXPECT_GT(ProbedTrackPan(tracks, track), 0) << tracks;
    ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(pan) +
                        L" sleep 0.4 keydown ctrl click 1 keyup ctrl sleep 0.3 mousemove " +
                        XdotoolPoint({pan.x + 150, pan.y + 150})));
    Sleep(1000);
    ASSERT_TRUE(SaveAll(window, projectPath));
    tracks = ProbeTracks(probeProgram, projectPath);
    EXPECT_EQ(ProbedTrackPan(tracks, track), 0) << tracks;
  }

  // Ten wheel notches down on the zoom slider narrow the strips to 0.9.
  POINT knob = kZoomKnob;
  ClientToScreen(window, &knob);
  ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(knob) + L" sleep 0.4 click --repeat 10 --delay 60 5"));
  Sleep(1500);
  ExpectShotWithin(window, kMixerStrips, "mixer_strips_zoomed");

  // Ctrl+Alt and four wheel notches up over the strips widen them.
  POINT strips{300, 600};
  ClientToScreen(window, &strips);
  ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(strips) +
                      L" sleep 0.4 keydown ctrl keydown alt click --repeat 4 --delay 80 4 keyup alt keyup ctrl"));
  ExpectShotWithin(window, kMixerStrips, "mixer_strips_widened");

  // Mixer Region Properties: without docking the master chain's strip
  // joins the others. (The program first takes the released Ctrl and Alt.)
  Sleep(1500);
  ASSERT_TRUE(OpenViewMenu(id, window)) << "Alt+V opens the View menu";
  Sleep(500);
  ASSERT_TRUE(Xdotool(std::wstring(L"key --delay 150 ") + kMixerProperties));
  HWND dialog = WaitForProcessWindowTitled(id, L"Mixer Region Properties");
  ASSERT_NE(dialog, nullptr) << "Customize Region opens the pane's properties";
  HWND dock = GetDlgItem(dialog, kMasterDockBox);
  EXPECT_EQ(SendMessageW(dock, CB_GETCURSEL, 0, 0), 1) << "docked at the left";
  SendMessageW(dock, CB_SETCURSEL, 0, 0);
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }, 10000));
  ExpectShotWithin(window, kMixerStrips, "mixer_strips_undocked");

  // A double click on the title bar minimizes the pane to its title.
  POINT title = kMixerTitle;
  ClientToScreen(window, &title);
  ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(title) + L" sleep 0.4 click --repeat 2 --delay 120 1"));
  Sleep(1500);
  ExpectShotWithin(window, kMinimizedMixer, "mixer_minimized");

  {
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, id);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }
}

// Tone's name row, its header above it, its mute button, and a place of
// the panel right of the strips.
constexpr POINT kToneName{226, 512};
constexpr POINT kToneHeader{226, 489};
constexpr POINT kToneMute{281, 666};
constexpr POINT kRightOfTheStrips{800, 650};

bool WaitForMenu(DWORD processId, bool shown) {
  return WaitUntil([&] { return (ShownPopupMenu(processId) != nullptr) == shown; }, 10000);
}

TEST(MixerPanelInProgram, KeysOnTheSelectedStripAndClicksRightOfTheStrips) {
  const char* probe = std::getenv("TARVIK_PROBE");
  if (probe == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_mixer.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  const std::wstring projectPath = WriteToneProjectNamed(L"Mixer Keys");
  ASSERT_FALSE(projectPath.empty());
  const std::wstring probeProgram(probe, probe + std::strlen(probe));

  PROCESS_INFORMATION process{};
  HWND window = StartWithProjectOpen(process, projectPath, "mixer_panel_window");
  ASSERT_NE(window, nullptr) << "the program opens the project";
  const DWORD id = process.dwProcessId;
  ASSERT_TRUE(SwitchToMixerProfile(id, window)) << "the View menu switches the editor to the Mixer profile";
  Sleep(2000);
  ExpectShotWithin(window, kMixerStrips, "mixer_strips");
  const int before = ProbedTrackCount(ProbeTracks(probeProgram, projectPath));
  ASSERT_GT(before, 0);

  // A click on Tone's M button mutes it, a second one unmutes it.
  ASSERT_TRUE(ClickInWindow(window, kToneMute));
  Sleep(1000);
  ASSERT_TRUE(SaveAll(window, projectPath));
  const std::string muted = ProbeTracks(probeProgram, projectPath);
  EXPECT_TRUE(ProbedTrackMuted(muted, "Tone")) << muted;
  ASSERT_TRUE(ClickInWindow(window, kToneMute));
  Sleep(1000);

  // A click selects Tone's strip; B gives its chain a bounce track.
  POINT name = kToneName;
  ClientToScreen(window, &name);
  ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(name) + L" sleep 0.4 click 1 sleep 0.5"));
  ASSERT_TRUE(PressKeys(window, L"b"));
  Sleep(1000);
  ASSERT_TRUE(SaveAll(window, projectPath));
  std::string tracks = ProbeTracks(probeProgram, projectPath);
  EXPECT_NE(tracks.find("\"Bounce\""), std::string::npos) << tracks;
  EXPECT_EQ(ProbedTrackCount(tracks), before + 1) << tracks;

  // A menu the keys or clicks open shows as the reference; Escape closes it.
  const auto expectMenu = [&](bool opened, const char* what, const char* picture) {
    ASSERT_TRUE(opened);
    ASSERT_TRUE(WaitForMenu(id, true)) << what;
    Sleep(500);
    ExpectMenuShot(id, picture);
    ASSERT_TRUE(Xdotool(L"key Escape"));
    ASSERT_TRUE(WaitForMenu(id, false));
  };
  // The menu key opens the selected strip's track menu when it comes up,
  // and a right click on the strip the same menu at the pointer.
  expectMenu(PressKeys(window, L"Menu"), "the track menu opens", "mixer_panel_track_menu");
  expectMenu(Xdotool(L"mousemove " + XdotoolPoint(name) + L" sleep 0.4 click 3"),
             "a right click on the strip opens its track menu", "mixer_panel_track_menu");
  POINT header = kToneHeader;
  ClientToScreen(window, &header);
  expectMenu(Xdotool(L"mousemove " + XdotoolPoint(header) + L" sleep 0.4 click 3"),
             "a right click on the strip's header opens its track menu", "mixer_panel_track_menu");

  // Right of the strips a right click offers the add-track menu, and a
  // double click adds a track.
  POINT empty = kRightOfTheStrips;
  ClientToScreen(window, &empty);
  expectMenu(Xdotool(L"mousemove " + XdotoolPoint(empty) + L" sleep 0.4 click 3"), "the add-track menu opens",
             "mixer_panel_add_track_menu");
  ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(empty) + L" sleep 0.4 click --repeat 2 --delay 120 1"));
  ASSERT_NE(WaitForProcessWindowTitled(id, L"Track Properties"), nullptr)
      << "a new track is confirmed in its properties first";
  Sleep(500);
  ASSERT_TRUE(Xdotool(L"key Return"));
  EXPECT_TRUE(WaitUntil([&] { return FindProcessWindow(id, nullptr, L"Track Properties") == nullptr; }, 10000));
  Sleep(500);
  ASSERT_TRUE(SaveAll(window, projectPath));
  tracks = ProbeTracks(probeProgram, projectPath);
  EXPECT_EQ(ProbedTrackCount(tracks), before + 2) << tracks;

  {
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, id);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }
}

// Out's name row (the first strip).
constexpr POINT kOutName{110, 512};

// With "Other" after the group: a wheel notch over Tone's gain fader, then
// Ctrl+G on the selected Out strip hides Out's members, so that the second
// strip shows Other; a notch at the same place raises Other's gain as a
// step of its own, which one Ctrl+Z takes back alone.
TEST(MixerWheelInProgram, AWheelOnAStripReboundToAnotherTrackEditsThatTrack) {
  const char* probe = std::getenv("TARVIK_PROBE");
  if (probe == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_mixer.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  const std::wstring projectPath = WriteToneProjectNamed(L"Mixer Wheel", false, {}, false, L"Other");
  ASSERT_FALSE(projectPath.empty());
  const std::wstring probeProgram(probe, probe + std::strlen(probe));

  PROCESS_INFORMATION process{};
  HWND window = StartWithProjectOpen(process, projectPath, "mixer_wheel_window");
  ASSERT_NE(window, nullptr) << "the program opens the project";
  const DWORD id = process.dwProcessId;
  ASSERT_TRUE(SwitchToMixerProfile(id, window)) << "the View menu switches the editor to the Mixer profile";
  Sleep(2000);

  POINT cap = kToneGainCap;
  ClientToScreen(window, &cap);
  const auto notch = [&] {
    ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(cap) + L" sleep 0.4 click 4 sleep 0.3 mousemove " +
                        XdotoolPoint({cap.x + 150, cap.y + 150})));
    Sleep(1000);
  };
  notch();
  ASSERT_TRUE(SaveAll(window, projectPath));
  std::string tracks = ProbeTracks(probeProgram, projectPath);
  ASSERT_EQ(ToneGain(tracks), 100) << tracks;

  POINT out = kOutName;
  ClientToScreen(window, &out);
  ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(out) + L" sleep 0.4 click 1 sleep 0.5"));
  ASSERT_TRUE(PressKeys(window, L"ctrl+g"));
  Sleep(1500);
  notch();
  ASSERT_TRUE(SaveAll(window, projectPath));
  tracks = ProbeTracks(probeProgram, projectPath);
  EXPECT_EQ(ProbedTrackGain(tracks, "Other"), 100) << tracks;
  EXPECT_EQ(ToneGain(tracks), 100) << tracks;

  ASSERT_TRUE(PressKeys(window, L"ctrl+z"));
  Sleep(1000);
  ASSERT_TRUE(SaveAll(window, projectPath));
  tracks = ProbeTracks(probeProgram, projectPath);
  EXPECT_EQ(ProbedTrackGain(tracks, "Other"), 0) << tracks;
  EXPECT_EQ(ToneGain(tracks), 100) << tracks;

  {
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, id);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }
}

// The Mixer pane of the eight-track project in the main window's client
// area (1600 x 1000) under the Tracks pane, and its main panel: right of
// the pane's left column (B + 2S), under its title bar, as high as the
// pane's viewport.
constexpr Rect kMixerPane{0, 465, 1150, 465};
constexpr POINT kPanelOrigin{31, 483};
constexpr std::int32_t kPanelHeight = 444;

// The grey of the pixel at (x, y) of a picture of the pane.
int GreyAt(const std::vector<std::uint8_t>& pixels, int x, int y) {
  const std::size_t at = std::size_t(y) * std::size_t(ShotStride(kMixerPane.width)) + std::size_t(x) * 3;
  return pixels[at] + pixels[at + 1] + pixels[at + 2];
}

// The strips' edges in the picture: down the middle half of each strip the
// shaded gap left of its left edge and right of its right edge is darker
// than the strip's own edge columns, and across its middle half its top and
// bottom rows are a frame line darker than the rows on either side. How
// many rows or columns miss, per strip and edge.
void ExpectStripEdgesAt(const std::vector<std::uint8_t>& pixels, const std::vector<MixerTableStrip>& table) {
  const int dx = kPanelOrigin.x - kMixerPane.x, dy = kPanelOrigin.y - kMixerPane.y;
  const auto frameRow = [&](int x, int y) {
    return GreyAt(pixels, x, y) < GreyAt(pixels, x, y - 1) && GreyAt(pixels, x, y) < GreyAt(pixels, x, y + 1);
  };
  for (const MixerTableStrip& strip : table) {
    const int left = dx + strip.rect.x, right = left + strip.rect.width;
    const int top = dy + strip.rect.y, bottom = top + strip.rect.height - 1;
    ASSERT_TRUE(left >= 1 && right < kMixerPane.width && top >= 1 && bottom + 1 < kMixerPane.height)
        << strip.track << " lies outside the pane";
    const int firstRow = top + strip.rect.height / 4, endRow = top + 3 * strip.rect.height / 4;
    int leftMisses = 0, rightMisses = 0;
    for (int y = firstRow; y < endRow; ++y) {
      leftMisses += GreyAt(pixels, left - 1, y) >= GreyAt(pixels, left, y);
      rightMisses += GreyAt(pixels, right, y) >= GreyAt(pixels, right - 1, y);
    }
    const int firstColumn = left + strip.rect.width / 4, endColumn = left + 3 * strip.rect.width / 4;
    int topMisses = 0, bottomMisses = 0;
    for (int x = firstColumn; x < endColumn; ++x) {
      topMisses += !frameRow(x, top);
      bottomMisses += !frameRow(x, bottom);
    }
    const auto where = [&](const char* edge, int at, int misses, int of) {
      return strip.track + ": no " + edge + " edge at " + std::to_string(at) + " of the pane in " +
             std::to_string(misses) + " of " + std::to_string(of) + " places";
    };
    EXPECT_EQ(leftMisses, 0) << where("left", left, leftMisses, endRow - firstRow);
    EXPECT_EQ(rightMisses, 0) << where("right", right, rightMisses, endRow - firstRow);
    EXPECT_EQ(topMisses, 0) << where("top", top, topMisses, endColumn - firstColumn);
    EXPECT_EQ(bottomMisses, 0) << where("bottom", bottom, bottomMisses, endColumn - firstColumn);
  }
}

// An eight-track project of mono, stereo and 5.1 tracks, a bus return and
// an effect chain in the Mixer profile: each strip lies where the layout
// of a panel of the pane's size puts it, and a click on Keys' M button
// mutes that track alone.
TEST(MixerLayoutInProgram, TheStripsLieWhereTheLayoutPutsThemAndAMuteClickMutes) {
  const char* probe = std::getenv("TARVIK_PROBE");
  if (probe == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_mixer.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  std::vector<MixerTableStrip> table;
  const std::wstring projectPath = WriteMixerLayoutProject(L"Mixer Layout", kPanelHeight, table);
  ASSERT_FALSE(projectPath.empty());
  ASSERT_EQ(table.size(), 7u) << "the chain shows as one strip";
  const std::wstring probeProgram(probe, probe + std::strlen(probe));

  PROCESS_INFORMATION process{};
  HWND window = StartWithProjectOpen(process, projectPath, "mixer_layout_window");
  ASSERT_NE(window, nullptr) << "the program opens the project";
  const DWORD id = process.dwProcessId;
  ASSERT_TRUE(SwitchToMixerProfile(id, window)) << "the View menu switches the editor to the Mixer profile";
  Sleep(2000);
  ExpectStripEdgesAt(ExpectShotMatches(window, kMixerPane, "mixer_layout_pane", 20000), table);

  // Keys' M button, where the table puts it.
  const MixerTableStrip& keys = table[5];
  ASSERT_EQ(keys.track, "Keys");
  ASSERT_TRUE(ClickInWindow(window, {kPanelOrigin.x + keys.rect.x + keys.mute.x + keys.mute.width / 2,
                                     kPanelOrigin.y + keys.rect.y + keys.mute.y + keys.mute.height / 2}));
  Sleep(1000);
  ASSERT_TRUE(SaveAll(window, projectPath));
  const std::string tracks = ProbeTracks(probeProgram, projectPath);
  EXPECT_TRUE(ProbedTrackMuted(tracks, "Keys")) << "clicked Keys' M button at " << keys.mute.x << ", " << keys.mute.y
                                                << " in its strip at " << keys.rect.x << ", " << keys.rect.y << "\n"
                                                << tracks;
  for (const char* other : {"Mono", "Stereo", "Surround", "Bus", "Chain End", "Voice"})
    EXPECT_FALSE(ProbedTrackMuted(tracks, other)) << other << "\n" << tracks;

  {
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, id);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }
}

// Tone's peak-hold box at the foot of its meter (the second strip).
constexpr Rect kTonePeakHold{211, 905, 46, 18};

// Run by run_mixer_meters.sh with a private PulseAudio server whose null
// sink is the audio output: the tone of half of full scale, played with the
// toolbar's Play button, holds -6.02 dB on Tone's strip.
TEST(MixerMetersInProgram, APlayedHalfScaleToneHoldsMinusSixDecibelsOnItsStrip) {
  if (std::getenv("TARVIK_MIXER_PLAY") == nullptr) GTEST_SKIP() << "runs with a null sink (run_mixer_meters.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  const std::wstring audioOutput = NullSinkOutput();
  ASSERT_FALSE(audioOutput.empty()) << "the PulseAudio null sink as an MME output";
  WriteNullSinkAudioSetup(audioOutput);
  const std::wstring projectPath = WriteToneProjectNamed(L"Mixer Meters");
  ASSERT_FALSE(projectPath.empty());

  PROCESS_INFORMATION process{};
  HWND window = StartWithProjectOpen(process, projectPath, "mixer_meters_window");
  ASSERT_NE(window, nullptr) << "the program opens the project";
  const DWORD id = process.dwProcessId;
  ASSERT_TRUE(SwitchToMixerProfile(id, window)) << "the View menu switches the editor to the Mixer profile";
  ExpectShotWithin(window, kTonePeakHold, "mixer_peak_hold_silent");

  int toolbarX = -1;
  ASSERT_TRUE(WaitUntil([&] { return (toolbarX = FindTransportToolbar(window, "transport_toolbar")) >= 0; }, 20000))
      << "the transport toolbar along the bottom of the editor";
  const int toolbarY = TransportToolbarBand(window).y + kTransportToolbarHeight / 2;
  ASSERT_TRUE(ClickInWindow(window, {toolbarX + kTransportPlayCentre, toolbarY}));
  ExpectShotWithin(window, kTonePeakHold, "mixer_peak_hold_half_scale");
  Sleep(1000);  // the script hears the tone meanwhile
  ASSERT_TRUE(ClickInWindow(window, {toolbarX + kTransportStopCentre, toolbarY}));

  {
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, id);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }
}

}  // namespace mixer_in_program
