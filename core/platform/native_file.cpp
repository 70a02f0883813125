/*
 * Holds the one process-wide table of file calls and builds whole-buffer transfers on its read and
 * write entries. Both loops cut a size_t count into 32-bit pieces and advance by what each call
 * reports.
 */
#include "core/platform/native_file.h"

#include <algorithm>
#include <limits>

NativeFileCalls& FileSystemCalls() noexcept {
  static NativeFileCalls calls = DefaultFileSystemCalls();
  return calls;
}

namespace {
// The largest 32-bit value rounded down to a multiple of 64 KiB, 0xFFFF0000.
constexpr std::size_t kLargestCall = std::numeric_limits<std::uint32_t>::max() & ~0xFFFFu;
}

FileError WriteAll(NativeFile file, const void* data, std::size_t size) {
  auto* bytes = static_cast<const std::uint8_t*>(data);
  while (size > 0) {
    const auto piece = static_cast<std::uint32_t>(std::min(size, kLargestCall));
    std::uint32_t done = 0;
    if (FileError error = FileSystemCalls().write(file, bytes, piece, &done); error != FileError::None) {
      return error;
    }
    if (done == 0) return FileError::DiskFull;
    bytes += done;
    size -= done;
  }
  return FileError::None;
}

FileError ReadExactly(NativeFile file, void* buffer, std::size_t size, std::size_t* done) {
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  std::size_t total = 0;
  FileError result = FileError::None;
  while (total < size) {
    const auto piece = static_cast<std::uint32_t>(std::min(size - total, kLargestCall));
    std::uint32_t got = 0;
    result = FileSystemCalls().read(file, bytes + total, piece, &got);
    // Added before the error check, so that *done also counts bytes that arrived with a failure.
    total += got;
    if (result != FileError::None) break;
    if (got == 0) {
      result = FileError::Other;
      break;
    }
  }
  if (done != nullptr) *done = total;
  return result;
}
