#include "devices/surfaces/mackie_input_parser.h"

#include "devices/surfaces/surface_input_ring.h"

namespace {

constexpr std::uint8_t kSysExStart = 0xF0;
constexpr std::uint8_t kSysExEnd = 0xF7;

bool IsParsedChannelMessage(std::uint8_t status) {
  const std::uint8_t kind = status & 0xF0;
  return kind == 0x90 || kind == 0xB0 || kind == 0xE0;
}

}  // namespace

void MackieInputParser::Parse(SurfaceInputRing& ring, MackieInputSink& sink) {
  std::uint8_t byte = 0;
  while (ring.Read(byte)) Take(byte, sink);
}

void MackieInputParser::Parse(const std::uint8_t* data, std::size_t length, MackieInputSink& sink) {
  for (std::size_t i = 0; i < length; ++i) Take(data[i], sink);
}

void MackieInputParser::Reset() noexcept {
  status_ = 0;
  count_ = 0;
}

void MackieInputParser::Start(std::uint8_t byte) noexcept {
  count_ = 0;
  status_ = 0;
  if (byte == kSysExStart) {
    status_ = kSysExStart;
    sysEx_[count_++] = byte;
  } else if (IsParsedChannelMessage(byte)) {
    status_ = byte;
  }
}

void MackieInputParser::Take(std::uint8_t byte, MackieInputSink& sink) {
  if (status_ == kSysExStart) {
    if (byte == kSysExEnd) {
      if (count_ < kMaxSysEx)
        sysEx_[count_++] = byte;
      else
        sysEx_[kMaxSysEx - 1] = byte;
      sink.OnSysEx(sysEx_, count_);
      Reset();
      return;
    }
    // A new message start cuts off an unterminated SysEx.
    if (byte == kSysExStart || (byte >= 0x80 && byte < 0xF0)) {
      Start(byte);
      return;
    }
    if (byte >= 0x80) return;  // system bytes inside SysEx are not kept
    if (count_ < kMaxSysEx - 1) sysEx_[count_++] = byte;  // room for F7 stays
    return;
  }
  if (byte >= 0x80) {
    Start(byte);
    return;
  }
  if (status_ == 0) return;  // a stray data byte
  data_[count_++] = byte;
  if (count_ < 2) return;
  const std::uint8_t status = status_;
  Reset();
  switch (status & 0xF0) {
    case 0x90:
      sink.OnNote(data_[0], data_[1]);
      break;
    case 0xB0:
      sink.OnControl(data_[0], data_[1]);
      break;
    case 0xE0:
      sink.OnPitchBend(status & 0x0F, data_[0], data_[1]);
      break;
  }
}
