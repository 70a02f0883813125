// The scan dialog over a small folder tree on a virtual display, with an
// importer that only records: the files imported one at a time on the GUI
// thread, the texts shown, the notices, the quarantine list, and aborting.
#include <gtest/gtest.h>

#include "tests/gui/windows/window_fixtures_win32.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/files/path_utils.h"
#include "core/text/text_compare.h"
#include "devices/hosting/dialogs/plugin_scan_dialog.h"
#include "devices/hosting/scan/quarantine_list.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

using namespace tarvik_test;

namespace {

class RecordingScanImporter : public PluginFileImporter {
 public:
  PluginImportResult Import(const std::wstring& path) override {
    imported.push_back(GetFileNamePart(path));
    onGuiThread = onGuiThread && GetCurrentThreadId() == guiThread;
    if (onImport) onImport();
    const std::wstring name = GetFileNamePart(path);
    if (EqualsIgnoringCase(name, L"broken.dll")) return {0, true};
    if (EqualsIgnoringCase(name, L"x86.dll")) return {0, false};
    return {EqualsIgnoringCase(name, L"shell.dll") ? 3 : 1, false};
  }
  std::vector<std::wstring> imported;
  DWORD guiThread = GetCurrentThreadId();
  bool onGuiThread = true;
  std::function<void()> onImport;
};

// Records the notices instead of showing them, and the texts at the end.
class RecordingScanDialog : public PluginScanDialog {
 public:
  using PluginScanDialog::PluginScanDialog;
  int ShowMessage(const std::wstring& text, bool error) override {
    notices.push_back((error ? L"error: " : L"notice: ") + text);
    return IDOK;
  }
  void OnEndDialog(int result) override {
    fileTextAtEnd = FileText().GetText();
    summaryAtEnd = SummaryText().GetText();
    title = std::wstring(256, L'\0');
    title.resize(GetWindowTextW(static_cast<HWND>(Hwnd()), title.data(), 256));
    PluginScanDialog::OnEndDialog(result);
  }
  std::vector<std::wstring> notices;
  std::wstring fileTextAtEnd, summaryAtEnd, title;
};

class PluginScanDialogTest : public WindowTestBase {
 protected:
  PluginScanDialogTest() {
    main_ = std::make_unique<TaggedWindow>(&class_, kWindowMain | kWindowResizable);
    main_->SetFrameRect({200, 150, 600, 400});
    main_->Show();
    PumpMessages();
    PluginScanDialog::ForgetLastPosition();
  }
  ~PluginScanDialogTest() override { main_.reset(); }

  std::wstring Path(const std::wstring& name) const { return temp_.Path(name); }
  void MakeFile(const std::wstring& name, const std::string& bytes = "not really a plug-in") {
    WriteFileBytes(Path(name), bytes);
  }
  void Fast(PluginScanDialog& dialog) { dialog.pauses = {0, 0, 0}; }
  // No pauses, except after each import: there the walk waits until the
  // abort the import posted has stopped it. Without that wait the walk could
  // hand over the next file, or post its end, before the dialog's loop has
  // seen the abort.
  void FastUntilAborted(PluginScanDialog& dialog) { dialog.pauses = {0, 60000, 0}; }

