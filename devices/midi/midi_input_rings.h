#pragma once
// What a MIDI input has received and not yet read: a ring of bytes in
// arrival order and a ring of time stamps, one per message, each naming the
// byte position of its message's first byte. The driver's callback is the
// only writer and one reading thread the only reader; neither locks. Each
// ring keeps one slot free, so at most 4095 bytes and 1023 stamps wait.

#include <atomic>
#include <cstdint>

// Bytes of a message that starts with `first`, as the input callback takes
// them from a packed short message.
std::uint32_t MidiInputMessageLength(std::uint8_t first) noexcept;

class MidiInputRings {
 public:
  static constexpr std::uint32_t kStampSlots = 1024;
  static constexpr std::uint32_t kByteSlots = 4096;
  static constexpr std::uint32_t kReadChunk = 512;

  // Producer. A message that does not fit whole (no stamp slot, or fewer
  // free bytes than it needs) is dropped and the answer is false.
  // The first `length` bytes of `packed`, lowest first, under one stamp.
  bool PushShort(std::int64_t stamp, std::uint32_t packed, std::uint32_t length) noexcept;
  // `length` bytes; a stamp is added only when the first byte is a status
  // byte (continuations of a long SysEx message arrive without one).
  bool PushLong(std::int64_t stamp, const std::uint8_t* data, std::uint32_t length) noexcept;

  // Consumer. Copies the waiting bytes of one message (with any bytes that
  // followed without a stamp of their own), at most 512, into `buffer`, and
  // gives their stamp: the message's own, or the last one read for bytes
  // without one. 0 when nothing waits.
  std::uint32_t Read(std::int64_t& stamp, std::uint8_t* buffer) noexcept;

 private:
  bool StampFull() const noexcept;
  std::uint32_t FreeBytes() const noexcept;
  void PushStamp(std::int64_t stamp) noexcept;
  void AppendBytes(const std::uint8_t* data, std::uint32_t length) noexcept;

  std::int64_t stampTimes_[kStampSlots] = {};
  std::uint32_t stampPositions_[kStampSlots] = {};
  std::atomic<std::uint32_t> stampWrite_{0};
  std::atomic<std::uint32_t> stampRead_{0};
  std::uint8_t bytes_[kByteSlots] = {};
  std::atomic<std::uint32_t> byteWrite_{0};
  std::atomic<std::uint32_t> byteRead_{0};
  std::int64_t currentStamp_ = 0;  // reader's
};
