// Tarvik.exe's MIDI set-up as a user with MIDI ports meets it (run by
// run_interfaces_midi.sh in a fresh Wine prefix with the loopback MIDI
// driver): Setup > Interfaces... shows the loopback ports on its MIDI I/O
// page; the user checks the first input and presses OK, and the saved
// setup enables it. Then, with that input enabled, Import Hardware
// Definition... in a project's Device menu imports the probe's hardware
// definition connected to it, which the saved project keeps.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <string>

#include "core/setup/ini_file.h"
#include "core/text/utf8.h"
#include "tests/program/application/dialog_clicker_win32.h"
#include "tests/program/application/dialog_pointer_win32.h"
#include "tests/program/application/null_sink_output_win32.h"
#include "tests/program/application/popup_menus_win32.h"
#include "tests/program/application/probe_run_win32.h"
#include "tests/program/application/program_process_win32.h"
#include "tests/program/application/program_shots_win32.h"
#include "tests/program/application/tone_project_win32.h"
#include "tests/gui/windows/xdotool_win32.h"

// Named, so that a unity batch's neighbours keep their own names.
namespace interfaces_midi_in_program {

using namespace tarvik_test;

constexpr int kInterfacesCommand = 32777;
constexpr int kSaveProjectCommand = 32921;
constexpr int kPages = 2166;
constexpr int kMidiInputs = 2182;
constexpr int kUseStamps = 2201;
constexpr int kHardwareMidiInput = 2362;
constexpr wchar_t kLoopback1[] = L"Tarvik Loopback 1";
// The first project tab and the Device menu button above the device list
// (B = 21, 1600 x 1000).
constexpr POINT kProjectTab{281, 36};
constexpr POINT kDeviceMenuButton{826, 109};
constexpr wchar_t kProjectFolder[] = L"C:\\Projects\\Rack";
constexpr wchar_t kProjectFile[] = L"C:\\Projects\\Rack\\Rack.tvk";
constexpr wchar_t kHardwareFile[] = L"C:\\Projects\\Rack Synth.tvk";

// A control of the dialog or of one of its pages.
HWND Control(HWND dialog, int id) { return PageControl(dialog, id); }

std::wstring ListRowText(HWND list, int row) {
  wchar_t text[256] = {};
  if (SendMessageW(list, LB_GETTEXTLEN, WPARAM(row), 0) < 255)
    SendMessageW(list, LB_GETTEXT, WPARAM(row), reinterpret_cast<LPARAM>(text));
  return text;
}

// Clicks in a list row: `x` pixels into it, in its middle when negative.
bool ClickRow(HWND dialog, HWND list, int row, int x = -1) {
  RECT rect{};
  if (SendMessageW(list, LB_GETITEMRECT, WPARAM(row), reinterpret_cast<LPARAM>(&rect)) == LB_ERR) return false;
  POINT inRow{x < 0 ? (rect.left + rect.right) / 2 : rect.left + x, (rect.top + rect.bottom) / 2};
  MapWindowPoints(list, dialog, &inRow, 1);
  return ClickInWindow(dialog, inRow);
}

Rect ClientOnScreen(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  return {origin.x, origin.y, client.right, client.bottom};
}

std::wstring SetupValue(const wchar_t* key) {
  wchar_t value[512] = {};
  GetPrivateProfileStringW(L"Interfaces", key, L"", value, std::size(value), ProgramSetupFile().c_str());
  return value;
}

bool IsHexMask(const std::wstring& mask) {
  if (mask.size() != 32) return false;
  for (wchar_t c : mask)
    if (!std::iswxdigit(c)) return false;
  return true;
}

std::wstring ProbePath() {
  const char* probe = std::getenv("TARVIK_PROBE");
  return probe != nullptr ? std::wstring(probe, probe + std::strlen(probe)) : std::wstring();
}

// The null sink as the audio output, so that the setup keeps channel masks.
void WriteAudioOutputSetup() {
  IniFile setup(ProgramSetupFile());
  setup.SetValue("Interfaces", "AudioInterfaceCount", "1");
  setup.SetValue("Interfaces", "AudioInterface1", "\"" + ToUtf8(NullSinkOutput()) + "\"");
  ASSERT_TRUE(setup.Save());
}

TEST(InterfacesMidiInProgram, TheMidiPageListsTheLoopbackPortsAndOkEnablesTheCheckedInput) {
  if (std::getenv("TARVIK_INTERFACES_MIDI_RUN") == nullptr)
    GTEST_SKIP() << "runs in a fresh prefix (run_interfaces_midi.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_FALSE(NullSinkOutput().empty()) << "the private PulseAudio server's null sink is a wave output";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder());
  WriteAudioOutputSetup();
  if (HasFatalFailure()) return;

  PROCESS_INFORMATION process{};
  ASSERT_TRUE(StartProgram({}, process));
  HWND main = WaitForMainWindow(process.dwProcessId);
  ASSERT_NE(main, nullptr);
  PostMessageW(main, WM_COMMAND, kInterfacesCommand, 0);
  HWND dialog = WaitForProcessWindowTitled(process.dwProcessId, L"Interfaces", 30000);
  ASSERT_NE(dialog, nullptr) << "Setup > Interfaces... opens the dialog";
  SetForegroundWindow(dialog);
  HWND tabs = Control(dialog, kPages);
  ASSERT_NE(tabs, nullptr);
  // The second tab, right of "Audio I/O" (about 57 pixels wide in the
  // dialog font).
  POINT tab{80, 10};
  MapWindowPoints(tabs, dialog, &tab, 1);
  ASSERT_TRUE(ClickInWindow(dialog, tab));
  HWND inputs = Control(dialog, kMidiInputs);
  ASSERT_TRUE(WaitUntil([&] { return inputs != nullptr && IsWindowVisible(inputs); }, 10000))
      << "the click shows the MIDI I/O page; tab " << SendMessageW(tabs, TCM_GETCURSEL, 0, 0);
  ASSERT_EQ(SendMessageW(inputs, LB_GETCOUNT, 0, 0), 2) << "the two loopback inputs";
  EXPECT_EQ(ListRowText(inputs, 0), kLoopback1);
  EXPECT_FALSE(IsWindowEnabled(Control(dialog, kUseStamps))) << "no input is enabled yet";
  const Rect area = ClientOnScreen(dialog);
  WaitUntilSteady(GetDesktopWindow(), area, 5000);
  ExpectShotMatches(GetDesktopWindow(), area, "interfaces_midi_page_loopback");

  // A click in the first input's check box checks it.
  ASSERT_TRUE(ClickRow(dialog, inputs, 0, 8));
  EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(Control(dialog, kUseStamps)) != FALSE; }, 10000))
      << "the checked input offers the driver's time stamps";
  ASSERT_TRUE(ClickInWindow(dialog, CentreIn(dialog, Control(dialog, IDOK))));
  ASSERT_TRUE(WaitUntil([&] { return FindProcessWindow(process.dwProcessId, nullptr, L"Interfaces") == nullptr; }, 15000))
      << "OK closes the dialog";

  PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  EXPECT_EQ(SetupValue(L"MIDIInputInterfaceCount"), L"1");
  EXPECT_EQ(SetupValue(L"MIDIInput1Interface"), kLoopback1);
  EXPECT_EQ(SetupValue(L"MIDIInput1IgnoreDriverStamps"), L"1");
  EXPECT_EQ(SetupValue(L"MIDIOutputInterfaceCount"), L"0");
  EXPECT_TRUE(IsHexMask(SetupValue(L"AudioInputChannelMask"))) << SetupValue(L"AudioInputChannelMask");
  EXPECT_TRUE(IsHexMask(SetupValue(L"AudioOutputChannelMask"))) << SetupValue(L"AudioOutputChannelMask");
}

