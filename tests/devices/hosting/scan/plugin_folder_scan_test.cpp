#include "devices/hosting/scan/plugin_folder_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/files/path_utils.h"
#include "core/text/utf8.h"
#include "devices/hosting/instances/instance_library.h"
#include "devices/hosting/scan/instance_load_importer.h"
#include "devices/hosting/scan/scan_log.h"
#include "devices/hosting/vst_host.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

using tarvik_test::TempFolder;

namespace {

// Records the files it is asked to import, and what the scan log said
// while each import ran.
class RecordingScanImporter : public PluginFileImporter {
 public:
  explicit RecordingScanImporter(std::wstring log) : log_(std::move(log)) {}
  PluginImportResult Import(const std::wstring& path) override {
    imported.push_back(GetName(path));
    logDuringImport.push_back(ReadScanLog(log_).value_or(L""));
    PluginImportResult result;
    result.imported = GetName(path) == L"fails.dll" ? 0 : 1;
    result.failed = GetName(path) == L"fails.dll";
    return result;
  }
  bool AlreadyImported(const std::wstring& path) override { return GetName(path) == L"known.dll"; }
  static std::wstring GetName(const std::wstring& path) { return path.substr(path.find_last_of(L"/\\") + 1); }

  std::vector<std::wstring> imported;
  std::vector<std::wstring> logDuringImport;

 private:
  std::wstring log_;
};

class PluginFolderScanTest : public ::testing::Test {
 protected:
  void AddFile(const std::wstring& relative) {
    const std::wstring path = tree.Path(relative);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    tarvik_test::WriteFileBytes(path, "not an image");
  }
  std::vector<std::wstring> Scan() {
    RecordingScanImporter importer(log);
    PluginFolderScan scan(importer, log, list);
    scan.LoadQuarantine();
    scan.Scan({tree.Path(L"")});
    counts = scan.Counts();
    logs = importer.logDuringImport;
    std::sort(importer.imported.begin(), importer.imported.end());
    return importer.imported;
  }

  TempFolder tree;
  TempFolder documents;
  std::wstring log = documents.Path(L"PluginScanLog_x64.txt");
  std::wstring list = documents.Path(L"PluginQuarantine_x64.txt");
  PluginScanCounts counts;
  std::vector<std::wstring> logs;
};

TEST_F(PluginFolderScanTest, OnlyDllNamesDownToEightLevelsAreImported) {
  for (const wchar_t* name : {L"a.dll", L"B.DLL", L"c.dll.bak", L".dll", L"readme.txt", L"known.dll"}) AddFile(name);
  std::wstring deep;
  for (int level = 1; level <= 9; ++level) {
    deep += L"level" + std::to_wstring(level) + L"/";
    AddFile(deep + L"at" + std::to_wstring(level) + L".dll");
  }
  const std::vector<std::wstring> imported = Scan();
  std::vector<std::wstring> expected = {L"B.DLL", L"a.dll"};
  for (int level = 1; level <= 8; ++level) expected.push_back(L"at" + std::to_wstring(level) + L".dll");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(imported, expected);
  EXPECT_EQ(counts.imported, 10);
  EXPECT_EQ(counts.notX64, 0);
}

TEST_F(PluginFolderScanTest, QuarantinedFilesAreSkippedAndFailuresQuarantined) {
  AddFile(L"good.dll");
  AddFile(L"Crashy.dll");
  AddFile(L"fails.dll");
  tarvik_test::WriteFileBytes(list, "\xEF\xBB\xBF" + ToUtf8(JoinPath(tree.Path(L""), L"CRASHY.DLL")));
  EXPECT_EQ(Scan(), (std::vector<std::wstring>{L"fails.dll", L"good.dll"}));
  EXPECT_EQ(counts.quarantined, 2);  // one skipped, one put on the list
  EXPECT_EQ(counts.imported, 1);
  // The log named each file while it was imported and is gone afterwards.
  ASSERT_EQ(logs.size(), 2u);
  for (const std::wstring& logged : logs) EXPECT_NE(logged.find(L".dll"), std::wstring::npos);
  EXPECT_FALSE(ReadScanLog(log));

  const QuarantineSet quarantine = ReadQuarantineList(list);
  EXPECT_EQ(quarantine.count(JoinPath(tree.Path(L""), L"fails.dll")), 1u);
  EXPECT_EQ(Scan(), (std::vector<std::wstring>{L"good.dll"}));  // the next scan skips both
  EXPECT_EQ(counts.quarantined, 2);
}

TEST_F(PluginFolderScanTest, RealPluginFilesInTheWalkedFoldersLoad) {
  // The walk joins the program's way (backslashes); loading must take that.
  std::filesystem::create_directories(std::filesystem::path(tree.Path(L"sub")));
  std::filesystem::copy_file(GAIN_FILE, std::filesystem::path(tree.Path(L"sub")) / "Gain.dll");
  AddFile(L"broken.dll");
  VstHost host("Tester", "Tarvik");
  InstanceLibrary library;
  InstanceLoadImporter importer(library);
  PluginFolderScan scan(importer, log, list);
  scan.Scan({tree.Path(L"")});
  EXPECT_EQ(scan.Counts().imported, 1);
  ASSERT_EQ(importer.Loaded().size(), 1u);
  EXPECT_EQ(GetFileNamePart(importer.Loaded()[0]), L"Gain.dll");
  EXPECT_TRUE(library.Instances().empty());
}

}  // namespace
