#pragma once
// The byte-level parser of one MIDI input: running status, real-time bytes
// anywhere (also inside a message being collected), system common
// messages and SysEx assembly. The MIDI input thread feeds it the chunks
// that MmeMidiPort::ReadInput gives, each with its stamp; complete
// messages go to the thread's handler with the stamp of the chunk their
// first byte came in.
//
// SysEx is collected in a buffer of 64 KiB made up front: a longer one is
// dropped (and its remaining bytes ignored up to the next status byte), and
// one that a status byte interrupts before its F7 is dropped too. Transport
// (Start, Continue, Stop and machine control Play, Stop and Pause) is taken
// only from an input whose remote transport is on, and machine control only
// for its device id or the all-call id 0x7F.

#include <cstddef>
#include <cstdint>
#include <memory>

enum class MidiTransportCommand : std::uint8_t { Play, Stop };

struct MidiTransportFilter {
  bool remoteTransport = false;
  std::uint8_t deviceId = 0x7F;
};

struct MidiChannelMessage {
  std::int64_t stamp = 0;
  std::uint8_t status = 0;  // 0x80-0xEF
  std::uint8_t data1 = 0;
  std::uint8_t data2 = 0;   // 0 for two-byte messages
  std::uint8_t length = 0;  // 2 or 3
};

// What the parser hands on; the MIDI input thread implements it.
class MidiInputEvents {
 public:
  virtual ~MidiInputEvents() = default;
  virtual void OnChannelMessage(const MidiChannelMessage& message) = 0;
  // A complete SysEx message (F0 ... F7) that is neither machine control,
  // time code nor another universal message; the bytes live until return.
  virtual void OnSysEx(std::int64_t stamp, const std::uint8_t* bytes, std::size_t length) = 0;
  virtual void OnTransport(MidiTransportCommand command) = 0;
};

class MidiInputParser {
 public:
  static constexpr std::size_t kMaxSysEx = 64 * 1024;  // F0 and F7 included

  explicit MidiInputParser(MidiInputEvents& events, MidiTransportFilter filter = {});

  void ParseByte(std::uint8_t byte, std::int64_t chunkStamp);
  void Parse(const std::uint8_t* bytes, std::size_t count, std::int64_t chunkStamp);
  void HandleSysEx();

  // Whether input was seen since the last take (the input activity flag).
  bool TakeActivity() noexcept;
  std::uint8_t RunningStatus() const noexcept { return runningStatus_; }
  void SetFilter(MidiTransportFilter filter) noexcept { filter_ = filter; }

 private:
  void ParseStatus(std::uint8_t byte, std::int64_t chunkStamp);
  void ParseData(std::uint8_t byte, std::int64_t chunkStamp);
  void Transport(MidiTransportCommand command);

  MidiInputEvents& events_;
  MidiTransportFilter filter_;
  std::uint8_t runningStatus_ = 0;
  std::unique_ptr<std::uint8_t[]> message_;
  std::size_t length_ = 0;
  std::int64_t messageStamp_ = 0;
  bool activity_ = false;
};