// The probe's demo project reopened at start, the probe's hardware
// definition beside it, the first loopback input and the null sink enabled.
void MakeProjectAndHardwareDefinition(const std::wstring& probe) {
  CreateDirectoryW(L"C:\\Projects", nullptr);
  CreateDirectoryW(kProjectFolder, nullptr);
  std::string made = RunProbe(probe, L"project demo \"" + std::wstring(kProjectFile) + L"\"");
  ASSERT_NE(made.find("status 0"), std::string::npos) << made;
  made = RunProbe(probe, L"project hardware-demo \"" + std::wstring(kHardwareFile) + L"\"");
  ASSERT_NE(made.find("status 0"), std::string::npos) << made;
  WriteAudioOutputSetup();
  IniFile setup(ProgramSetupFile());
  setup.SetValue("Folders", "ProjectRootPath", "C:\\Projects");
  setup.SetValue("OpenProjects", "File1", ToUtf8(kProjectFile));
  setup.SetValue("Interfaces", "MIDIInputInterfaceCount", "1");
  setup.SetValue("Interfaces", "MIDIInput1Interface", "\"" + ToUtf8(kLoopback1) + "\"");
  ASSERT_TRUE(setup.Save());
}

// The Import Hardware Definition dialog, not the file dialog of that title.
HWND ImportDialog(DWORD processId) {
  HWND dialog = FindProcessWindow(processId, nullptr, L"Import Hardware Definition");
  return dialog != nullptr && GetDlgItem(dialog, kHardwareMidiInput) != nullptr && IsWindowVisible(dialog) ? dialog
                                                                                                           : nullptr;
}

