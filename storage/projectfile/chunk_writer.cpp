#include "storage/projectfile/chunk_writer.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/text/utf8.h"
#include "storage/projectfile/varint.h"

std::uint8_t* ChunkWriter::Room(std::size_t count) noexcept {
  if (used_ + count > kBufferSize) Flush();
  if (!Succeeded(status_)) return nullptr;
  std::uint8_t* at = buffer_ + used_;
  used_ += count;
  return at;
}

void ChunkWriter::Byte(std::uint8_t value) noexcept {
  if (std::uint8_t* at = Room(1)) at[0] = value;
}

void ChunkWriter::U16BigEndian(std::uint16_t value) noexcept {
  if (std::uint8_t* at = Room(2)) {
    at[0] = static_cast<std::uint8_t>(value >> 8);
    at[1] = static_cast<std::uint8_t>(value);
  }
}

void ChunkWriter::U32BigEndian(std::uint32_t value) noexcept {
  if (std::uint8_t* at = Room(4)) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
  }
}

void ChunkWriter::U24LittleEndian(std::uint32_t value) noexcept {
  if (std::uint8_t* at = Room(3)) {
    for (int i = 0; i < 3; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
  }
}

void ChunkWriter::FloatLittleEndian(float value) noexcept {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  if (std::uint8_t* at = Room(4)) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(bits >> (8 * i));
  }
}

void ChunkWriter::DoubleLittleEndian(double value) noexcept {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  if (std::uint8_t* at = Room(8)) {
    for (int i = 0; i < 8; ++i) at[i] = static_cast<std::uint8_t>(bits >> (8 * i));
  }
}

void ChunkWriter::Varint(std::uint64_t value) noexcept {
  std::uint8_t bytes[kMaxVarintBytes];
  Bytes(bytes, EncodeVarint(value, bytes));
}

void ChunkWriter::SignedVarint(std::int64_t value) noexcept {
  std::uint8_t bytes[kMaxVarintBytes];
  Bytes(bytes, EncodeSignedVarint(value, bytes));
}

void ChunkWriter::Text(std::wstring_view text) {
  const std::string utf8 = ToUtf8(text);
  Bytes(utf8.data(), utf8.size());
  Byte(0);
}

void ChunkWriter::Bytes(const void* data, std::size_t size) noexcept {
  if (size == 0) return;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  if (size <= kBufferSize - used_) {
    if (std::uint8_t* at = Room(size)) std::memcpy(at, bytes, size);
    return;
  }
  Flush();
  if (size < kBufferSize) {
    if (std::uint8_t* at = Room(size)) std::memcpy(at, bytes, size);
    return;
  }
  WriteThrough(bytes, size);
}

void ChunkWriter::WriteThrough(const std::uint8_t* data, std::size_t size) noexcept {
  constexpr std::size_t kPiece = std::size_t{1} << 30;
  while (size > 0 && Succeeded(status_)) {
    const std::size_t piece = std::min(size, kPiece);
    status_ = file_.Write(data, static_cast<std::uint32_t>(piece));
    data += piece;
    size -= piece;
  }
}

FileStatus ChunkWriter::Flush() noexcept {
  if (Succeeded(status_) && used_ > 0) status_ = file_.Write(buffer_, static_cast<std::uint32_t>(used_));
  used_ = 0;
  return status_;
}

void ChunkWriter::Reset() noexcept {
  status_ = kFileOk;
  used_ = 0;
}