  TempFolder temp_;
  TaggedWindowType class_;
  std::unique_ptr<TaggedWindow> main_;
};

TEST_F(PluginScanDialogTest, ScansImportsAndSumsUp) {
  ASSERT_TRUE(CreateDirectoryW(Path(L"plugins").c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW(Path(L"plugins\\more").c_str(), nullptr));
  MakeFile(L"plugins\\one.dll");
  MakeFile(L"plugins\\SHELL.DLL");
  MakeFile(L"plugins\\readme.txt");
#ifdef X86_FILE
  ASSERT_TRUE(CopyFileW(FromUtf8(X86_FILE).c_str(), Path(L"plugins\\x86.dll").c_str(), TRUE));
  const int x86Files = 1;
#else
  MakeFile(L"plugins\\x86.dll");
  const int x86Files = 0;
#endif
  MakeFile(L"plugins\\broken.dll");
  MakeFile(L"plugins\\more\\skipped.dll");
  const std::wstring quarantine = Path(L"PluginQuarantine_x64.txt");
  ASSERT_TRUE(AppendToQuarantineList(quarantine, Path(L"PLUGINS\\more\\Skipped.dll")));

  RecordingScanImporter importer;
  RecordingScanDialog dialog(importer, Path(L"PluginScanLog_x64.txt"), quarantine, L"Building Plugin Database");
  Fast(dialog);
  ASSERT_TRUE(dialog.AddFolder(Path(L"plugins")));
  EXPECT_EQ(RunModalDialog(dialog, main_.get()), 1);

  std::vector<std::wstring> imported = importer.imported;
  std::sort(imported.begin(), imported.end());
  EXPECT_EQ(imported, (std::vector<std::wstring>{L"SHELL.DLL", L"broken.dll", L"one.dll", L"x86.dll"}));
  EXPECT_TRUE(importer.onGuiThread);
  EXPECT_EQ(dialog.title, L"Building Plugin Database");
  EXPECT_EQ(dialog.fileTextAtEnd, L"Completed.");
  EXPECT_EQ(dialog.summaryAtEnd, x86Files == 1 ? L"Imported 4 plugins. Skipped 1 files that are not x64 compatible."
                                                : L"Imported 4 plugins.");
  EXPECT_EQ(dialog.notices,
            (std::vector<std::wstring>{L"error: " + PluginScanFailureNotice(Path(L"plugins\\broken.dll")),
                                       L"notice: Plugin scanning skipped 2 plugins that are on the quarantine list."}));
  EXPECT_EQ(ReadQuarantineList(quarantine).count(Path(L"plugins\\broken.dll")), 1u);
  EXPECT_EQ(ReadFileBytes(Path(L"PluginScanLog_x64.txt")), "<missing>") << "the log goes after each import";
}

TEST_F(PluginScanDialogTest, AbortStopsTheWalkAfterTheCurrentFile) {
  for (const wchar_t* name : {L"a.dll", L"b.dll", L"c.dll"}) MakeFile(name);
  RecordingScanImporter importer;
  RecordingScanDialog dialog(importer, Path(L"log.txt"), Path(L"quarantine.txt"), L"");
  FastUntilAborted(dialog);
  importer.onImport = [&] { PostMessageW(static_cast<HWND>(dialog.Hwnd()), WM_COMMAND, 3, 0); };
  ASSERT_TRUE(dialog.AddFolder(temp_.Path(L"")));
  EXPECT_EQ(RunModalDialog(dialog, main_.get()), 3);
  EXPECT_EQ(importer.imported.size(), 1u);
  EXPECT_EQ(dialog.title, L"Scanning & Importing Plugins");
  EXPECT_EQ(dialog.Counts().imported, 1);
  EXPECT_TRUE(dialog.notices.empty());
}

TEST_F(PluginScanDialogTest, TheNextScanOpensWhereTheLastWasLeft) {
  MakeFile(L"a.dll");
  RecordingScanImporter importer;
  RECT seen{};
  for (const bool move : {true, false}) {
    RecordingScanDialog dialog(importer, Path(L"log.txt"), Path(L"quarantine.txt"), L"");
    FastUntilAborted(dialog);
    importer.onImport = [&] {
      HWND window = static_cast<HWND>(dialog.Hwnd());
      if (move) SetWindowPos(window, nullptr, 60, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
      GetWindowRect(window, &seen);
      PostMessageW(window, WM_COMMAND, 3, 0);
    };
    ASSERT_TRUE(dialog.AddFolder(temp_.Path(L"")));
    EXPECT_EQ(RunModalDialog(dialog, main_.get()), 3);
  }
  EXPECT_EQ(seen.left, 60);
  EXPECT_EQ(seen.top, 50);
}

TEST_F(PluginScanDialogTest, OnlyFourFoldersAndTheTextsOfTheCounts) {
  RecordingScanImporter importer;
  PluginScanDialog dialog(importer, Path(L"log.txt"), Path(L"quarantine.txt"), L"");
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(dialog.AddFolder(Path(std::to_wstring(i))));
  EXPECT_FALSE(dialog.AddFolder(Path(L"fifth")));
  EXPECT_EQ(PluginScanQuarantineNotice(1), L"Plugin scanning skipped 1 plugin that is on the quarantine list.");
  EXPECT_EQ(PluginScanSummaryText({12, 0, 3}), L"Imported 12 plugins.");
}

}  // namespace
