// The equaliser's built-in editor in Tarvik.exe (run by
// run_effect_editor.sh in a fresh prefix whose plug-in scan folder holds
// the three own plug-ins): a project whose track plays the equaliser with
// its window open shows the host-drawn editor, whose curve and band strips
// are compared with a reference picture; a double click in the curve adds
// a band there and a drag of its handle with the X pointer moves it, as
// the next pictures show; closed, the window opens again from the track's
// rack selector. In the Inspector page the track's rack shows the
// equaliser's editor button, whose click embeds the editor in the rack;
// there a double click adds a band, whose values the hovered handle's hint
// shows above the curve.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "model/devices/own_effect_parameters.h"
#include "tests/program/application/main_window_points_win32.h"
#include "tests/program/application/dialog_clicker_win32.h"
#include "tests/program/application/plugin_track_project_win32.h"
#include "tests/program/application/program_process_win32.h"
#include "tests/program/application/probe_run_win32.h"
#include "tests/program/application/program_shots_win32.h"
#include "tests/program/application/tone_project_win32.h"
#include "tests/gui/windows/xdotool_win32.h"

namespace {

using namespace tarvik_test;

constexpr wchar_t kFenwa[] = L"C:\\Program Files\\Common Files\\VST2\\Fenwa.dll";

// In the equaliser window's client area (600 x 409 at B = 21): a point of
// the curve pane at about 1 kHz and +9 dB, and where its band is dragged.
constexpr POINT kAddAt{345, 70};
constexpr POINT kDragTo{160, 170};

// The rack selector of the track's header (1600 x 1000), which shows its
// mapping.
constexpr POINT kRackSelector{124, 277};
// Below the track, in the main window.
constexpr POINT kEmptyTrackArea{1500, 900};

std::wstring Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::wstring(value, value + std::strlen(value)) : std::wstring();
}

// Whether the window lies above the other one in the window order.
bool IsAbove(HWND window, HWND other) {
  for (HWND h = GetWindow(window, GW_HWNDNEXT); h != nullptr; h = GetWindow(h, GW_HWNDNEXT))
    if (h == other) return true;
  return false;
}

// Whether the plug-in loading window of the process is gone, and still gone
// two seconds later (each pass would show it again).
bool WaitUntilLoadingEnds(DWORD processId) {
  int goneFor = 0;
  return WaitUntil([&] {
    goneFor = FindProcessWindow(processId, nullptr, L"Initializing Plugins") == nullptr ? goneFor + 1 : 0;
    return goneFor >= 20;
  }, 60000, [] { Sleep(100); });
}

// At B = 21, 1600 x 1000: the rack's part of the Inspector page, and the
// whole page, the effect track's rack above its sections.
constexpr Rect kRackInspectorPage{0, 48, 300, 400};
constexpr Rect kWholeInspectorPage{0, 48, 300, 900};
// A point of the curve embedded in the rack, and the rack's part of the
// page with the hint, which reaches past the page's right edge.
constexpr POINT kRackCurvePoint{150, 263};
constexpr Rect kRackWithHint{0, 48, 360, 400};

