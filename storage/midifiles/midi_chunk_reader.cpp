/*
 * Steps a position through a chunk it does not own, and hands out blocks as pointers into that
 * chunk, which must outlive them.
 */
#include "storage/midifiles/midi_chunk_reader.h"

namespace {
constexpr int kMaxNumberBytes = 4;
}

bool MidiChunkReader::ReadByte(std::uint8_t& out) noexcept {
  if (AtEnd()) return false;
  out = data_[position_++];
  return true;
}

bool MidiChunkReader::PeekByte(std::uint8_t& out) const noexcept {
  if (AtEnd()) return false;
  out = data_[position_];
  return true;
}

// Bytes 81 48 give 1 x 128 + 72 = 200; the position moves only once the last byte is found.
bool MidiChunkReader::ReadNumber(std::uint32_t& out) noexcept {
  std::uint32_t value = 0;
  for (int i = 0; i < kMaxNumberBytes; ++i) {
    if (position_ + static_cast<std::size_t>(i) >= size_) return false;
    const std::uint8_t byte = data_[position_ + static_cast<std::size_t>(i)];
    value = value << 7 | (byte & 0x7Fu);
    if ((byte & 0x80) == 0) {
      position_ += static_cast<std::size_t>(i) + 1;
      out = value;
      return true;
    }
  }
  return false;
}

bool MidiChunkReader::ReadBlock(std::uint32_t length, const std::uint8_t*& out) noexcept {
  if (length > Remaining()) return false;
  out = data_ + position_;
  position_ += length;
  return true;
}
