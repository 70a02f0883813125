// Tarvik.exe's Preferences dialog as a user meets it (run by
// run_preferences_dialog.sh in a fresh Wine prefix): Setup > Preferences...
// opens it; the user goes to the Play/Record page with the tab keys, types
// a maximum take count, presses F1 in the field (the main window's help
// sidebar, open after the first start, closes: once for the press and
// release) and OK, then closes the program. The saved setup's
// [Preferences] holds the new MaxCompTakes and every other key of the
// section as it was, a bit depth and a buffer size the dialog's lists do
// not offer among them, and the help sidebar is saved closed. A projects
// root folder set on the Projects page reaches the next new project in the
// same run.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/program/application/dialog_pointer_win32.h"
#include "tests/program/application/preferences_pages_win32.h"
#include "tests/program/application/program_process_win32.h"
#include "tests/program/application/tone_project_win32.h"
#include "tests/gui/images/screen_shots_win32.h"
#include "tests/gui/windows/xdotool_win32.h"
#include "tests/support/wait_until.h"

// Named, so that a unity batch's neighbours keep their own names.
namespace preferences_in_program {

using namespace tarvik_test;

constexpr int kTakeCount = 2484;
constexpr int kPlayRecordTab = 2;
constexpr int kProjectsTab = 0;
constexpr int kProjectRootField = 2522;
constexpr int kNewProjectCommand = 32910;
// The "File path:" row of the New Project panel, in the main window's
// client area (B = 21, 1600 x 1000, the help sidebar open).
constexpr Rect kFilePathRow{255, 226, 420, 44};

using Section = std::map<std::wstring, std::wstring>;

Section PreferencesSection() {
  std::wstring buffer(32768, L'\0');
  const DWORD length = GetPrivateProfileSectionW(L"Preferences", buffer.data(), static_cast<DWORD>(buffer.size()),
                                                 ProgramSetupFile().c_str());
  Section section;
  for (std::size_t at = 0; at < length;) {
    const std::wstring line(buffer.c_str() + at);
    at += line.size() + 1;
    const std::size_t equals = line.find(L'=');
    if (equals != std::wstring::npos) section[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return section;
}

// The setup's sections of the windows' help sidebars.
std::vector<std::wstring> HelpSidebarSections() {
  std::wstring names(32768, L'\0');
  const DWORD length = GetPrivateProfileSectionNamesW(names.data(), static_cast<DWORD>(names.size()),
                                                      ProgramSetupFile().c_str());
  std::vector<std::wstring> sections;
  for (std::size_t at = 0; at < length;) {
    const std::wstring name(names.c_str() + at);
    at += name.size() + 1;
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, L"Help") == 0) sections.push_back(name);
  }
  return sections;
}

// The saved PageOpen of each window's help sidebar ("1" or "0").
std::wstring SavedHelpSidebars() {
  std::wstring saved;
  for (const std::wstring& section : HelpSidebarSections()) {
    wchar_t open[8] = {};
    GetPrivateProfileStringW(section.c_str(), L"PageOpen", L"", open, 8, ProgramSetupFile().c_str());
    saved += open;
  }
  return saved;
}

// The program after its first start in the fresh prefix, started again
// with its Preferences dialog shown on a page.
class PreferencesInProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("TARVIK_PREFERENCES_RUN") == nullptr)
      GTEST_SKIP() << "runs in a fresh prefix (run_preferences_dialog.sh)";
    ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
    ASSERT_TRUE(StartOnceForTheDocumentsFolder());
  }
  // The control with the id on the page (0 the first); null after a failure.
  HWND StartOnPage(int tab, int controlId) {
    if (!StartProgram({}, process) || (main = WaitForMainWindow(process.dwProcessId)) == nullptr) {
      ADD_FAILURE() << "the program did not start";
      return nullptr;
    }
    dialog = OpenPreferencesDialog(main, process.dwProcessId);
    if (dialog == nullptr) {
      ADD_FAILURE() << "Setup > Preferences... opened no dialog";
      return nullptr;
    }
    std::string why;
    HWND control = ShowPreferencesTab(dialog, tab, controlId, why);
    if (control == nullptr) ADD_FAILURE() << "page " << tab << " shows no control " << controlId << ": " << why;
    return control;
  }
  void PressOk() {
    ASSERT_TRUE(ClickInWindow(dialog, CentreIn(dialog, GetDlgItem(dialog, IDOK))));
    ASSERT_TRUE(WaitUntil([&] { return FindProcessWindow(process.dwProcessId, nullptr, L"Preferences") == nullptr; },
                          20000))
        << "OK closes the dialog";
  }
  void CloseProgram() {
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }

  PROCESS_INFORMATION process{};
  HWND main = nullptr;
  HWND dialog = nullptr;
};

