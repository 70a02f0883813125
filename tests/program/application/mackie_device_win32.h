#pragma once
// A Mackie-protocol device for the tests that drive the real program: it
// sends on loopback cable 1 (the program's surface input) and listens on
// cable 2 (its output), and keeps a mirror of what the program shows on it:
// the LCD, the LEDs, the time display, the motor faders and the highest
// meter level per strip.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "devices/midi/mme_midi_port.h"
#include "tests/support/wait_until.h"

namespace tarvik_test {

class MackieDevice {
 public:
  static constexpr int kModel = 0x14;
  static constexpr int kLcdChars = 112;

  MackieDevice()
      : toProgram_(SystemMidiDriver(), MmeMidiPort::kOutput, L"Tarvik Loopback 1"),
        fromProgram_(SystemMidiDriver(), MmeMidiPort::kInput, L"Tarvik Loopback 2") {
    faders.fill(-1);
  }

  bool Open() { return toProgram_.Open() && fromProgram_.Open(); }

  // A channel message (two or three bytes) or a SysEx message.
  void Send(const std::vector<std::uint8_t>& bytes) {
    if (bytes.front() == 0xF0) {
      auto data = std::make_unique<std::uint8_t[]>(bytes.size());
      std::copy(bytes.begin(), bytes.end(), data.get());
      toProgram_.QueueSysEx(0, std::move(data), std::uint32_t(bytes.size()));
    } else {
      toProgram_.QueueShortMessage(0, bytes[0], bytes[1], bytes.size() > 2 ? bytes[2] : 0);
    }
    toProgram_.CommitOutput();
  }
  void Press(int note) {
    Send({0x90, std::uint8_t(note), 0x7F});
    Send({0x90, std::uint8_t(note), 0x00});
  }
  // A fader at a 10-bit position, as the device's pitch bend sends it.
  void MoveFader(int fader, int position) {
    const int bend = position << 4;
    Send({std::uint8_t(0xE0 | fader), std::uint8_t(bend & 0x7F), std::uint8_t(bend >> 7)});
  }

  // Takes in what the program sent until the condition holds; false when
  // it still does not after the time-out.
  bool WaitFor(const std::function<bool()>& condition, std::uint32_t timeoutMs = 15000) {
    return WaitUntil([&] {
      Poll();
      return condition();
    }, timeoutMs, [] { Sleep(5); });
  }

  // The device's side of the connection: it asks, repeating until the
  // program replies, and confirms.
  bool Connect() {
    const std::vector<std::uint8_t> serial = {0x00, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36};
    std::vector<std::uint8_t> request = {0xF0, 0x00, 0x00, 0x66, kModel, 0x01};
    request.insert(request.end(), serial.begin(), serial.end());
    request.insert(request.end(), {0x11, 0x22, 0x33, 0x44, 0xF7});
    bool replied = false;
    for (int attempt = 0; attempt < 20 && !replied; ++attempt) {
      Send(request);
      replied = WaitFor([&] { return replies > 0; }, 1000);
    }
    if (!replied) return false;
    std::vector<std::uint8_t> confirm = {0xF0, 0x00, 0x00, 0x66, kModel, 0x03};
    confirm.insert(confirm.end(), serial.begin(), serial.end());
    confirm.push_back(0xF7);
    Send(confirm);
    return true;
  }

  // The strip (0-7) whose name field on the LCD's upper line holds the
  // name, or -1.
  int StripShowing(const std::string& name) const {
    const std::size_t at = lcd.substr(0, kLcdChars / 2).find(name);
    return at == std::string::npos ? -1 : int(at / 7);
  }
  bool LcdShows(const std::string& text) const { return lcd.find(text) != std::string::npos; }
  // The assignment and time display characters.
  std::string Display() const { return std::string(digits.begin(), digits.end()); }

  int queries = 0;
  int replies = 0;
  int goodbyes = 0;  // the host going offline
  std::string lcd = std::string(kLcdChars, ' ');
  std::array<std::uint8_t, 0x77> leds{};
  std::array<char, 12> digits{};  // by controller 0x40 + i: the right-most first
  std::array<int, 9> faders{};
  std::array<int, 8> meterPeaks{};

 private:
  void Poll() {
    std::uint8_t buffer[MidiInputRings::kReadChunk];
    std::int64_t stamp = 0;
    while (const std::uint32_t n = fromProgram_.ReadInput(stamp, buffer))
      for (std::uint32_t i = 0; i < n; ++i) Take(buffer[i]);
  }

  // The byte stream, with running status inside the program's buffers.
  void Take(std::uint8_t byte) {
    if (byte == 0xF0) {
      message_ = {byte};
      inSysEx_ = true;
      return;
    }
    if (inSysEx_) {
      message_.push_back(byte);
      if (byte == 0xF7) {
        inSysEx_ = false;
        OnSysEx(message_);
      }
      return;
    }
    if (byte >= 0x80) {
      status_ = byte;
      message_ = {byte};
      return;
    }
    if (status_ == 0) return;
    if (message_.empty()) message_ = {status_};
    message_.push_back(byte);
    const std::size_t length = (status_ & 0xF0) == 0xD0 || (status_ & 0xF0) == 0xC0 ? 2 : 3;
    if (message_.size() == length) {
      OnChannelMessage(message_);
      message_.clear();
    }
  }

  void OnSysEx(const std::vector<std::uint8_t>& m) {
    if (m.size() < 7 || m[1] != 0x00 || m[2] != 0x00 || m[3] != 0x66) return;
    if (m[5] == 0x00) ++queries;
    if (m[5] == 0x02) ++replies;
    if (m[5] == 0x08) ++goodbyes;
    if (m[5] == 0x12)
      for (std::size_t i = 7; i + 1 < m.size() && m[6] + (i - 7) < lcd.size(); ++i) lcd[m[6] + (i - 7)] = char(m[i]);
  }

  void OnChannelMessage(const std::vector<std::uint8_t>& m) {
    const int kind = m[0] & 0xF0;
    const int channel = m[0] & 0x0F;
    if (kind == 0x90 && m[1] < leds.size()) leds[m[1]] = m[2];
    if (kind == 0xB0 && m[1] >= 0x40 && m[1] < 0x40 + int(digits.size())) digits[m[1] - 0x40] = char(m[2]);
    if (kind == 0xE0 && channel < int(faders.size())) faders[std::size_t(channel)] = (m[2] << 3 | m[1] >> 4) & 0x3FF;
    if (kind == 0xD0) {
      const int strip = m[1] >> 4, level = m[1] & 0x0F;
      if (strip < 8 && level <= 12) meterPeaks[std::size_t(strip)] = std::max(meterPeaks[std::size_t(strip)], level);
    }
  }

  MmeMidiPort toProgram_;
  MmeMidiPort fromProgram_;
  std::vector<std::uint8_t> message_;
  std::uint8_t status_ = 0;
  bool inSysEx_ = false;
};

}  // namespace tarvik_test
