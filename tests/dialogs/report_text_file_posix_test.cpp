// The saved status report read back by the system's own tools: iconv takes
// it as UTF-8 and xxd shows it starts with the report's first letter, not a
// byte-order mark.
#include "dialogs/app/report_text_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/text/utf8.h"

// Named, so that a unity batch's neighbours keep their own names.
namespace report_text_file_test {

std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    pclose(pipe);
  }
  return out;
}

TEST(ReportTextFile, IsUtf8WithoutAMarkAsIconvAndXxdReadIt) {
  if (std::system("command -v iconv >/dev/null && command -v xxd >/dev/null") != 0) GTEST_SKIP() << "iconv or xxd missing";
  const std::string path = testing::TempDir() + "tarvik-report-check.txt";
  const std::wstring text = L"Tarvik audio manager status report\r\nDevice: Caf\u00e9 \u266a\r\nEnd of report";
  ASSERT_TRUE(Succeeded(WriteReportTextFile(FromUtf8(path), text)));
  EXPECT_EQ(Output("iconv -f UTF-8 -t UTF-8 '" + path + "' >/dev/null 2>&1; echo $?"), "0\n") << "valid UTF-8";
  EXPECT_EQ(Output("xxd -l 3 -p '" + path + "'"), "546172\n") << "starts with \"Tar\", no byte-order mark";
  EXPECT_EQ(Output("tail -c 13 '" + path + "'"), "End of report");
  EXPECT_EQ(Output("iconv -f UTF-8 -t UTF-16LE '" + path + "' | wc -c"),
            std::to_string(text.size() * 2) + "\n") << "every character survives";
  std::remove(path.c_str());

  const FileStatus missing = WriteReportTextFile(FromUtf8(testing::TempDir() + "no-such-folder/report.txt"), text);
  EXPECT_FALSE(Succeeded(missing));
  EXPECT_EQ(ReportNotWrittenText(L"X:\\r.txt", kFileFolderNotFound),
            L"Could not save the report as \"X:\\r.txt\".\n\nFolder was not found.");
}

}  // namespace report_text_file_test
