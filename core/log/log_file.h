#pragma once
// A plain-text log: UTF-8 with a byte-order mark, one line per call, each
// line the local date and time, " - " and the text, flushed at once so that
// it survives a crash. A line budget bounds the size per run; after it is
// spent, nothing more is written. Any thread may write.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "core/files/file_handle.h"

class LogFile {
 public:
  LogFile(std::wstring path, std::int32_t lineBudget);
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // With truncate: the file is recreated empty (with its byte-order mark).
  // Without: an existing, non-empty file is opened for appending; a missing
  // or empty one leaves the log silent.
  void Open(bool truncate);

  // Writes one line of UTF-8 text while the budget lasts; opens the file
  // (without truncation) when no open was attempted yet. Failures are
  // ignored: the log never disturbs its callers.
  void WriteLine(std::string_view text);

 private:
  void OpenLocked(bool truncate);
  void CloseLocked();

  std::mutex lock_;
  FileHandle file_;
  bool opened_ = false;
  bool writable_ = false;
  std::atomic<std::int32_t> lineBudget_;
};

// The debug log of the program, "TarvikDebugLog.txt" in the documents folder.
inline constexpr wchar_t kDebugLogFileName[] = L"TarvikDebugLog.txt";
inline constexpr std::int32_t kDebugLogLineBudget = 500;