TEST(EffectEditorInRack, TheInspectorsEditorButtonEmbedsTheEqualisersEditorInTheRack) {
  const std::wstring probe = Env("TARVIK_PROBE");
  if (probe.empty()) GTEST_SKIP() << "runs in a fresh prefix (run_effect_editor.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_NE(GetFileAttributesW(kFenwa), INVALID_FILE_ATTRIBUTES) << "the scan folder holds the equaliser";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  const std::wstring folder = UserDocumentsFolder() + L"\\Racked";
  CreateDirectoryW(folder.c_str(), nullptr);
  const std::wstring project = folder + L"\\Racked.tvk";
  ASSERT_TRUE(WritePluginTrackProject({project, L"Fenwa", kFenwa, kOwnEqualizerId, L"Racked", false}));

  PROCESS_INFORMATION process{};
  HWND window = StartWithProjectOpen(process, project, "effect_editor_rack");
  ASSERT_NE(window, nullptr) << "the program opens the project";
  ASSERT_TRUE(ClickInWindow(window, kInspectorTab));
  Sleep(1500);
  // The rack shows the editor button once the plug-in's instance has told
  // its parameters, which on a loaded machine comes well after the page.
  ExpectShotMatches(window, kRackInspectorPage, "effect_editor_inspector", 60000);
  ExpectShotMatches(window, kWholeInspectorPage, "effect_editor_inspector_page");
  ASSERT_TRUE(ClickInWindow(window, kRackEditorButton));
  Sleep(1500);
  ExpectShotMatches(window, kRackInspectorPage, "effect_editor_inspector_embedded");
  // A double click adds the first band there; its handle stays hovered and
  // the hint above the rack's curve gives its type, frequency, gain and Q.
  POINT curve = kRackCurvePoint;
  ClientToScreen(window, &curve);
  ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(curve) + L" sleep 0.4 click --repeat 2 --delay 100 1"));
  Sleep(1500);
  ExpectShotMatches(window, kRackWithHint, "effect_editor_inspector_hint");
  // A second click takes it away again.
  ASSERT_TRUE(ClickInWindow(window, kRackEditorButton));
  Sleep(1500);
  ExpectShotMatches(window, kRackInspectorPage, "effect_editor_inspector");
  {
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }
}

TEST(EffectEditorInProgram, TheEqualisersWindowShowsItsCurveAndADoubleClickAddsABandThatADragMoves) {
  const std::wstring probe = Env("TARVIK_PROBE");
  if (probe.empty()) GTEST_SKIP() << "runs in a fresh prefix (run_effect_editor.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_NE(GetFileAttributesW(kFenwa), INVALID_FILE_ATTRIBUTES) << "the scan folder holds the equaliser";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  const std::wstring folder = UserDocumentsFolder() + L"\\Equalised";
  CreateDirectoryW(folder.c_str(), nullptr);
  const std::wstring project = folder + L"\\Equalised.tvk";
  // The track "Equalised" on an insert of the equaliser, its window open.
  ASSERT_TRUE(WritePluginTrackProject({project, L"Fenwa", kFenwa, kOwnEqualizerId, L"Equalised"}));

  PROCESS_INFORMATION process{};
  HWND window = StartWithProjectOpen(process, project, "effect_editor_main");
  ASSERT_NE(window, nullptr) << "the program opens the project";
  HWND editor = WaitForProcessWindowTitled(process.dwProcessId, L"Fenwa - Equalised", 90000);
  ASSERT_NE(editor, nullptr) << "the equaliser's window";
  const Rect area = ClientArea(editor);
  ASSERT_TRUE(WaitUntilPainted(editor, area, 60000)) << "the equaliser's window paints";
  Sleep(1500);
  ExpectShotMatches(editor, area, "effect_editor_window");
  // A click into the main window leaves the window it owns in front (at
  // once, or after a short look again where the display raised it).
  ASSERT_TRUE(ClickInWindow(window, kEmptyTrackArea));
  Sleep(1000);
  EXPECT_TRUE(WaitUntil([&] { return IsAbove(editor, window); }, 5000));
  ExpectShotMatches(editor, area, "effect_editor_window");

  // A double click in the curve switches the first band on there; a drag
  // of its handle moves it to a lower frequency and a lower gain.
  POINT add = kAddAt;
  ClientToScreen(editor, &add);
  ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(add) + L" sleep 0.4 click --repeat 2 --delay 100 1"));
  Sleep(1500);
  ExpectShotMatches(editor, area, "effect_editor_band_added");
  POINT to = kDragTo;
  ClientToScreen(editor, &to);
  std::wstring drag = L"mousemove " + XdotoolPoint(add) + L" sleep 0.4 mousedown 1 sleep 0.3";
  for (int step = 1; step <= 5; ++step)
    drag += L" mousemove " + XdotoolPoint({add.x + (to.x - add.x) * step / 5, add.y + (to.y - add.y) * step / 5}) +
            L" sleep 0.1";
  ASSERT_TRUE(Xdotool(drag + L" sleep 0.3 mouseup 1"));
  Sleep(3000);  // xdotool runs on its own for 1.5 s
  ExpectShotMatches(editor, area, "effect_editor_band_dragged");

  // Closed, the window opens again from the track's rack selector.
  PostMessageW(editor, WM_CLOSE, 0, 0);
  for (int i = 0; i < 50 && IsWindowVisible(editor); ++i) Sleep(100);
  ASSERT_FALSE(IsWindowVisible(editor));
  ASSERT_TRUE(ClickInWindow(window, kRackSelector));
  editor = WaitForProcessWindowTitled(process.dwProcessId, L"Fenwa - Equalised", 20000);
  ASSERT_NE(editor, nullptr) << "the rack selector opens the window again";
  ASSERT_TRUE(WaitUntilPainted(editor, area, 60000));
  Sleep(1500);
  ExpectShotMatches(editor, area, "effect_editor_band_dragged");
  {
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }
}

