// The output side of a MIDI port: messages collected into the current
// packet and committed to the sender within the cable's send rate.

#include <utility>

#include "devices/midi/midi_output_packet.h"
#include "devices/midi/mme_midi_port.h"

namespace {

// The bytes of a short message from its status; 0 for the refused ones
// (SysEx and the system common messages but MTC quarter frames).
std::uint16_t ShortMessageLength(std::uint8_t status) {
  if (status < 0xF0) return (status >= 0xC0 && status < 0xE0) ? 2 : 3;
  if (status == 0xF1) return 2;
  if (status >= 0xF8) return 1;
  return 0;
}

// Twice the wire rate may wait in a window before commits are held back.
constexpr std::uint64_t kWindowLimitBytes = 2 * MmeMidiPort::kWireRate;
constexpr std::uint32_t kWindowMs = 1000;

}  // namespace

MidiOutputPacket& MmeMidiPort::PacketFor(std::int64_t time) {
  if (currentPacket_ != nullptr && currentPacket_->count > 0 &&
      (currentPacket_->IsFull() || time < currentPacket_->LastDue())) {
    sender_.SubmitPacket(*this, currentPacket_);
    currentPacket_ = nullptr;
  }
  if (currentPacket_ == nullptr) currentPacket_ = sender_.TakePacket();
  return *currentPacket_;
}

bool MmeMidiPort::QueueShortMessage(std::int64_t time, std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
  if (!IsOutput() || output_ == nullptr) return false;
  const std::uint16_t length = ShortMessageLength(status);
  if (length == 0) return false;
  MidiOutputPacket& packet = PacketFor(time);
  packet.messages[packet.count++] = MidiOutputMessage{time, length, status, data1, data2, nullptr};
  bytesPending_ += length;
  return true;
}

bool MmeMidiPort::QueueSysEx(std::int64_t time, std::unique_ptr<std::uint8_t[]> data, std::uint32_t length) {
  if (!IsOutput() || output_ == nullptr) return false;
  if (currentPacket_ == nullptr) currentPacket_ = sender_.TakePacket();
  SysExOutputBuffer* buffer = sender_.PrepareSysEx(*this, std::move(data), length);
  if (buffer == nullptr) return false;
  MidiOutputPacket& packet = PacketFor(time);
  packet.messages[packet.count++] = MidiOutputMessage{time, kMidiOutputSysEx, 0, 0, 0, buffer};
  bytesPending_ += length;
  return true;
}

bool MmeMidiPort::CommitOutput() {
  if (!IsOutput()) return false;
  if (bytesPending_ == 0) return true;
  const std::uint32_t now = driver_.Milliseconds();
  if (bytesSentInWindow_ == 0) {
    rateWindowStart_ = now;
  } else {
    const std::uint32_t elapsed = now - rateWindowStart_;
    const std::uint64_t drained = std::uint64_t(kWireRate) * elapsed / 1000;
    if (drained >= bytesSentInWindow_) {
      bytesSentInWindow_ = 0;
      rateWindowStart_ = now;
    } else if (elapsed > kWindowMs) {
      rateWindowStart_ += kWindowMs;
      bytesSentInWindow_ -= kWireRate;
    }
  }
  if (bytesSentInWindow_ > kWindowLimitBytes) return false;
  if (currentPacket_ != nullptr) sender_.SubmitPacket(*this, currentPacket_);
  currentPacket_ = nullptr;
  bytesSentInWindow_ += bytesPending_;
  bytesPending_ = 0;
  return true;
}
