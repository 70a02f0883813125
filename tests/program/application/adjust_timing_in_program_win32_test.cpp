// Adjust Timing in Tarvik.exe (run by run_adjust_timing.sh in a fresh Wine
// prefix): Open Project shows the probe's demo arrangement, Ctrl+A selects
// every event, the editor's Adjust Timing command opens the dialog, whose
// grid is set to quarter notes with the arrow keys and whose start
// strength is typed before Return; Save Project writes the moved events,
// which the probe reads back on the quarter-note grid. Adjust Points opens
// in percent (the arrangement's own curve has no parameter) with its
// target typed before Return. The dialogs' choices are in the setup file
// after the program closed, with the hand-edited Adjust Points values held
// to their ranges and the whole-number strength rounded. Beat Slice opens
// on the arrangement and closes with OK; Adjust Sound Events keeps its
// typed gain in hundredths of a decibel.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "core/setup/ini_file.h"
#include "tests/program/application/dialog_clicker_win32.h"
#include "tests/program/application/probe_run_win32.h"
#include "tests/program/application/program_process_win32.h"
#include "tests/program/application/program_shots_win32.h"
#include "tests/program/application/tone_project_win32.h"
#include "tests/gui/images/screen_shots_win32.h"
#include "tests/gui/windows/xdotool_win32.h"

