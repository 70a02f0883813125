// Throughput of MIDI input parsing in MB/s (goal: at least 50): a busy
// performance (notes in running status, controllers, pitch bend, clock
// bytes in the middle of messages, now and then a SysEx message), first
// through the parser alone, then from the driver's deliveries through an
// input's rings and the parser, as the MIDI input thread reads them.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "devices/midi/midi_input_rings.h"
#include "engine/midi/midi_input_parser.h"

namespace {

class CountingEvents final : public MidiInputEvents {
 public:
  void OnChannelMessage(const MidiChannelMessage& m) override { sum += m.data1 + m.data2; }
  void OnSysEx(std::int64_t, const std::uint8_t*, std::size_t length) override { sum += length; }
  void OnTransport(MidiTransportCommand) override { ++sum; }
  std::uint64_t sum = 0;
};

// About 64 KiB of a performance, as the cable carries it.
std::vector<std::uint8_t> Performance() {
  std::vector<std::uint8_t> bytes;
  std::uint32_t seed = 12345;
  auto next = [&seed] { return (seed = seed * 1103515245 + 12345) >> 16; };
  while (bytes.size() < 64 * 1024) {
    const std::uint32_t r = next() % 100;
    if (r < 60) {
      bytes.insert(bytes.end(), {0x90, std::uint8_t(next() & 0x7F), std::uint8_t(next() & 0x7F)});
      for (int i = 0; i < 4; ++i) bytes.insert(bytes.end(), {std::uint8_t(next() & 0x7F), std::uint8_t(next() & 0x7F)});
    } else if (r < 80) {
      bytes.insert(bytes.end(), {0xB1, std::uint8_t(next() & 0x7F), 0xF8, std::uint8_t(next() & 0x7F)});
    } else if (r < 95) {
      bytes.insert(bytes.end(), {0xE2, std::uint8_t(next() & 0x7F), std::uint8_t(next() & 0x7F), 0xFE});
    } else {
      bytes.push_back(0xF0);
      for (int i = 0; i < 40; ++i) bytes.push_back(std::uint8_t(next() & 0x7F));
      bytes.push_back(0xF7);
    }
  }
  return bytes;
}

void ParseBytes(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = Performance();
  CountingEvents events;
  MidiInputParser parser(events);
  for (auto _ : state) {
    for (std::size_t at = 0; at < bytes.size(); at += MidiInputRings::kReadChunk) {
      const std::size_t n = std::min<std::size_t>(MidiInputRings::kReadChunk, bytes.size() - at);
      parser.Parse(bytes.data() + at, n, std::int64_t(at));
    }
    benchmark::DoNotOptimize(events.sum);
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}
BENCHMARK(ParseBytes);

// The deliveries of a driver: every channel message as a short message,
// SysEx in buffers; the reader empties the rings after each 64 deliveries.
void RingsThenParse(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = Performance();
  struct Delivery {
    bool isLong;
    std::uint32_t packed;
    std::size_t at, length;
  };
  std::vector<Delivery> deliveries;
  std::uint8_t running = 0;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::uint8_t b = bytes[at];
    if (b == 0xF0) {
      std::size_t end = at;
      while (bytes[end] != 0xF7) ++end;
      deliveries.push_back({true, 0, at, end + 1 - at});
      at = end + 1;
    } else if (b >= 0xF8) {
      deliveries.push_back({false, b, at, 1});
      ++at;
    } else {
      if (b >= 0x80) {
        running = b;
        ++at;
      }
      const std::size_t data = (running & 0xE0) == 0xC0 ? 1 : 2;
      std::uint32_t packed = running;
      std::size_t got = 0;
      while (got < data && at < bytes.size() && bytes[at] < 0x80) packed |= std::uint32_t(bytes[at++]) << (8 * ++got);
      // A clock byte inside a message arrives on its own, before the message.
      if (got < data && at < bytes.size() && bytes[at] >= 0xF8) {
        deliveries.push_back({false, bytes[at], at, 1});
        ++at;
        while (got < data && at < bytes.size()) packed |= std::uint32_t(bytes[at++]) << (8 * ++got);
      }
      deliveries.push_back({false, packed, 0, data + 1});
    }
  }
  auto rings = std::make_unique<MidiInputRings>();
  CountingEvents events;
  MidiInputParser parser(events);
  std::uint8_t chunk[MidiInputRings::kReadChunk];
  std::int64_t carried = 0;
  for (auto _ : state) {
    std::int64_t stamp = 0;
    for (std::size_t i = 0; i < deliveries.size(); ++i) {
      const Delivery& d = deliveries[i];
      if (d.isLong) {
        rings->PushLong(std::int64_t(i), bytes.data() + d.at, std::uint32_t(d.length));
      } else {
        rings->PushShort(std::int64_t(i), d.packed, std::uint32_t(d.length));
      }
      if (i % 64 == 63 || i + 1 == deliveries.size()) {
        while (const std::uint32_t n = rings->Read(stamp, chunk)) {
          carried += n;
          parser.Parse(chunk, n, stamp);
        }
      }
    }
    benchmark::DoNotOptimize(events.sum);
  }
  state.SetBytesProcessed(carried);
}
BENCHMARK(RingsThenParse);

}  // namespace
