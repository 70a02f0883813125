#include "devices/hosting/scan/scan_log.h"

#include "core/files/file_handle.h"
#include "core/files/path_utils.h"
#include "core/files/whole_file.h"
#include "core/platform/native_file.h"
#include "core/text/utf8.h"
#include "devices/hosting/scan/quarantine_list.h"

bool WriteScanLog(const std::wstring& logPath, const std::wstring& pluginPath) {
  FileHandle file(logPath);
  FileStatus status = file.Create(kFileText);
  const std::string bytes = ToUtf8(pluginPath);
  if (Succeeded(status)) status = file.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  if (Succeeded(status)) status = file.Flush();
  return Succeeded(file.Close(status));
}

void DeleteScanLog(const std::wstring& logPath) { FileSystemCalls().remove(logPath); }

std::optional<std::wstring> ParseScanLog(std::string_view text) {
  if (text.empty() || text.size() > kMaxScanLogBytes) return std::nullopt;
  std::wstring path = FromUtf8(text);
  if (path.empty()) return std::nullopt;
  return path;
}

std::optional<std::wstring> ReadScanLog(const std::wstring& logPath) {
  const std::optional<std::string> text = ReadWholeTextFile(logPath, kMaxScanLogBytes + 3);
  if (!text) return std::nullopt;
  return ParseScanLog(*text);
}

std::optional<std::wstring> QuarantineInterruptedScan(const std::wstring& logPath, const std::wstring& quarantinePath) {
  {
    FileHandle log(logPath);
    if (!Succeeded(log.Open(kFileReadOnly))) return std::nullopt;
  }
  std::optional<std::wstring> path = ReadScanLog(logPath);
  if (path && (!IsValidPath(*path) || !AppendToQuarantineList(quarantinePath, *path))) path.reset();
  // Whatever it held, the log has been dealt with: the next start reports
  // nothing for it.
  DeleteScanLog(logPath);
  return path;
}