TEST_F(PreferencesInProgram, ATypedTakeCountReachesTheSavedSetupAlone) {
  // Values the setup may hold but the dialog's lists do not offer.
  for (const auto& [key, value] : {std::pair{L"NewSoundBitDepth", L"8"}, std::pair{L"OfflineBufferSize", L"1024"}})
    ASSERT_TRUE(WritePrivateProfileStringW(L"Preferences", key, value, ProgramSetupFile().c_str()));
  const Section before = PreferencesSection();
  ASSERT_EQ(before.at(L"OfflineBufferSize"), L"1024");
  ASSERT_EQ(before.count(L"MaxCompTakes"), 1u) << "the first start wrote the section";
  ASSERT_NE(before.at(L"MaxCompTakes"), L"12");
  const std::wstring helpBefore = SavedHelpSidebars();
  ASSERT_EQ(helpBefore, L"1") << "a first start saves the main window's help sidebar open";

  HWND takes = StartOnPage(kPlayRecordTab, kTakeCount);
  ASSERT_NE(takes, nullptr);
  std::string why;
  ASSERT_TRUE(TypeIntoField(dialog, takes, L"12", why)) << why;
  if (ShotsCaptureFolder() != nullptr) {
    RECT client{};
    GetClientRect(dialog, &client);
    const Rect all{0, 0, int(client.right), int(client.bottom)};
    CheckReferenceShot(CaptureRect(dialog, all), {all.width, all.height}, "preferences_in_program");
  }
  // F1 in the dialog's field toggles the main window's help sidebar; the
  // key's release leaves it so.
  ASSERT_TRUE(Xdotool(L"key F1"));
  Sleep(1500);
  PressOk();
  CloseProgram();
  Section expected = before;
  expected[L"MaxCompTakes"] = L"12";
  EXPECT_EQ(PreferencesSection(), expected);
  EXPECT_EQ(SavedHelpSidebars(), L"0") << "F1 in the dialog toggled the help sidebar once";
}

// A projects root folder typed on the Projects page is where the next new
// project goes, in the same run: the New Project panel names its file
// under the new root.
TEST_F(PreferencesInProgram, ANewProjectsRootFolderReachesTheNextNewProjectAtOnce) {
  const std::wstring root = L"C:\\Fresh projects";
  CreateDirectoryW(root.c_str(), nullptr);
  // The main window's help sidebar open, as a first start leaves it (the
  // F1 run before closes it), so that the panel stands where its picture has it.
  for (const std::wstring& section : HelpSidebarSections())
    ASSERT_TRUE(WritePrivateProfileStringW(section.c_str(), L"PageOpen", L"1", ProgramSetupFile().c_str()));
  HWND field = StartOnPage(kProjectsTab, kProjectRootField);
  ASSERT_NE(field, nullptr);
  SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(root.c_str()));
  ASSERT_EQ(ForeignControlText(field), root);
  PressOk();

  PostMessageW(main, WM_COMMAND, kNewProjectCommand, 0);
  ShotComparison path;
  for (int attempt = 0; attempt < 20; ++attempt) {
    Sleep(500);
    path = CheckReferenceShot(CaptureRect(main, kFilePathRow), {kFilePathRow.width, kFilePathRow.height},
                              "preferences_new_project_path");
    if (path.referenceMatchesSize && path.differingPixels == 0) break;
  }
  EXPECT_TRUE(path.referenceMatchesSize);
  EXPECT_EQ(path.differingPixels, 0) << "first at " << path.firstDifference.x << "," << path.firstDifference.y;
  CloseProgram();
}

}  // namespace preferences_in_program