TEST(HardwareImportInProgram, TheDeviceMenuImportsAHardwareDefinitionOnTheChosenMidiInput) {
  const std::wstring probe = ProbePath();
  if (std::getenv("TARVIK_INTERFACES_MIDI_RUN") == nullptr || probe.empty())
    GTEST_SKIP() << "runs in a fresh prefix (run_interfaces_midi.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder());
  MakeProjectAndHardwareDefinition(probe);
  if (HasFatalFailure()) return;

  PROCESS_INFORMATION process{};
  ASSERT_TRUE(StartProgram({}, process));
  HWND window = WaitForMainWindow(process.dwProcessId);
  ASSERT_NE(window, nullptr);
  Sleep(1500);
  ASSERT_TRUE(ClickInWindow(window, kProjectTab));
  Sleep(1500);
  ASSERT_TRUE(ClickInWindow(window, kDeviceMenuButton));
  ASSERT_TRUE(WaitUntil([&] { return ShownPopupMenu(process.dwProcessId) != nullptr; }, 10000))
      << "the Device menu opens";
  Sleep(500);
  // The eleventh item, below Import Plugin... and Import Plugins from Folder...
  ASSERT_TRUE(Xdotool(L"key --delay 200 Down Down Down Down Down Down Down Down Down Down Down Return"));
  HWND files = nullptr;
  ASSERT_TRUE(WaitUntil(
      [&] {
        files = FindProcessWindow(process.dwProcessId, L"#32770", nullptr);
        return files != nullptr && IsWindowVisible(files) && GetDlgItem(files, kHardwareMidiInput) == nullptr;
      },
      30000))
      << "Import Hardware Definition... asks for the file";
  Sleep(500);
  for (int box : {1148, 1152}) SetDlgItemTextW(files, box, kHardwareFile);
  PostMessageW(files, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);

  HWND dialog = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (dialog = ImportDialog(process.dwProcessId)) != nullptr; }, 30000))
      << "the chosen file is followed by the connection question";
  HWND inputs = GetDlgItem(dialog, kHardwareMidiInput);
  ASSERT_EQ(SendMessageW(inputs, LB_GETCOUNT, 0, 0), 3) << "the two fixed rows and the enabled input";
  EXPECT_EQ(ListRowText(inputs, 2), kLoopback1);
  SetForegroundWindow(dialog);
  const Rect area = ClientOnScreen(dialog);
  WaitUntilSteady(GetDesktopWindow(), area, 5000);
  ExpectShotMatches(GetDesktopWindow(), area, "import_hardware_definition_in_program");
  ASSERT_TRUE(ClickRow(dialog, inputs, 2));
  ASSERT_TRUE(WaitUntil([&] { return SendMessageW(inputs, LB_GETCURSEL, 0, 0) == 2; }, 5000));
  ASSERT_TRUE(ClickInWindow(dialog, CentreIn(dialog, GetDlgItem(dialog, IDOK))));
  ASSERT_TRUE(WaitUntil([&] { return IsWindow(dialog) == FALSE; }, 15000)) << "OK imports";
  Sleep(1500);

  PostMessageW(window, WM_COMMAND, kSaveProjectCommand, 0);
  ASSERT_TRUE(WaitUntil(
      [&] { return RunProbe(probe, L"project mappings \"" + std::wstring(kProjectFile) + L"\"").find("Rack Synth") !=
                   std::string::npos; },
      30000))
      << "the saved project holds the imported mapping";
  {
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }
  const std::string mappings = RunProbe(probe, L"project mappings \"" + std::wstring(kProjectFile) + L"\"");
  EXPECT_NE(mappings.find("\"Rack Synth\" in \"Tarvik Loopback 1\" out \"Old Out\""), std::string::npos)
      << "the chosen input, the file's own output\n"
      << mappings;
}

}  // namespace interfaces_midi_in_program
