#include "core/log/log_file.h"

#include "core/text/date_time.h"
#include "core/text/utf8.h"

namespace {

constexpr char kLineEnd[] = "\r\n";

}  // namespace

LogFile::LogFile(std::wstring path, std::int32_t lineBudget) : file_(std::move(path)), lineBudget_(lineBudget) {}

LogFile::~LogFile() {
  std::lock_guard<std::mutex> guard(lock_);
  CloseLocked();
}

void LogFile::Open(bool truncate) {
  std::lock_guard<std::mutex> guard(lock_);
  OpenLocked(truncate);
}

void LogFile::CloseLocked() {
  if (file_.IsOpen()) file_.Close();
  writable_ = false;
}

void LogFile::OpenLocked(bool truncate) {
  opened_ = true;
  CloseLocked();
  if (truncate) {
    FileSystemCalls().remove(file_.Path());
    // A text file starts with its byte-order mark.
    writable_ = Succeeded(file_.Create(kFileText));
    if (!writable_) CloseLocked();
    return;
  }
  std::uint64_t size = 0;
  if (!Succeeded(file_.Open(kFileText)) || !Succeeded(file_.GetSize(&size)) || size == 0 ||
      !Succeeded(file_.Seek(size))) {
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
  file_.Write(prefix.data(), static_cast<std::uint32_t>(prefix.size()));
  file_.Write(text.data(), static_cast<std::uint32_t>(text.size()));
  file_.Write(kLineEnd, sizeof(kLineEnd) - 1);
  file_.Flush();
}
