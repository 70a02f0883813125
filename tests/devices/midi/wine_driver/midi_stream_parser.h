#pragma once
// The receiving end of a MIDI cable: a byte stream with running status
// turned into what an input driver reports, channel and system messages
// one by one (real-time bytes at once, also inside SysEx) and SysEx bytes
// as they come, with the end of each SysEx message.

#include <cstdint>

class MidiStreamSink {
 public:
  virtual ~MidiStreamSink() = default;
  // Up to three bytes, packed from the low byte.
  virtual void OnShortMessage(std::uint32_t packed) = 0;
  virtual void OnSysExByte(std::uint8_t byte) = 0;
  // After F7, or when a status byte cut the SysEx short.
  virtual void OnSysExEnd() = 0;
};

class MidiStreamParser {
 public:
  void Take(std::uint8_t byte, MidiStreamSink& sink);

 private:
  static int DataBytes(std::uint8_t status);

  std::uint8_t status_ = 0;  // running status, 0 when none
  std::uint8_t data_[2] = {};
  int have_ = 0;
  bool inSysEx_ = false;
};
