/*
 * Copies a file block by block through one status: the first failure stops the loop and is handed
 * to the Close calls. The target is created only after the source's size was read.
 */
#include <vector>

#include "core/files/file_handle.h"
#include "model/project/file_copy.h"

FileStatus CopyFileWithShell(const std::wstring& source, const std::wstring& target) {
  FileHandle in(source);
  FileStatus status = in.Open(kFileReadOnly);
  if (!Succeeded(status)) return status;
  std::uint64_t size = 0;
  status = in.GetSize(&size);
  FileHandle out(target);
  if (Succeeded(status)) status = out.Create(0);
  std::vector<std::uint8_t> buffer(1 << 16);
  while (Succeeded(status) && size > 0) {
    // The last block is cut to what remains: 150000 bytes go as 65536, 65536 and 18928.
    const auto n = static_cast<std::uint32_t>(std::min<std::uint64_t>(size, buffer.size()));
    status = in.Read(buffer.data(), n);
    if (Succeeded(status)) status = out.Write(buffer.data(), n);
    size -= n;
  }
  status = in.Close(status);
  if (out.IsOpen()) status = out.Close(status);
  return status;
}