// Named, so that a unity batch's neighbours keep their own names.
namespace adjust_timing_in_program {

using namespace tarvik_test;

constexpr int kAdjustTimingCommand = 33218;
constexpr int kAdjustPointsCommand = 33225;
constexpr int kBeatSliceCommand = 33241;
constexpr int kPointsValueEdit = 2018;
constexpr int kPointsValueUnit = 2021;
constexpr int kSensitivityEdit = 2091;
constexpr int kAdjustSoundEventsCommand = 33222;
constexpr int kSoundGainEdit = 2039;
constexpr int kSaveProjectCommand = 32921;
constexpr int kGridList = 2056;
constexpr int kModeList = 2059;
constexpr int kStartStrengthEdit = 2074;
constexpr long long kQuarter = 16384;  // the demo's ticks per quarter note

// The positions of the arrangement's parameter events, in the probe's order.
std::vector<long long> ParamPositions(const std::wstring& probe, const std::wstring& project) {
  const std::string events = RunProbe(probe, L"project events \"" + project + L"\"");
  const std::regex param("param (-?\\d+) ");
  std::vector<long long> positions;
  for (std::sregex_iterator i(events.begin(), events.end(), param), last; i != last; ++i)
    positions.push_back(std::stoll((*i)[1]));
  return positions;
}

FILETIME WriteTime(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
  return data.ftLastWriteTime;
}

bool OnQuarters(const std::vector<long long>& positions) {
  for (long long p : positions)
    if (p % kQuarter != 0) return false;
  return true;
}

// Another process's control: WM_GETTEXT itself (GetWindowText would not ask it).
std::wstring WindowTextOf(HWND control) {
  wchar_t text[32] = {};
  SendMessageW(control, WM_GETTEXT, 32, reinterpret_cast<LPARAM>(text));
  return text;
}

// Types the keys into the dialog's focused field. A key can be lost on a
// loaded display: the field is read back and typed over again until it
// shows the text.
bool TypeIntoFocusedField(HWND dialog, int field, const std::vector<const wchar_t*>& keys, const std::wstring& text) {
  const HWND edit = GetDlgItem(dialog, field);
  for (int attempt = 0; attempt < 3 && (attempt == 0 || WindowTextOf(edit) != text); ++attempt) {
    if (attempt > 0) {
      if (!PressKeys(dialog, L"End")) return false;
      Sleep(300);
      if (!PressKeys(dialog, L"shift+Home")) return false;
      Sleep(300);
    }
    for (const wchar_t* key : keys) {
      if (!PressKeys(dialog, key)) return false;
      Sleep(300);
    }
  }
  return WindowTextOf(edit) == text;
}

TEST(AdjustTimingInProgram, TheDialogQuantizesTheSelectedEventsToTheChosenGrid) {
  const char* probeVariable = std::getenv("TARVIK_PROBE");
  if (probeVariable == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_adjust_timing.sh)";
  const std::wstring probe(probeVariable, probeVariable + std::strlen(probeVariable));
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder and the setup";
  {
    // Hand-edited Adjust Points values: the start-up holds them to their ranges.
    IniFile setup(ProgramSetupFile());
    setup.SetValue("AdjustPoints1", "ValueMIDI", "200");
    setup.SetValue("AdjustPoints1", "Strength", "33.5");
    ASSERT_TRUE(setup.Save());
  }
  const std::wstring folder = UserDocumentsFolder() + L"\\Timing";
  CreateDirectoryW(folder.c_str(), nullptr);
  const std::wstring projectPath = folder + L"\\Timing.tvk";
  const std::string made = RunProbe(probe, L"project demo \"" + projectPath + L"\"");
  ASSERT_NE(made.find("status 0"), std::string::npos) << made;
  const std::vector<long long> before = ParamPositions(probe, projectPath);
  ASSERT_EQ(before.size(), 5u);
  ASSERT_FALSE(OnQuarters(before)) << "the demo has events between quarter notes";

  PROCESS_INFORMATION process{};
  HWND window = StartProgramWithProject(process, projectPath);
  ASSERT_NE(window, nullptr) << "the program opens the demo";
  ASSERT_TRUE(PressKeys(window, L"ctrl+a"));
  Sleep(800);
  PostMessageW(window, WM_COMMAND, kAdjustTimingCommand, 0);
  HWND dialog = WaitForProcessWindowTitled(process.dwProcessId, L"Adjust Timing", 15000);
  ASSERT_NE(dialog, nullptr) << "Adjust Timing opens its dialog";
  Sleep(800);
  if (ShotsCaptureFolder() != nullptr) {
    RECT client{};
    GetClientRect(dialog, &client);
    const Rect all{0, 0, int(client.right), int(client.bottom)};
    CheckReferenceShot(CaptureRect(dialog, all), {all.width, all.height}, "adjust_timing_in_program");
  }
  // The grid list has the focus: four steps down from its first entry (the
  // editor's grid) are "1/4"; two tabs on, past the mode list, the start
  // strength's text is selected for typing over.
  SetForegroundWindow(dialog);
  Sleep(700);
  // Keys given one at a time, each once the one before has arrived.
  const auto selection = [&](int id) { return SendMessageW(GetDlgItem(dialog, id), CB_GETCURSEL, 0, 0); };
  for (int press = 0; press < 8 && selection(kGridList) < 4; ++press) {
    ASSERT_TRUE(PressKeys(dialog, L"Down"));
    Sleep(400);
  }
  ASSERT_EQ(selection(kGridList), 4);
  ASSERT_TRUE(PressKeys(dialog, L"Tab"));
  Sleep(400);
  ASSERT_TRUE(PressKeys(dialog, L"Tab"));
  Sleep(400);
  ASSERT_TRUE(TypeIntoFocusedField(dialog, kStartStrengthEdit, {L"1", L"0", L"0"}, L"100"));
  ASSERT_EQ(selection(kGridList), 4) << "the digits went to the strength edit";
  ASSERT_EQ(selection(kModeList), 1) << "the mode as it was";
  ASSERT_TRUE(PressKeys(dialog, L"Return"));
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }, 10000)) << "Return is OK";

  const FILETIME saved = WriteTime(projectPath);
  PostMessageW(window, WM_COMMAND, kSaveProjectCommand, 0);
  EXPECT_TRUE(WaitUntil(
      [&] {
        const FILETIME now = WriteTime(projectPath);
        return CompareFileTime(&saved, &now) != 0;
      },
      20000))
      << "the project saved";
  const std::vector<long long> after = ParamPositions(probe, projectPath);
  EXPECT_EQ(after.size(), before.size());
  EXPECT_TRUE(OnQuarters(after)) << "every selected event on the quarter-note grid";
  EXPECT_NE(after, before);

  // The save ends after the file is written: the editor takes commands
  // again once the main window is in front with nothing over it.
  SetForegroundWindow(window);
  EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == window; }, 10000));
  Sleep(1000);
  PostMessageW(window, WM_COMMAND, kAdjustPointsCommand, 0);
  HWND points = WaitForProcessWindowTitled(process.dwProcessId, L"Adjust Points", 15000);
  ASSERT_NE(points, nullptr) << "Adjust Points opens its dialog";
  EXPECT_EQ(WindowTextOf(GetDlgItem(points, kPointsValueUnit)), L"%") << "a curve without a parameter: percent";
  SetForegroundWindow(points);
  Sleep(700);
  // The value edit has the focus; its decimals are kept.
  ASSERT_TRUE(TypeIntoFocusedField(points, kPointsValueEdit, {L"4", L"2", L"period", L"5"}, L"42.5"));
  ASSERT_TRUE(PressKeys(points, L"Return"));
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(points); }, 10000)) << "Return is OK";

  // Beat Slice opens on the edited arrangement; without a sound event among
  // the selected ones OK slices nothing.
  PostMessageW(window, WM_COMMAND, kBeatSliceCommand, 0);
  HWND slice = WaitForProcessWindowTitled(process.dwProcessId, L"Beat Slice", 15000);
  ASSERT_NE(slice, nullptr) << "Beat Slice opens its dialog";
  EXPECT_EQ(WindowTextOf(GetDlgItem(slice, kSensitivityEdit)), L"50");
  SetForegroundWindow(slice);
  Sleep(700);
  ASSERT_TRUE(PressKeys(slice, L"Return"));
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(slice); }, 10000)) << "Return is OK";

  // Adjust Sound Events opens on the arrangement with the gain edit focused.
  PostMessageW(window, WM_COMMAND, kAdjustSoundEventsCommand, 0);
  HWND sounds = WaitForProcessWindowTitled(process.dwProcessId, L"Adjust Sound Events", 15000);
  ASSERT_NE(sounds, nullptr) << "Adjust Sound Events opens its dialog";
  SetForegroundWindow(sounds);
  Sleep(700);
  ASSERT_TRUE(TypeIntoFocusedField(sounds, kSoundGainEdit, {L"minus", L"6", L"period", L"5"}, L"-6.5"));
  ASSERT_TRUE(PressKeys(sounds, L"Return"));
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(sounds); }, 10000)) << "Return is OK";

  {
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }
  IniFile setup(ProgramSetupFile());
  EXPECT_EQ(setup.GetValue("AdjustTiming1", "Grid").value_or(""), "4") << "the dialog's choice is kept";
  EXPECT_EQ(setup.GetValue("AdjustTiming1", "Strength1").value_or(""), "100");
  EXPECT_EQ(setup.GetValue("AdjustPoints1", "ValueMIDI").value_or(""), "127");
  EXPECT_EQ(setup.GetValue("AdjustPoints1", "Strength").value_or(""), "34") << "shown and read as a whole number";
  EXPECT_EQ(setup.GetValue("AdjustPoints1", "ValuePercent").value_or(""), "42.5");
  EXPECT_EQ(setup.GetValue("AdjustSoundEvents1", "Gain").value_or(""), "-650") << "hundredths of a decibel";
  EXPECT_EQ(setup.GetValue("AdjustPoints1", "Clipboard").value_or(""), "0");
}

}  // namespace adjust_timing_in_program
