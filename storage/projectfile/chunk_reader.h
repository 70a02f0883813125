#pragma once
// Reads the records of one project file chunk from its data, front to back.
// Every field is checked against the end of the data: a field that would run
// past it (a cut varint, a text without its zero byte, a block longer than
// what remains) puts the reader into the failed state, and from then on
// every read gives zero values and Status() is -988.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/files/file_status.h"

class ChunkReader {
 public:
  ChunkReader() noexcept = default;
  ChunkReader(const std::uint8_t* data, std::size_t size) noexcept : at_(data), end_(data + size) {}

  bool AtEnd() const noexcept { return at_ == end_; }
  // More data remains and nothing has failed.
  bool HasMore() const noexcept { return !failed_ && at_ != end_; }
  std::size_t Remaining() const noexcept { return static_cast<std::size_t>(end_ - at_); }
  const std::uint8_t* Position() const noexcept { return at_; }
  bool Failed() const noexcept { return failed_; }
  FileStatus Status() const noexcept { return failed_ ? kFileCorrupt : kFileOk; }
  // Marks the data corrupt (a record that names the wrong object, say).
  FileStatus Fail() noexcept;

  std::uint8_t Byte() noexcept {
    if (at_ == end_) return FailedByte();
    return *at_++;
  }
  std::int8_t SignedByte() noexcept { return static_cast<std::int8_t>(Byte()); }
  std::uint16_t U16BigEndian() noexcept;
  std::uint32_t U32BigEndian() noexcept;
  std::uint32_t U24LittleEndian() noexcept;
  float FloatLittleEndian() noexcept;
  double DoubleLittleEndian() noexcept;
  // The unsigned coding; the 32-bit form keeps the low 32 bits.
  std::uint64_t Varint64() noexcept {
    // Most values fit one byte; the loop serves the rest.
    if (at_ != end_ && (*at_ & 0x80) == 0) return *at_++;
    return LongVarint64();
  }
  std::uint32_t Varint() noexcept { return static_cast<std::uint32_t>(Varint64()); }
  // The signed coding; the 32-bit form keeps the low 32 bits.
  std::int64_t SignedVarint64() noexcept;
  std::int32_t SignedVarint() noexcept { return static_cast<std::int32_t>(SignedVarint64()); }
  // UTF-8 up to its zero byte, which must lie inside the data.
  std::wstring Text();
  void SkipText() noexcept;
  // count bytes in place; null (and failed) when fewer remain.
  const std::uint8_t* Bytes(std::uint64_t count) noexcept;
  void Skip(std::uint64_t count) noexcept { Bytes(count); }
  void SkipVarints(int count) noexcept;

  // How many entries of a count read from the data a table may reserve
  // before its records are read: the count, capped by the entries of at
  // least minimumBytes each that can still follow.
  std::size_t CappedCount(std::uint64_t count, std::size_t minimumBytes) const noexcept;

 private:
  const std::uint8_t* Take(std::size_t count) noexcept;
  std::uint8_t FailedByte() noexcept;
  std::uint64_t LongVarint64() noexcept;

  const std::uint8_t* at_ = nullptr;
  const std::uint8_t* end_ = nullptr;
  bool failed_ = false;
};
