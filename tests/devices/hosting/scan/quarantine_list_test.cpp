#include "devices/hosting/scan/quarantine_list.h"

#include <gtest/gtest.h>

#include "devices/hosting/scan/scan_log.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

using tarvik_test::TempFolder;

namespace {

const std::string kBom = "\xEF\xBB\xBF";

TEST(QuarantineList, AppendingKeepsTheFormatWhateverTheFileHeldBefore) {
  struct Case {
    const char* name;
    bool exists;
    std::string before;
    std::string after;
  };
  const Case cases[] = {
      {"no file", false, "", kBom + "C:\\P\\b.dll"},
      {"only the mark", true, kBom, kBom + "\r\nC:\\P\\b.dll"},
      {"one entry", true, kBom + "C:\\P\\a.dll", kBom + "C:\\P\\a.dll\r\nC:\\P\\b.dll"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::wstring list = folder.Path(L"PluginQuarantine_x64.txt");
    if (c.exists) tarvik_test::WriteFileBytes(list, c.before);
    ASSERT_TRUE(AppendToQuarantineList(list, L"C:\\P\\b.dll"));
    EXPECT_EQ(tarvik_test::ReadFileBytes(list), c.after);
    const QuarantineSet set = ReadQuarantineList(list);
    EXPECT_EQ(set.size(), c.before.size() > kBom.size() ? 2u : 1u);
    EXPECT_EQ(set.count(L"c:\\p\\B.DLL"), 1u);
  }
}

TEST(QuarantineList, ReadingSplitsAtLineBreaksAndIgnoresCaseAndOverLargeLists) {
  EXPECT_EQ(ParseQuarantineList("a.dll\r\n\r\nb.dll\nc.dll\rd\xC3\xA9.dll\n"),
            (std::vector<std::wstring>{L"a.dll", L"b.dll", L"c.dll", L"d\u00e9.dll"}));
  TempFolder folder;
  const std::wstring list = folder.Path(L"list.txt");
  tarvik_test::WriteFileBytes(list, kBom + "C:\\Plugins\\Crashy.dll");
  const QuarantineSet set = ReadQuarantineList(list);
  EXPECT_EQ(set.count(L"c:\\plugins\\crashy.DLL"), 1u);
  EXPECT_EQ(set.count(L"c:\\plugins\\crashy.dl"), 0u);
  EXPECT_EQ(set.count(L"c:\\plugins\\crashy.dll2"), 0u);

  std::string large = kBom + "C:\\x.dll\r\n";
  large.resize(65536, 'x');
  tarvik_test::WriteFileBytes(list, large);
  EXPECT_TRUE(ReadQuarantineList(list).empty());
  large.resize(65535);
  tarvik_test::WriteFileBytes(list, large);
  EXPECT_EQ(ReadQuarantineList(list).count(L"C:\\x.dll"), 1u);
}

TEST(ScanLog, NamesTheFileUnderWayUntilDeletedAndGoesOntoTheListAtStartUp) {
  TempFolder folder;
  const std::wstring log = folder.Path(L"PluginScanLog_x64.txt");
  const std::wstring list = folder.Path(L"PluginQuarantine_x64.txt");
  EXPECT_FALSE(QuarantineInterruptedScan(log, list));
  ASSERT_TRUE(WriteScanLog(log, L"C:\\Plugins\\\u00c9cho.dll"));
  EXPECT_EQ(tarvik_test::ReadFileBytes(log), kBom + "C:\\Plugins\\\xC3\x89" "cho.dll");
  EXPECT_EQ(QuarantineInterruptedScan(log, list), std::wstring(L"C:\\Plugins\\\u00c9cho.dll"));
  EXPECT_FALSE(ReadScanLog(log));  // deleted: the next start adds nothing
  EXPECT_EQ(ReadQuarantineList(list).size(), 1u);

  EXPECT_FALSE(ParseScanLog(""));
  EXPECT_TRUE(ParseScanLog(std::string(kMaxScanLogBytes, 'a')));
  EXPECT_FALSE(ParseScanLog(std::string(kMaxScanLogBytes + 1, 'a')));
}

}  // namespace
