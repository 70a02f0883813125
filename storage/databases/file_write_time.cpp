/*
 * Opens a file read-only just to ask its write time, turning any failure into 0.
 */
#include "storage/databases/file_write_time.h"

#include "core/files/file_handle.h"

std::uint64_t FileWriteTimeOrZero(const std::wstring& path) {
  FileHandle file(path);
  std::uint64_t time = 0;
  if (!Succeeded(file.Open(kFileReadOnly)) || !Succeeded(file.GetWriteTime(&time))) time = 0;
  file.Close();
  return time;
}
