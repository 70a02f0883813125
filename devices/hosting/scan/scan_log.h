#pragma once
// The scan log: a UTF-8 text file with a byte-order mark holding the one
// plug-in file whose import is under way (no line end). It is written and
// flushed to disk before each import and deleted after it, so a log found
// at start-up names the plug-in that took the previous session down.

#include <optional>
#include <string>
#include <string_view>

// The log holds at most this many bytes after its byte-order mark.
inline constexpr std::size_t kMaxScanLogBytes = 1040;

// Creates (empties) the log, writes the path, flushes and closes it; true
// when all of that succeeded.
bool WriteScanLog(const std::wstring& logPath, const std::wstring& pluginPath);
void DeleteScanLog(const std::wstring& logPath);
// The log around one load outside a scan: written when made (with a log
// path), deleted when it goes; nothing without a log path.
class ScanLogged {
 public:
  ScanLogged(const std::wstring& logPath, const std::wstring& pluginPath)
      : logPath_(logPath), written_(!logPath.empty() && WriteScanLog(logPath, pluginPath)) {}
  ~ScanLogged() {
    if (written_) DeleteScanLog(logPath_);
  }
  ScanLogged(const ScanLogged&) = delete;
  ScanLogged& operator=(const ScanLogged&) = delete;

 private:
  std::wstring logPath_;
  bool written_;
};

// The path a log's bytes (after the byte-order mark) name; nothing for an
// empty or over-long log.
std::optional<std::wstring> ParseScanLog(std::string_view text);
std::optional<std::wstring> ReadScanLog(const std::wstring& logPath);
// Start-up: when the log names a valid path, it goes onto the quarantine
// list. A log that could be opened is deleted whatever it held (so that the
// next start reports nothing for it). Returns the path once it is on the
// list, for the message to the user; nothing when the log could not be
// opened, named no valid path, or the list could not be written.
std::optional<std::wstring> QuarantineInterruptedScan(const std::wstring& logPath, const std::wstring& quarantinePath);
