#include "storage/projectfile/chunk_reader.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "core/text/utf8.h"

FileStatus ChunkReader::Fail() noexcept {
  failed_ = true;
  at_ = end_;
  return kFileCorrupt;
}

const std::uint8_t* ChunkReader::Take(std::size_t count) noexcept {
  if (failed_ || count > Remaining()) {
    Fail();
    return nullptr;
  }
  const std::uint8_t* start = at_;
  at_ += count;
  return start;
}

std::uint8_t ChunkReader::FailedByte() noexcept {
  Fail();
  return 0;
}

std::uint16_t ChunkReader::U16BigEndian() noexcept {
  const std::uint8_t* b = Take(2);
  return b != nullptr ? static_cast<std::uint16_t>(b[0] << 8 | b[1]) : 0;
}

std::uint32_t ChunkReader::U32BigEndian() noexcept {
  const std::uint8_t* b = Take(4);
  if (b == nullptr) return 0;
  return std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3];
}

std::uint32_t ChunkReader::U24LittleEndian() noexcept {
  const std::uint8_t* b = Take(3);
  if (b == nullptr) return 0;
  return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16;
}

float ChunkReader::FloatLittleEndian() noexcept {
  const std::uint8_t* b = Take(4);
  if (b == nullptr) return 0.0f;
  const std::uint32_t bits = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
                             std::uint32_t(b[3]) << 24;
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

double ChunkReader::DoubleLittleEndian() noexcept {
  const std::uint8_t* b = Take(8);
  if (b == nullptr) return 0.0;
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = bits << 8 | b[i];
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

std::uint64_t ChunkReader::LongVarint64() noexcept {
  std::uint64_t value = 0;
  for (;;) {
    const std::uint8_t* b = Take(1);
    if (b == nullptr) return 0;
    value = value << 7 | (b[0] & 0x7F);
    if ((b[0] & 0x80) == 0) return value;
  }
}

std::int64_t ChunkReader::SignedVarint64() noexcept {
  const std::uint8_t* first = Take(1);
  if (first == nullptr) return 0;
  std::uint64_t magnitude = first[0] & 0x3F;
  bool more = (first[0] & 0x80) != 0;
  while (more) {
    const std::uint8_t* b = Take(1);
    if (b == nullptr) return 0;
    magnitude = magnitude << 7 | (b[0] & 0x7F);
    more = (b[0] & 0x80) != 0;
  }
  return (first[0] & 0x40) != 0 ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
}

std::wstring ChunkReader::Text() {
  if (failed_) return {};
  const std::uint8_t* zero = std::find(at_, end_, std::uint8_t{0});
  if (zero == end_) {
    Fail();
    return {};
  }
  std::string_view bytes(reinterpret_cast<const char*>(at_), static_cast<std::size_t>(zero - at_));
  at_ = zero + 1;
  return FromUtf8(bytes);
}

void ChunkReader::SkipText() noexcept {
  if (failed_) return;
  const std::uint8_t* zero = std::find(at_, end_, std::uint8_t{0});
  if (zero == end_) {
    Fail();
    return;
  }
  at_ = zero + 1;
}

const std::uint8_t* ChunkReader::Bytes(std::uint64_t count) noexcept {
  if (count > Remaining()) {
    Fail();
    return nullptr;
  }
  return Take(static_cast<std::size_t>(count));
}

void ChunkReader::SkipVarints(int count) noexcept {
  for (int i = 0; i < count; ++i) Varint64();
}

std::size_t ChunkReader::CappedCount(std::uint64_t count, std::size_t minimumBytes) const noexcept {
  const std::uint64_t fits = Remaining() / std::max<std::size_t>(minimumBytes, 1);
  return static_cast<std::size_t>(std::min(count, fits));
}
