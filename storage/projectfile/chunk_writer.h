#pragma once
// Writes the records of project file chunks through a 5000-byte buffer into
// the open chunk of a file. The first failure sticks: later calls do
// nothing, and Flush and Status report it.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/files/file_handle.h"
#include "core/files/file_status.h"

class ChunkWriter {
 public:
  static constexpr std::size_t kBufferSize = 5000;

  explicit ChunkWriter(FileHandle& file) noexcept : file_(file) {}
  ChunkWriter(const ChunkWriter&) = delete;
  ChunkWriter& operator=(const ChunkWriter&) = delete;

  void Byte(std::uint8_t value) noexcept;
  void U16BigEndian(std::uint16_t value) noexcept;
  void U32BigEndian(std::uint32_t value) noexcept;
  void U24LittleEndian(std::uint32_t value) noexcept;
  void FloatLittleEndian(float value) noexcept;
  void DoubleLittleEndian(double value) noexcept;
  void Varint(std::uint64_t value) noexcept;
  void SignedVarint(std::int64_t value) noexcept;
  // UTF-8 and its zero byte.
  void Text(std::wstring_view text);
  // A block of any size; large blocks go straight to the file.
  void Bytes(const void* data, std::size_t size) noexcept;

  // Writes what the buffer holds; the status so far.
  FileStatus Flush() noexcept;
  FileStatus Status() const noexcept { return status_; }
  // Clears a failure and the buffer (the next chunk starts afresh).
  void Reset() noexcept;

 private:
  std::uint8_t* Room(std::size_t count) noexcept;
  void WriteThrough(const std::uint8_t* data, std::size_t size) noexcept;

  FileHandle& file_;
  FileStatus status_ = kFileOk;
  std::size_t used_ = 0;
  std::uint8_t buffer_[kBufferSize];
};
