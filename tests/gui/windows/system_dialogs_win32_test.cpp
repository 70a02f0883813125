// The system's file, colour, folder and font dialogs run as the program's
// modal dialogs, driven from the test: what they give back, the remembered
// size of the file dialog with its controls following it, and the
// placement keys. Their layout under Wine is the system's business; the
// results are the program's.
#include <gtest/gtest.h>

#include "tests/gui/windows/window_fixtures_win32.h"

#include <commctrl.h>
#include <ole2.h>

#include <filesystem>
#include <deque>
#include <fstream>
#include <functional>

#include "gui/windows/common_color_dialog.h"
#include "gui/windows/common_file_dialog.h"
#include "gui/windows/folder_browser_dialog.h"
#include "gui/windows/font_chooser_dialog.h"
#include "tests/gui/windows/dialog_steps_win32.h"
#include "core/text/utf8.h"
#include "tests/support/temp_folder.h"

namespace {

RECT RectOf(HWND h) {
  RECT r{};
  GetWindowRect(h, &r);
  return r;
}

void Press(HWND dialog, int id) {
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// The text of the selected item of the folder picker's tree, or empty.
std::wstring SelectedTreeItemText(HWND picker) {
  HWND tree = FindWindowExW(picker, nullptr, WC_TREEVIEWW, nullptr);
  if (tree == nullptr) return {};
  const auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
  if (item == nullptr) return {};
  wchar_t text[MAX_PATH] = {};
  TVITEMW query{};
  query.mask = TVIF_TEXT;
  query.hItem = item;
  query.pszText = text;
  query.cchTextMax = MAX_PATH;
  if (SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query)) == 0) return {};
  return text;
}

// The file name field of the explorer-style dialog (a combo box or an edit).
void TypeFileName(HWND system, const wchar_t* text) {
  HWND field = GetDlgItem(system, 1148);
  if (field == nullptr) field = GetDlgItem(system, 1152);
  ASSERT_NE(field, nullptr);
  SetWindowTextW(field, text);
}

class SystemDialogTest : public WindowTestBase {
 protected:
  SystemDialogTest() {
    OleInitialize(nullptr);
    main = std::make_unique<TaggedWindow>(&cls, kWindowMain | kWindowResizable);
    main->SetFrameRect({50, 50, 500, 400});
    main->Show();
    PumpMessages(2);
    for (const wchar_t* name : {L"a.wav", L"b.wav"}) std::ofstream(std::filesystem::path(folder.Path(name))).put('x');
  }
  ~SystemDialogTest() override {
    main.reset();
    OleUninitialize();
  }

  std::wstring Folder() const { return folder.Path(L""); }

  TaggedWindowType cls;
  std::unique_ptr<TaggedWindow> main;
  tarvik_test::TempFolder folder;
};

TEST_F(SystemDialogTest, TheFileDialogGivesTheChosenFilesWithTheirFolder) {
  struct Case {
    bool multiple;
    const wchar_t* typed;  // null: cancelled
    std::vector<std::wstring> results;
  };
  const Case cases[] = {
      {false, L"a.wav", {L"a.wav"}},
      {true, L"\"a.wav\" \"b.wav\"", {L"a.wav", L"b.wav"}},
      {true, L"b.wav", {L"b.wav"}},
      {false, nullptr, {}},
  };
  for (const Case& c : cases) {
    CommonFileDialog dialog;
    dialog.multipleSelection = c.multiple;
    dialog.directory = Folder();
    dialog.SetFilters({L"Sounds", L"*.wav", L"All", L"*.*"}, 1);
    dialog.results = {L"stale"};
    DialogSteps steps({[&] {
      HWND system = GetParent(H(dialog));
      if (c.typed == nullptr) {
        Press(system, IDCANCEL);
        return;
      }
      TypeFileName(system, c.typed);
      Press(system, IDOK);
    }});
    const int result = RunModalDialog(dialog, main.get());
    EXPECT_EQ(result, c.typed != nullptr ? 1 : 0);
    EXPECT_EQ(dialog.results, c.results);
    if (c.typed == nullptr) {
      EXPECT_EQ(dialog.directory, Folder()) << "a cancelled run keeps the folder";
      continue;
    }
    EXPECT_EQ(dialog.directory, Folder() + L"\\") << "the folder ends in a backslash";
    EXPECT_EQ(dialog.FilterIndex(), 1);
  }
}

