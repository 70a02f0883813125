#include "devices/hosting/scan/scan_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/files/path_utils.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

using tarvik_test::ReadFileBytes;
using tarvik_test::WriteFileBytes;

const std::string kScanLogMark = "\xEF\xBB\xBF";

class InterruptedScanReportTest : public ::testing::Test {
 protected:
  tarvik_test::TempFolder folder;
  const std::wstring log = folder.Path(L"PluginScanLog_x64.txt");
  const std::wstring list = folder.Path(L"PluginQuarantine_x64.txt");
};

TEST_F(InterruptedScanReportTest, TwoInterruptedScansGiveTwoLinesAndTheLogGoes) {
  WriteFileBytes(log, kScanLogMark + "C:\\VST\\First.dll");
  EXPECT_EQ(QuarantineInterruptedScan(log, list), std::optional<std::wstring>(L"C:\\VST\\First.dll"));
  EXPECT_FALSE(FileExists(log));
  WriteFileBytes(log, "C:\\VST\\Zw\xC3\xB6lf.dll");  // no mark, UTF-8 all the same
  EXPECT_EQ(QuarantineInterruptedScan(log, list), std::optional<std::wstring>(L"C:\\VST\\Zw\u00F6lf.dll"));
  EXPECT_EQ(ReadFileBytes(list), kScanLogMark + "C:\\VST\\First.dll\r\nC:\\VST\\Zw\xC3\xB6lf.dll");
  // Nothing left to report at the next start.
  EXPECT_EQ(QuarantineInterruptedScan(log, list), std::nullopt);
}

TEST_F(InterruptedScanReportTest, LogsThatNameNoPathAreDeletedWithoutAReport) {
  const std::string cases[] = {
      "",                                      // empty
      kScanLogMark,                                   // only the mark
      "C:\\VST\\" + std::string(1040, 'x'),    // above 1040 bytes
      "C:\\VST\\Bad|Name.dll",                 // not a valid path
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text.size());
    WriteFileBytes(log, text);
    EXPECT_EQ(QuarantineInterruptedScan(log, list), std::nullopt);
    EXPECT_FALSE(FileExists(log));
    EXPECT_FALSE(FileExists(list));
  }
}

TEST_F(InterruptedScanReportTest, AnUnwritableListShowsNothingButTheLogStillGoes) {
  std::filesystem::create_directory(std::filesystem::path(list));  // a folder where the list should be
  WriteFileBytes(log, "C:\\VST\\First.dll");
  EXPECT_EQ(QuarantineInterruptedScan(log, list), std::nullopt);
  EXPECT_FALSE(FileExists(log));
}

}  // namespace
