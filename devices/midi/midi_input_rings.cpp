/*
 * Passes received MIDI bytes and their time stamps from the driver callback to a reader through
 * two index-based rings. Each side publishes its own index with release and loads the other side's
 * with acquire. A push writes the stamp before the bytes, and Read loads the byte index before the
 * stamp index, so the stamp of bytes it can see is visible too.
 */
#include "devices/midi/midi_input_rings.h"

#include <algorithm>
#include <cstring>

std::uint32_t MidiInputMessageLength(std::uint8_t first) noexcept {
  if (first < 0x80) return 1;
  if (first < 0xC0 || (first >= 0xE0 && first < 0xF0)) return 3;
  if (first < 0xE0) return 2;
  if (first == 0xF1 || first == 0xF3) return 2;
  if (first == 0xF2) return 3;
  return 1;
}

bool MidiInputRings::StampFull() const noexcept {
  const std::uint32_t write = stampWrite_.load(std::memory_order_relaxed);
  return (write + 1) % kStampSlots == stampRead_.load(std::memory_order_acquire);
}

std::uint32_t MidiInputRings::FreeBytes() const noexcept {
  const std::uint32_t write = byteWrite_.load(std::memory_order_relaxed);
  const std::uint32_t read = byteRead_.load(std::memory_order_acquire);
  // With read 10 and write 4090, 16 slots are unused and the result is (10 + 4096 - 4090 - 1) %
  // 4096 = 15; the slot held back tells full from empty.
  return (read + kByteSlots - write - 1) % kByteSlots;
}

void MidiInputRings::PushStamp(std::int64_t stamp) noexcept {
  const std::uint32_t write = stampWrite_.load(std::memory_order_relaxed);
  stampTimes_[write] = stamp;
  // The message's first byte will land at the current write index, so this must run before
  // AppendBytes moves it.
  stampPositions_[write] = byteWrite_.load(std::memory_order_relaxed);
  stampWrite_.store((write + 1) % kStampSlots, std::memory_order_release);
}

void MidiInputRings::AppendBytes(const std::uint8_t* data, std::uint32_t length) noexcept {
  const std::uint32_t write = byteWrite_.load(std::memory_order_relaxed);
  // Ten bytes at write 4090 split into 6 at the end and 4 at the start.
  const std::uint32_t first = std::min(length, kByteSlots - write);
  std::memcpy(bytes_ + write, data, first);
  std::memcpy(bytes_, data + first, length - first);
  byteWrite_.store((write + length) % kByteSlots, std::memory_order_release);
}

bool MidiInputRings::PushShort(std::int64_t stamp, std::uint32_t packed, std::uint32_t length) noexcept {
  if (StampFull() || FreeBytes() < 3) return false;
  const std::uint8_t data[3] = {std::uint8_t(packed), std::uint8_t(packed >> 8), std::uint8_t(packed >> 16)};
  PushStamp(stamp);
  AppendBytes(data, std::min<std::uint32_t>(length, 3));
  return true;
}

bool MidiInputRings::PushLong(std::int64_t stamp, const std::uint8_t* data, std::uint32_t length) noexcept {
  if (length == 0) return true;
  if (StampFull() || FreeBytes() < length) return false;
  if (data[0] >= 0x80) PushStamp(stamp);
  AppendBytes(data, length);
  return true;
}

std::uint32_t MidiInputRings::Read(std::int64_t& stamp, std::uint8_t* buffer) noexcept {
  std::uint32_t read = byteRead_.load(std::memory_order_relaxed);
  const std::uint32_t write = byteWrite_.load(std::memory_order_acquire);
  if (read == write) return 0;
  std::uint32_t stampRead = stampRead_.load(std::memory_order_relaxed);
  const std::uint32_t stampWrite = stampWrite_.load(std::memory_order_acquire);
  // A stamp takes effect when reading reaches its position; a later chunk of the same message
  // finds no match and keeps currentStamp_.
  if (stampRead != stampWrite && stampPositions_[stampRead] == read) {
    currentStamp_ = stampTimes_[stampRead];
    stampRead = (stampRead + 1) % kStampSlots;
    stampRead_.store(stampRead, std::memory_order_release);
  }
  stamp = currentStamp_;
  const bool nextWaits = stampRead != stampWrite;
  const std::uint32_t nextStart = nextWaits ? stampPositions_[stampRead] : write;
  std::uint32_t count = 0;
  // The next stamp's position ends the copy. Testing count > 0 lets one byte through even if that
  // stamp sits at the starting position, so waiting bytes do not yield 0.
  while (read != write && count < kReadChunk && !(nextWaits && count > 0 && read == nextStart)) {
    buffer[count++] = bytes_[read];
    read = (read + 1) % kByteSlots;
  }
  byteRead_.store(read, std::memory_order_release);
  return count;
}
