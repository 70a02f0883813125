// The host-drawn editors of plug-ins without an editor of their own in
// Tarvik.exe (run by run_effect_editor.sh in a fresh prefix whose plug-in
// scan folder holds the three own plug-ins). The test gain plug-in's window
// shows the generic editor, a row per parameter of its mapping's device
// definition, and a drag on a row turns its dial; in the Inspector page the
// rack's editor button embeds the editor, empty until a click adds every
// parameter to the rack. The pitch plug-in's window shows its own editor,
// whose strip a click sets to a semitone; the reverb plug-in's window its
// room display, whose microphone a drag moves.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/text/utf8.h"
#include "model/devices/own_effect_parameters.h"
#include "plugins/vst2/vst2.h"
#include "tests/program/application/dialog_clicker_win32.h"
#include "tests/program/application/main_window_points_win32.h"
#include "tests/program/application/plugin_track_project_win32.h"
#include "tests/program/application/program_process_win32.h"
#include "tests/program/application/program_shots_win32.h"
#include "tests/program/application/tone_project_win32.h"
#include "tests/devices/hosting/vst/plugins/test_plugin_probe.h"
#include "tests/gui/windows/xdotool_win32.h"

namespace {

using namespace tarvik_test;

constexpr wchar_t kTolvo[] = L"C:\\Program Files\\Common Files\\VST2\\Tolvo.dll";
constexpr wchar_t kAmbrel[] = L"C:\\Program Files\\Common Files\\VST2\\Ambrel.dll";

std::wstring TestEnv(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::wstring(value, value + std::strlen(value)) : std::wstring();
}

std::wstring GainPlugin() {
  std::wstring dll = L"Z:" + FromUtf8(GAIN_DLL);
  for (wchar_t& c : dll)
    if (c == L'/') c = L'\\';
  return dll;
}

// A one-track project of a plug-in whose definition lists the parameters.
std::wstring WriteOneTrackProject(const wchar_t* name, PluginTrackProject p) {
  const std::wstring folder = UserDocumentsFolder() + L"\\" + name;
  CreateDirectoryW(folder.c_str(), nullptr);
  p.path = folder + L"\\" + name + L".tvk";
  return WritePluginTrackProject(p) ? p.path : std::wstring();
}

PluginTrackProject GainTrack(bool windowOpen) {
  PluginTrackProject p{L"", L"Test Effect", GainPlugin(), VstFourCharCode('T', 's', 't', '0' + kTestGain),
                       L"Gained", windowOpen};
  p.parameters = {L"Gain", L"Drive", L"Tone", L"Width"};
  return p;
}

void QuitWithoutSaving(HWND window, PROCESS_INFORMATION& process) {
  DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExitCode(process, 60000), 0);
}

// Tarvik.exe with a one-track project of an own plug-in whose window opens
// with the project, the window painted and compared with the picture
// SHOT.
struct OwnEffectWindow {
  PROCESS_INFORMATION process{};
  HWND main = nullptr;
  HWND editor = nullptr;
  Rect area;
};

void OpenOwnEffectWindow(OwnEffectWindow& w, const wchar_t* dll, PluginTrackProject track, const char* mainShot,
                         const wchar_t* title, const char* shot) {
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_NE(GetFileAttributesW(dll), INVALID_FILE_ATTRIBUTES) << "the scan folder holds the plug-in";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  const std::wstring project = WriteOneTrackProject(track.trackName.c_str(), track);
  ASSERT_FALSE(project.empty());
  w.main = StartWithProjectOpen(w.process, project, mainShot);
  ASSERT_NE(w.main, nullptr) << "the program opens the project";
  w.editor = WaitForProcessWindowTitled(w.process.dwProcessId, title, 30000);
  ASSERT_NE(w.editor, nullptr) << "the plug-in's window";
  RECT client{};
  GetClientRect(w.editor, &client);
  w.area = {0, 0, int(client.right), int(client.bottom)};
  ASSERT_TRUE(WaitUntilPainted(w.editor, w.area, 60000)) << "the window paints";
  Sleep(1500);
  ExpectShotMatches(w.editor, w.area, shot);
}

// The Inspector page at B = 21, 1600 x 1000, and a point inside the empty
// editor's frame below the rack's selector.
constexpr Rect kGenericInspectorPage{0, 48, 300, 400};
constexpr POINT kEmptyEditorText{150, 229};
// The rack's editor button (kRackEditorButton) and a little around it.
constexpr Rect kRackEditorButtonArea{268, 194, 28, 26};
// The reverb window's microphone marker at the default parameters.
constexpr POINT kReverbMic{162, 230};

