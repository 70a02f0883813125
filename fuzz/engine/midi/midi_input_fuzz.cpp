// MIDI input from arbitrary driver deliveries: short messages and SysEx
// buffers with stamps go through an input's rings, the chunks read back go
// through the parser and its SysEx handling, and the raw bytes go straight
// through a second parser. Every message handed on must be well formed,
// stamped no later than it arrived, and in order; transport only from an
// input that takes it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "devices/midi/midi_input_rings.h"
#include "engine/midi/midi_input_parser.h"
#include "engine/midi/midi_sysex_kind.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

class CheckingEvents final : public MidiInputEvents {
 public:
  CheckingEvents(const std::int64_t& arrived, bool remoteTransport)
      : arrived_(arrived), remoteTransport_(remoteTransport) {}

  void OnChannelMessage(const MidiChannelMessage& m) override {
    Check(m.status >= 0x80 && m.status < 0xF0);
    Check(m.data1 < 0x80 && m.data2 < 0x80);
    const std::uint8_t kind = m.status & 0xF0;
    Check(m.length == ((kind == 0xC0 || kind == 0xD0) ? 2 : 3));
    if (m.length == 2) Check(m.data2 == 0);
    Stamp(m.stamp);
  }

  void OnSysEx(std::int64_t stamp, const std::uint8_t* bytes, std::size_t length) override {
    Check(length >= 2 && length <= MidiInputParser::kMaxSysEx);
    Check(bytes[0] == 0xF0 && bytes[length - 1] == 0xF7);
    for (std::size_t i = 1; i + 1 < length; ++i) Check(bytes[i] < 0x80);
    Check(ClassifySysEx(bytes, length).kind == MidiSysExKind::Other);
    Stamp(stamp);
  }

  void OnTransport(MidiTransportCommand) override { Check(remoteTransport_); }

 private:
  void Stamp(std::int64_t stamp) {
    Check(stamp <= arrived_ && stamp >= last_);
    last_ = stamp;
  }

  const std::int64_t& arrived_;
  const bool remoteTransport_;
  std::int64_t last_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const MidiTransportFilter filter{(data[0] & 1) != 0, std::uint8_t(data[0] >> 1)};
  std::int64_t now = 1;

  // The raw bytes, one chunk per 16 of them.
  {
    CheckingEvents events(now, filter.remoteTransport);
    MidiInputParser parser(events, filter);
    for (std::size_t i = 1; i < size; ++i) {
      if (i % 16 == 0) ++now;
      parser.ParseByte(data[i], now);
    }
  }

  // Deliveries: tag byte, then its payload.
  auto ringsHeld = std::make_unique<MidiInputRings>();
  MidiInputRings& rings = *ringsHeld;
  now = 1;
  CheckingEvents events(now, filter.remoteTransport);
  MidiInputParser parser(events, filter);
  std::uint8_t chunk[MidiInputRings::kReadChunk];
  auto drain = [&](std::uint32_t reads) {
    std::int64_t stamp = 0;
    for (std::uint32_t r = 0; r < reads; ++r) {
      const std::uint32_t n = rings.Read(stamp, chunk);
      if (n == 0) return;
      Check(n <= MidiInputRings::kReadChunk && stamp <= now);
      parser.Parse(chunk, n, stamp);
    }
  };
  std::size_t at = 1;
  while (at < size) {
    const std::uint8_t tag = data[at++];
    switch (tag & 3) {
      case 0: {
        std::uint32_t packed = 0;
        for (int b = 0; b < 3 && at < size; ++b) packed |= std::uint32_t(data[at++]) << (8 * b);
        rings.PushShort(now, packed, MidiInputMessageLength(std::uint8_t(packed)));
        break;
      }
      case 1: {
        std::size_t n = std::size_t(tag >> 2) * 9;
        if (n > size - at) n = size - at;
        if (n > MidiInputRings::kReadChunk) n = MidiInputRings::kReadChunk;
        rings.PushLong(now, data + at, std::uint32_t(n));
        at += n;
        break;
      }
      case 2:
        drain((tag >> 2) + 1u);
        break;
      default:
        now += (tag >> 2) + 1;
        break;
    }
  }
  drain(~0u);
  std::int64_t stamp = 0;
  Check(rings.Read(stamp, chunk) == 0);
  return 0;
}
