#include "tests/devices/midi/wine_driver/midi_stream_parser.h"

int MidiStreamParser::DataBytes(std::uint8_t status) {
  if (status < 0xF0) return (status & 0xE0) == 0xC0 ? 1 : 2;  // program change and channel pressure take one
  if (status == 0xF1 || status == 0xF3) return 1;
  if (status == 0xF2) return 2;
  return 0;
}

void MidiStreamParser::Take(std::uint8_t byte, MidiStreamSink& sink) {
  if (byte >= 0xF8) {
    sink.OnShortMessage(byte);
    return;
  }
  if (inSysEx_) {
    if (byte < 0x80 || byte == 0xF7) {
      sink.OnSysExByte(byte);
      if (byte == 0xF7) {
        inSysEx_ = false;
        sink.OnSysExEnd();
      }
      return;
    }
    inSysEx_ = false;
    sink.OnSysExEnd();
  }
  if (byte == 0xF0) {
    inSysEx_ = true;
    status_ = 0;
    sink.OnSysExByte(byte);
    return;
  }
  if (byte >= 0x80) {
    status_ = byte;
    have_ = 0;
    if (DataBytes(byte) == 0) {
      sink.OnShortMessage(byte);
      status_ = 0;
    }
    return;
  }
  if (status_ == 0) return;  // data without a status
  data_[have_++] = byte;
  if (have_ < DataBytes(status_)) return;
  sink.OnShortMessage(status_ | std::uint32_t(data_[0]) << 8 | (have_ > 1 ? std::uint32_t(data_[1]) << 16 : 0));
  have_ = 0;
  if (status_ >= 0xF0) status_ = 0;  // system common messages set no running status
}
