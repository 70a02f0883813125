#include "core/log/log_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "core/text/date_time.h"
#include "core/text/utf8.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr FileTime kSecond = 10000000;

std::string ReadFile(const std::wstring& path) {
  std::ifstream in(std::filesystem::path(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::wstring& path, const std::string& content) {
  std::ofstream(std::filesystem::path(path), std::ios::binary) << content;
}

std::vector<std::string> Lines(const std::string& content) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t end; (end = content.find("\r\n", from)) != std::string::npos; from = end + 2) {
    lines.push_back(content.substr(from, end - from));
  }
  EXPECT_EQ(from, content.size()) << "the last line is not ended";
  return lines;
}

// Counts the flushes and makes them free, so that hundreds of lines stay fast.
class CountedFlushes {
 public:
  CountedFlushes() : scope_(WithCountedFlush()) { Count() = 0; }
  int flushes() const { return Count(); }

 private:
  static std::atomic<int>& Count() {
    static std::atomic<int> count{0};
    return count;
  }
  static NativeFileCalls WithCountedFlush() {
    NativeFileCalls calls = FileSystemCalls();
    calls.flush = [](NativeFile) {
      ++Count();
      return FileError::None;
    };
    return calls;
  }
  ScopedFileSystemCalls scope_;
};

class LogFileTest : public ::testing::Test {
 protected:
  tarvik_test::TempFolder folder;
  std::wstring path = folder.Path(kDebugLogFileName);
};

TEST_F(LogFileTest, TruncatedLogHasByteOrderMarkAndDatedLines) {
  WriteFile(path, "old content\r\n");
  const FileTime before = CurrentFileTime();
  {
    LogFile log(path, kDebugLogLineBudget);
    log.Open(true);
    log.WriteLine("Tarvik Start");
    log.WriteLine("ASIOStart() -> 0");
  }
  const FileTime after = CurrentFileTime();

  const std::string content = ReadFile(path);
  ASSERT_EQ(content.substr(0, 3), "\xEF\xBB\xBF");
  const std::vector<std::string> lines = Lines(content.substr(3));
  ASSERT_EQ(lines.size(), 2u);
  const char* texts[] = {"Tarvik Start", "ASIOStart() -> 0"};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::size_t dash = lines[i].find(" - ");
    ASSERT_NE(dash, std::string::npos);
    EXPECT_EQ(lines[i].substr(dash + 3), texts[i]);
    // The prefix is the local date and time of some moment of the writing.
    bool dated = false;
    for (FileTime t = before; t < after + kSecond && !dated; t += kSecond / 2) {
      dated = lines[i].substr(0, dash) == ToUtf8(FormatDateTime(t));
    }
    EXPECT_TRUE(dated) << lines[i];
  }
}

TEST_F(LogFileTest, WritesNothingOnceTheBudgetIsSpent) {
  CountedFlushes flushes;
  LogFile log(path, kDebugLogLineBudget);
  log.Open(true);
  for (int i = 1; i <= kDebugLogLineBudget + 1; ++i) log.WriteLine("line " + std::to_string(i));

  const std::vector<std::string> lines = Lines(ReadFile(path).substr(3));
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kDebugLogLineBudget));
  EXPECT_NE(lines.back().find(" - line 500"), std::string::npos);
  EXPECT_EQ(flushes.flushes(), kDebugLogLineBudget);  // each line flushed on its own
}

TEST_F(LogFileTest, AppendsOnlyToAnExistingNonEmptyFile) {
  {
    LogFile missing(path, 10);
    missing.WriteLine("lost");  // opens without truncation: no file, no log
  }
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(path)));

  WriteFile(path, "");
  {
    LogFile empty(path, 10);
    empty.Open(false);
    empty.WriteLine("lost");
  }
  EXPECT_EQ(ReadFile(path), "");

  WriteFile(path, "\xEF\xBB\xBFkept\r\n");
  {
    LogFile existing(path, 10);
    existing.WriteLine("added");
  }
  const std::string content = ReadFile(path);
  EXPECT_EQ(content.substr(0, 9), "\xEF\xBB\xBFkept\r\n");
  const std::vector<std::string> lines = Lines(content.substr(3));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[1].find(" - added"), std::string::npos);
}

TEST_F(LogFileTest, ConcurrentWritersShareTheBudgetExactly) {
  CountedFlushes flushes;
  LogFile log(path, 100);
  log.Open(true);
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t) {
    writers.emplace_back([&log, t] {
      for (int i = 0; i < 40; ++i) log.WriteLine("writer " + std::to_string(t));
    });
  }
  for (std::thread& writer : writers) writer.join();
  const std::vector<std::string> lines = Lines(ReadFile(path).substr(3));
  EXPECT_EQ(lines.size(), 100u);
  for (const std::string& line : lines) EXPECT_NE(line.find(" - writer "), std::string::npos);
}

}  // namespace
