#pragma once
// Splits the bytes a Mackie-protocol device sent into the messages the
// surface acts on: note on (buttons and fader touch), control change
// (V-Pots, jog wheel, external controller), pitch bend (faders) and SysEx.
// Everything else is skipped byte by byte. A message cut off by the end of
// the waiting bytes is finished on the next call; a status byte where a
// data byte belongs abandons the message and starts the next one, so one
// lost byte cannot shift everything after it.

#include <cstddef>
#include <cstdint>

class SurfaceInputRing;

class MackieInputSink {
 public:
  virtual ~MackieInputSink() = default;
  virtual void OnNote(std::uint8_t note, std::uint8_t velocity) = 0;
  virtual void OnControl(std::uint8_t controller, std::uint8_t value) = 0;
  // Channel 0..15 as sent; data bytes as sent.
  virtual void OnPitchBend(std::uint8_t channel, std::uint8_t lsb, std::uint8_t msb) = 0;
  // The whole message from F0 to F7; at most kMaxSysEx bytes are kept.
  virtual void OnSysEx(const std::uint8_t* data, std::size_t length) = 0;
};

class MackieInputParser {
 public:
  static constexpr std::size_t kMaxSysEx = 256;

  // Reads the ring until it is empty.
  void Parse(SurfaceInputRing& ring, MackieInputSink& sink);
  void Parse(const std::uint8_t* data, std::size_t length, MackieInputSink& sink);
  void Reset() noexcept;

 private:
  void Take(std::uint8_t byte, MackieInputSink& sink);
  void Start(std::uint8_t byte) noexcept;

  std::uint8_t status_ = 0;  // 0: between messages
  std::uint8_t data_[2] = {};
  std::size_t count_ = 0;
  std::uint8_t sysEx_[kMaxSysEx] = {};
};
