// Tarvik.exe's plug-in program files (run by run_effect_editor.sh with its
// own prefix, the own plug-ins in the scan folder): on a project whose one
// track plays the equaliser, the track commands sent as the menu sends
// them: Edit Program Name... renames the plug-in's program, and Save
// Program File... asks for a file and writes the current program there in
// the VST 2 program file layout, under its new name. The track menu,
// opened with a right click on the track's header and driven with the X
// pointer, makes a library preset of the equaliser's current program, which
// the track then plays (Preset, New Program Library Preset), and a new MIDI
// parameter for controller 7 (Automate Parameter, New MIDI Parameter,
// CC 00-31, CC 07: Volume), as the saved project shows.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/devices/own_effect_parameters.h"
#include "tests/program/application/dialog_clicker_win32.h"
#include "tests/program/application/popup_menus_win32.h"
#include "tests/program/application/probe_run_win32.h"
#include "tests/program/application/plugin_track_project_win32.h"
#include "tests/program/application/program_process_win32.h"
#include "tests/program/application/save_all_win32.h"
#include "tests/program/application/tone_project_win32.h"
#include "tests/gui/windows/xdotool_win32.h"
#include "tests/support/file_bytes.h"

namespace {

using namespace tarvik_test;

constexpr wchar_t kEqualiserFile[] = L"C:\\Program Files\\Common Files\\VST2\\Fenwa.dll";
constexpr int kEditProgramName = 32984;
constexpr int kSaveProgramFile = 32982;
constexpr int kProgramNameField = 2328;
// The track's header (B = 21, 1600 x 1000): a click makes it the focus
// track, whose plug-in the command saves.
constexpr POINT kTrackHeader{60, 351};

std::uint32_t BigEndianAt(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | std::uint8_t(bytes[at + i]);
  return v;
}

TEST(PluginPresetFileInProgram, SaveProgramFileWritesTheEqualisersCurrentProgram) {
  if (GetEnvironmentVariableW(L"TARVIK_PROBE", nullptr, 0) == 0) GTEST_SKIP() << "runs in a fresh prefix (run_effect_editor.sh)";
  ASSERT_NE(GetFileAttributesW(kEqualiserFile), INVALID_FILE_ATTRIBUTES) << "the scan folder holds the equaliser";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  const std::wstring folder = UserDocumentsFolder() + L"\\Presets Song";
  CreateDirectoryW(folder.c_str(), nullptr);
  const std::wstring project = folder + L"\\Presets Song.tvk";
  ASSERT_TRUE(WritePluginTrackProject({project, L"Fenwa", kEqualiserFile, kOwnEqualizerId, L"Bright", false}));
  const std::wstring programFile = folder + L"\\Bright.fxp";
  DeleteFileW(programFile.c_str());

  PROCESS_INFORMATION process{};
  HWND window = StartProgramWithProject(process, project);
  ASSERT_NE(window, nullptr) << "the program opens the project";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(ClickInWindow(window, kTrackHeader));
  // The plug-in loads in the background; the commands do nothing before.
  HWND rename = nullptr;
  for (int attempt = 0; attempt < 5 && rename == nullptr; ++attempt) {
    Sleep(2000);
    PostMessageW(window, WM_COMMAND, kEditProgramName, 0);
    rename = WaitForProcessWindowTitled(process.dwProcessId, L"Edit Program Name", 8000);
  }
  ASSERT_NE(rename, nullptr) << "Edit Program Name shows its dialog";
  Sleep(500);
  SetDlgItemTextW(rename, kProgramNameField, L"Warm Pad");
  PostMessageW(rename, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(rename); }, 10000));
  bool written = false;
  for (int attempt = 0; attempt < 5 && !written; ++attempt) {
    Sleep(2000);
    if (!AnswerFileDialogOfCommand(process.dwProcessId, window, kSaveProgramFile, programFile)) continue;
    written = WaitUntil([&] { return GetFileAttributesW(programFile.c_str()) != INVALID_FILE_ATTRIBUTES; }, 10000);
  }
  ASSERT_TRUE(written) << "Save Program File asks for the file and writes it";
  Sleep(500);
  const std::string bytes = ReadFileBytes(programFile);
  ASSERT_GE(bytes.size(), 60u);
  EXPECT_EQ(bytes.substr(0, 4), "CcnK");
  EXPECT_EQ(BigEndianAt(bytes, 4), bytes.size() - 8) << "the byte size counts what follows it";
  const std::string kind = bytes.substr(8, 4);
  EXPECT_TRUE(kind == "FxCk" || kind == "FPCh") << kind;
  EXPECT_EQ(BigEndianAt(bytes, 16), std::uint32_t(kOwnEqualizerId)) << "the equaliser's plug-in id";
  EXPECT_EQ(bytes.substr(28, 9), std::string("Warm Pad\0", 9)) << "the program's new name";

  {
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }
}

