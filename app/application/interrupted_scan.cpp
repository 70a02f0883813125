#include "app/application/interrupted_scan.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "core/files/file_handle.h"
#include "core/files/path_utils.h"
#include "core/text/utf8.h"

namespace {

std::optional<std::wstring> ReadScannedPath(FileHandle& log) {
  std::uint64_t size = 0;
  if (!Succeeded(log.GetSize(&size)) || size < log.DataStart()) return std::nullopt;
  const std::uint64_t bytes = size - log.DataStart();
  if (bytes < 1 || bytes > kMaxScanLogBytes) return std::nullopt;
  std::string text(std::size_t(bytes), '\0');
  if (!Succeeded(log.Read(text.data(), std::uint32_t(bytes)))) return std::nullopt;
  std::wstring path = FromUtf8(text);
  if (!IsValidPath(path)) return std::nullopt;
  return path;
}

bool IsFolder(const std::wstring& path) {
  std::error_code error;
  return std::filesystem::is_directory(std::filesystem::path(path), error);
}

}  // namespace

bool AppendToQuarantineList(const std::wstring& quarantineListPath, const std::wstring& pluginPath) {
  FileHandle list(quarantineListPath);
  FileStatus status = kFileOk;
  if (!FileExists(quarantineListPath) || IsFolder(quarantineListPath)) {
    status = list.Create(kFileText);
  } else {
    status = list.Open(kFileText);
    std::uint64_t size = 0;
    if (Succeeded(status)) status = list.GetSize(&size);
    if (Succeeded(status) && size > list.DataStart()) {
      status = list.Seek(size);
      if (Succeeded(status)) status = list.Write("\r\n", 2);
    }
  }
  const std::string bytes = ToUtf8(pluginPath);
  if (Succeeded(status)) status = list.Write(bytes.data(), std::uint32_t(bytes.size()));
  return Succeeded(list.Close(status));
}

std::optional<std::wstring> QuarantineInterruptedScan(const std::wstring& scanLogPath,
                                                      const std::wstring& quarantineListPath) {
  FileHandle log(scanLogPath);
  if (!Succeeded(log.Open(kFileReadOnly | kFileText))) return std::nullopt;
  std::optional<std::wstring> path = ReadScannedPath(log);
  if (path && !AppendToQuarantineList(quarantineListPath, *path)) path.reset();
  if (Succeeded(log.Close())) {
    std::error_code ignored;
    std::filesystem::remove(std::filesystem::path(scanLogPath), ignored);
  }
  return path;
}