// A track keeping the equaliser's bank state, under a mapping that stored no
// plug-in id (as the probe writes it): the loading ends, its window goes and
// the program quits when asked (a loader still busy would keep it waiting).
TEST(EffectEditorInProgram, AProjectWhoseTrackKeepsTheEqualisersBankStateFinishesLoading) {
  const std::wstring probe = Env("TARVIK_PROBE");
  if (probe.empty()) GTEST_SKIP() << "runs in a fresh prefix (run_effect_editor.sh)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  const std::wstring folder = UserDocumentsFolder() + L"\\Banked";
  CreateDirectoryW(folder.c_str(), nullptr);
  const std::wstring project = folder + L"\\Banked.tvk";
  WriteToneWave(folder + L"\\Tone.wav");
  const std::string made = RunProbe(probe, L"project sound-demo \"" + project + L"\" \"" + folder + L"\\Tone.wav\" \"" +
                                               kFenwa + L"\" 0=0.25 3=0.75");
  ASSERT_NE(made.find("status 0"), std::string::npos) << made;

  PROCESS_INFORMATION process{};
  HWND window = StartWithProjectOpen(process, project, "effect_editor_bank");
  ASSERT_NE(window, nullptr) << "the program opens the project";
  EXPECT_TRUE(WaitUntilLoadingEnds(process.dwProcessId)) << "the loading window stays";
  {
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }
}

// A mapping that names the equaliser through a device path ("\\?\C:\...")
// rather than a plain local one: the program loads nothing, so the window
// the track keeps open does not come.
TEST(EffectEditorInProgram, AMappingOutsidePlainLocalPathsLoadsNothing) {
  const std::wstring probe = Env("TARVIK_PROBE");
  if (probe.empty()) GTEST_SKIP() << "runs in a fresh prefix (run_effect_editor.sh)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  const std::wstring folder = UserDocumentsFolder() + L"\\Gated";
  CreateDirectoryW(folder.c_str(), nullptr);
  const std::wstring project = folder + L"\\Gated.tvk";
  const std::wstring devicePath = std::wstring(L"\\\\?\\") + kFenwa;
  ASSERT_NE(GetFileAttributesW(devicePath.c_str()), INVALID_FILE_ATTRIBUTES) << "the path names the equaliser";
  ASSERT_TRUE(WritePluginTrackProject({project, L"Fenwa", devicePath, kOwnEqualizerId, L"Gated"}));

  PROCESS_INFORMATION process{};
  HWND window = StartWithProjectOpen(process, project, "effect_editor_gated");
  ASSERT_NE(window, nullptr) << "the program opens the project";
  EXPECT_TRUE(WaitUntilLoadingEnds(process.dwProcessId)) << "the loading window stays";
  EXPECT_EQ(FindProcessWindow(process.dwProcessId, nullptr, L"Fenwa - Gated"), nullptr) << "the plug-in was loaded";
  {
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }
}

}  // namespace
