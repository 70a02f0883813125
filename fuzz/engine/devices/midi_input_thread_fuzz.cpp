// Arbitrary MIDI input with stamps through the MIDI input thread's parsing,
// SysEx handling and input routes, on the loopback driver: every event in
// the recording ring and every message passed through to the output port
// must be well formed, and transposed notes must stay notes.
//
// Input: a flag byte (remote transport, capture, channel filter), the
// route's input and track transposes and output channel, then chunks of
// [length][stamp step][bytes].
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "devices/audio/audio_manager.h"
#include "engine/devices/engine_devices.h"
#include "engine/devices/midi_input_engine.h"
#include "engine/devices/midi_input_port.h"
#include "engine/devices/midi_input_thread.h"
#include "engine/midi/midi_port_queue.h"
#include "tests/engine/devices/loopback_device_sources.h"

namespace {

// Aborts instead of using assert, so a broken rule stops the fuzzer even in a build with NDEBUG.
void Check(bool condition) {
  if (!condition) std::abort();
}

class FuzzEngine final : public MidiInputEngine {
 public:
  EngineClock::TimeAndFrames NowAndFrames() const noexcept override { return {0, 0}; }
  // Stamps pass through unchanged, so an event's time in the ring can be compared directly with
  // the stamp the input gave its chunk.
  std::int64_t InputStampToEngineTime(std::int64_t stamp) const noexcept override { return stamp; }
  std::int64_t EngineToPortClock() const noexcept override { return 0; }
  bool RenderedHorizonShort(std::int64_t) const noexcept override { return false; }
  void PostPlayCurrent() override { ++transports; }
  void PostStop() override { ++transports; }
  void WakeEngine() override {}
  int transports = 0;
};

// Empties the ring, popping each event only after its checks because e and its SysEx bytes are
// read until then. Called after each chunk, it holds the events to that chunk's stamp, not to the
// last one of the run.
void CheckRing(MidiInputEventRing& ring, std::int64_t latestStamp) {
  while (MidiInputEvent* e = ring.Peek()) {
    Check(e->time <= latestStamp);
    Check(e->portIndex == 0);
    if (e->status == 0xF0) {
      const std::int64_t n = e->sysExLength;
      Check(e->sysEx != nullptr && n >= 2 && n <= std::int64_t(MidiInputParser::kMaxSysEx));
      Check(e->sysEx[0] == 0xF0 && e->sysEx[std::size_t(n - 1)] == 0xF7);
      for (std::int64_t i = 1; i + 1 < n; ++i) Check(e->sysEx[std::size_t(i)] < 0x80);
    } else {
      Check(e->status >= 0x80 && e->status < 0xF0);
      Check(e->data1 < 0x80 && e->data2 < 0x80);
      Check(e->sysEx == nullptr);
    }
    ring.Pop();
  }
}

// The caller keeps seen between calls, so each sent message is checked once although the list
// still holds the earlier ones.
void CheckPassedThrough(const std::vector<tarvik_test::LoopbackMidiDriver::Sent>& sent, std::size_t& seen,
                        std::uint8_t channel) {
  for (; seen < sent.size(); ++seen) {
    const auto& bytes = sent[seen].bytes;
    Check(bytes.size() == 2 || bytes.size() == 3);
    Check(bytes[0] >= 0x80 && bytes[0] < 0xF0 && (bytes[0] & 15) == channel);
    const std::uint8_t kind = bytes[0] & 0xF0;
    // Program change (0xC0) and channel pressure (0xD0) carry one data byte, the other channel
    // messages two.
    Check(bytes.size() == ((kind == 0xC0 || kind == 0xD0) ? 2u : 3u));
    for (std::size_t i = 1; i < bytes.size(); ++i) Check(bytes[i] < 0x80);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  static AudioManager manager;
  SetTheAudioManager(&manager);
  tarvik_test::LoopbackMidiDriver driver;
  driver.inputNames = {L"In"};
  driver.outputNames = {L"Out"};
  tarvik_test::LoopbackDeviceSources sources(driver);
  EngineDevices devices(sources);
  tarvik_test::UseMidiPorts(devices.settings, L"In", L"Out");
  MidiInputEntry& input = devices.settings.midiInputs[0];
  input.remoteTransport = (data[0] & 1) != 0;
  input.mmcDeviceId = std::uint8_t(data[1] & 0x7F);
  devices.Open();
  Check(devices.MidiInputs().size() == 1 && devices.MidiOutputs().size() == 1);

  MidiInputPort& port = *devices.MidiInputs()[0];
  auto route = std::make_unique<MidiInputRoute>();
  // The bytes are taken as signed, so 0xFF is -1 and a transpose spans -128 to 127. Both together
  // can push a note far outside 0 to 127, which the data byte checks would catch.
  route->inputTranspose = std::int8_t(data[1]);
  route->trackTranspose = std::int8_t(data[2]);
  route->channel = data[3] & 15;
  // The high four bits pick the one channel let in, the low four the output channel: 0x25 gives
  // mask 1 << 2 = 4 and channel 5. Without the flag the mask has all 16 bits set.
  route->channelMask = (data[0] & 4) != 0 ? std::uint16_t(1u << (data[3] >> 4)) : 0xFFFF;
  route->outputPort = 0;
  route->thru = true;
  // Copied now because route is empty once moved into the port.
  const std::uint8_t channel = route->channel;
  port.routes.push_back(std::move(route));

  FuzzEngine engine;
  MidiInputThread thread(engine, devices);
  thread.SetCapture((data[0] & 2) != 0);
  std::int64_t stamp = 0;
  std::size_t seen = 0;
  std::size_t at = 4;
  // A lone byte left at the end is no chunk header and is ignored.
  while (at + 2 <= size) {
    const std::size_t length = data[at];
    stamp += data[at + 1];
    at += 2;
    thread.SetChunkStamp(stamp);
    // A length beyond the input ends with it; a zero length only advances the stamp.
    for (std::size_t i = 0; i < length && at < size; ++i, ++at) thread.ParseByte(0, data[at]);
    CheckRing(devices.InputRing(), stamp);
    driver.Run(1);
    CheckPassedThrough(driver.SentOn(0), seen, channel);
  }
  // Checked one way only: an input that takes transport may still contain no command.
  if ((data[0] & 1) == 0) Check(engine.transports == 0);
  devices.CloseAll();
  SetTheAudioManager(nullptr);
  return 0;
}
