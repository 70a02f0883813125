// Tarvik.exe's setup dialogs as a user meets them (run by
// run_interfaces_dialog.sh in a fresh Wine prefix with a private PulseAudio
// server): Setup > Interfaces... opens the Audio I/O page; the user picks
// the Windows wave drivers, the null sink's output and types a buffer
// size, then OK. The engine opens that output (the dialog shows it as the
// running stream when opened again) and the saved setup keeps the choice.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/program/application/dialog_clicker_win32.h"
#include "tests/program/application/dialog_pointer_win32.h"
#include "tests/program/application/null_sink_output_win32.h"
#include "tests/program/application/program_process_win32.h"
#include "tests/program/application/program_shots_win32.h"
#include "tests/program/application/tone_project_win32.h"
#include "tests/gui/windows/xdotool_win32.h"

// Named, so that a unity batch's neighbours keep their own names.
namespace interfaces_in_program {

using namespace tarvik_test;

constexpr int kInterfacesCommand = 32777;
constexpr int kDriverKind = 2173;
constexpr int kOutputInterface = 2171;
constexpr int kBuffer = 2202;
constexpr int kLatency = 2204;
constexpr int kStreamName = 2177;
constexpr int kFavoritesCommand = 32780;
constexpr int kFolderList = 2337;
constexpr int kMoveUp = 2339;
constexpr int kShowFullPath = 2336;

// A control of the dialog or of one of its pages.
HWND Control(HWND dialog, int id) { return PageControl(dialog, id); }

std::wstring Text(HWND control) {
  wchar_t text[512] = {};
  if (control != nullptr) SendMessageW(control, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text));
  return text;
}

// Picks the combo box item that starts with the text, as the combo box
// tells its page; false when there is none.
bool PickItem(HWND combo, const std::wstring& text) {
  const LRESULT item = SendMessageW(combo, CB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(text.c_str()));
  if (item == CB_ERR) return false;
  SendMessageW(combo, CB_SETCURSEL, WPARAM(item), 0);
  SendMessageW(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(combo));
  return true;
}

HWND OpenInterfaces(DWORD processId, HWND main) {
  PostMessageW(main, WM_COMMAND, kInterfacesCommand, 0);
  return WaitForProcessWindowTitled(processId, L"Interfaces", 20000);
}

std::wstring SetupValue(const wchar_t* key) {
  wchar_t value[512] = {};
  GetPrivateProfileStringW(L"Interfaces", key, L"", value, std::size(value), ProgramSetupFile().c_str());
  return value;
}