// The track's name band in its header, left of the header's buttons (the
// rack below has a menu of its own).
constexpr POINT kTrackName{60, 255};
// The name field of the Parameter Properties dialog.
constexpr int kParameterNameField = 2437;
// Points of the equaliser's track menu, from the right click's point (B =
// 21, rows of 17 pixels): Preset, then its first item New Program Library
// Preset; Automate Parameter, its first item New MIDI Parameter, in that
// one CC 00-31 (after the four channel messages) and in that CC 07; once
// Volume is there, New MIDI Parameter follows it and a separator, and
// SysEx... comes after the controllers' sub-menus.
const std::vector<POINT> kNewProgramLibraryPreset = {{55, 27}, {291, 27}};
const std::vector<POINT> kNewSysExParameter = {{55, 54}, {291, 54}, {291, 80}, {400, 80}, {400, 216}};
const std::vector<POINT> kNewVolumeParameter = {{55, 54}, {291, 54}, {400, 54}, {400, 122}, {560, 122}, {600, 122}, {600, 241}};

TEST(PluginPresetFileInProgram, TheTrackMenuMakesALibraryPresetAndAMidiParameter) {
  const wchar_t* probeVariable = L"TARVIK_PROBE";
  wchar_t probe[MAX_PATH] = {};
  if (GetEnvironmentVariableW(probeVariable, probe, MAX_PATH) == 0) GTEST_SKIP() << "runs in a fresh prefix (run_effect_editor.sh)";
  ASSERT_NE(GetFileAttributesW(kEqualiserFile), INVALID_FILE_ATTRIBUTES) << "the scan folder holds the equaliser";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  const std::wstring folder = UserDocumentsFolder() + L"\\Library Song";
  CreateDirectoryW(folder.c_str(), nullptr);
  const std::wstring project = folder + L"\\Library Song.tvk";
  ASSERT_TRUE(WritePluginTrackProject({project, L"Fenwa", kEqualiserFile, kOwnEqualizerId, L"Bright", false, true}));

  PROCESS_INFORMATION process{};
  HWND window = StartProgramWithProject(process, project);
  ASSERT_NE(window, nullptr) << "the program opens the project";
  // A menu item chosen with the pointer in the track menu of the name
  // band: each step rests on a point (from the right click's point) until
  // its sub-menu opens, the last one is clicked.
  // A click that leaves the menus open met a sub-menu that had not opened
  // yet, and one whose save finds nothing changed met a greyed item (the
  // plug-in was still loading, which takes longer on a loaded machine): the
  // menus are closed and the walk starts again, a few times.
  const auto choose = [&](const std::vector<POINT>& steps, bool save = true) {
    POINT at = kTrackName;
    ClientToScreen(window, &at);
    bool chosen = false;
    for (int attempt = 0; attempt < 6 && !chosen; ++attempt) {
      if (attempt > 0) {
        Xdotool(L"key Escape Escape Escape");
        WaitUntil([&] { return ShownPopupMenu(process.dwProcessId) == nullptr; }, 5000);
        Sleep(2000);
      }
      EXPECT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(at) + L" sleep 0.3 click 3"));
      if (!WaitUntil([&] { return ShownPopupMenu(process.dwProcessId) != nullptr; }, 10000)) continue;
      Sleep(500);
      for (const POINT& step : steps) {
        EXPECT_TRUE(Xdotool(L"mousemove " + XdotoolPoint({at.x + step.x, at.y + step.y}) + L" sleep 1"));
      }
      EXPECT_TRUE(Xdotool(L"click 1"));
      chosen = WaitUntil([&] { return ShownPopupMenu(process.dwProcessId) == nullptr; }, 10000);
      if (chosen && save) {
        Sleep(500);
        chosen = SaveAll(window, project);
      }
    }
    EXPECT_TRUE(chosen) << "the menu item was chosen" << (save ? " and its change saved" : "");
    Sleep(500);
  };
  // The plug-in loads in the background; the preset commands are greyed
  // until it is there.
  Sleep(6000);
  choose(kNewProgramLibraryPreset);
  const std::string tracks = ProbeTracks(probe, project);
  EXPECT_NE(tracks.find("\"Bright\" map \"Fenwa\" preset \"Default\""), std::string::npos) << "the track plays the new preset\n" << tracks;
  std::string dump = ProbeDump(probe, project);
  const std::size_t library = dump.find("1 \"Library\"\n");
  ASSERT_NE(library, std::string::npos) << dump;
  EXPECT_NE(dump.find("7 \"Default\"", library), std::string::npos) << dump;

  choose(kNewVolumeParameter);
  dump = ProbeDump(probe, project);
  const std::size_t parameters = dump.find("1 \"MIDI Parameters\"\n");
  ASSERT_NE(parameters, std::string::npos) << dump;
  EXPECT_NE(dump.find("8 \"Volume\"", parameters), std::string::npos) << dump;

  // SysEx... asks for the new parameter's properties first; on OK it joins
  // the folder after Volume.
  choose(kNewSysExParameter, false);
  HWND properties = WaitForProcessWindowTitled(process.dwProcessId, L"Parameter Properties");
  ASSERT_NE(properties, nullptr) << "the new parameter's properties";
  Sleep(500);
  SetDlgItemTextW(properties, kParameterNameField, L"Patch Dump");
  PostMessageW(properties, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(properties); }, 10000));
  Sleep(500);
  ASSERT_TRUE(SaveAll(window, project));
  dump = ProbeDump(probe, project);
  const std::size_t volume = dump.find("8 \"Volume\"", parameters);
  EXPECT_NE(dump.find("8 \"Patch Dump\"", volume), std::string::npos) << dump;

  {
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }
}

}  // namespace