TEST_F(SystemDialogTest, TheFileDialogKeepsItsPlaceAndSizeAndNeverShrinksBelowTheSystemsOwn) {
  CommonFileDialog dialog;
  dialog.directory = Folder();
  {
    DialogSteps steps({[&] { Press(GetParent(H(dialog)), IDCANCEL); }});
    RunModalDialog(dialog, main.get());
  }
  const PixelSize minimum = dialog.MinimumSize();
  ASSERT_GT(minimum.width, 0);
  EXPECT_EQ(dialog.FrameRect().width, minimum.width) << "the first run keeps the system's size";
  EXPECT_EQ(dialog.FrameRect().height, minimum.height);
  EXPECT_EQ(dialog.FrameRect().x, 100);
  EXPECT_EQ(dialog.FrameRect().y, 100);

  // A larger stored size: asked for when the dialog starts (the system may
  // size its dialog again afterwards; Wine restores its own last size), and
  // the dialog cannot be made smaller than the system's own size.
  dialog.SetFrameRect({120, 110, minimum.width + 120, minimum.height + 80});
  MINMAXINFO limits{};
  RECT shown{};
  DialogSteps steps({[&] {
    HWND system = GetParent(H(dialog));
    SendMessageW(system, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    SetWindowPos(system, nullptr, 0, 0, minimum.width + 40, minimum.height + 30, SWP_NOMOVE | SWP_NOZORDER);
    shown = RectOf(system);
    Press(system, IDCANCEL);
  }});
  RunModalDialog(dialog, main.get());
  EXPECT_EQ(limits.ptMinTrackSize.x, minimum.width);
  EXPECT_EQ(limits.ptMinTrackSize.y, minimum.height);
  EXPECT_EQ(dialog.FrameRect().x, 120) << "opened at the stored place";
  EXPECT_EQ(dialog.FrameRect().y, 110);
  EXPECT_EQ(dialog.FrameRect().width, shown.right - shown.left) << "the size the user gave it is kept";
  EXPECT_EQ(dialog.FrameRect().height, minimum.height + 30);
}

TEST_F(SystemDialogTest, TheColourDialogKeepsItsColourAndItsCustomColours) {
  for (const bool confirm : {true, false}) {
    CommonColorDialog dialog;
    dialog.color = RGB(10, 20, 30);
    dialog.customColors[3] = RGB(1, 2, 3);
    DialogSteps steps({[&] { Press(H(dialog), confirm ? IDOK : IDCANCEL); }});
    EXPECT_EQ(RunModalDialog(dialog, main.get()), confirm ? 1 : 0);
    EXPECT_EQ(dialog.color, RGB(10, 20, 30));
    EXPECT_EQ(dialog.customColors[3], RGB(1, 2, 3));
    EXPECT_EQ(dialog.FrameRect().x, 100) << "opened at its stored place";
  }

  IniFile ini(folder.Path(L"setup.ini"));
  ini.SetValue("Color Dialog", "CustomColors1", "0x00000011,0x00000022");
  ini.SetValue("Color Dialog", "WindowPos", "30,40,0,0");
  CommonColorDialog loaded;
  loaded.customColors.fill(5);
  EXPECT_TRUE(loaded.LoadPlacement(ini, "Color Dialog"));
  EXPECT_EQ(loaded.customColors[0], 0x11u);
  EXPECT_EQ(loaded.customColors[1], 0x22u);
  EXPECT_EQ(loaded.customColors[2], 5u) << "only the colours given";
  EXPECT_EQ(loaded.customColors[8], 5u);
  EXPECT_EQ(loaded.FrameRect().x, 30);
  loaded.customColors[15] = 0xABCDEF;
  EXPECT_TRUE(loaded.SavePlacement(ini, "Color Dialog"));
  EXPECT_EQ(ini.GetValue("Color Dialog", "CustomColors2").value_or(""),
            "0x00000005,0x00000005,0x00000005,0x00000005,0x00000005,0x00000005,0x00000005,0x00ABCDEF");
}

TEST_F(SystemDialogTest, TheFolderPickerStartsAtTheFolderAndGivesItBack) {
  // A start folder away from the temporary folder, which the tests running
  // beside this one keep changing: under a parallel run the shell's tree
  // sometimes stopped above it there.
  const tarvik_test::TempFolder quiet(std::filesystem::path(L"C:\\"));
  const std::wstring start = quiet.Path(L"");
  for (const bool confirm : {true, false}) {
    FolderBrowserDialog dialog;
    dialog.title = L"Pick a folder";
    dialog.folder = start;
    bool running = false;
    bool pressed = false;
    // The shell selects the start folder in its own time, later on a loaded
    // machine: the press waits until its tree shows the folder selected
    // (for at most 60 s, then it presses all the same and the checks tell:
    // at a load of 25 its tree took longer than 15 s).
    const std::wstring leaf = std::filesystem::path(start).filename().wstring();
    std::deque<std::function<void()>> rounds;
    constexpr int kRounds = 600;
    for (int round = 0; round < kRounds; ++round) {
      rounds.push_back([&, last = round == kRounds - 1] {
        if (pressed || dialog.Hwnd() == nullptr) return;
        running = true;
        if (!last && lstrcmpiW(SelectedTreeItemText(H(dialog)).c_str(), leaf.c_str()) != 0) return;
        pressed = true;
        Press(H(dialog), confirm ? IDOK : IDCANCEL);
      });
    }
    DialogSteps steps(std::move(rounds), 100);
    const int result = RunModalDialog(dialog, main.get());
    EXPECT_TRUE(running) << "the picker's window is the dialog's while it runs";
    EXPECT_EQ(result, confirm ? 1 : 0);
    wchar_t chosen[MAX_PATH] = {}, expected[MAX_PATH] = {};
    GetLongPathNameW(dialog.folder.c_str(), chosen, MAX_PATH);
    GetLongPathNameW(start.c_str(), expected, MAX_PATH);
    EXPECT_EQ(lstrcmpiW(chosen, expected), 0) << "the start folder is the one chosen: " << ToUtf8(chosen) << " / "
                                               << ToUtf8(expected);
    EXPECT_EQ(dialog.Hwnd(), nullptr);
  }
}

TEST_F(SystemDialogTest, TheFontChooserGivesTheFaceNameOnlyWhenConfirmed) {
  LOGFONTW start{};
  start.lfHeight = -12;
  lstrcpyW(start.lfFaceName, L"Tahoma");
  for (const bool confirm : {true, false}) {
    FontChooserDialog dialog;
    dialog.initialFont = &start;
    dialog.faceName = L"before";
    wchar_t shown[LF_FACESIZE] = {};
    DialogSteps steps({[] {}, [] {}, [&] {
      HWND font = FindThreadWindow(L"#32770");
      ASSERT_NE(font, nullptr);
      GetDlgItemTextW(font, 1136, shown, LF_FACESIZE);  // the face name box
      Press(font, confirm ? IDOK : IDCANCEL);
    }});
    EXPECT_EQ(RunModalDialog(dialog, main.get()), confirm ? 1 : 0);
    EXPECT_NE(shown[0], L'\0');
    EXPECT_EQ(dialog.faceName, confirm ? std::wstring(shown) : L"before");
  }
}

}  // namespace
