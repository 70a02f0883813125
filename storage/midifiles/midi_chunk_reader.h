#pragma once
// Reading inside one chunk held in memory: every read is bounded by the
// chunk, so a truncated event never reads past it. A read that does not fit
// fails and leaves the position where it was.

#include <cstddef>
#include <cstdint>

class MidiChunkReader {
 public:
  MidiChunkReader(const std::uint8_t* data, std::size_t size) noexcept : data_(data), size_(size) {}

  bool AtEnd() const noexcept { return position_ >= size_; }
  std::size_t Remaining() const noexcept { return size_ - position_; }
  bool ReadByte(std::uint8_t& out) noexcept;
  bool PeekByte(std::uint8_t& out) const noexcept;
  // A variable-length quantity: 7 bits a byte, most significant first, the
  // top bit set on every byte but the last; at most 4 bytes.
  bool ReadNumber(std::uint32_t& out) noexcept;
  // The next length bytes, when that many remain.
  bool ReadBlock(std::uint32_t length, const std::uint8_t*& out) noexcept;
  void SkipToEnd() noexcept { position_ = size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};