TEST(InterfacesInProgram, TheSetupMenuPicksAWaveOutputAndABufferWhichTheEngineOpensAndTheSetupKeeps) {
  if (std::getenv("TARVIK_INTERFACES_RUN") == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_interfaces_dialog.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  const std::wstring output = NullSinkOutput();
  ASSERT_FALSE(output.empty()) << "the private PulseAudio server's null sink is a wave output";
  const std::wstring outputName = output.substr(0, output.size() - std::wstring(L" [Output]").size());
  ASSERT_TRUE(StartOnceForTheDocumentsFolder());

  PROCESS_INFORMATION process{};
  ASSERT_TRUE(StartProgram({}, process));
  HWND main = WaitForMainWindow(process.dwProcessId);
  ASSERT_NE(main, nullptr);
  HWND dialog = OpenInterfaces(process.dwProcessId, main);
  ASSERT_NE(dialog, nullptr) << "Setup > Interfaces... opens the dialog";
  ASSERT_TRUE(WaitUntil([&] { return Text(Control(dialog, kStreamName)) == L"<None>"; }, 10000))
      << "a fresh set-up runs no stream";
  SetForegroundWindow(dialog);
  Sleep(1000);  // the pages paint after the dialog's first show
  RECT client{};
  GetClientRect(dialog, &client);
  POINT origin{0, 0};
  ClientToScreen(dialog, &origin);
  // Without an ASIO driver installed it opens on the Windows wave devices.
  EXPECT_EQ(SendMessageW(Control(dialog, kDriverKind), CB_GETCURSEL, 0, 0), 1) << "the Windows driver page";
  ExpectShotMatches(GetDesktopWindow(), {origin.x, origin.y, client.right, client.bottom}, "interfaces_audio_page");

  HWND outputs = Control(dialog, kOutputInterface);
  ASSERT_TRUE(WaitUntil([&] { return PickItem(outputs, outputName); }, 5000)) << "the wave outputs are offered";
  HWND buffer = Control(dialog, kBuffer);
  ASSERT_TRUE(IsWindowVisible(buffer)) << "the wave drivers take a buffer size";
  ASSERT_TRUE(ClickInWindow(dialog, CentreIn(dialog, buffer)));
  ASSERT_TRUE(WaitUntil([&] { return FocusOfThreadOf(dialog) == buffer; }, 5000)) << "the click puts the caret there";
  SendMessageW(buffer, EM_SETSEL, 0, -1);  // what a double-click on the number selects
  ASSERT_TRUE(Xdotool(L"key --delay 200 4 0 9 6"));
  EXPECT_TRUE(WaitUntil([&] { return Text(Control(dialog, kLatency)) == L"92 ms (44.1 kHz)"; }, 5000))
      << Text(Control(dialog, kLatency));
  ASSERT_TRUE(ClickInWindow(dialog, CentreIn(dialog, Control(dialog, IDOK))));
  ASSERT_TRUE(WaitUntil([&] { return FindProcessWindow(process.dwProcessId, nullptr, L"Interfaces") == nullptr; }, 10000))
      << "OK closes the dialog";

  dialog = OpenInterfaces(process.dwProcessId, main);
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(WaitUntil([&] { return Text(Control(dialog, kStreamName)).find(outputName) != std::wstring::npos; }, 20000))
      << "the engine runs the chosen output: " << Text(Control(dialog, kStreamName));
  EXPECT_EQ(Text(Control(dialog, kBuffer)), L"4096");
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  ASSERT_TRUE(WaitUntil([&] { return FindProcessWindow(process.dwProcessId, nullptr, L"Interfaces") == nullptr; }, 10000));

  PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  EXPECT_EQ(SetupValue(L"AudioInterfaceCount"), L"1");
  EXPECT_EQ(SetupValue(L"AudioInterface1"), output);
  EXPECT_EQ(SetupValue(L"AudioWaveBufferSize"), L"4096");
}

std::wstring FavoriteValue(const wchar_t* key) {
  wchar_t value[512] = {};
  GetPrivateProfileStringW(L"FavoriteFolders", key, L"", value, std::size(value), ProgramSetupFile().c_str());
  return value;
}

// Setup > Favorite Folders... over two stored folders: the user clicks the
// second, "Move up" and the full-path option, then OK; the saved setup has
// the new order and the option.
TEST(FavoriteFoldersInProgram, MoveUpAndTheFullPathOptionReachTheSavedSetup) {
  if (std::getenv("TARVIK_INTERFACES_RUN") == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_interfaces_dialog.sh)";
  ASSERT_TRUE(XdotoolInstalled());
  ASSERT_TRUE(StartOnceForTheDocumentsFolder());
  const std::wstring setup = ProgramSetupFile();
  const std::wstring first = L"C:\\Loops";
  const std::wstring second = L"C:\\Kits";
  WritePrivateProfileStringW(L"FavoriteFolders", L"FolderCount", L"2", setup.c_str());
  WritePrivateProfileStringW(L"FavoriteFolders", L"Path1", first.c_str(), setup.c_str());
  WritePrivateProfileStringW(L"FavoriteFolders", L"Path2", second.c_str(), setup.c_str());
  WritePrivateProfileStringW(L"FavoriteFolders", L"ShowFullPath", L"0", setup.c_str());
  // Written out now: the process keeps no changed copy that it could write
  // over the program's save when it ends.
  WritePrivateProfileStringW(nullptr, nullptr, nullptr, setup.c_str());

  PROCESS_INFORMATION process{};
  ASSERT_TRUE(StartProgram({}, process));
  HWND main = WaitForMainWindow(process.dwProcessId);
  ASSERT_NE(main, nullptr);
  PostMessageW(main, WM_COMMAND, kFavoritesCommand, 0);
  HWND dialog = WaitForProcessWindowTitled(process.dwProcessId, L"Favorite Folders", 20000);
  ASSERT_NE(dialog, nullptr) << "Setup > Favorite Folders... opens the dialog";
  HWND list = Control(dialog, kFolderList);
  ASSERT_TRUE(WaitUntil([&] { return SendMessageW(list, LB_GETCOUNT, 0, 0) >= 2; }, 10000));
  SetForegroundWindow(dialog);
  Sleep(1000);  // painted after the first show
  RECT client{};
  GetClientRect(dialog, &client);
  POINT origin{0, 0};
  ClientToScreen(dialog, &origin);
  ExpectShotMatches(GetDesktopWindow(), {origin.x, origin.y, client.right, client.bottom}, "favorite_folders_dialog");

  RECT row{};
  SendMessageW(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
  POINT inRow{(row.left + row.right) / 2, (row.top + row.bottom) / 2};
  MapWindowPoints(list, dialog, &inRow, 1);
  ASSERT_TRUE(ClickInWindow(dialog, inRow));
  ASSERT_TRUE(WaitUntil([&] { return SendMessageW(list, LB_GETCURSEL, 0, 0) == 1; }, 5000)) << "the click selects Kits";
  ASSERT_TRUE(ClickInWindow(dialog, CentreIn(dialog, Control(dialog, kMoveUp))));
  ASSERT_TRUE(WaitUntil([&] { return SendMessageW(list, LB_GETCURSEL, 0, 0) == 0; }, 5000)) << "Kits moved up";
  ASSERT_TRUE(ClickInWindow(dialog, CentreIn(dialog, Control(dialog, kShowFullPath))));
  ASSERT_TRUE(WaitUntil([&] { return SendMessageW(Control(dialog, kShowFullPath), BM_GETCHECK, 0, 0) == BST_CHECKED; }, 5000));
  ASSERT_TRUE(ClickInWindow(dialog, CentreIn(dialog, Control(dialog, IDOK))));
  ASSERT_TRUE(WaitUntil([&] { return FindProcessWindow(process.dwProcessId, nullptr, L"Favorite Folders") == nullptr; }, 10000));

  PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  EXPECT_EQ(FavoriteValue(L"FolderCount"), L"2");
  EXPECT_EQ(FavoriteValue(L"Path1"), second);
  EXPECT_EQ(FavoriteValue(L"Path2"), first);
  EXPECT_EQ(FavoriteValue(L"ShowFullPath"), L"1");
}

}  // namespace interfaces_in_program
