#include "core/log/log_file.h"

#include "core/text/date_time.h"
#include "core/text/utf8.h"

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr char kLineEnd[] = "\r\n";

}  // namespace

LogFile::LogFile(std::wstring path, std::int32_t lineBudget) : path_(std::move(path)), lineBudget_(lineBudget) {}

LogFile::~LogFile() {
  std::lock_guard<std::mutex> guard(lock_);
  CloseLocked();
}

void LogFile::Open(bool truncate) {
  std::lock_guard<std::mutex> guard(lock_);
  OpenLocked(truncate);
}

void LogFile::CloseLocked() {
  if (file_ != kNoNativeFile) FileSystemCalls().close(file_);
  file_ = kNoNativeFile;
  writable_ = false;
}

void LogFile::OpenLocked(bool truncate) {
  opened_ = true;
  CloseLocked();
  const NativeFileCalls& calls = FileSystemCalls();
  if (truncate) {
    calls.remove(path_);
    const FileOpenRequest create{FileAccess::Write, FileDisposition::CreateAlways};
    if (calls.open(path_, create, &file_) != FileError::None) return;
    if (WriteAll(file_, kByteOrderMark, sizeof(kByteOrderMark) - 1) != FileError::None) {
      CloseLocked();
      return;
    }
    writable_ = true;
    return;
  }
  const FileOpenRequest append{FileAccess::Write, FileDisposition::OpenExisting};
  if (calls.open(path_, append, &file_) != FileError::None) return;
  std::uint64_t size = 0;
  std::uint64_t position = 0;
  if (calls.size(file_, &size) != FileError::None || size == 0 ||
      calls.seek(file_, 0, SeekOrigin::End, &position) != FileError::None) {
    CloseLocked();
    return;
  }
  writable_ = true;
}

void LogFile::WriteLine(std::string_view text) {
  if (lineBudget_.load(std::memory_order_relaxed) <= 0) return;
  std::lock_guard<std::mutex> guard(lock_);
  if (lineBudget_.load(std::memory_order_relaxed) <= 0) return;
  lineBudget_.fetch_sub(1, std::memory_order_relaxed);
  if (!opened_) OpenLocked(false);
  if (!writable_) return;
  const std::string prefix = ToUtf8(FormatDateTime(CurrentFileTime())) + " - ";
  WriteAll(file_, prefix.data(), prefix.size());
  WriteAll(file_, text.data(), text.size());
  WriteAll(file_, kLineEnd, sizeof(kLineEnd) - 1);
  FileSystemCalls().flush(file_);
}