TEST(GenericEditorInProgram, TheWindowShowsTheDefinitionsParametersAndADragTurnsOne) {
  if (TestEnv("TARVIK_PROBE").empty()) GTEST_SKIP() << "runs in a fresh prefix (run_effect_editor.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  const std::wstring project = WriteOneTrackProject(L"Gained", GainTrack(true));
  ASSERT_FALSE(project.empty());

  PROCESS_INFORMATION process{};
  HWND window = StartWithProjectOpen(process, project, "generic_editor_main");
  ASSERT_NE(window, nullptr) << "the program opens the project";
  HWND editor = WaitForProcessWindowTitled(process.dwProcessId, L"Test Effect - Gained", 30000);
  ASSERT_NE(editor, nullptr) << "the plug-in's window";
  RECT client{};
  GetClientRect(editor, &client);
  const Rect area{0, 0, int(client.right), 100};
  ASSERT_TRUE(WaitUntilPainted(editor, area, 60000)) << "the window paints";
  Sleep(1500);
  ExpectShotMatches(editor, area, "generic_editor_window");
  // 40 pixels right on the Drive row: its dial turns a tenth.
  ASSERT_TRUE(StrokeInWindow(editor, {60, 30}, {100, 30}));
  Sleep(1500);
  ExpectShotMatches(editor, area, "generic_editor_window_dragged");
  QuitWithoutSaving(window, process);
}

TEST(GenericEditorInProgram, AClickInTheEmptyRackEditorAddsEveryParameter) {
  if (TestEnv("TARVIK_PROBE").empty()) GTEST_SKIP() << "runs in a fresh prefix (run_effect_editor.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  const std::wstring project = WriteOneTrackProject(L"GainRack", GainTrack(false));
  ASSERT_FALSE(project.empty());

  PROCESS_INFORMATION process{};
  HWND window = StartWithProjectOpen(process, project, "generic_editor_rack_main");
  ASSERT_NE(window, nullptr) << "the program opens the project";
  ASSERT_TRUE(ClickInWindow(window, kInspectorTab));
  Sleep(1500);
  // The rack shows the editor button once the plug-in's instance has told
  // its parameters, which on a loaded machine comes well after the page.
  ExpectShotMatches(window, kRackEditorButtonArea, "generic_editor_rack_button", 60000);
  ASSERT_TRUE(ClickInWindow(window, kRackEditorButton));
  Sleep(1500);
  ExpectShotMatches(window, kGenericInspectorPage, "generic_editor_rack_empty");
  ASSERT_TRUE(ClickInWindow(window, kEmptyEditorText));
  Sleep(1500);
  ExpectShotMatches(window, kGenericInspectorPage, "generic_editor_rack_filled");
  // The rack flags changed the project; saved, it closes without a question.
  PostMessageW(window, WM_COMMAND, 32921, 0);
  Sleep(3000);
  QuitWithoutSaving(window, process);
}

TEST(PitchEditorInProgram, TheWindowShowsItsKnobsAndAStripClickSetsASemitone) {
  if (TestEnv("TARVIK_PROBE").empty()) GTEST_SKIP() << "runs in a fresh prefix (run_effect_editor.sh)";
  PluginTrackProject pitched{L"", L"Tolvo", kTolvo, kOwnPitchId, L"Pitched", true};
  pitched.parameters = {L"Pitch", L"Mix"};
  OwnEffectWindow w;
  ASSERT_NO_FATAL_FAILURE(
      OpenOwnEffectWindow(w, kTolvo, pitched, "pitch_editor_main", L"Tolvo - Pitched", "pitch_editor_window"));
  // A click three quarters along the strip: +6 semitones, "+600 cents".
  ASSERT_TRUE(ClickInWindow(w.editor, {w.area.width * 3 / 4, w.area.height / 2}));
  Sleep(1500);
  ExpectShotMatches(w.editor, w.area, "pitch_editor_window_raised");
  QuitWithoutSaving(w.main, w.process);
}

TEST(ReverbEditorInProgram, TheWindowShowsTheRoomAndADragMovesTheMicrophone) {
  if (TestEnv("TARVIK_PROBE").empty()) GTEST_SKIP() << "runs in a fresh prefix (run_effect_editor.sh)";
  OwnEffectWindow w;
  ASSERT_NO_FATAL_FAILURE(OpenOwnEffectWindow(w, kAmbrel, {L"", L"Ambrel", kAmbrel, kOwnReverbId, L"Reverbed", true},
                                              "reverb_editor_main", L"Ambrel - Reverbed", "reverb_editor_window"));
  // The microphone's marker at the defaults, dragged up and to the left.
  ASSERT_TRUE(StrokeInWindow(w.editor, kReverbMic, {kReverbMic.x - 40, kReverbMic.y - 60}));
  Sleep(1500);
  ExpectShotMatches(w.editor, w.area, "reverb_editor_window_mic_moved");
  QuitWithoutSaving(w.main, w.process);
}

}  // namespace
